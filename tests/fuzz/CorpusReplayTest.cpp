// Every file of the committed fuzz corpus, fed once to the entry function of its target under
// the sanitizers of the test build: a corpus file that crashes, hangs or trips a sanitizer
// fails here without a fuzzing run.
#include "fuzz/FuzzEntries.h"

#include "calc/FixedPoint.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

struct Target {
    const char* folder;
    void (*run)(const uint8_t*, size_t);
};

constexpr Target kTargets[] = {
    {"log_csv", FuzzLogCsvImport}, {"item_csv", FuzzItemCsvImport},   {"palm", FuzzPalmImport},
    {"blobs", FuzzBlobs},          {"clipboard", FuzzClipboardBytes}, {"foreign", FuzzForeignImport},
    {"backup", FuzzBackupFile},
};

TEST(CorpusReplayTest, EveryCorpusFileRunsThroughItsTarget) {
    const QLocale before;
    for (const Target& target : kTargets) {
        const QDir folder(QStringLiteral(GRAVELYNTH_FUZZ_CORPUS "/") + QLatin1String(target.folder));
        const QStringList files = folder.entryList(QDir::Files, QDir::Name);
        EXPECT_FALSE(files.isEmpty()) << "no seed corpus for " << target.folder;
        for (const QString& name : files) {
            SCOPED_TRACE(std::string(target.folder) + "/" + name.toStdString());
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        }
    }
    QLocale::setDefault(before);
    ResetLocaleSeparators();
}

} // namespace
