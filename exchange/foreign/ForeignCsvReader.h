#pragma once
// CForeignCsvReader: the tokenizer of other programs' CSV exports, which follow none of our own
// file's rules. Reads records, not lines: a quoted field may hold line breaks; lines end in
// CR LF, LF or CR alone; a quote inside a quoted field that is not followed by the separator
// or a line end is part of the text; with backslash escapes (Spritmonitor) \" is a quote and
// \\ a backslash. The text is UTF-8 (a byte-order mark is skipped), or Windows-1252 when the
// bytes are no UTF-8. The device is read in chunks, never whole; a record longer than
// kMaxRecordChars is skipped to its end and reported. Borrows the device for its lifetime.

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;
class QStringDecoder;

class CForeignCsvReader final {
public:
    static constexpr qsizetype kMaxRecordChars = 64 * 1024;

    enum class Result { Record, End, TooLong, ReadError };

    // The device must be open and seekable; it is read from its start (once through to tell
    // the encoding, then for the records).
    CForeignCsvReader(QIODevice& device, QChar separator, bool backslashEscapes);
    ~CForeignCsvReader();
    CForeignCsvReader(const CForeignCsvReader&) = delete;
    CForeignCsvReader& operator=(const CForeignCsvReader&) = delete;

    // The next record's fields. Empty lines are skipped.
    Result Next(QStringList& fields);
    // The number of the line the record read last starts on, counting from 1.
    int RecordLine() const { return m_recordLine; }
    // Why the device could not be read.
    QString ErrorText() const { return m_error; }

private:
    // A field being read, cut off (and the record marked) once the record grows too long.
    struct Field {
        QString text;
        qsizetype length = 0; // of the whole record so far
        bool tooLong = false;
        void Add(const QChar* chars, qsizetype count) {
            length += count;
            tooLong = tooLong || length > kMaxRecordChars;
            if (!tooLong)
                text.append(chars, count);
        }
        void Add(char16_t c) {
            const QChar ch(c);
            Add(&ch, 1);
        }
    };

    // Appends the characters up to the next one that means something (in a quoted field a
    // quote, a backslash when they escape, a line end; else the separator or a line end);
    // true when any was taken.
    bool TakeRun(Field& field, bool quoted);
    bool Fill();
    // The next character; false at the end (or on a read error).
    bool Take(char16_t& c);
    bool Peek(char16_t& c);
    void SkipLineEnd(char16_t c);
    void DetectEncoding();

    QIODevice& m_device;
    char16_t m_separator;
    bool m_backslash;
    std::unique_ptr<QStringDecoder> m_decoder;
    bool m_latin = false; // Windows-1252 instead of UTF-8
    QString m_chunk;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_failed = false;
    int m_line = 1;
    int m_recordLine = 0;
    QString m_error;
};
