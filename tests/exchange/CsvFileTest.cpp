// CCsvFile: the exact bytes it writes, how it splits lines and fields on reading, the
// typed reads and the 9,999-byte line limit, on files in a temporary directory.
#include "exchange/CsvFile.h"

#include "calc/Date.h"
#include "common/ScopedLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

// gtest makes a new fixture for each test, so each has an empty folder of its own, which
// QTemporaryDir removes with the object.
class CsvFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("file.csv")) const { return m_dir.filePath(name); }

    QByteArray FileBytes(const QString& name = QStringLiteral("file.csv")) const {
        QFile file(Path(name));
        // An EXPECT, because ASSERT can only be used in functions that return void. If the file
        // cannot be opened, the caller compares with an empty array.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Replaces whatever the file held. A failed ASSERT leaves only this helper, not the test.
    void WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("file.csv")) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Every field of every line, as the reader gives them.
    std::vector<QStringList> ReadAll(const QByteArray& bytes, const QString& separator, int fieldsPerLine) {
        // Overwrites file.csv, the default name in all helpers. A test that wants the bytes it
        // wrote there must fetch them before calling this.
        WriteBytes(bytes);
        CCsvFile file(separator);
        EXPECT_EQ(file.OpenRead(Path()), 0);
        std::vector<QStringList> lines;
        // Stops at any result other than 0, so an over-long line ends the list just as the end of
        // the file does.
        while (file.ReadLine() == 0) {
            QStringList fields;
            // The number of fields is given, not discovered: reading past the end of a line
            // succeeds with an empty field. A caller asking for four fields of "a,b" gets a, b and
            // two empty ones.
            for (int i = 0; i < fieldsPerLine; ++i) {
                QString field;
                EXPECT_EQ(file.ReadField(field), 0);
                fields << field;
            }
            lines.push_back(fields);
        }
        return lines;
    }

    QTemporaryDir m_dir;
};

TEST_F(CsvFileTest, WritesQuotedFieldsWithDoubledQuotesAndCrLf) {
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenWrite(Path()), 0);
    file.WriteField(QStringLiteral("a\"b"));
    file.WriteField(QStringLiteral("x"));
    file.WriteField(QString());
    file.EndLine();
    ASSERT_EQ(file.Close(), 0);
    // The quote inside a"b is doubled, and a null string is still written as an empty pair of
    // quotes, so the column is not lost.
    EXPECT_EQ(FileBytes(), QByteArray("\"a\"\"b\",\"x\",\"\"\r\n"));

    // The same object is used for reading once Close has ended the writing.
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    QString field;
    file.ReadField(field);
    EXPECT_EQ(field, QStringLiteral("a\"b"));
    file.ReadField(field);
    EXPECT_EQ(field, QStringLiteral("x"));
    file.ReadField(field);
    EXPECT_EQ(field, QString());
    for (int i = 0; i < 3; ++i) {
        // The old text shows whether ReadField empties its argument or merely leaves it alone when
        // no field is left.
        field = QStringLiteral("stale");
        EXPECT_EQ(file.ReadField(field), 0);
        EXPECT_EQ(field, QString()) << "reading past the last field";
    }
    // -1 is the plain end of the file.
    EXPECT_EQ(file.ReadLine(), -1);
}

// Inside a field only the CR is removed: "one", CR, LF, "two" becomes one LF two. The pair CR LF
// is thus left to mark the end of a line, and a reader that goes by CR LF keeps the field in one
// piece.
TEST_F(CsvFileTest, WriterDropsCarriageReturnsAndKeepsLineFeeds) {
    CCsvFile file(QStringLiteral(";"));
    ASSERT_EQ(file.OpenWrite(Path()), 0);
    file.WriteField(QStringLiteral("one\r\ntwo"));
    file.WriteField(QStringLiteral("3"));
    file.EndLine();
    file.WriteField(QStringLiteral("second line"));
    file.EndLine();
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(FileBytes(), QByteArray("\"one\ntwo\";\"3\"\r\n\"second line\"\r\n"));
}

