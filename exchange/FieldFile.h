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
    // where a date was expected.
    static constexpr int kOk = 0;
    static constexpr int kFailed = -1;
    static constexpr int kEmptyDate = -2;

    virtual ~CFieldFile() = default;

    // Creates the file or replaces its content.
    virtual int OpenWrite(const QString& path) = 0;
    virtual int OpenRead(const QString& path) = 0;
    // For a written file: -1 when any write failed, and then an existing file is left as it was.
    virtual int Close() = 0;
    virtual int CloseFile() = 0;
    virtual void EndLine() = 0;
    // -1 at the end of the file.
    virtual int ReadLine() = 0;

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
    // The leading decimal integer of the field; 0 when it has none. Never fails on bad text.
    virtual int ReadLong(int32_t& value) = 0;
    virtual int ReadFixed(uint32_t& value, int decimals) = 0;
    // A leading "-" sets negative; value is the magnitude with 2 decimals.
    virtual int ReadAmount(uint32_t& value, bool& negative) = 0;
};
