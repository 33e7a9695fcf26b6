// The three readers of decimal numbers side by side, each fed the same texts with "." as the
// decimal and "," as the thousands separator: what the user typed (lenient, never refused),
// a field of the program's own files (strict, truncating) and a field of another program's
// export (strict, rounding, an empty field is no 0). A row where they agree shows the common
// ground; the others are why there are three.
#include "calc/FixedPoint.h"
#include "common/ScopedLocale.h"
#include "exchange/CsvFile.h"
#include "exchange/foreign/ForeignValues.h"

#include <gtest/gtest.h>

namespace {

constexpr int kDecimals = 2;

QString Typed(const QString& text) {
    return QString::number(ParseTypedFixed(text, kDecimals));
}

QString OwnFile(const QString& text) {
    const ParsedFileDecimal number = ParsePlainFileDecimal(text, kDecimals, u',', u',', u'.');
    if (number.malformed)
        return QStringLiteral("refused");
    if (number.tooLarge)
        return QStringLiteral("too large");
    return (number.negative && number.magnitude != 0 ? QStringLiteral("-") : QString()) +
           QString::number(number.magnitude);
}

QString ForeignExport(const QString& text) {
    const ForeignNumber number = ParseForeignExportNumber(text, u'.', u',', kDecimals);
    switch (number.read) {
    case NumberRead::Empty:
        return QStringLiteral("empty");
    case NumberRead::Invalid:
        return QStringLiteral("refused");
    case NumberRead::TooLarge:
        return QStringLiteral("too large");
    case NumberRead::Ok:
        break;
    }
    return (number.negative ? QStringLiteral("-") : QString()) + QString::number(number.value);
}

TEST(NumberParsers, SameTextsSideBySide) {
    ScopedLocale english("en_US");
    const struct {
        const char* text;
        const char* typed;
        const char* ownFile;
        const char* foreignExport;
    } cases[] = {
        // Where all three agree.
        {"1,234.5", "123450", "123450", "123450"},
        {"  7  ", "700", "700", "700"},
        {"+3", "300", "300", "300"},
        {"-1.5", "-150", "-150", "-150"},
        {".5", "50", "50", "50"},
        {"1.", "100", "100", "100"},
        // Digits beyond the decimals: cut when typed or in an own file, rounded in an export.
        {"12.345", "1234", "1234", "1235"},
        {"0.999", "99", "99", "100"},
        // Typed text is read up to where the number ends; the files refuse the field.
        {"12 kg", "1200", "refused", "refused"},
        {"1e3", "100", "refused", "refused"},
        {"1 000", "100", "refused", "refused"},
        {"abc", "0", "refused", "refused"},
        // A thousands separator before any digit passes only where separators are dropped.
        {",5", "500", "500", "refused"},
        // Nothing at all: 0 where a blank field stands for zero, "empty" for an export's reader.
        {"   ", "0", "0", "empty"},
        // 32 bits: typed text wraps around (here to -1), the files keep the value or refuse it.
        {"42949672.95", "-1", "4294967295", "4294967295"},
        {"50000000", "705032704", "too large", "too large"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(Typed(text), c.typed) << '"' << c.text << "\" typed";
        EXPECT_EQ(OwnFile(text), c.ownFile) << '"' << c.text << "\" in an own file";
        EXPECT_EQ(ForeignExport(text), c.foreignExport) << '"' << c.text << "\" in an export";
    }
}

} // namespace