// Each line is asked for four fields, so the empty strings at the end of a row stand for fields
// the line does not have.
TEST_F(CsvFileTest, SplitsFields) {
    const struct {
        const char* line;
        const char* separator;
        QStringList fields;
    } cases[] = {
        {"12,5,abc", ",", {"12", "5", "abc", ""}},
        {"12;5,5;abc", ";", {"12", "5,5", "abc", ""}},
        {",,", ",", {"", "", "", ""}},
        {"\"a,b\",c", ",", {"a,b", "c", "", ""}},
        // A quote inside a quoted field that is followed by neither a separator nor a quote is
        // kept, and reading goes on.
        {"\"a\"b\",c", ",", {"a\"b", "c", "", ""}},
        {"\"\"\"\",x", ",", {"\"", "x", "", ""}},
        {"\"never closed,x", ",", {"never closed,x", "", "", ""}},
        {"\"", ",", {"", "", "", ""}},
        {"\"a\"", ",", {"a", "", "", ""}},
        {"a\"b,c", ",", {"a\"b", "c", "", ""}},
        {" 1 , 2 ", ",", {" 1 ", " 2 ", "", ""}},
        {"x,\"y\"z\",w", ",", {"x", "y\"z", "w", ""}},
    };
    for (const auto& c : cases) {
        const auto lines = ReadAll(QByteArray(c.line) + "\r\n", QString::fromLatin1(c.separator), 4);
        // An ASSERT, as the next line takes the first element.
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.fields) << c.line;
    }
}

// The written line comes back as a single field. The quotes around the || are followed by neither
// a quote nor a recognised separator, so they stay in the text, and only the last quote closes the
// field: a"||"b.
TEST_F(CsvFileTest, SeparatorOfSeveralCharactersIsWrittenButNotRecognised) {
    CCsvFile writer(QStringLiteral("||"));
    ASSERT_EQ(writer.OpenWrite(Path()), 0);
    writer.WriteField(QStringLiteral("a"));
    writer.WriteField(QStringLiteral("b"));
    writer.EndLine();
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_EQ(FileBytes(), QByteArray("\"a\"||\"b\"\r\n"));
    const auto lines = ReadAll(FileBytes(), QStringLiteral("||"), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (QStringList{"a\"||\"b", ""}));
}

// The rows mix line ends on purpose. In a CR LF file "x LF y" is one line, while in an LF file
// each LF ends one. Empty lines are returned as lines, and a last line without an end counts too.
TEST_F(CsvFileTest, TheFirstLineEndDecidesHowLinesEnd) {
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<QString> lines;
    } cases[] = {
        // CR LF files keep their rule: a bare LF is part of the line (a note's line break),
        // and so is a bare CR.
        {"CR LF", "a\rb\r\nx\ny\r\n\r\nlast", {"a\rb", "x\ny", "", "last"}},
        {"LF only", "1,2\n3,4\n\n5\n", {"1,2", "3,4", "", "5"}},
        {"CR only", "1,2\r3,4\r\r5", {"1,2", "3,4", "", "5"}},
        // A line break inside quotes is a note's, not the file's line end.
        {"CR LF after a quoted LF", "\"a\nb\",c\r\nd\r\n", {"\"a\nb\",c", "d"}},
        {"no line end", "only", {"only"}},
        {"empty file", QByteArray(), {}},
    };
    for (const auto& c : cases) {
        WriteBytes(c.bytes);
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        std::vector<QString> lines;
        // No field was read before, so RestOfLine returns the whole line, with the quotes still in
        // it.
        while (file.ReadLine() == 0)
            lines.push_back(file.RestOfLine());
        EXPECT_EQ(lines, c.lines) << c.what;
        // The number counts the lines delivered; the last call, which found the end, adds nothing.
        // For the empty file it stays 0.
        EXPECT_EQ(file.LineNumber(), int(c.lines.size())) << c.what;
    }
}

