/*
 * Turns the text fields of one record into numbers, amounts, dates and flags. Number and Money
 * differ only in the parser they use; Checked then words the refusal for both. A bad field yields
 * 0, false or an invalid date instead of stopping, so a caller can read the fields in a row but
 * must look at Failed before using them.
 */
#include "exchange/foreign/ForeignRow.h"

#include "core/StringTable.h"

bool CForeignRow::HasFields(const QStringList& names) {
    for (const QString& name : names) {
        const int index = m_columns.Index(name);
        // A column the header lacks has a negative index and passes here. A record of 5 fields
        // fails for a column with index 5.
        if (index >= 0 && index >= m_record.size()) {
            Fail(CText::tr("the line has %1 fields and no column \"%2\"").arg(m_record.size()).arg(name));
            return false;
        }
    }
    return true;
}

uint32_t CForeignRow::Checked(const ForeignNumber& number, const QString& name, const QString& text,
                              bool* negative) {
    switch (number.read) {
    case NumberRead::Empty:
        return 0;
    case NumberRead::Invalid:
        Fail(CText::tr("\"%1\" in the column \"%2\" is no number").arg(text, name));
        return 0;
    case NumberRead::TooLarge:
        Fail(CText::tr("the number %1 in the column \"%2\" is too large").arg(text, name));
        return 0;
    case NumberRead::Ok:
        break;
    }
    // Reached only for a number that parsed: after an empty or refused field the caller's flag
    // keeps the value it had.
    if (negative)
        *negative = number.negative;
    else if (number.negative) {
        Fail(CText::tr("the column \"%1\" cannot hold the negative number %2").arg(name, text));
        return 0;
    }
    return number.value;
}

uint32_t CForeignRow::Number(const QString& name, int decimals, QChar decimal, QChar thousands,
                             bool* negative) {
    const QString text = Text(name);
    return Checked(ParseForeignExportNumber(text, decimal, thousands, decimals), name, text, negative);
}

uint32_t CForeignRow::Money(const QString& name, QChar decimal, QChar thousands, bool* negative) {
    const QString text = Text(name);
    return Checked(ParseMoney(text, decimal, thousands), name, text, negative);
}

CDate CForeignRow::Date(const QString& name, const std::function<CDate(QStringView)>& parse, bool optional) {
    const QString text = Text(name);
    if (text.isEmpty()) {
        if (!optional)
            Fail(CText::tr("the date in the column \"%1\" is missing").arg(name));
        return CDate::Invalid();
    }
    const CDate date = parse(text);
    // Optional excuses an empty field only; text that does not parse is refused either way.
    if (!date.IsValid())
        Fail(CText::tr("the date \"%1\" does not parse").arg(text));
    return date;
}

bool CForeignRow::Flag(const QString& name) {
    const QString text = Text(name).toLower();
    if (text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"))
        return false;
    if (text == QLatin1String("1") || text == QLatin1String("true"))
        return true;
    // Reads the field again because the message should show it in the file's own letter case.
    Fail(CText::tr("\"%1\" in the column \"%2\" is neither yes nor no").arg(Text(name), name));
    return false;
}
