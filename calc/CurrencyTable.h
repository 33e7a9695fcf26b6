#pragma once
// CCurrencyTable: the up to four additional currencies a cost may be typed in, each with a
// packed factor saying how many home-currency units one unit of it is worth. One table
// lives for the whole run; the application owns it and COptions loads and saves it with
// the other options (core/CurrencySettings). The table itself only converts.
//
// A packed factor keeps a mantissa in its low 28 bits and its count of decimals in the
// high 4 bits: 0.845 is 845 + (3 << 28). The raw value 1 is the factor 1.

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

struct CCurrencyRow {
    QString name;
    uint32_t factor = 1; // packed
};

// What happened to a factor that had to be fitted into the packed form.
enum class FactorFit {
    Exact,   // the value as typed or computed
    Rounded, // trailing fraction digits dropped (rounded half up) so the mantissa fits 28 bits
    Clamped, // the integer part alone does not fit: the largest mantissa with no decimals
    Refused, // no usable factor (negative); the factor 1 is given instead
};

class CCurrencyTable final {
public:
    static constexpr int kMaxCurrencies = 4;
    static constexpr uint32_t kMantissaMask = (1u << 28) - 1;
    static constexpr uint32_t kMaxMantissa = kMantissaMask;
    static constexpr int kMaxDecimals = 15;

    CCurrencyTable() = default;
    CCurrencyTable(const CCurrencyTable&) = delete;
    CCurrencyTable& operator=(const CCurrencyTable&) = delete;

    int Count() const { return int(m_names.size()); }
    // An index at or beyond Count() gives an empty name and the factor 1.
    CCurrencyRow GetAt(int index) const;
    // The rows become the list, in their order; only the first four are kept. Names that
    // are no longer listed lose their factor, so they convert nothing any more.
    void Rebuild(const std::vector<CCurrencyRow>& rows);
    // The packed factor of a listed name as it was set, 0 when the name has none.
    uint32_t FactorOf(const QString& name) const;

    // Amount (any decimals) in home currency / in the named currency. A name without a
    // factor (the home currency itself) leaves the amount unchanged. A result beyond 32
    // bits is clamped to 0xFFFFFFFF and *clamped set, instead of wrapping.
    uint32_t ToHome(uint32_t amount, const QString& currency, bool* clamped = nullptr) const;
    uint32_t FromHome(uint32_t amount, const QString& currency, bool* clamped = nullptr) const;

    // Typed text to a packed factor with the user's separators; empty text, 0 or a text
    // that is no number give the factor 1.
    static uint32_t ParseFactor(const QString& text, FactorFit* fit = nullptr);
    // FormatFixed of the mantissa with its decimals, all shown.
    static QString FormatFactor(uint32_t factor);
    // 1 / factor, packed; 0 for a factor whose mantissa is 0.
    static uint32_t InverseFactor(uint32_t factor, FactorFit* fit = nullptr);

    static constexpr uint32_t Mantissa(uint32_t factor) { return factor & kMantissaMask; }
    static constexpr int Decimals(uint32_t factor) { return int(factor >> 28); }
    static constexpr uint32_t PackFactor(uint32_t mantissa, int decimals) {
        return (mantissa & kMantissaMask) | (uint32_t(decimals) << 28);
    }

private:
    std::vector<QString> m_names;
    std::map<QString, uint32_t> m_factors; // by exact name
};
