#pragma once
// The numbers and dates of other programs' exports, read strictly: a field with letters in a
// number, or a date that names no day, is reported so that its line can be refused, never
// read as 0. Free functions without state, shared by the four readers.

#include "calc/Date.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

enum class NumberRead { Ok, Empty, Invalid, TooLarge };

struct ForeignNumber {
    NumberRead read = NumberRead::Empty;
    bool negative = false;
    uint32_t value = 0; // the magnitude with the decimals asked for, rounded half up
};

// A number of another program's export, with the separators that export uses (given, not
// the user's locale): blanks at both ends, one sign, digits; `decimal` starts the fraction,
// `thousands` (may be null) may stand after a digit of the integer part. Anything else is
// Invalid, digits beyond the decimals asked for are rounded half up, a magnitude beyond
// 32 bits is TooLarge, and an empty text is Empty (not 0).
ForeignNumber ParseForeignExportNumber(QStringView text, QChar decimal, QChar thousands, int decimals);

// A money text such as "$64.95", "64,95 €", "¤ 0.00" or "($5.00)": currency signs and blanks
// are dropped, parentheses make it negative, the rest is read as ParseForeignExportNumber.
ForeignNumber ParseMoney(QStringView text, QChar decimal, QChar thousands);
// The currency sign of a money text (what is neither digit, separator, sign nor blank), or "".
QString MoneySymbol(QStringView text);

// "yyyy-MM-dd", optionally followed by a time ("yyyy-MM-dd HH:mm", "...THH:mm:ss").
CDate ParseIsoDate(QStringView text);

// A numeric date of three parts separated by "/", "." or "-". dayFirst decides between
// day-month and month-day when the year comes last; a year in front is always year-month-day.
CDate ParseNumericDate(QStringView text, bool dayFirst);
// What a numeric date says about the order of its parts: +1 day first (its first part is
// above 12), -1 month first (its second part is above 12), 0 it does not tell.
int NumericDateOrder(QStringView text);
// Whether a numeric date reads as two different days in the two orders (1/5/2024, not 5/5/2024
// or 2024-01-05).
bool IsAmbiguousNumericDate(QStringView text);

// The text as a line of a note: "Label: value", or "" when the value is empty.
QString NoteLine(const QString& label, const QString& value);
// Joins the non-empty parts with CR LF, the line break of a note.
QString JoinNote(const QStringList& parts);
