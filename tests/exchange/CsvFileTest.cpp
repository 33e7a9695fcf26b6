// CCsvFile: the exact bytes it writes, how it splits lines and fields on reading, the
// typed reads and the 9,999-byte line limit, on files in a temporary directory.
#include "exchange/CsvFile.h"

#include "calc/FixedPoint.h"
#include "common/ScopedLocale.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CsvFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("file.csv")) const { return m_dir.filePath(name); }

    QByteArray FileBytes(const QString& name = QStringLiteral("file.csv")) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("file.csv")) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Every field of every line, as the reader gives them.
    std::vector<QStringList> ReadAll(const QByteArray& bytes, const QString& separator, int fieldsPerLine) {
        WriteBytes(bytes);
        CCsvFile file(separator);
        EXPECT_EQ(file.OpenRead(Path()), 0);
        std::vector<QStringList> lines;
        while (file.ReadLine() == 0) {
            QStringList fields;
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
    EXPECT_EQ(FileBytes(), QByteArray("\"a\"\"b\",\"x\",\"\"\r\n"));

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
        field = QStringLiteral("stale");
        EXPECT_EQ(file.ReadField(field), 0);
        EXPECT_EQ(field, QString()) << "reading past the last field";
    }
    EXPECT_EQ(file.ReadLine(), -1);
}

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
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], c.fields) << c.line;
    }
}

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

TEST_F(CsvFileTest, OnlyCrLfEndsALine) {
    // Bare line feeds do not end lines: the whole file is one line.
    auto lines = ReadAll("1,2\n3,4\n5,6\n", QStringLiteral(","), 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (QStringList{"1", "2\n3", "4\n5"}));

    // A bare carriage return neither; an empty line is a line; the last line needs no end.
    lines = ReadAll("a\rb\r\n\r\nlast", QStringLiteral(","), 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][0], QStringLiteral("a\rb"));
    EXPECT_EQ(lines[1][0], QString());
    EXPECT_EQ(lines[2][0], QStringLiteral("last"));

    EXPECT_TRUE(ReadAll(QByteArray(), QStringLiteral(","), 1).empty());
}

TEST_F(CsvFileTest, LongLinesAreSplitAt9999Bytes) {
    // A file of bare line feeds is read as lines of 9,999 bytes at most.
    QByteArray lf;
    for (int i = 0; i < 10000; ++i)
        lf += "a\n";
    WriteBytes(lf);
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path()), 0);
    qsizetype total = 0;
    int count = 0;
    while (file.ReadLine() == 0) {
        const qsizetype length = file.RestOfLine().size();
        EXPECT_LE(length, CCsvFile::kMaxLineBytes);
        total += length;
        ++count;
    }
    EXPECT_EQ(total, lf.size());
    EXPECT_EQ(count, 3);

    // A CR LF that falls on the split is not a line end of the first part.
    QByteArray exact(CCsvFile::kMaxLineBytes - 1, 'x');
    exact += "\r\nnext\r\n";
    WriteBytes(exact);
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    EXPECT_EQ(file.RestOfLine().size(), CCsvFile::kMaxLineBytes);
    ASSERT_EQ(file.ReadLine(), 0);
    EXPECT_EQ(file.RestOfLine(), QStringLiteral("\nnext"));
    EXPECT_EQ(file.ReadLine(), -1);
}

TEST_F(CsvFileTest, LineEndsAcrossTheReadBuffer) {
    // Lines of every length around the reader's 64 KiB chunks, so some CR LF pairs are cut in
    // two by a chunk boundary.
    QByteArray bytes;
    QStringList expected;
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
        const qsizetype firstEnd = bytes.indexOf("\r\n") + 2;
        EXPECT_LE(firstEnd, CCsvFile::kMaxLineBytes);

        const auto lines = ReadAll(bytes, QStringLiteral(","), int(c.fields.size()) + 1);
        ASSERT_EQ(lines.size(), 2u);
        for (qsizetype i = 0; i < c.fields.size(); ++i)
            EXPECT_TRUE(c.fields[i].startsWith(lines[0][i])) << "field " << i;
        EXPECT_EQ(lines[0].back(), QString());
        EXPECT_EQ(lines[1][0], QStringLiteral("after"));
    }
}