TEST_F(CsvFileTest, ByteOrderMarksNameTheEncoding) {
    const QString text = QStringLiteral("\"Łódź\",\"zł €\"");
    // The two UTF-16 files are put together byte by byte, starting with their marks FF FE and FE
    // FF. The letter Ł is U+0141, so it goes into the first as 41 01 and into the second as 01 41.
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    for (const QChar c : text + QStringLiteral("\r\nx\r\n")) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" + (text + QStringLiteral("\r\nx\r\n")).toUtf8()},
        {"UTF-16 LE", le},
        {"UTF-16 BE", be},
    };
    for (const auto& c : cases) {
        WriteBytes(c.bytes);
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0) << c.what;
        QString field;
        file.ReadField(field);
        EXPECT_EQ(field, QStringLiteral("Łódź")) << c.what;
        file.ReadField(field);
        EXPECT_EQ(field, QStringLiteral("zł €")) << c.what;
        // The second line shows that the line end was recognised in the two-byte encodings as
        // well, and that no stray half of a character is left in front of the x.
        ASSERT_EQ(file.ReadLine(), 0) << c.what;
        EXPECT_EQ(file.RestOfLine(), QStringLiteral("x")) << c.what;
        EXPECT_EQ(file.ReadLine(), -1) << c.what;
    }
}

// ReadLine returns -3 once for such a line, however long it is, and then goes on with the next
// one. The limit includes the line end: kMaxLineBytes - 2 letters with CR LF fill it exactly, and
// one more letter is too many.
TEST_F(CsvFileTest, AnOverLongLineIsReadWholeAndReported) {
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<int> results; // of each ReadLine, up to the end of the file
    } cases[] = {
        {"CR LF", QByteArray(30000, 'n') + "\r\nnext\r\n", {-3, 0, -1}},
        {"LF only", "a\n" + QByteArray(20000, 'n') + "\nnext\n", {0, -3, 0, -1}},
        {"at the limit", QByteArray(CCsvFile::kMaxLineBytes - 2, 'x') + "\r\nnext\r\n", {0, 0, -1}},
        {"one byte over", QByteArray(CCsvFile::kMaxLineBytes - 1, 'x') + "\r\nnext\r\n", {-3, 0, -1}},
        {"without an end", QByteArray(200000, 'n'), {-3, -1}},
    };
    for (const auto& c : cases) {
        WriteBytes(c.bytes);
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        std::vector<int> results;
        // The count of ten only keeps the test from running forever should the end never be
        // reported.
        for (int r = 0; r != -1 && results.size() < 10;) {
            r = file.ReadLine();
            results.push_back(r);
            // No part of the long line may be handed out, so a caller that ignores the result gets
            // an empty field and not a cut one.
            if (r == -3) {
                QString field;
                file.ReadField(field);
                EXPECT_TRUE(field.isEmpty()) << c.what;
            }
        }
        EXPECT_EQ(results, c.results) << c.what;
    }
}

TEST_F(CsvFileTest, AReadErrorIsNoEndOfFile) {
    QByteArray bytes;
    // 10000 lines of 6 bytes make 60000, so the position set below falls before the end of the
    // file.
    for (int i = 0; i < 10000; ++i)
        bytes += "line\r\n";
    WriteBytes(bytes);
    // The setting belongs to the class and not to one file, so it reaches the reader made
    // afterwards and would also reach later tests. It is taken back with -1 as soon as the loop is
    // over.
    CCsvFile::SetReadFailureForTests(40000);
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path()), 0);
    int lines = 0;
    int result = 0;
    while ((result = file.ReadLine()) == 0)
        ++lines;
    CCsvFile::SetReadFailureForTests(-1);
    // -4 tells the failure apart from -1, the end of the file. A caller that took them for the
    // same would treat a partly read file as complete.
    EXPECT_EQ(result, -4);
    EXPECT_LT(lines, 10000);
    EXPECT_EQ(file.ErrorText(), QStringLiteral("Input/output error"));
    // The failure is already switched off here, so this answer comes from what the reader
    // remembers.
    EXPECT_EQ(file.ReadLine(), -4) << "the error stays";
}

TEST_F(CsvFileTest, LineEndsAcrossTheReadBuffer) {
    // Lines of every length around the reader's 64 KiB chunks, so some CR LF pairs are cut in
    // two by a chunk boundary.
    QByteArray bytes;
    QStringList expected;
    // The lengths run from 100 to 136 and the letters from a to z, so neighbouring lines differ in
    // both. A line that was lost, joined or cut therefore shows in the comparison below.
    for (int i = 0; bytes.size() < 3 * 65536; ++i) {
        const QByteArray line(100 + i % 37, char('a' + i % 26));
        bytes += line + "\r\n";
        expected << QString::fromLatin1(line);
    }
    const auto lines = ReadAll(bytes, QStringLiteral(","), 1);
    ASSERT_EQ(lines.size(), size_t(expected.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i][0], expected[qsizetype(i)]) << i;
}

