#pragma once
// CCsvFile: the one reader and writer of the program's comma-separated files (log entries,
// recurring costs, reminders). Text in the code page of the user's locale (a file that starts
// with a UTF-8 or UTF-16 byte-order mark is read in that encoding), every written field in
// double quotes, the locale's list separator (";" where the decimal separator is ",", else
// ","), lines of at most 9,999 bytes. Written lines end in CR LF; on reading, a file whose
// first line ends in CR LF keeps that rule (a bare LF inside a line is part of a note), a
// file of LF-only or CR-only line ends is read line by line. Numbers and dates use the
// user's locale, so a file is read back correctly under the locale that wrote it. Owned by
// the operation that opened it; destroying it closes the file.

#include "exchange/FieldFile.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

class QFile;
class QIODevice;
class QSaveFile;
class QStringDecoder;

// A decimal number of the program's own files, read by the typed-number rules (thousands
// separators ignored, the first decimal separator starts the fraction, digits beyond the
// decimals dropped) but checked: a magnitude beyond 32 bits is reported instead of wrapped
// into another number, and so is a field that is no plain decimal number. "1e10", "nan" or
// "12 kg" would otherwise read as 1, 0 or 12; only a field of blanks stands for 0. Both the
// locale's thousands separator and the one the file can hold (`fileThousands`) are skipped.
struct ParsedFileDecimal {
    bool negative = false;
    bool tooLarge = false;
    bool malformed = false;
    uint64_t magnitude = 0; // with `decimals` digits of fraction
};
ParsedFileDecimal ParsePlainFileDecimal(QStringView text, int decimals, QChar thousands, QChar fileThousands,
                                        QChar decimal);

class CCsvFile final : public CFieldFile {
public:
    // A line (its line end included) never holds more bytes than this.
    static constexpr int kMaxLineBytes = 9999;
    // No real file of entries comes near this; a larger one is refused before it is read.
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;

    // The separator of the user's locale, read once here.
    CCsvFile();
    // A given separator; the reader only recognises a separator of one character.
    explicit CCsvFile(const QString& separator);
    ~CCsvFile() override;
    CCsvFile(const CCsvFile&) = delete;
    CCsvFile& operator=(const CCsvFile&) = delete;

    // ";" where the locale's decimal separator is ",", else ",".
    static QString LocaleListSeparator();
    const QString& Separator() const { return m_separator; }
    // The rest of the line read last that the field reads have not taken yet.
    QString RestOfLine() const { return m_line.mid(m_linePos); }

    // Writes go to a temporary file that replaces the target only on a successful Close,
    // so a failed export never destroys an older file of the same name; without a temporary
    // file, or for a target that is no regular file, OpenWrite fails. OpenRead takes regular
    // files of at most kMaxFileBytes.
    int OpenWrite(const QString& path) override;
    // Fields written from now on are UTF-8, after a byte-order mark at the file's start, for
    // text the code page cannot hold; call right after OpenWrite.
    void WriteUtf8WithMark();
    // Whether the code page of the user's locale holds every character of the text.
    static bool FitsCodePage(const QString& text);
    // How much one read of a device asks for: at most a chunk, and of a file no more than what is
    // left of it, since the buffer is allocated at the size asked for and most files are far
    // smaller than a chunk.
    static qint64 ReadChunk(const QIODevice& device, qint64 chunk);
    int OpenRead(const QString& path) override;
    int Close() override;
    int CloseFile() override;
    void EndLine() override;
    int ReadLine() override;
    QString ErrorText() const override { return m_errorText; }
    int LineNumber() const override { return m_lineNumber; }

    void WriteField(const QString& text) override;
    void WriteDate(CDate date) override;
    void WriteInt(int32_t value) override;
    void WriteFixed(uint32_t value, int decimals, int shownDigits) override;
    void WriteAmount(uint32_t value, bool negative) override;

    int ReadField(QString& text) override;
    int ReadDate(CDate& date) override;
    int ReadLong(int32_t& value) override;
    int ReadFixed(uint32_t& value, int decimals) override;
    int ReadAmount(uint32_t& value, bool& negative) override;

    // Tests only: every file opened for reading from now on fails to read after that many
    // bytes, as on a damaged disk; -1 ends it.
    static void SetReadFailureForTests(qint64 afterBytes);

private:
    enum class LineEnd { Unknown, CrLf, Lf, Cr };

    // The next field of the line: a view into the line, or into the field buffer when quotes
    // had to be unescaped. Valid until the next read.
    QStringView NextField();
    // Numbers with the thousands separator the file can hold.
    QString FileNumber(QString text) const;
    bool FillInput();
    void DetectEncoding();
    void DetectLineEnd();
    int ReadFailure();
    void FlushLine(bool withLineEnd);
    void FlushOutput();

    QString m_separator;
    QByteArray m_separatorBytes;
    QString m_localeThousands;
    QString m_fileThousands;

    // Reading: the file, a chunk of its bytes, and the current line as text.
    std::unique_ptr<QFile> m_in;
    QByteArray m_inBuffer;
    qsizetype m_inPos = 0;
    QByteArray m_lineBytes;
    QString m_line;
    qsizetype m_linePos = 0;
    QString m_fieldBuffer;
    LineEnd m_lineEnd = LineEnd::Unknown;
    bool m_utf8 = false;                     // a byte-order mark named the encoding
    std::unique_ptr<QStringDecoder> m_utf16; // UTF-16 input, handed on as UTF-8
    char m_lastByte = 0;                     // of the bytes taken before the buffer's start
    qint64 m_bytesRead = 0;
    bool m_readFailed = false;
    int m_lineNumber = 0;
    QString m_errorText;

    // Writing: the fields of the line being written (escaped, 8-bit) are kept until the line
    // ends, so the line can be held to kMaxLineBytes as a whole.
    std::unique_ptr<QSaveFile> m_out;
    QByteArray m_outBuffer;
    std::vector<QByteArray> m_pendingFields;
    bool m_atLineStart = true;
    bool m_writeFailed = false;
    bool m_utf8Out = false; // WriteUtf8WithMark was called
};
