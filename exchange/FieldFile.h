#pragma once
// CFieldFile: a text file of records, one record per line, written and read field by field
// with typed operations for texts, dates, integers and fixed-point values. The CSV file is
// its one implementation; the log entry and item converters are written against this
// interface so they never see separators, quoting or encodings. Owned by whoever opens it.

#include "calc/Date.h"

#include <QString>
#include <cstdint>

class CFieldFile {
public:
    // Results of the operations: 0 success, -1 failure or end of file, -2 an empty field
    // where a date was expected; ReadLine also -3 for a line longer than a line may be (it
    // was read whole and its fields are empty) and -4 when the file could not be read.
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kEmptyDate = -2;
    static constexpr int kLineTooLong = -3;
    static constexpr int kReadError = -4;

    virtual ~CFieldFile() = default;

    // Creates the file or replaces its content.
    virtual int OpenWrite(const QString& path) = 0;
    virtual int OpenRead(const QString& path) = 0;
    // For a written file: -1 when any write failed, and then an existing file is left as it was.
    virtual int Close() = 0;
    virtual int CloseFile() = 0;
    virtual void EndLine() = 0;
    // -1 at the end of the file, -3 for an over-long line, -4 on a read error.
    virtual int ReadLine() = 0;
    // Why the last open, read or close failed, as the user should read it.
    virtual QString ErrorText() const = 0;
    // The number of the line read last, counting every line of the file from 1.
    virtual int LineNumber() const = 0;

    virtual void WriteField(const QString& text) = 0;
    virtual void WriteDate(CDate date) = 0;
    virtual void WriteInt(int32_t value) = 0;
    // shownDigits as FormatFixed: -1 shows all decimals.
    virtual void WriteFixed(uint32_t value, int decimals, int shownDigits) = 0;
    // The value with 2 decimals, preceded by "-" when negative is set.
    virtual void WriteAmount(uint32_t value, bool negative) = 0;

    // Reading past the last field of a line gives empty fields; always 0.
    virtual int ReadField(QString& text) = 0;
    // -2 for a field of blanks only, -1 for a text that is no existing date.
    virtual int ReadDate(CDate& date) = 0;
    virtual int ReadInt(int32_t& value) { return ReadLong(value); }
    // The number reads answer -1 (and value 0) for a number that does not fit the value, and
    // for a field that is no plain decimal number (exponents, "nan", "inf", letters): a
    // file's number is never read as another one. A field of blanks reads as 0.
    // The leading decimal integer of the field.
    virtual int ReadLong(int32_t& value) = 0;
    // Negative numbers do not fit.
    virtual int ReadFixed(uint32_t& value, int decimals) = 0;
    // A leading "-" sets negative; value is the magnitude with 2 decimals.
    virtual int ReadAmount(uint32_t& value, bool& negative) = 0;
};

// After a line that ended an import: whether any later line holds something besides empty
// fields, that is, whether the end left data unread. Reads the rest of the file.
inline bool DataFollows(CFieldFile& file, int fieldsPerLine) {
    for (int line = file.ReadLine(); line != CFieldFile::kFailed && line != CFieldFile::kReadError;
         line = file.ReadLine()) {
        if (line == CFieldFile::kLineTooLong)
            return true;
        QString field;
        for (int i = 0; i < fieldsPerLine; ++i) {
            file.ReadField(field);
            if (!field.trimmed().isEmpty())
                return true;
        }
    }
    return false;
}
