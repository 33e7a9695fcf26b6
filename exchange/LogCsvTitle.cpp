#include "exchange/LogCsvTitle.h"

#include "core/StringTable.h"
#include "core/Unit.h"

#include <QCoreApplication>

namespace {

// The text in the last parentheses of a title ("Cost (EUR)" gives "EUR"); "" when none.
QString InParentheses(const QString& title) {
    const QString text = title.trimmed();
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    if (!text.endsWith(QLatin1Char(')')) || open < 0)
        return QString();
    return text.mid(open + 1, text.size() - open - 2).trimmed();
}

// Whether the text is the string in English or in the user's language.
bool IsString(const QString& text, int id, const char* english) {
    return text.compare(QLatin1String(english), Qt::CaseInsensitive) == 0 ||
           text.compare(LoadStringRes(id), Qt::CaseInsensitive) == 0;
}

std::optional<bool> Pick(const QString& unit, int trueId, const char* trueText, int falseId,
                         const char* falseText) {
    if (IsString(unit, trueId, trueText))
        return true;
    if (IsString(unit, falseId, falseText))
        return false;
    return std::nullopt;
}

} // namespace

CLogCsvTitle::CLogCsvTitle(const QStringList& fields) {
    // The title line is the one whose first field is "Date"; the units only where the columns
    // after it are ours.
    if (fields.isEmpty() || !IsString(fields.at(0).trimmed(), Str::Date, "Date"))
        return;
    m_title = true;
    const QString mileage = fields.size() >= 4 ? fields.at(1).trimmed() : QString();
    if (!mileage.startsWith(QLatin1String("Mileage"), Qt::CaseInsensitive) &&
        !mileage.startsWith(LoadStringRes(Str::Mileage), Qt::CaseInsensitive))
        return;
    m_km = Pick(InParentheses(mileage), Str::Kilometres, "km", Str::Miles, "mi");
    m_litres = Pick(InParentheses(fields.at(3)), Str::Litres, "l", Str::Gallons, "gal");
    m_currency = InParentheses(fields.at(2));
}

QString CLogCsvTitle::UnitsText() const {
    QStringList parts;
    if (m_km)
        parts << UnitText(DistanceUnit(*m_km));
    if (m_litres)
        parts << UnitText(VolumeUnit(*m_litres));
    if (!m_currency.isEmpty())
        parts << m_currency;
    return parts.join(QStringLiteral(", "));
}
