// Fixed-point arithmetic, number texts and their parsing.
#include "calc/FixedPoint.h"
#include "common/ScopedLocale.h"

#include <gtest/gtest.h>

namespace {

// A number is stored as an integer and its count of decimals: 40000 with 1 decimal is 4000.0. The
// result is an integer too, to be read with resultDecimals.
struct DivideCase {
    uint32_t value;
    int valueDecimals;
    uint32_t divisor;
    int divisorDecimals;
    int resultDecimals;
    uint32_t expected;
};

// Surplus digits are rounded off singly from the right, so a half can build up: 1449 becomes 145
// and then 15, where rounding 14.49 once would give 14.
TEST(DivideFixedTest, RoundsEachDroppedDigitOnItsOwn) {
    // A zero divisor answers 0, even for 0 / 0. Padding by 40 digits multiplies 7 by 10^40, which
    // is divisible by 2^40, so the low 32 bits are all zero.
    const DivideCase cases[] = {
        {40000, 1, 5000, 1, 2, 800},                             // 4000.0 / 500.0 = 8.00
        {5000, 1, 40000, 3, 1, 125},                             // 500.0 / 40.000 = 12.5
        {1449, 2, 1, 0, 0, 15},                                  // 14.49 -> 14.5 -> 15, digit by digit
        {1440, 2, 1, 0, 0, 14},      {4990, 2, 2500, 1, 3, 200}, // 0.1996 -> 0.200
        {1, 0, 4, 0, 3, 250},        {2, 0, 3, 0, 2, 67},
        {0, 1, 5, 0, 0, 0},          {5, 1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},          {123456789, 0, 1, 0, 1, 1234567890}, // fewer decimals than asked: padded
        {7, 0, 1, 0, 40, 0}, // more than 32 bits of padding keep the low word
        {7, 40, 1, 0, 0, 0}, // rounded away completely
    };
    for (const DivideCase& c : cases) {
        EXPECT_EQ(DivideFixed(c.value, c.valueDecimals, c.divisor, c.divisorDecimals, c.resultDecimals),
                  c.expected)
            << c.value << "/" << c.valueDecimals << " by " << c.divisor << "/" << c.divisorDecimals << " to "
            << c.resultDecimals;
    }
}

TEST(DivideFixedTest, NineDigitValuesAreNotScaledUp) {
    // 100000000 / 6 = 16666666.67: without scaling the fraction is cut, not rounded.
    EXPECT_EQ(DivideFixed(100000000, 0, 6, 0, 0), 16666666u);
    // The largest eight-digit value is still scaled up: 99999999 / 6 = 16666666.5 keeps its half
    // and rounds up.
    EXPECT_EQ(DivideFixed(99999999, 0, 6, 0, 0), 16666667u);
}

// These values exceed 2147483647 and would turn negative if the division treated them as signed.
// Equal operands give 1.00, which is 100 with two decimals.
TEST(DivideFixedTest, ValuesAboveTheSignedRangeDivideAsUnsigned) {
    EXPECT_EQ(DivideFixed(4000000000u, 0, 2, 0, 0), 2000000000u);
    EXPECT_EQ(DivideFixed(4294967295u, 0, 1, 0, 0), 4294967295u);
    EXPECT_EQ(DivideFixed(4294967295u, 2, 4294967295u, 2, 2), 100u);
}

// dropped is the count of decimal digits rounded off the product, usually the decimals the factor
// brought in.
struct MultiplyCase {
    uint32_t a;
    uint32_t b;
    int dropped;
    uint32_t expected;
};

TEST(MultiplyFixedTest, RoundsEachDroppedDigitOnItsOwn) {
    // 40500 * 1249 = 50584500 loses its digits as 5058450, 505845, 50585, 5059; a single rounding
    // of 5058.45 would give 5058. 4000000000 * 10 needs more than 32 bits before its digit is
    // dropped, so the product must be formed wider than the result. A count of 0 or below drops
    // nothing.
    const MultiplyCase cases[] = {
        {1449, 1, 2, 15},
        {1440, 1, 2, 14},
        {1445, 1, 1, 145},
        {1444, 1, 1, 144},
        {12345, 100000, 5, 12345}, // factor 1.00000
        {40500, 1249, 4, 5059},    // 50.584500: 50.5845 -> 50.585 -> 50.59
        {4000000000u, 10, 1, 4000000000u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 1}, // low word of the product
        {7, 0, 3, 0},
        {1449, 1, 0, 1449},
        {1449, 1, -1, 1449},
    };
    for (const MultiplyCase& c : cases)
        EXPECT_EQ(MultiplyFixed(c.a, c.b, c.dropped), c.expected)
            << c.a << " * " << c.b << " drop " << c.dropped;
}

TEST(MultiplyFixedTest, RoundingCarryStaysInTheLowWord) {
    // 655355 * 131073 = 0x1FFFFFFFF * 10 + 5. The first dropped digit rounds the low word
    // 0xFFFFFFFF over to 0 while the high word stays 1 (0x100000000, not 0x200000000), and
    // the second digit is dropped from that.
    EXPECT_EQ(MultiplyFixed(655355, 131073, 1), 0u);
    // 4294967296 / 10 = 429496729.6 rounds up to this value. With the carry in the high word it
    // would be 858993459, as the wide version gives.
    EXPECT_EQ(MultiplyFixed(655355, 131073, 2), 429496730u);
}

TEST(DivideFixedWideTest, AgreesWithinThirtyTwoBitsAndGoesOnBeyond) {
    const DivideCase cases[] = {
        {40000, 1, 5000, 1, 2, 800}, {1449, 2, 1, 0, 0, 15}, {4990, 2, 2500, 1, 3, 200},
        {2, 0, 3, 0, 2, 67},         {5, 1, 0, 0, 0, 0},     {4294967295u, 2, 4294967295u, 2, 2, 100},
    };
    // Compares the two functions with each other, so a change to the rounding of only one of them
    // shows up here.
    for (const DivideCase& c : cases) {
        EXPECT_EQ(DivideFixedWide(c.value, c.valueDecimals, c.divisor, c.divisorDecimals, c.resultDecimals),
                  DivideFixed(c.value, c.valueDecimals, c.divisor, c.divisorDecimals, c.resultDecimals))
            << c.value << "/" << c.divisor;
    }
    // The same columns as DivideCase, with 64-bit values for amounts a 32-bit integer cannot hold.
    const struct {
        uint64_t value;
        int valueDecimals;
        uint64_t divisor;
        int divisorDecimals;
        int resultDecimals;
        uint64_t expected;
    } wide[] = {
        // 60,000,000.00 over 500.0 km: 120,000.000 a km.
        {6000000000ull, 2, 5000, 1, 3, 120000000ull},
        // 60,000,000.00 * 30 over 14 days: 128,571,428.57 a month.
        {180000000000ull, 2, 14, 0, 2, 12857142857ull},
        // The padding of a huge quotient stops at the largest value.
        {UINT64_MAX / 2, 0, 1, 0, 2, UINT64_MAX},
        {4294967296ull, 0, 4294967296ull, 0, 0, 1},
    };
    // The last row divides 2^32 by itself: cut to 32 bits both operands would be 0 and the answer
    // 0 instead of 1. The row before it shows that the wide version stops at the maximum where
    // DivideFixed wraps.
    for (const auto& c : wide)
        EXPECT_EQ(DivideFixedWide(c.value, c.valueDecimals, c.divisor, c.divisorDecimals, c.resultDecimals),
                  c.expected)
            << c.value << "/" << c.divisor;
}

TEST(MultiplyFixedWideTest, KeepsTheWholeProduct) {
    EXPECT_EQ(MultiplyFixedWide(1449, 1, 2), 15u);
    EXPECT_EQ(MultiplyFixedWide(40500, 1249, 4), 5059u);
    // The largest product of two 32-bit values still fits 64 bits, so with such factors nothing is
    // lost before rounding.
    EXPECT_EQ(MultiplyFixedWide(0xFFFFFFFFu, 0xFFFFFFFFu, 0), 0xFFFFFFFE00000001ull);
    // Where MultiplyFixed keeps the rounding carry in the low word, the whole product carries.
    EXPECT_EQ(MultiplyFixedWide(655355, 131073, 1), 0x200000000ull);
    EXPECT_EQ(MultiplyFixedWide(655355, 131073, 2), 858993459ull);
}

// The value is a 64-bit integer with its decimals counted separately. 4294967296 with two decimals
// is 42,949,672.96, which rounds up when none are shown.
TEST(FormatFixedTest, SumsBeyondThirtyTwoBits) {
    ScopedLocale english(QStringLiteral("en_US"));
    EXPECT_EQ(FormatFixed(4294967296ull, 2, 0), "42,949,673");
    EXPECT_EQ(FormatFixed(6000000000ull, 2, -1), "60,000,000.00");
    EXPECT_EQ(FormatFixed(UINT64_MAX, 0, -1), "18,446,744,073,709,551,615");
    // The hidden part is .15, so the 5 raises the last shown digit to .2, even at the largest
    // value.
    EXPECT_EQ(FormatFixed(UINT64_MAX, 2, 1), "184,467,440,737,095,516.2");
    // Takes the amount without its sign and puts the minus in front, since the value itself is
    // unsigned.
    EXPECT_EQ(FormatNegativeFixed(6000000000ull, 2, 2), "-60,000,000.00");
}

// shown is the count of decimals in the text: -1 shows all that are stored, fewer round, and more
// are filled with zeros.
struct FormatCase {
    uint32_t value;
    int decimals;
    int shown;
    const char* expected;
};

// Formats in whichever locale is current, so the caller sets one first or relies on the default.
void ExpectFormats(const FormatCase* begin, const FormatCase* end) {
    for (const FormatCase* c = begin; c != end; ++c) {
        EXPECT_EQ(FormatFixed(c->value, c->decimals, c->shown), QString::fromUtf8(c->expected))
            << c->value << " with " << c->decimals << " decimals, " << c->shown << " shown";
    }
}

TEST(FormatFixedTest, EnglishUnitedStates) {
    // Rounding looks at the first hidden digit only: 0.149 gives 0.1, where the digit-by-digit way
    // of DivideFixed would give 0.2. A carry can lengthen the number and move the separators, as
    // 99.9 becomes 100. With more decimals than digits, a zero is put before the point.
    const FormatCase cases[] = {
        {123456, 2, 0, "1,235"},
        {5, 2, -1, "0.05"},
        {0, 1, 0, "0"},
        {1, 0, 3, "1.000"},
        {0, 2, -1, "0.00"},
        {12, 1, 3, "1.200"},
        {123456789, 3, -1, "123,456.789"},
        {4294967295u, 0, -1, "4,294,967,295"},
        {4294967295u, 10, -1, "0.4294967295"},
        {100000, 2, -1, "1,000.00"},
        {999999, 3, -1, "999.999"},
        {1234, 2, 1, "12.3"},
        {1235, 2, 1, "12.4"},
        {999, 1, 0, "100"},             // carry into a new digit
        {99999995, 3, 2, "100,000.00"}, // carry through the groups
        {49, 2, 1, "0.5"},
        {5, 3, 0, "0"},
        {500, 3, 0, "1"},
        {149, 3, 1, "0.1"}, // one rounding on the first hidden digit, not digit by digit
        {1000, 0, 0, "1,000"},
        {100, 0, 0, "100"},
    };
    ExpectFormats(std::begin(cases), std::end(cases));
    EXPECT_EQ(FormatNegativeFixed(4990, 2, -1), "-49.90");
    EXPECT_EQ(FormatNegativeFixed(123456, 2, 0), "-1,235");
}

// The separators trade places: "1,000" is one with three decimals here, and a thousand in US
// English.
TEST(FormatFixedTest, German) {
    ScopedLocale german("de_DE");
    const FormatCase cases[] = {
        {123456, 2, -1, "1.234,56"},
        {123456, 2, 0, "1.235"},
        {5, 2, -1, "0,05"},
        {1, 0, 3, "1,000"},
        {4294967295u, 0, -1, "4.294.967.295"},
    };
    ExpectFormats(std::begin(cases), std::end(cases));
    EXPECT_EQ(FormatNegativeFixed(5, 2, -1), "-0,05");
}

TEST(FormatFixedTest, UsesTheWholeSeparatorTexts) {
    // fr_FR groups with a narrow no-break space.
    ScopedLocale french("fr_FR");
    // The separator takes more than one byte in UTF-8, so the expected text is decoded before it
    // is compared.
    EXPECT_EQ(FormatFixed(123456789, 2, -1), QString::fromUtf8("1\u202F234\u202F567,89"));
}

TEST(LocaleSeparatorsTest, ReadOnceUntilReset) {
    EXPECT_EQ(LocaleSeparators().decimal, ".");
    EXPECT_EQ(LocaleSeparators().thousands, ",");
    // Changes Qt's default directly, to show that the cached separators do not follow until they
    // are reset.
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(LocaleSeparators().decimal, "."); // still the cached values
    ResetLocaleSeparators();
    EXPECT_EQ(LocaleSeparators().decimal, ",");
    EXPECT_EQ(LocaleSeparators().thousands, ".");
    // Puts back US English and drops the cache, because both outlast this test and others count on
    // them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
}

// The expected value is signed, since typed text may carry a minus.
struct ParseCase {
    const char* text;
    int decimals;
    int32_t expected;
};

void ExpectParses(const ParseCase* begin, const ParseCase* end) {
    for (const ParseCase* c = begin; c != end; ++c)
        EXPECT_EQ(ParseTypedFixed(QString::fromUtf8(c->text), c->decimals), c->expected)
            << '"' << c->text << "\" with " << c->decimals << " decimals";
}

TEST(ParseTypedFixedTest, EnglishUnitedStates) {
    // Reading stops at the first character that does not belong to the number: "12abc" with one
    // decimal is 12.0, stored as 120. Text without a leading number gives 0, so the result alone
    // cannot tell "abc" from "0". Surplus digits are cut off and missing ones filled with zeros. A
    // blank after the sign ends the number, and negative decimals count as none.
    const ParseCase cases[] = {
        {"12.3456", 3, 12345}, // truncated, not rounded
        {"7", 2, 700},
        {"1,234.5", 1, 12345},
        {"1,234,567", 0, 1234567},
        {"12.", 2, 1200},
        {".5", 2, 50},
        {"0.05", 2, 5},
        {"  42.5", 1, 425},
        {"\t+3.1", 1, 31},
        {"12abc", 1, 120},
        {"", 2, 0},
        {"   ", 2, 0},
        {"abc", 2, 0},
        {"- 5", 0, 0},
        {"12.3456", 0, 12},
        {"12.34", -1, 12},
    };
    ExpectParses(std::begin(cases), std::end(cases));
}

// In "-0.5" the integer part is 0 and cannot carry a sign, so the minus has to be remembered and
// applied to the fraction too.
TEST(ParseTypedFixedTest, NegativeTextKeepsItsSignOnTheFraction) {
    const ParseCase cases[] = {
        {"-1.5", 1, -15},
        {"-0.5", 1, -5},
        {"-12", 2, -1200},
        {"-1,234.56", 2, -123456},
    };
    ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ParseTypedFixedTest, German) {
    ScopedLocale german("de_DE");
    // "1.000" is a thousand here; read with US separators it would be 1.
    const ParseCase cases[] = {
        {"1.234,5", 1, 12345}, {"1,5", 1, 15}, {"12,3456", 3, 12345}, {"1.000", 0, 1000}, {"0,05", 2, 5},
    };
    ExpectParses(std::begin(cases), std::end(cases));
}

TEST(ParseTypedFixedTest, OversizedNumbersWrapToThirtyTwoBits) {
    // Sanitizers abort on signed overflow; the result keeps the low 32 bits.
    EXPECT_EQ(ParseTypedFixed("3000000000", 0), static_cast<int32_t>(3000000000u));
    // 4294967296 is 2^32, whose low 32 bits are zero, and one more gives 1.
    EXPECT_EQ(ParseTypedFixed("4294967296", 0), 0);
    EXPECT_EQ(ParseTypedFixed("4294967297", 0), 1);
    // The wrap also happens while the decimals are joined on: the digits form 4294967297, which
    // leaves 1.
    EXPECT_EQ(ParseTypedFixed("429496729.7", 1), 1);
    // Fits exactly, though its amount without the sign, 2147483648, is one more than a positive
    // 32-bit integer can hold.
    EXPECT_EQ(ParseTypedFixed("-2147483648", 0), INT32_MIN);
    EXPECT_EQ(ParseTypedFixed("1.5", 40), 0); // 15 * 10^39 keeps no low bits
}

// value is to be read with digits decimals: 25 and 2 stand for 0.25.
struct DigitsCase {
    const char* text;
    int32_t value;
    int digits;
};

TEST(ParseTypedFixedDigitsTest, CountsTheFractionDigits) {
    // The text itself decides the scale, so trailing zeros count: "1.5" gives 15 with one digit,
    // "1.50" gives 150 with two. A bare point adds none.
    const DigitsCase cases[] = {
        {"0.25", 25, 2},
        {"1.5", 15, 1},
        {"1.50", 150, 2},
        {"7", 7, 0},
        {"7.", 7, 0},
        {"", 0, 0},
        {"1,000.5", 10005, 1},
        {"0.123456789012", 1234567890, 10}, // stops after ten digits
        {"0.0000000001", 1, 10},
    };
    for (const DigitsCase& c : cases) {
        const ParsedDigits parsed = ParseTypedFixedDigits(QString::fromUtf8(c.text));
        // Both parts are checked, because 15 alone could mean 15 or 1.5.
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.digits, c.digits) << c.text;
    }
}

TEST(ParseTypedFixedDigitsTest, German) {
    ScopedLocale german("de_DE");
    const ParsedDigits parsed = ParseTypedFixedDigits("1,5");
    EXPECT_EQ(parsed.value, 15);
    EXPECT_EQ(parsed.digits, 1);
}

TEST(FormatAndParseTest, RoundTripInBothLocales) {
    // Ends at the largest signed 32-bit value, since the parser returns a signed number and
    // anything higher would come back negative.
    const uint32_t values[] = {0, 1, 5, 99, 100, 12345, 123456, 999999, 1000000, 123456789, 2147483647};
    // fr_FR adds a grouping character outside ASCII, which the parser has to skip for 123456789 to
    // survive as 1 234 567,89.
    for (const char* name : {"en_US", "de_DE", "fr_FR"}) {
        ScopedLocale locale(name);
        for (uint32_t value : values)
            EXPECT_EQ(ParseTypedFixed(FormatFixed(value, 2, -1), 2), static_cast<int32_t>(value))
                << name << " " << value;
    }
}

} // namespace