TEST_F(CsvFileTest, WrittenLinesStayWithinTheLimit) {
    // However long the fields, a written line reads back as one line with the same number of
    // fields; a quote at the cut is never split from its double.
    const QString longQuotes = QString(6000, QLatin1Char('"'));
    const QString longText = QString(20000, QLatin1Char('n'));
    const struct {
        QStringList fields;
    } cases[] = {
        {{longText}},
        {{QStringLiteral("1/2/2006"), longText, QStringLiteral("Fuel")}},
        {{longQuotes, longQuotes}},
        {{QStringLiteral("x") + longQuotes, longText}},
    };
    for (const auto& c : cases) {
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenWrite(Path()), 0);
        for (const QString& f : c.fields)
            file.WriteField(f);
        file.EndLine();
        file.WriteField(QStringLiteral("after"));
        file.EndLine();
        ASSERT_EQ(file.Close(), 0);
        const QByteArray bytes = FileBytes();
        // The length of the first line with its CR LF, which counts towards the limit.
        const qsizetype firstEnd = bytes.indexOf("\r\n") + 2;
        EXPECT_LE(firstEnd, CCsvFile::kMaxLineBytes);

        // One field more than was written is asked for. It must come back empty, or the cut has
        // produced an extra column.
        const auto lines = ReadAll(bytes, QStringLiteral(","), int(c.fields.size()) + 1);
        ASSERT_EQ(lines.size(), 2u);
        // Only the end of a field may be missing. A quote parted from its double would close the
        // field early or add a character, and the text read would no longer be a beginning of the
        // original or the fields would shift.
        for (qsizetype i = 0; i < c.fields.size(); ++i)
            EXPECT_TRUE(c.fields[i].startsWith(lines[0][i])) << "field " << i;
        EXPECT_EQ(lines[0].back(), QString());
        // The shortened line must not affect the one after it.
        EXPECT_EQ(lines[1][0], QStringLiteral("after"));
    }
}

// Each row gives the bytes expected in the file, which also proves that no UTF-8 is written. A
// character the code page lacks becomes a question mark: the Cyrillic letter in the en_US row is
// lost for good and reads back as "?".
TEST_F(CsvFileTest, TextIsInTheCodePageOfTheLocale) {
    const struct {
        const char* locale;
        QString text;
        // The d of Łódź is spelled \x64, because a plain d after \xF3 would be taken as another
        // digit of the hex escape.
        QByteArray bytes;
    } cases[] = {
        {"en_US", QStringLiteral("Öl 5 € \u0416"), "\xD6l 5 \x80 ?"},
        {"pl_PL", QStringLiteral("Łódź zł"), "\xA3\xF3\x64\x9F z\xB3"},
        {"ru_RU", QStringLiteral("Жигули"), "\xC6\xE8\xE3\xF3\xEB\xE8"},
        {"el_GR", QStringLiteral("Ωμέγα"), "\xD9\xEC\xDD\xE3\xE1"},
        {"ja_JP", QStringLiteral("日本"), "\x93\xFA\x96\x7B"},
    };
    for (const auto& c : cases) {
        // In force for both the writing and the reading of this round, and put back when the round
        // ends. The lines after the loop thus run in the locale the test began with.
        ScopedLocale locale(QString::fromLatin1(c.locale));
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenWrite(Path()), 0);
        file.WriteField(c.text);
        file.EndLine();
        ASSERT_EQ(file.Close(), 0);
        EXPECT_EQ(FileBytes(), "\"" + c.bytes + "\"\r\n") << c.locale;

        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        QString field;
        file.ReadField(field);
        // Comparing with a std::string compares the characters; two char pointers would be
        // compared as addresses.
        EXPECT_EQ(field, c.locale == std::string("en_US") ? QStringLiteral("Öl 5 € ?") : c.text) << c.locale;
    }

    // Bytes from the upper half that are not Latin-1 there: 80 must be read as the euro sign and
    // 9F as U+0178.
    WriteBytes("\"\xD6l\x80\x9F\xFF\"\r\n");
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    QString field;
    file.ReadField(field);
    EXPECT_EQ(field, QStringLiteral("Öl€\u0178\u00FF"));
}

