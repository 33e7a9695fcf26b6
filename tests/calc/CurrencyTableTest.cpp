#include "calc/CurrencyTable.h"

#include "common/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t F(uint32_t mantissa, int decimals) {
    return CCurrencyTable::PackFactor(mantissa, decimals);
}

const char* FitName(FactorFit fit) {
    switch (fit) {
    case FactorFit::Exact:
        return "exact";
    case FactorFit::Rounded:
        return "rounded";
    case FactorFit::Clamped:
        return "clamped";
    case FactorFit::Refused:
        return "refused";
    }
    return "?";
}

class CurrencyTableTest : public ::testing::Test {
protected:
    CCurrencyTable table;
};

} // namespace

TEST(CurrencyFactor, Parse) {
    struct Case {
        const char* locale;
        const char* text;
        uint32_t factor;
        FactorFit fit;
    };
    const Case cases[] = {
        {"en_US", "0.845", F(845, 3), FactorFit::Exact},
        {"de_DE", "0,845", F(845, 3), FactorFit::Exact},
        {"de_DE", "1,5", F(15, 1), FactorFit::Exact},
        {"en_US", "1", 1, FactorFit::Exact},
        {"en_US", "", 1, FactorFit::Exact},
        {"en_US", "0", 1, FactorFit::Exact},
        {"en_US", "0.000", 1, FactorFit::Exact},
        {"en_US", "abc", 1, FactorFit::Exact},
        {"en_US", "1,234.5", F(12345, 1), FactorFit::Exact},
        {"en_US", " 2", 2, FactorFit::Exact},
        {"en_US", "1.50", F(150, 2), FactorFit::Exact},
        // Ten fraction digits are taken; beyond 28 bits they are rounded off one by one.
        {"en_US", "0.1234567891234", F(123456789, 9), FactorFit::Rounded},
        {"en_US", "268435455", F(268435455, 0), FactorFit::Exact},
        {"en_US", "268.4354559", F(26843546, 5), FactorFit::Rounded},
        // An integer part past 28 bits cannot be kept at all.
        {"en_US", "300000000", F(268435455, 0), FactorFit::Clamped},
        {"en_US", "99999999999999999999", F(268435455, 0), FactorFit::Clamped},
        {"en_US", "-2", 1, FactorFit::Refused},
    };
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        FactorFit fit = FactorFit::Refused;
        EXPECT_EQ(CCurrencyTable::ParseFactor(c.text, &fit), c.factor) << c.text;
        EXPECT_STREQ(FitName(fit), FitName(c.fit)) << c.text;
    }
}

TEST(CurrencyFactor, Format) {
    EXPECT_EQ(CCurrencyTable::FormatFactor(F(845, 3)), "0.845");
    EXPECT_EQ(CCurrencyTable::FormatFactor(1), "1");
    EXPECT_EQ(CCurrencyTable::FormatFactor(F(11834319, 7)), "1.1834319");
    EXPECT_EQ(CCurrencyTable::FormatFactor(F(12345, 1)), "1,234.5");
    ScopedLocale german("de_DE");
    EXPECT_EQ(CCurrencyTable::FormatFactor(F(845, 3)), "0,845");
    EXPECT_EQ(CCurrencyTable::FormatFactor(CCurrencyTable::ParseFactor("0,845")), "0,845");
}

TEST(CurrencyFactor, Inverse) {
    struct Case {
        uint32_t factor;
        uint32_t inverse;
        FactorFit fit;
    };
    const Case cases[] = {
        {F(845, 3), F(11834319, 7), FactorFit::Exact},
        {2, F(50000000, 8), FactorFit::Exact},
        {F(5, 1), F(200000000, 8), FactorFit::Exact},
        {1, F(100000000, 8), FactorFit::Exact},
        {F(4, 1), F(250000000, 8), FactorFit::Exact},
        {F(25, 3), F(40000000, 6), FactorFit::Exact},
        {0, 0, FactorFit::Exact},
        // Mantissas 1 to 3 with decimals: the quotient needs more than 28 bits and loses
        // its last digit instead of spilling into the decimals.
        {F(3, 1), F(33333333, 7), FactorFit::Rounded},
        {F(1, 3), F(100000000, 5), FactorFit::Rounded},
        {F(2, 3), F(50000000, 5), FactorFit::Rounded},
        {F(3, 9), F(268435455, 0), FactorFit::Clamped},
        // 10^10 does not fit whatever the decimals.
        {F(1, 10), F(268435455, 0), FactorFit::Clamped},
        // More than nine decimals, still representable: 1 / 0.02 = 50.
        {F(200000000, 10), F(50000000, 6), FactorFit::Exact},
        // A very large factor keeps some digits rather than converting everything to 0.
        {F(200000000, 0), F(5000000, 15), FactorFit::Exact},
    };
    for (const Case& c : cases) {
        FactorFit fit = FactorFit::Refused;
        const uint32_t inverse = CCurrencyTable::InverseFactor(c.factor, &fit);
        EXPECT_EQ(CCurrencyTable::Mantissa(inverse), CCurrencyTable::Mantissa(c.inverse)) << c.factor;
        EXPECT_EQ(CCurrencyTable::Decimals(inverse), CCurrencyTable::Decimals(c.inverse)) << c.factor;
        EXPECT_STREQ(FitName(fit), FitName(c.fit)) << c.factor;
    }
}

