#include "calc/CurrencyTable.h"

#include "calc/FixedPoint.h"

namespace {

bool IsDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// MultiplyFixed, but a result that needs more than 32 bits is clamped instead of losing
// its high word.
uint32_t MultiplyClamped(uint32_t amount, uint32_t mantissa, int decimals, bool* clamped) {
    uint64_t p = uint64_t(amount) * mantissa;
    for (int i = 0; i < decimals; ++i)
        p = p / 10 + (p % 10 >= 5 ? 1 : 0);
    if (p > UINT32_MAX) {
        if (clamped)
            *clamped = true;
        return UINT32_MAX;
    }
    return MultiplyFixed(amount, mantissa, decimals);
}

} // namespace

CCurrencyRow CCurrencyTable::GetAt(int index) const {
    CCurrencyRow row;
    if (index < 0 || index >= Count())
        return row;
    row.name = m_names[size_t(index)];
    const uint32_t factor = FactorOf(row.name);
    row.factor = factor != 0 ? factor : 1;
    return row;
}

void CCurrencyTable::Rebuild(const std::vector<CCurrencyRow>& rows) {
    m_names.clear();
    // Stale factors would keep converting a removed name, which may well be the home
    // currency's own name.
    m_factors.clear();
    for (const CCurrencyRow& row : rows) {
        if (Count() == kMaxCurrencies)
            break;
        m_names.push_back(row.name);
        m_factors[row.name] = row.factor;
    }
}

uint32_t CCurrencyTable::FactorOf(const QString& name) const {
    const auto it = m_factors.find(name);
    return it == m_factors.end() ? 0 : it->second;
}

uint32_t CCurrencyTable::ToHome(uint32_t amount, const QString& currency, bool* clamped) const {
    const uint32_t factor = FactorOf(currency);
    if (factor == 0)
        return amount;
    return MultiplyClamped(amount, Mantissa(factor), Decimals(factor), clamped);
}

uint32_t CCurrencyTable::FromHome(uint32_t amount, const QString& currency, bool* clamped) const {
    const uint32_t factor = FactorOf(currency);
    if (factor == 0)
        return amount;
    const uint32_t inverse = InverseFactor(factor);
    return MultiplyClamped(amount, Mantissa(inverse), Decimals(inverse), clamped);
}

uint32_t CCurrencyTable::ParseFactor(const QString& text, FactorFit* fit) {
    if (fit)
        *fit = FactorFit::Exact;
    if (text.isEmpty())
        return 1;

    const LocaleNumberText pieces = SplitLocaleNumber(text);
    const bool negative = pieces.negative;
    const QString& fractionText = pieces.fraction;
    // Digits beyond this bound cannot change the outcome (the factor is clamped anyway),
    // and stopping there keeps the 64-bit accumulator from wrapping.
    constexpr uint64_t kHuge = uint64_t(1) << 40;
    uint64_t value = 0;
    for (const QChar c : pieces.integerDigits) {
        if (value < kHuge)
            value = value * 10 + uint64_t(c.unicode() - u'0');
    }
    int decimals = 0;
    for (qsizetype i = 0; i < fractionText.size() && decimals < 10; ++i) {
        const QChar c = fractionText.at(i);
        if (!IsDigit(c))
            break;
        if (value < kHuge) {
            value = value * 10 + uint64_t(c.unicode() - u'0');
            ++decimals;
        } else {
            break;
        }
    }

    if (negative && value != 0) {
        if (fit)
            *fit = FactorFit::Refused;
        return 1;
    }
    if (value == 0)
        return 1;
    // Fraction digits past the 28-bit mantissa are rounded off one at a time, as every
    // dropped digit of the program is.
    while (value > kMaxMantissa && decimals > 0) {
        value = (value + 5) / 10;
        --decimals;
        if (fit)
            *fit = FactorFit::Rounded;
    }
    if (value > kMaxMantissa) {
        value = kMaxMantissa;
        if (fit)
            *fit = FactorFit::Clamped;
    }
    return PackFactor(uint32_t(value), decimals);
}

QString CCurrencyTable::FormatFactor(uint32_t factor) {
    return FormatFixed(Mantissa(factor), Decimals(factor), -1);
}

uint32_t CCurrencyTable::InverseFactor(uint32_t factor, FactorFit* fit) {
    if (fit)
        *fit = FactorFit::Exact;
    const uint64_t m = Mantissa(factor);
    if (m == 0)
        return 0;
    uint64_t q = 1000000000 / m;
    uint64_t r = 1000000000 % m;
    int n = 9 - Decimals(factor);
    const auto nextDigit = [&] {
        q = q * 10 + (r * 10) / m;
        r = (r * 10) % m;
        ++n;
    };
    if (n == 9) {
        q /= 10;
        r = 100000000 - q * m; // the remainder of 10^8 / m, for the digits below
        n = 8;
    }
    // More than nine decimals in the factor: the inverse has no decimals to spare, so the
    // division goes on to the whole number.
    while (n < 0)
        nextDigit();
    while (n <= 7 && q < 10000000)
        nextDigit();
    // Mantissas above 10^8 leave nothing of the inverse at eight decimals; go on while the
    // decimals last rather than convert everything to 0.
    if (q == 0) {
        while (q < 10000000 && n < kMaxDecimals)
            nextDigit();
    }
    // Small mantissas with decimals (0.3, 0.001, ...) give quotients past 28 bits; in the
    // packed form the excess would spill into the decimals and make a wrong factor.
    while (q > kMaxMantissa && n > 0) {
        q = (q + 5) / 10;
        --n;
        if (fit)
            *fit = FactorFit::Rounded;
    }
    if (q > kMaxMantissa) {
        q = kMaxMantissa;
        if (fit)
            *fit = FactorFit::Clamped;
    }
    return PackFactor(uint32_t(q), n);
}