TEST_F(CsvFileTest, TextIsWindows1252) {
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenWrite(Path()), 0);
    file.WriteField(QStringLiteral("Öl 5 € \u0416"));
    file.EndLine();
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(FileBytes(), QByteArray("\"\xD6l 5 \x80 ?\"\r\n"));

    WriteBytes("\"\xD6l\x80\x9F\xFF\"\r\n");
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    QString field;
    file.ReadField(field);
    EXPECT_EQ(field, QStringLiteral("Öl€\u0178\u00FF"));
}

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
        WriteBytes(QByteArray("\"") + c.field + "\",x\r\n");
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        CDate date;
        EXPECT_EQ(file.ReadDate(date), c.result) << c.field;
        if (c.result == 0) {
            EXPECT_EQ(date, c.date) << c.field;
        }
        QString next;
        file.ReadField(next);
        EXPECT_EQ(next, QStringLiteral("x")) << "the date field is consumed: " << c.field;
    }
}

TEST_F(CsvFileTest, ReadNumbersNeverFail) {
    WriteBytes("\" -42abc\",abc,+7,99999999999,-99999999999,\"1,234.5\",12.3456,-12.50,  -3,x1\r\n");
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path()), 0);
    ASSERT_EQ(file.ReadLine(), 0);
    int32_t i = 1;
    EXPECT_EQ(file.ReadLong(i), 0);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(file.ReadInt(i), 0);
    EXPECT_EQ(i, 0);
    file.ReadInt(i);
    EXPECT_EQ(i, 7);
    file.ReadInt(i);
    EXPECT_EQ(i, INT32_MAX);
    file.ReadInt(i);
    EXPECT_EQ(i, INT32_MIN);
    uint32_t value = 0;
    EXPECT_EQ(file.ReadFixed(value, 1), 0);
    EXPECT_EQ(value, 12345u);
    file.ReadFixed(value, 3);
    EXPECT_EQ(value, 12345u) << "extra digits are dropped, not rounded";
    bool negative = false;
    EXPECT_EQ(file.ReadAmount(value, negative), 0);
    EXPECT_EQ(value, 1250u);
    EXPECT_TRUE(negative);
    file.ReadAmount(value, negative);
    EXPECT_EQ(value, 300u);
    EXPECT_TRUE(negative);
    file.ReadAmount(value, negative);
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(negative);
    file.ReadAmount(value, negative); // past the end: an empty field
    EXPECT_EQ(value, 0u);
}

TEST_F(CsvFileTest, NumbersFollowTheLocale) {
    {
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

        WriteBytes("-12,50;\"12.345,6\"\r\n");
        ASSERT_EQ(file.OpenRead(Path()), 0);
        ASSERT_EQ(file.ReadLine(), 0);
        uint32_t value = 0;
        bool negative = false;
        file.ReadAmount(value, negative);
        EXPECT_EQ(value, 1250u);
        EXPECT_TRUE(negative);
        file.ReadFixed(value, 1);
        EXPECT_EQ(value, 123456u);
    }
}

TEST_F(CsvFileTest, OpenFailures) {
    CCsvFile file(QStringLiteral(","));
    EXPECT_EQ(file.OpenRead(Path(QStringLiteral("missing.csv"))), -1);
    EXPECT_EQ(file.ReadLine(), -1);
    EXPECT_EQ(file.OpenRead(m_dir.path()), -1) << "a folder is no file";
    EXPECT_EQ(file.OpenWrite(m_dir.filePath(QStringLiteral("no/such/folder/file.csv"))), -1);
}

TEST_F(CsvFileTest, ReplacesAnExistingFile) {
    WriteBytes(QByteArray(5000, 'z'));
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenWrite(Path()), 0);
    file.WriteField(QStringLiteral("new"));
    file.EndLine();
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(FileBytes(), QByteArray("\"new\"\r\n"));
}

} // namespace