TEST(CurrencyFactor, InverseNeverWraps) {
    // For every count of decimals, inverse * factor stays close to 1 unless the inverse
    // was clamped. (Mantissas of 10^5 and more keep fewer digits: the inverse has eight
    // decimals at most, as the stored factors of the handheld edition have.)
    for (uint32_t m : {1u, 2u, 3u, 4u, 7u, 9u, 10u, 99u, 845u, 9999u}) {
        for (int d = 0; d <= 15; ++d) {
            FactorFit fit = FactorFit::Exact;
            const uint32_t inverse = CCurrencyTable::InverseFactor(F(m, d), &fit);
            ASSERT_NE(CCurrencyTable::Mantissa(inverse), 0u) << m << " " << d;
            if (fit == FactorFit::Clamped)
                continue;
            // m * mi / 10^(d + di) should be 1 within a few parts per million.
            unsigned __int128 product = (unsigned __int128)m * CCurrencyTable::Mantissa(inverse);
            unsigned __int128 one = 1;
            for (int i = 0; i < d + CCurrencyTable::Decimals(inverse); ++i)
                one *= 10;
            const unsigned __int128 diff = product > one ? product - one : one - product;
            EXPECT_LE(diff * 100000, one) << m << " " << d;
        }
    }
}

TEST_F(CurrencyTableTest, Conversions) {
    table.Rebuild({{"USD", F(845, 3)}, {"CHF", F(3, 1)}});
    struct Case {
        const char* currency;
        uint32_t amount, toHome, fromHome;
    };
    const Case cases[] = {
        {"USD", 1000, 845, 1183},
        {"USD", 845, 714, 1000},
        // Through the 28-bit inverse 3.3333333: 3.00 home units are 10.00 francs.
        {"CHF", 300, 90, 1000},
        // Names are compared exactly; the home currency itself converts nothing.
        {"usd", 1000, 1000, 1000},
        {"EUR", 1234, 1234, 1234},
        {"", 1234, 1234, 1234},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.ToHome(c.amount, c.currency), c.toHome) << c.currency << " " << c.amount;
        EXPECT_EQ(table.FromHome(c.amount, c.currency), c.fromHome) << c.currency << " " << c.amount;
    }
}

TEST_F(CurrencyTableTest, ConversionsClampInsteadOfWrapping) {
    table.Rebuild({{"XAU", 100000}, {"VND", F(4, 5)}});
    bool clamped = false;
    EXPECT_EQ(table.ToHome(100000000, "XAU", &clamped), UINT32_MAX);
    EXPECT_TRUE(clamped);
    clamped = false;
    EXPECT_EQ(table.ToHome(4000, "XAU", &clamped), 400000000u);
    EXPECT_FALSE(clamped);
    EXPECT_EQ(table.FromHome(200000, "VND", &clamped), UINT32_MAX) << "1 / 0.00004 = 25,000";
    EXPECT_TRUE(clamped);
}

TEST_F(CurrencyTableTest, GetAtAndRebuild) {
    EXPECT_EQ(table.Count(), 0);
    table.Rebuild({{"USD", F(845, 3)}, {"GBP", F(115, 2)}, {"CHF", 1}, {"JPY", F(6, 3)}, {"SEK", 2}});
    EXPECT_EQ(table.Count(), 4) << "four currencies at most";
    EXPECT_EQ(table.GetAt(1).name, "GBP");
    EXPECT_EQ(table.GetAt(1).factor, F(115, 2));
    EXPECT_EQ(table.GetAt(4).name, "");
    EXPECT_EQ(table.GetAt(4).factor, 1u);
    EXPECT_EQ(table.GetAt(-1).factor, 1u);

    table.Rebuild({{"GBP", F(116, 2)}});
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.GetAt(0).factor, F(116, 2));
    EXPECT_EQ(table.ToHome(1000, "USD"), 1000u) << "a removed currency converts nothing";
}
