#include "ui/TypedNumber.h"

namespace {

uint64_t PowerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

uint64_t DigitsValue(const QString& digits) {
    uint64_t value = 0;
    for (const QChar c : digits)
        value = value * 10 + uint64_t(c.unicode() - '0');
    return value;
}

QString WithoutLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    while (i < digits.size() && digits[i] == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

} // namespace

CTypedNumber::CTypedNumber(int width, int decimals) : m_width(width), m_decimals(decimals) {}

CTypedNumber::Key CTypedNumber::KeyOf(const QString& text, const QString& decimal, const QString& group,
                                      int* digit) {
    if (text.size() == 1 && text[0].isDigit()) {
        *digit = text[0].digitValue();
        return Key::Digit;
    }
    if (text == QLatin1String(".") || (!decimal.isEmpty() && text == decimal))
        return Key::Point;
    if (!group.isEmpty() && text == group)
        return Key::Group;
    // A no-break space is the thousands separator of some locales; a typed blank means it.
    if (!group.isEmpty() && group[0].isSpace() && text == QLatin1String(" "))
        return Key::Group;
    return Key::Other;
}

void CTypedNumber::Restart() {
    m_started = false;
    m_integer.clear();
    m_point = false;
    m_fraction.clear();
}

CTypedNumber::Result CTypedNumber::Digit(int digit) {
    if (digit < 0 || digit > 9)
        return Result::Ignored;
    if (!m_started)
        Restart();
    const QChar c(u'0' + digit);
    if (m_point) {
        if (m_fraction.size() >= m_decimals)
            return Result::Refused;
        m_fraction += c;
    } else {
        // Up to the whole width: the digits past the integer part run on into the decimals.
        if (m_integer.size() >= m_width)
            return Result::Refused;
        m_integer += c;
    }
    m_started = true;
    return Result::Taken;
}

CTypedNumber::Result CTypedNumber::Point() {
    if (m_decimals == 0)
        return Result::Refused;
    if (!m_started)
        Restart();
    if (m_point)
        return Result::Refused;
    // Once a separator is typed the digits before it are a whole number, and it must fit.
    if (WithoutLeadingZeros(m_integer).size() > IntegerWidth())
        return Result::Refused;
    m_point = true;
    m_started = true;
    return Result::Taken;
}

CTypedNumber::Result CTypedNumber::Backspace(uint32_t shown) {
    if (!m_started) {
        // The run takes up the number as it is shown: the integer without leading zeros, and
        // the decimals that are not 0 at the end.
        Restart();
        const uint64_t scale = PowerOfTen(m_decimals);
        const uint64_t whole = shown / scale;
        if (whole != 0)
            m_integer = QString::number(whole);
        QString fraction = QString::number(shown % scale).rightJustified(m_decimals, QLatin1Char('0'));
        while (!fraction.isEmpty() && fraction.back() == QLatin1Char('0'))
            fraction.chop(1);
        if (!fraction.isEmpty()) {
            m_point = true;
            m_fraction = fraction;
        }
        m_started = true;
    }
    if (!m_fraction.isEmpty())
        m_fraction.chop(1);
    else if (m_point)
        m_point = false;
    else if (!m_integer.isEmpty())
        m_integer.chop(1);
    return Result::Taken;
}

uint32_t CTypedNumber::Value() const {
    const uint64_t scale = PowerOfTen(m_decimals);
    if (!m_point && m_integer.size() > IntegerWidth())
        // The handheld's way: the run fills the row from its first digit.
        return uint32_t(DigitsValue(m_integer) * PowerOfTen(m_width - int(m_integer.size())));
    const uint64_t fraction = DigitsValue(m_fraction) * PowerOfTen(m_decimals - int(m_fraction.size()));
    return uint32_t(DigitsValue(m_integer) * scale + fraction);
}

QString CTypedNumber::Typed() const {
    return m_point ? m_integer + QLatin1Char('.') + m_fraction : m_integer;
}
