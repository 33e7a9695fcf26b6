// CTypedNumber: numbers typed into a digit row as on a calculator, as a table of key runs.
#include "ui/TypedNumber.h"

#include <gtest/gtest.h>

namespace {

// Feeds a run of keys: digits, "." or "," (the separator of the case), "<" for Backspace.
// Answers the value and the keys refused, as "^" per refusal.
struct Outcome {
    uint32_t value;
    QString refused;
};

Outcome TypeKeys(CTypedNumber& number, const char* keys, uint32_t shown = 0) {
    Outcome o{0, QString()};
    for (const char* k = keys; *k; ++k) {
        CTypedNumber::Result r;
        if (*k == '<') {
            r = number.Backspace(shown);
        } else {
            int digit = -1;
            const QString text = QString(QLatin1Char(*k));
            switch (CTypedNumber::KeyOf(text, QStringLiteral(","), QStringLiteral("."), &digit)) {
            case CTypedNumber::Key::Digit:
                r = number.Digit(digit);
                break;
            case CTypedNumber::Key::Point:
                r = number.Point();
                break;
            default:
                r = CTypedNumber::Result::Ignored;
                break;
            }
        }
        if (r == CTypedNumber::Result::Refused)
            o.refused += QLatin1Char('^');
        shown = number.Value();
    }
    o.value = number.Value();
    return o;
}

} // namespace

TEST(KeyboardTyping, RunsSeparatorsBackspaceAndTooManyDigits) {
    // Rows: odometer 7 digits 1 decimal, cost 8/2, fuel 6/3, a reminder's odometer 6/0.
    const struct {
        int width, decimals;
        const char* keys;
        uint32_t shown; // what the row showed before the run (for Backspace)
        uint32_t value;
        const char* refused;
    } cases[] = {
        // Digits fill the integer part from the right, like a calculator.
        {7, 1, "10850", 0, 108500, ""},
        {7, 1, "1", 0, 10, ""},
        {8, 2, "6540", 0, 654000, ""},
        // The decimal separator moves on to the decimals; "." counts everywhere.
        {7, 1, "8400.5", 0, 84005, ""},
        {7, 1, "8400,5", 0, 84005, ""},
        {8, 2, "65.40", 0, 6540, ""},
        {8, 2, "65.4", 0, 6540, ""},
        {6, 3, "42.5", 0, 42500, ""},
        {6, 3, ".5", 0, 500, ""},
        // The whole width typed digit by digit, leading zeros included, is today's row.
        {7, 1, "0083100", 0, 83100, ""},
        {7, 1, "0012345", 0, 12345, ""},
        {8, 2, "00004990", 0, 4990, ""},
        {6, 3, "040000", 0, 40000, ""},
        {6, 0, "012000", 0, 12000, ""},
        // Too many digits are refused, never wrapped or carried on.
        {7, 1, "12345678", 0, 1234567, "^"},
        {7, 1, "1234.56", 0, 12345, "^"},
        {6, 3, "1234", 0, 123400, ""},   // four integer digits run on into the decimals,
        {6, 3, "1234.", 0, 123400, "^"}, // so a separator after them is refused
        {6, 3, "1234.5", 0, 123450, "^"},
        {6, 3, "1.2345", 0, 1234, "^"},
        {7, 1, "1..5", 0, 15, "^"},
        {6, 0, "12.5", 0, 125, "^"}, // a row without decimals takes no separator
        {6, 0, "1234567", 0, 123456, "^"},
        // Leading zeros do not count once a separator makes the number whole.
        {7, 1, "0000123.4", 0, 1234, ""},
        // Backspace takes back the last character typed.
        {7, 1, "10850<", 0, 10850, ""},
        {8, 2, "65.40<", 0, 6540, ""},
        {8, 2, "65.4<<", 0, 6500, ""},
        {8, 2, "65.4<<<", 0, 600, ""},
        {8, 2, "65.4<<<<", 0, 0, ""},
        {7, 1, "1<<<", 0, 0, ""},
        // Before anything is typed, Backspace works on the number shown.
        {7, 1, "<", 108500, 10850, ""},
        {8, 2, "<", 6540, 6500, ""},
        {6, 3, "<", 1539, 1530, ""},
        {6, 3, "<5", 1539, 1535, ""},
        // Keys that are no numbers change nothing.
        {7, 1, "1x2", 0, 120, ""},
    };
    for (const auto& c : cases) {
        CTypedNumber number(c.width, c.decimals);
        const Outcome o = TypeKeys(number, c.keys, c.shown);
        EXPECT_EQ(o.value, c.value) << c.keys << " in " << c.width << "/" << c.decimals;
        EXPECT_EQ(o.refused.toStdString(), c.refused) << c.keys;
    }
}

TEST(KeyboardTyping, FullWidthTypingGivesWhatTheDigitKeysGaveDigitByDigit) {
    // The handheld's keys set each digit from the left: typed over the whole width, the row
    // reads the digits as one number. Every run of the width must give that number.
    for (const char* digits : {"0000000", "0083100", "1234567", "9999999", "0000001", "1000000"}) {
        CTypedNumber number(7, 1);
        TypeKeys(number, digits);
        EXPECT_EQ(number.Value(), QString(digits).toUInt()) << digits;
    }
}

TEST(KeyboardTyping, KeysOfTheLocale) {
    int digit = -1;
    const struct {
        const char* text;
        const char* decimal;
        const char* group;
        CTypedNumber::Key key;
    } cases[] = {
        {"7", ".", ",", CTypedNumber::Key::Digit}, {".", ".", ",", CTypedNumber::Key::Point},
        {",", ".", ",", CTypedNumber::Key::Group}, {",", ",", ".", CTypedNumber::Key::Point},
        {".", ",", ".", CTypedNumber::Key::Point}, {" ", ",", "\u00a0", CTypedNumber::Key::Group},
        {"a", ".", ",", CTypedNumber::Key::Other}, {"-", ".", ",", CTypedNumber::Key::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTypedNumber::KeyOf(QString::fromUtf8(c.text), QString::fromUtf8(c.decimal),
                                      QString::fromUtf8(c.group), &digit),
                  c.key)
            << c.text << " with " << c.decimal;
    CTypedNumber::KeyOf(QStringLiteral("7"), QStringLiteral("."), QStringLiteral(","), &digit);
    EXPECT_EQ(digit, 7);
    // A digit of another script is a digit too (Arabic-Indic seven).
    EXPECT_EQ(CTypedNumber::KeyOf(QString(QChar(0x0667)), ".", ",", &digit), CTypedNumber::Key::Digit);
    EXPECT_EQ(digit, 7);
}
