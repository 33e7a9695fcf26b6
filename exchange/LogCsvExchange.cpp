#include "exchange/LogCsvExchange.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/FailedImport.h"
#include "exchange/FieldFile.h"
#include "exchange/FileAccess.h"
#include "exchange/FilePath.h"
#include "exchange/LogEntryCsv.h"

#include <QCoreApplication>

namespace {

void ShowError(CPrompt& prompt, const QString& text) {
    prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

bool ExportLogCsv(CCarStore& store, const QString& path, QString* error) {
    CCsvFile file;
    if (file.OpenWrite(path) == CFieldFile::kOk) {
        WriteLogEntryCsvTitle(file, store.Header());
        CLogEntry entry;
        for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry))
            WriteLogEntryCsv(file, entry);
        if (file.Close() == CFieldFile::kOk)
            return true;
    }
    SetError(error, WriteFailureText(path, file.ErrorText()));
    return false;
}

bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt, bool alwaysNewCar) {
    CCsvFile file;
    if (file.OpenRead(path) != CFieldFile::kOk) {
        ShowError(prompt, ReadFailureText(path, file.ErrorText()));
        return false;
    }
    CPrompt::Answer answer = alwaysNewCar ? CPrompt::Answer::Yes : CPrompt::Answer::No;
    if (!alwaysNewCar && store.HasEntries()) {
        answer = prompt.Ask(
            QCoreApplication::translate(
                "Gravelynth",
                "Do you want to create a new car for the data?\n(\"No\" will import for current car)"),
            CPrompt::Buttons::YesNoCancel, CPrompt::Icon::Question);
        if (answer == CPrompt::Answer::Cancel)
            return false;
    }
    // One transaction for the whole file: a commit per entry would dominate the import.
    // What was imported before a Cancel is committed all the same.
    const QString previous = store.CurrentCarName();
    CStoreTransaction transaction(store.RecordStore());
    // Nothing of the file is kept, and a car made for it goes with it.
    const auto abandon = [&](const QString& message) {
        return AbandonImport(store, transaction, previous, prompt, message);
    };
    if (answer == CPrompt::Answer::Yes) {
        const QString name =
            store.FreeCarName(CarNameFromFilePath(path), CCarStore::CarNameClash::NumberUpToNine);
        if (name.isEmpty())
            return false; // the file's name and its nine numbered forms are taken
        if (!store.AddCar(name) || !store.OpenExistingCar(name))
            return FailImport(store, transaction, previous, prompt);
    }

    CLogEntry entry;
    LogCsvLine line = ReadLogEntryCsv(file, entry);
    if (line == LogCsvLine::Invalid) // the title line, or a first line that cannot be read
        line = ReadLogEntryCsv(file, entry);
    bool result = true;
    int stored = 0;
    for (; line == LogCsvLine::Entry || line == LogCsvLine::Invalid; line = ReadLogEntryCsv(file, entry)) {
        if (line == LogCsvLine::Invalid) {
            // Numbered as the file's lines, the title line included.
            const QString text = QCoreApplication::translate("Gravelynth", "Invalid line %d (ignored).")
                                     .replace(QLatin1String("%d"), QString::number(file.LineNumber()));
            if (prompt.Ask(text, CPrompt::Buttons::OkCancel, CPrompt::Icon::Error) ==
                CPrompt::Answer::Cancel) {
                result = false;
                break;
            }
        } else if (!store.FindDuplicate(entry)) {
            if (!store.SaveEntry(entry))
                return FailImport(store, transaction, previous, prompt);
            ++stored;
        }
    }
    // Part of a file is no import: after a read error nothing of it is kept.
    if (line == LogCsvLine::ReadError)
        return abandon(ReadFailureText(path, file.ErrorText()));
    if (line == LogCsvLine::EmptyDate) {
        const int endLine = file.LineNumber();
        const bool dataFollows = DataFollows(file, 7);
        if (!file.ErrorText().isEmpty())
            return abandon(ReadFailureText(path, file.ErrorText()));
        if (dataFollows)
            prompt.Ask(
                CText::tr("Line %1 has no date: the import ended there, and the lines after it were not read.")
                    .arg(endLine),
                CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    }
    if (result && !store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);
    if (!CommitImport(store, transaction, previous, prompt))
        return false;
    if (!result)
        prompt.Ask(CText::tr("The import was cancelled at line %1; the %n entries read before it were stored.",
                             nullptr, int(stored))
                       .arg(file.LineNumber()),
                   CPrompt::Buttons::Ok, CPrompt::Icon::Information);
    return result;
}
