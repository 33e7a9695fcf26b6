#pragma once
// CCsvFile: the one reader and writer of the program's comma-separated files (log entries,
// recurring costs, reminders). Windows-1252 text, CR LF line ends, every written field in
// double quotes, the locale's list separator (";" where the decimal separator is ",", else
// ","), lines of at most 9,999 bytes. Numbers and dates use the user's locale, so a file
// is read back correctly under the locale that wrote it. Owned by the operation that
// opened it; destroying it closes the file.

#include "exchange/FieldFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class QFile;
class QSaveFile;

class CCsvFile final : public CFieldFile {
public:
    // A line (its CR LF included) never holds more bytes than this.
    static constexpr int kMaxLineBytes = 9999;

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
    // so a failed export never destroys an older file of the same name.
    int OpenWrite(const QString& path) override;
    int OpenRead(const QString& path) override;
    int Close() override;
    int CloseFile() override;
    void EndLine() override;
    int ReadLine() override;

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

private:
    // The next field of the line: a view into the line, or into the field buffer when quotes
    // had to be unescaped. Valid until the next read.
    QStringView NextField();
    // Numbers with the thousands separator the file holds, and back to the locale's.
    QString FileNumber(QString text) const;
    QString LocaleNumber(QStringView field) const;
    bool FillInput();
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

    // Writing: the fields of the line being written (escaped, 8-bit) are kept until the line
    // ends, so the line can be held to kMaxLineBytes as a whole.
    std::unique_ptr<QSaveFile> m_out;
    QByteArray m_outBuffer;
    std::vector<QByteArray> m_pendingFields;
    bool m_atLineStart = true;
    bool m_writeFailed = false;
};
