#pragma once
// CTypedNumber: a number typed on the keyboard into a row of digit buttons, the way people
// type numbers into a calculator: digits enter the integer part from the right, a decimal
// separator moves on to the decimals, Backspace takes back the last digit typed. A run typed
// over the row's whole width without a separator fills the row from the left, leading zeros
// included, as the handheld's digit-by-digit typing did; beyond that width a key is refused,
// never wrapped. No window: the digit rows feed it their keys, the tests their tables.

#include <QString>
#include <cstdint>

class CTypedNumber final {
public:
    // What a key does to the number.
    enum class Key { Digit, Point, Group, Other };
    enum class Result {
        Taken,   // the value changed (or may have)
        Refused, // the row holds no more digits there; nothing changed
        Ignored, // not a key of numbers; nothing changed
    };

    // width: digits of the row; decimals: how many of them follow the decimal separator.
    CTypedNumber(int width, int decimals);

    // What a key's text means: a digit (any script), the locale's decimal separator or "."
    // (a point everywhere), the locale's thousands separator (passed over, as people type
    // "10,850"), anything else. *digit gets the digit's value.
    static Key KeyOf(const QString& text, const QString& decimal, const QString& group, int* digit);

    // A run starts afresh: the next digit replaces what the row showed.
    void Restart();
    bool Started() const { return m_started; }

    Result Digit(int digit);
    Result Point();
    // Takes back the last character typed. Before anything was typed the run starts from the
    // value shown, so Backspace always removes the last digit the user sees.
    Result Backspace(uint32_t shown);

    // The typed number as a fixed-point value with the row's decimals.
    uint32_t Value() const;
    // As text without separators ("10850", "65.4", "0083100"), for tests and messages.
    QString Typed() const;

    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }

private:
    int IntegerWidth() const { return m_width - m_decimals; }

    int m_width;
    int m_decimals;
    bool m_started = false;
    QString m_integer; // digits typed before the separator, leading zeros kept
    bool m_point = false;
    QString m_fraction; // digits typed after it
};
