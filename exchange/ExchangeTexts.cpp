/*
 * Finds the English source text of a number in a constant table and translates it on each call, so
 * a translator installed later still takes effect.
 */
#include "exchange/ExchangeTexts.h"

#include <QCoreApplication>
#include <iterator>

namespace {

struct TextEntry {
    int id;
    const char* text;
};

// The macro only marks a literal for extraction and leaves it in English; its context must equal
// the one passed to translate below, or no translation is found. A "%s" stays in the returned text
// for the caller to fill.
constexpr TextEntry kTexts[] = {
    {ExchangeStr::Mileage, QT_TRANSLATE_NOOP("Gravelynth", "Mileage")},
    {ExchangeStr::FuelWithUnit, QT_TRANSLATE_NOOP("Gravelynth", "Fuel (%s)")},
    {ExchangeStr::Date, QT_TRANSLATE_NOOP("Gravelynth", "Date")},
    {ExchangeStr::CostWithCurrency, QT_TRANSLATE_NOOP("Gravelynth", "Cost (%s)")},
    {ExchangeStr::Unfiled, QT_TRANSLATE_NOOP("Gravelynth", "Unfiled")},
    {ExchangeStr::InvalidFormat,
     QT_TRANSLATE_NOOP("Gravelynth", "Could not import file. The file format is invalid.")},
    {ExchangeStr::Note, QT_TRANSLATE_NOOP("Gravelynth", "Note")},
    {ExchangeStr::Category, QT_TRANSLATE_NOOP("Gravelynth", "Category")},
    {ExchangeStr::StartDate, QT_TRANSLATE_NOOP("Gravelynth", "Start Date")},
    {ExchangeStr::EndDate, QT_TRANSLATE_NOOP("Gravelynth", "End Date")},
    {ExchangeStr::IntervalMonths, QT_TRANSLATE_NOOP("Gravelynth", "Interval (months)")},
    {ExchangeStr::ReminderType, QT_TRANSLATE_NOOP("Gravelynth", "Reminder Type (D=Day, M=Mileage)")},
    {ExchangeStr::RepeatDays, QT_TRANSLATE_NOOP("Gravelynth", "Repeat (days)")},
    {ExchangeStr::RepeatMileage, QT_TRANSLATE_NOOP("Gravelynth", "Repeat (mileage)")},
};

} // namespace

QString ExchangeString(int id) {
    // The first match wins, so a second entry with the same number would never be reached.
    for (const TextEntry& e : kTexts)
        if (e.id == id)
            return QCoreApplication::translate("Gravelynth", e.text);
    return QString();
}