// The result tells three cases apart: 0 for a date, -2 for a blank field, -1 for text that is no
// date, such as 31 February. The month comes first, so 3/1/2006 is 1 March.
TEST_F(CsvFileTest, ReadDate) {
    const struct {
        const char* field;
        int result;
        CDate date;
    } cases[] = {
        {"3/1/2006", 0, CDate::FromYmd(2006, 3, 1)},
        {"  12/31/1999 ", 0, CDate::FromYmd(1999, 12, 31)},
        {"   ", -2, CDate()},
        {"", -2, CDate()},
        {"2/31/2006", -1, CDate()},
        {"Date", -1, CDate()},
    };
    for (const auto& c : cases) {
        // The x behind the date shows whether a field that failed was still consumed. If it were
        // not, every later column of the line would be off by one.
        WriteBytes(QByteArray("\"") + c.field + "\",x\r\n");
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        CDate date;
        EXPECT_EQ(file.ReadDate(date), c.result) << c.field;
        // The date is compared only after a success.
        if (c.result == 0) {
            EXPECT_EQ(date, c.date) << c.field;
        }
        QString next;
        file.ReadField(next);
        EXPECT_EQ(next, QStringLiteral("x")) << "the date field is consumed: " << c.field;
    }
}

TEST_F(CsvFileTest, ReadNumbers) {
    // A number that does not fit the value, or a field that is no plain number, fails instead
    // of being read as another number.
    WriteBytes("\" -42abc\",abc,+7,2147483647,-2147483648,2147483648,-2147483649,99999999999\r\n"
               "\"1,234.5\",12.3456,-5,-0,429496729.5,429496729.6,99999999999,1.5x\r\n"
               "-12.50,  -3,x1,--5,42949672.95,42949672.96\r\n");
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    // One pair for each field of the first line, in order. 2147483647 is the largest value that
    // fits; one more must fail and not wrap round to a negative number.
    const std::pair<int, int32_t> longs[] = {{-1, 0},        {-1, 0}, {0, 7},  {0, INT32_MAX},
                                             {0, INT32_MIN}, {-1, 0}, {-1, 0}, {-1, 0}};
    for (const auto& [result, expected] : longs) {
        // Starts at 1, so that the 0 expected after a failure must have been set by the call.
        int32_t value = 1;
        EXPECT_EQ(file.ReadLong(value), result) << expected;
        EXPECT_EQ(value, expected);
    }
    ASSERT_EQ(file.ReadLine(), 0);
    // The value is the number times ten to the power of decimals: "1,234.5" with one decimal gives
    // 12345. Digits beyond that are cut and not rounded, so 12.3456 with three gives 12345 and not
    // 12346. A negative number fails, but -0 is 0. 429496729.5 just fits into 32 bits, and
    // 429496729.6 is one too many.
    const struct {
        int decimals;
        int result;
        uint32_t value;
    } fixed[] = {{1, 0, 12345},      {3, 0, 12345}, {1, -1, 0}, {1, 0, 0},
                 {1, 0, UINT32_MAX}, {1, -1, 0},    {0, -1, 0}, {2, -1, 0}};
    for (const auto& f : fixed) {
        uint32_t value = 1;
        EXPECT_EQ(file.ReadFixed(value, f.decimals), f.result) << f.value;
        EXPECT_EQ(value, f.value);
    }
    ASSERT_EQ(file.ReadLine(), 0);
    // Amounts have two decimals and their sign apart: -12.50 gives 1250 and true. The sign is set
    // even when the number fails, as "--5" shows. The seventh row reads past the six fields of the
    // line, which counts as an empty field and succeeds with 0.
    const struct {
        int result;
        uint32_t value;
        bool negative;
    } amounts[] = {{0, 1250, true},        {0, 300, true}, {-1, 0, false}, {-1, 0, true},
                   {0, UINT32_MAX, false}, {-1, 0, false}, {0, 0, false}};
    for (const auto& a : amounts) {
        uint32_t value = 1;
        // Starts as the opposite of what is expected, so a call that never sets it fails the
        // check.
        bool negative = !a.negative;
        EXPECT_EQ(file.ReadAmount(value, negative), a.result) << a.value;
        EXPECT_EQ(value, a.value);
        EXPECT_EQ(negative, a.negative) << a.value;
    }
}

