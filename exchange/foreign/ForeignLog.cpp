/*
 * Gets usable records out of the CSV reader for a ForeignLog and tidies the log's lists.
 * ReadForeignTitle takes its record through NextForeignRecord, so it has to run before the data
 * records are read. Both report into the same log: an over-long record becomes a refusal and
 * reading goes on, while a read error lands in log.error and ends it.
 */
#include "exchange/foreign/ForeignLog.h"

#include "core/StringTable.h"
#include "exchange/foreign/ForeignCsvReader.h"

#include <algorithm>

QString ForeignFormatName(ForeignFormat format) {
    switch (format) {
    case ForeignFormat::Fuelly:
        return QStringLiteral("Fuelly");
    case ForeignFormat::Fuelio:
        return QStringLiteral("Fuelio");
    case ForeignFormat::LubeLogger:
        return QStringLiteral("LubeLogger");
    case ForeignFormat::Spritmonitor:
        return QStringLiteral("Spritmonitor");
    case ForeignFormat::Unknown:
        break;
    }
    return QString();
}

bool NextForeignRecord(CForeignCsvReader& reader, ForeignLog& log, QStringList& record) {
    for (;;) {
        switch (reader.Next(record)) {
        case CForeignCsvReader::Result::Record:
            // Continues the outer loop, so a blank record is passed over without a refusal.
            if (IsBlankRecord(record))
                continue;
            return true;
        case CForeignCsvReader::Result::TooLong:
            log.Refuse(
                reader.RecordLine(),
                CText::tr("the line is longer than %1 characters").arg(CForeignCsvReader::kMaxRecordChars));
            continue;
        case CForeignCsvReader::Result::ReadError:
            // The end of the file returns false too; only log.error tells the two apart.
            log.error = reader.ErrorText();
            return false;
        case CForeignCsvReader::Result::End:
            return false;
        }
    }
}

void ForeignLog::OrderLines() {
    const auto byLine = [](const ForeignRefusal& a, const ForeignRefusal& b) { return a.line < b.line; };
    // Stable, so several texts for one line stay in the order they were added.
    std::stable_sort(refusals.begin(), refusals.end(), byLine);
    std::stable_sort(remarks.begin(), remarks.end(), byLine);
}

bool ReadForeignTitle(CForeignCsvReader& reader, ForeignLog& log, QStringList& title) {
    if (NextForeignRecord(reader, log, title))
        return true;
    // A read error has its own text already and must not be replaced by this one.
    if (log.error.isEmpty())
        log.error = CText::tr("the file is empty");
    return false;
}

bool IsBlankRecord(const QStringList& record) {
    for (const QString& field : record)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

void KeepNewestRecurringCosts(std::vector<ForeignRecurringCost>& costs) {
    std::vector<ForeignRecurringCost> kept;
    for (const ForeignRecurringCost& cost : costs) {
        auto same = [&cost](const ForeignRecurringCost& other) {
            return other.months == cost.months && other.title == cost.title &&
                   other.category.compare(cost.category, Qt::CaseInsensitive) == 0;
        };
        auto it = std::find_if(kept.begin(), kept.end(), same);
        // The newer cost takes the place of the one kept, so the list stays in order of first
        // appearance. Starts in March, May and April leave the May cost; of equal starts the first
        // row stays.
        if (it == kept.end())
            kept.push_back(cost);
        else if (it->start < cost.start)
            *it = cost;
    }
    costs = std::move(kept);
}
