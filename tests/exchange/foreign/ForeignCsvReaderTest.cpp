// The tokenizer of other programs' CSV files: quoting, escapes, line ends, encodings, line
// numbers and over-long records.
#include "exchange/foreign/ForeignCsvReader.h"

#include "common/QtPrinters.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Runs byte strings through CForeignCsvReader and compares the records, the line each one starts
// on and any result out of the ordinary. ReadAll drives the reader to its end and sorts the
// outcomes into Records; the first test feeds it a table of small inputs, the other two a record
// over the size limit and a file of many chunks. Line numbers are kept for the odd results too, so
// lines is as long as fields and odd together.
struct Records {
    std::vector<QStringList> fields;
    std::vector<int> lines;
    std::vector<CForeignCsvReader::Result> odd; // results other than Record and End
};

// The bytes are taken by value because QBuffer works on a QByteArray it does not own, which has to
// live as long as the reader.
Records ReadAll(QByteArray bytes, QChar separator = QLatin1Char(','), bool backslash = false) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CForeignCsvReader reader(buffer, separator, backslash);
    Records records;
    QStringList fields;
    for (;;) {
        const CForeignCsvReader::Result result = reader.Next(fields);
        if (result == CForeignCsvReader::Result::End)
            break;
        if (result != CForeignCsvReader::Result::Record) {
            records.odd.push_back(result);
            records.lines.push_back(reader.RecordLine());
            // Reading goes on after an odd result, which is how a test can see that the next
            // record is intact.
            continue;
        }
        records.fields.push_back(fields);
        records.lines.push_back(reader.RecordLine());
    }
    return records;
}

struct Case {
    const char* what;
    QByteArray bytes;
    QChar separator;
    bool backslash;
    std::vector<QStringList> fields;
    std::vector<int> lines;
};

TEST(ForeignCsvReaderTest, ReadsTheQuirksOfOtherProgramsFiles) {
    const QChar comma(u',');
    const QChar semicolon(u';');
    const Case cases[] = {
        {"plain and quoted fields",
         "a,\"b\",,\"\"\r\n1,2,3,4\r\n",
         comma,
         false,
         {{"a", "b", "", ""}, {"1", "2", "3", "4"}},
         {1, 2}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", comma, false, {{"say \"hi\"", "x"}}, {1}},
        {"an inner quote nobody escaped",
         "\"Joe's \"best\" station\",x\n",
         comma,
         false,
         {{"Joe's \"best\" station", "x"}},
         {1}},
        {"a line break inside quotes is the note's, and counts as a line",
         "\"one\ntwo\",x\r\nnext,y\r\n",
         comma,
         false,
         {{"one\r\ntwo", "x"}, {"next", "y"}},
         {1, 3}},
        {"CR-only line ends", "a,b\rc,d\r", comma, false, {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"a byte-order mark stays out of the first field",
         "\xEF\xBB\xBF\"Date\",x\n",
         comma,
         false,
         {{"Date", "x"}},
         {1}},
        {"empty lines are no records but are counted", "a\n\n\r\nb\n", comma, false, {{"a"}, {"b"}}, {1, 4}},
        {"blanks before an opening quote",
         "car_name, \"model\",  odometer\n",
         comma,
         false,
         {{"car_name", "model", "  odometer"}},
         {1}},
        {"backslash escapes",
         "\"a \\\"quoted\\\" word\";\"back\\\\slash\";\"\"\n",
         semicolon,
         true,
         {{"a \"quoted\" word", "back\\slash", ""}},
         {1}},
        {"no line end at the end", "x;y", semicolon, true, {{"x", "y"}}, {1}},
        {"Windows-1252 when the bytes are no UTF-8",
         "Caf\xE9;M\xFCller\n",
         semicolon,
         true,
         {{QStringLiteral("Café"), QStringLiteral("Müller")}},
         {1}},
        {"UTF-8 stays UTF-8",
         "Caf\xC3\xA9,\xE2\x82\xAC\n",
         comma,
         false,
         {{QStringLiteral("Café"), QStringLiteral("€")}},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Records records = ReadAll(c.bytes, c.separator, c.backslash);
        // Checked first, since an odd result would also add an entry to lines and shift the
        // comparison below.
        EXPECT_TRUE(records.odd.empty());
        EXPECT_EQ(records.fields, c.fields);
        EXPECT_EQ(records.lines, c.lines);
    }
}

TEST(ForeignCsvReaderTest, AnOverLongRecordIsSkippedToItsEndAndTheNextIsRead) {
    // An opening quote that never closes would otherwise swallow the file into one field.
    QByteArray bytes = "a,b\n\"";
    // Ten characters past the limit, all within one quoted field.
    bytes += QByteArray(CForeignCsvReader::kMaxRecordChars + 10, 'x');
    // The quote does close here, so the record ends with this line and "c,d" must come through
    // untouched.
    bytes += "\",z\nc,d\n";
    const Records records = ReadAll(bytes);
    ASSERT_EQ(records.odd.size(), 1u);
    EXPECT_EQ(records.odd[0], CForeignCsvReader::Result::TooLong);
    EXPECT_EQ(records.fields, (std::vector<QStringList>{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(records.lines, (std::vector<int>{1, 2, 3}));
}

TEST(ForeignCsvReaderTest, ARecordSpanningChunksIsReadWhole) {
    QByteArray bytes;
    QStringList expected;
    for (int i = 0; i < 20000; ++i) {
        // The literal is split after \xA9 because the f of "field" is a hex digit and would be
        // read as part of the escape. The two bytes of é let a chunk end inside a character as
        // well as inside a field.
        bytes += "\xC3\xA9"
                 "field" +
                 QByteArray::number(i) + (i % 7 == 0 ? "\n" : ",");
    }
    const Records records = ReadAll(bytes);
    int fields = 0;
    for (const QStringList& r : records.fields)
        fields += int(r.size());
    // Fields are counted over all records: the first holds one field, each later one seven, as a
    // line ends at every multiple of 7.
    EXPECT_EQ(fields, 20000);
    EXPECT_EQ(records.fields.back().back(), QStringLiteral("éfield19999"));
}

} // namespace