TEST_F(CsvFileTest, OnlyPlainDecimalNumbersAreRead) {
    // Exponents, "nan" and "inf" read as 1 or 0 once; they fail like any field that is no
    // plain decimal. Blanks around the number and a field of blanks (0) are fine.
    const struct {
        const char* field;
        int fixed;      // ReadFixed with 2 decimals: the result
        uint32_t value; // and the value
        int amount;     // ReadAmount
        int integer;    // ReadLong
    } cases[] = {
        {"1e10", -1, 0, -1, -1},     {"1E10", -1, 0, -1, -1},
        {"1.5e3", -1, 0, -1, -1},    {"2.5E-3", -1, 0, -1, -1},
        {"nan", -1, 0, -1, -1},      {"NaN", -1, 0, -1, -1},
        {"-nan", -1, 0, -1, -1},     {"inf", -1, 0, -1, -1},
        {"-inf", -1, 0, -1, -1},     {"Infinity", -1, 0, -1, -1},
        {"0x1A", -1, 0, -1, -1},     {"12 kg", -1, 0, -1, -1},
        {"1.2.3", -1, 0, -1, -1},    {".", -1, 0, -1, -1},
        {"+", -1, 0, -1, -1},        {"12.50", 0, 1250, 0, -1},
        {" 12.50 ", 0, 1250, 0, -1}, {"1,234.567", 0, 123456, 0, -1},
        {"7", 0, 700, 0, 0},         {" 7 ", 0, 700, 0, 0},
        {".5", 0, 50, 0, -1},        {"", 0, 0, 0, 0},
        {"   ", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const QByteArray field = QByteArray("\"") + c.field + "\"";
        // The field is there three times because each of the three readers consumes one.
        WriteBytes(field + "," + field + "," + field + "\r\n");
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        uint32_t value = 1;
        // With two decimals "12.50" gives 1250 and ".5" gives 50; the third decimal of "1,234.567"
        // is cut, which leaves 123456.
        EXPECT_EQ(file.ReadFixed(value, 2), c.fixed);
        EXPECT_EQ(value, c.value);
        bool negative = false;
        EXPECT_EQ(file.ReadAmount(value, negative), c.amount);
        int32_t integer = 1;
        // A whole number is required here, so "12.50" and ".5" fail although the other two readers
        // take them. A blank field succeeds in all three.
        EXPECT_EQ(file.ReadLong(integer), c.integer);
    }
}

TEST_F(CsvFileTest, NumbersFollowTheLocale) {
    {
        // Without an argument the separator comes from the locale, a comma here and a semicolon
        // under de_DE, where the comma is the decimal sign.
        CCsvFile file;
        EXPECT_EQ(file.Separator(), QStringLiteral(","));
        ASSERT_EQ(file.OpenWrite(Path()), 0);
        file.WriteAmount(1250, true);
        file.WriteAmount(123456789, false);
        file.WriteFixed(123456, 1, 1);
        file.WriteFixed(45670, 3, -1);
        file.WriteInt(-5);
        file.WriteDate(CDate::FromYmd(2006, 3, 1));
        file.EndLine();
        ASSERT_EQ(file.Close(), 0);
        // The thousands separator is the field separator as well, so 1,234,567.89 stays one field
        // only because of the quotes around it.
        EXPECT_EQ(FileBytes(),
                  QByteArray("\"-12.50\",\"1,234,567.89\",\"12,345.6\",\"45.670\",\"-5\",\"3/1/2006\"\r\n"));
    }
    {
        ScopedLocale german(QStringLiteral("de_DE"));
        CCsvFile file;
        EXPECT_EQ(file.Separator(), QStringLiteral(";"));
        ASSERT_EQ(file.OpenWrite(Path()), 0);
        file.WriteAmount(1250, true);
        file.WriteFixed(123456, 1, 1);
        file.EndLine();
        ASSERT_EQ(file.Close(), 0);
        EXPECT_EQ(FileBytes(), QByteArray("\"-12,50\";\"12.345,6\"\r\n"));

        // The first amount has no quotes: its comma is no separator in this file, so -12,50 is
        // still read as one field.
        WriteBytes("-12,50;\"12.345,6\"\r\n");
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        uint32_t value = 0;
        bool negative = false;
        file.ReadAmount(value, negative);
        EXPECT_EQ(value, 1250u);
        EXPECT_TRUE(negative);
        // The point groups the thousands here and the comma starts the decimals, so 12.345,6 with
        // one decimal gives back the 123456 written above.
        file.ReadFixed(value, 1);
        EXPECT_EQ(value, 123456u);
    }
}

TEST_F(CsvFileTest, OpenFailures) {
    CCsvFile file(QStringLiteral(","));
    EXPECT_EQ(file.OpenRead(Path(QStringLiteral("missing.csv"))), -1);
    EXPECT_EQ(file.ErrorText(), QStringLiteral("No such file or directory"));
    // After a failed open there is no file to read from, and ReadLine answers as at the end of
    // one.
    EXPECT_EQ(file.ReadLine(), -1);
    EXPECT_EQ(file.OpenWrite(m_dir.filePath(QStringLiteral("no/such/folder/file.csv"))), -1);
    EXPECT_FALSE(file.ErrorText().isEmpty());
}

TEST_F(CsvFileTest, OnlyRegularFilesAreRead) {
    // Endless devices and pipes would never end or block forever; a folder is no file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.csv"))).constData(), 0600), 0);
    // QFile::link makes a symbolic link, so an ordinary name in the folder leads to a device. The
    // refusal must go by what the link points to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.csv"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), Path(QStringLiteral("random.csv"))));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.csv")));
    {
        // Larger than any real file (sparse: it takes no room).
        QFile huge(Path(QStringLiteral("huge.csv")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // One byte more than is allowed.
        ASSERT_TRUE(huge.resize(CCsvFile::kMaxFileBytes + 1));
    }
    const QString notRegular = QStringLiteral("it is no regular file (a device or a pipe)");
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"pipe.csv", notRegular},
        {"zero.csv", notRegular},
        {"random.csv", notRegular},
        {"folder.csv", QStringLiteral("Is a directory")},
        {"huge.csv", QStringLiteral("it is larger than any file of its kind can be")},
    };
    for (const auto& c : cases) {
        CCsvFile file(QStringLiteral(","));
        // Nobody writes to the pipe, so an ordinary blocking open for reading would wait here
        // without end.
        EXPECT_EQ(file.OpenRead(Path(QString::fromLatin1(c.name))), -1) << c.name;
        EXPECT_EQ(file.ErrorText(), c.reason) << c.name;
    }
}

TEST_F(CsvFileTest, AnExportNeverReplacesAPipeNorWritesInPlace) {
    const QString pipe = Path(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    CCsvFile file(QStringLiteral(","));
    // Refused on opening already, before a field is written.
    EXPECT_EQ(file.OpenWrite(pipe), -1);
    EXPECT_EQ(file.ErrorText(), QStringLiteral("it is no regular file (a device or a pipe)"));
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "still the pipe";

    // A file in a folder where no temporary file can be made (procfs, where even root cannot
    // create one): writing it in place is what a kill or a full disk could cut short.
    QFile comm(QStringLiteral("/proc/self/comm"));
    // This file holds the name of the running process, and writing to it changes that name.
    // Comparing it before and after therefore shows whether anything was written through the link.
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QByteArray name = comm.readAll();
    // Closed so that it can be opened again below and read afresh.
    comm.close();
    const QString link = Path(QStringLiteral("comm.csv"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/comm"), link));
    // The export may fail on opening or only on closing. If the opening succeeds, Close has to
    // report that the file could not be put in place.
    if (file.OpenWrite(link) == 0) {
        file.WriteField(QStringLiteral("x"));
        file.EndLine();
        EXPECT_EQ(file.Close(), -1);
    }
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    EXPECT_EQ(comm.readAll(), name) << "written in place";
}

TEST_F(CsvFileTest, ReplacesAnExistingFile) {
    // Much longer than the 7 bytes written next, so any rest of the old contents would show behind
    // them.
    WriteBytes(QByteArray(5000, 'z'));
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenWrite(Path()), 0);
    file.WriteField(QStringLiteral("new"));
    file.EndLine();
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(FileBytes(), QByteArray("\"new\"\r\n"));
}

} // namespace
