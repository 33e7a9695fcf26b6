#include "exchange/LogCsvExchange.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "exchange/CsvFile.h"
#include "exchange/FailedImport.h"
#include "exchange/FilePath.h"
#include "exchange/LogEntryCsv.h"

#include <QCoreApplication>

bool ExportLogCsv(CCarStore& store, const QString& path) {
    CCsvFile file;
    if (file.OpenWrite(path) != CFieldFile::kOk)
        return false;
    WriteLogEntryCsvTitle(file, store.Header());
    CLogEntry entry;
    for (bool more = store.FirstEntry(entry); more; more = store.NextEntry(entry))
        WriteLogEntryCsv(file, entry);
    return file.Close() == CFieldFile::kOk;
}

bool ImportLogCsv(CCarStore& store, const QString& path, CPrompt& prompt) {
    CCsvFile file;
    if (file.OpenRead(path) != CFieldFile::kOk) {
        prompt.Ask(LoadStringRes(Str::InvalidFormat), CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return false;
    }
    CPrompt::Answer answer = CPrompt::Answer::No;
    if (store.HasEntries()) {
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
    if (line != LogCsvLine::Entry) // the title line, or a first line that cannot be read
        line = ReadLogEntryCsv(file, entry);
    bool result = true;
    for (int number = 1; line != LogCsvLine::End; ++number) {
        if (line == LogCsvLine::Invalid) {
            const QString text = QCoreApplication::translate("Gravelynth", "Invalid line %d (ignored).")
                                     .replace(QLatin1String("%d"), QString::number(number));
            if (prompt.Ask(text, CPrompt::Buttons::OkCancel, CPrompt::Icon::Error) ==
                CPrompt::Answer::Cancel) {
                result = false;
                break;
            }
        } else if (!store.FindDuplicate(entry) && !store.SaveEntry(entry)) {
            return FailImport(store, transaction, previous, prompt);
        }
        line = ReadLogEntryCsv(file, entry);
    }
    if (result && !store.SaveHeader())
        return FailImport(store, transaction, previous, prompt);
    if (!transaction.Commit())
        return FailImport(store, transaction, previous, prompt);
    return result;
}
