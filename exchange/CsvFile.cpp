#include "exchange/CsvFile.h"

#include "calc/FixedPoint.h"
#include "core/ByteBuffer.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kInputChunk = 64 * 1024;
constexpr qsizetype kOutputChunk = 64 * 1024;

// Plain ASCII is the same in every 8-bit code page; converting it directly keeps large
// files fast, and anything else goes through the Windows-1252 converter.
bool IsAscii(const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

// Reuses the line's storage for plain ASCII: reading a large file allocates no text per line.
void DecodeAnsiInto(const QByteArray& bytes, QString& text) {
    if (!IsAscii(bytes.constData(), bytes.size())) {
        text = FromAnsi(bytes.constData(), bytes.size());
        return;
    }
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(char16_t(uint8_t(bytes[i])));
}

QByteArray EncodeAnsi(const QString& text) {
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i].unicode() >= 0x80)
            return ToAnsi(text);
    return text.toLatin1();
}

// Cuts escaped field bytes to at most `limit` without splitting a doubled quote, which would
// turn the closing quote into an escaped one.
void TruncateEscaped(QByteArray& bytes, qsizetype limit) {
    if (bytes.size() <= limit)
        return;
    qsizetype quotes = 0;
    while (quotes < limit && bytes[limit - 1 - quotes] == '"')
        ++quotes;
    bytes.truncate(quotes % 2 ? limit - 1 : limit);
}

// The field as a QString without copying it, for the parsers that only look at it; it must
// not outlive the next read.
QString Borrowed(QStringView view) {
    return QString::fromRawData(view.data(), view.size());
}

// The locale's thousands separator as the file can hold it. Some (the narrow no-break space
// of French) are missing from Windows-1252 and would come back as "?", which cuts every
// number at its first group: a blank one is written as the no-break space the code page
// has, any other is left out.
QString FileThousandsSeparator(const QString& separator) {
    if (separator.isEmpty())
        return separator;
    const QByteArray bytes = ToAnsi(separator);
    if (FromAnsi(bytes.constData(), bytes.size()) == separator)
        return separator;
    return separator.at(0).isSpace() ? QString(QChar(0x00A0)) : QString();
}

} // namespace

CCsvFile::CCsvFile() : CCsvFile(LocaleListSeparator()) {}

CCsvFile::CCsvFile(const QString& separator)
    : m_separator(separator), m_separatorBytes(EncodeAnsi(separator)),
      m_localeThousands(LocaleSeparators().thousands),
      m_fileThousands(FileThousandsSeparator(m_localeThousands)) {}

CCsvFile::~CCsvFile() {
    Close();
}

QString CCsvFile::LocaleListSeparator() {
    // Neither Qt nor POSIX knows a list separator; a "," decimal separator would make the
    // comma ambiguous, so those locales get ";" as they do on the handheld.
    return LocaleSeparators().decimal == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
}

int CCsvFile::OpenWrite(const QString& path) {
    Close();
    auto file = std::make_unique<QSaveFile>(path);
    // Where no temporary file can be made beside the target, write the target itself.
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly))
        return kFailed;
    m_out = std::move(file);
    m_outBuffer.clear();
    m_pendingFields.clear();
    m_atLineStart = true;
    m_writeFailed = false;
    return kOk;
}

int CCsvFile::OpenRead(const QString& path) {
    Close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return kFailed;
    m_in = std::move(file);
    m_inBuffer.clear();
    m_inPos = 0;
    m_line.clear();
    m_linePos = 0;
    m_atLineStart = true;
    return kOk;
}

int CCsvFile::Close() {
    return CloseFile();
}

int CCsvFile::CloseFile() {
    int result = kOk;
    if (m_out) {
        if (!m_pendingFields.empty())
            FlushLine(false);
        FlushOutput();
        if (m_writeFailed) {
            m_out->cancelWriting();
            result = kFailed;
        } else if (!m_out->commit()) {
            result = kFailed;
        }
        m_out.reset();
    }
    if (m_in) {
        m_in.reset();
        m_inBuffer.clear();
        m_inPos = 0;
    }
    m_atLineStart = true;
    return result;
}

void CCsvFile::EndLine() {
    if (!m_out)
        return;
    FlushLine(true);
    m_atLineStart = true;
}

void CCsvFile::WriteField(const QString& text) {
    if (!m_out)
        return;
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == QLatin1Char('"'))
            escaped += QLatin1String("\"\"");
        else if (c != QLatin1Char('\r'))
            escaped += c;
    }
    m_pendingFields.push_back(EncodeAnsi(escaped));
    m_atLineStart = false;
}

void CCsvFile::FlushLine(bool withLineEnd) {
    // Bytes of the line besides the field contents: quotes, separators and the line end.
    const qsizetype count = qsizetype(m_pendingFields.size());
    qsizetype frame =
        2 * count + (count > 0 ? (count - 1) * m_separatorBytes.size() : 0) + (withLineEnd ? 2 : 0);
    qsizetype total = frame;
    for (const QByteArray& f : m_pendingFields)
        total += f.size();
    // A longer line would be split by the reader and its remainder read as a line of its own,
    // so the longest fields give up their ends until the line fits.
    while (total > kMaxLineBytes) {
        auto longest =
            std::max_element(m_pendingFields.begin(), m_pendingFields.end(),
                             [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
        if (longest == m_pendingFields.end() || longest->isEmpty())
            break; // only the frame is left; cannot happen with the few fields of our files
        const qsizetype before = longest->size();
        TruncateEscaped(*longest, std::max<qsizetype>(0, before - (total - kMaxLineBytes)));
        total -= before - longest->size();
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            m_outBuffer += m_separatorBytes;
        m_outBuffer += '"';
        m_outBuffer += m_pendingFields[size_t(i)];
        m_outBuffer += '"';
    }
    if (withLineEnd)
        m_outBuffer += "\r\n";
    m_pendingFields.clear();
    if (m_outBuffer.size() >= kOutputChunk)
        FlushOutput();
}

void CCsvFile::FlushOutput() {
    if (!m_out || m_outBuffer.isEmpty())
        return;
    if (m_out->write(m_outBuffer) != m_outBuffer.size())
        m_writeFailed = true;
    m_outBuffer.clear();
}

void CCsvFile::WriteDate(CDate date) {
    WriteField(FormatDate(date));
}

void CCsvFile::WriteInt(int32_t value) {
    WriteField(QString::number(value));
}

QString CCsvFile::FileNumber(QString text) const {
    if (m_fileThousands != m_localeThousands)
        text.replace(m_localeThousands, m_fileThousands);
    return text;
}

QString CCsvFile::LocaleNumber(QStringView field) const {
    if (m_fileThousands == m_localeThousands || m_fileThousands.isEmpty())
        return Borrowed(field);
    return field.toString().remove(m_fileThousands);
}

void CCsvFile::WriteFixed(uint32_t value, int decimals, int shownDigits) {
    WriteField(FileNumber(FormatFixed(value, decimals, shownDigits)));
}

void CCsvFile::WriteAmount(uint32_t value, bool negative) {
    const QString text = FileNumber(FormatFixed(value, 2, -1));
    WriteField(negative ? QLatin1Char('-') + text : text);
}

bool CCsvFile::FillInput() {
    if (!m_in)
        return false;
    m_inBuffer = m_in->read(kInputChunk);
    m_inPos = 0;
    return !m_inBuffer.isEmpty();
}

int CCsvFile::ReadLine() {
    m_line.clear();
    m_linePos = 0;
    if (!m_in)
        return kFailed;
    QByteArray& bytes = m_lineBytes;
    bytes.resize(0);
    bool ended = false;
    while (!ended && bytes.size() < kMaxLineBytes) {
        if (m_inPos >= m_inBuffer.size() && !FillInput())
            break;
        const char* chunk = m_inBuffer.constData() + m_inPos;
        const qsizetype available =
            std::min(m_inBuffer.size() - m_inPos, qsizetype(kMaxLineBytes) - bytes.size());
        // Only CR LF ends a line; a bare line feed is an ordinary character of the line.
        qsizetype take = available;
        qsizetype from = 0;
        while (from < available) {
            const void* hit = std::memchr(chunk + from, '\n', size_t(available - from));
            if (!hit)
                break;
            const qsizetype at = static_cast<const char*>(hit) - chunk;
            const char before = at > 0 ? chunk[at - 1] : (bytes.isEmpty() ? '\0' : bytes.back());
            if (before == '\r') {
                take = at + 1;
                ended = true;
                break;
            }
            from = at + 1;
        }
        bytes.append(chunk, take);
        m_inPos += take;
    }
    if (bytes.isEmpty())
        return kFailed;
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    DecodeAnsiInto(bytes, m_line);
    return kOk;
}

QStringView CCsvFile::NextField() {
    const qsizetype size = m_line.size();
    if (m_linePos >= size)
        return QStringView();
    // A separator of several characters is written in full but never recognised on reading.
    const bool hasSeparator = m_separator.size() == 1;
    const QChar separator = hasSeparator ? m_separator.at(0) : QChar();
    const QChar quote = QLatin1Char('"');
    const QStringView line(m_line);

    if (line.at(m_linePos) != quote) {
        const qsizetype start = m_linePos;
        const qsizetype end = hasSeparator ? m_line.indexOf(separator, start) : -1;
        m_linePos = end < 0 ? size : end + 1;
        return line.mid(start, (end < 0 ? size : end) - start);
    }

    // A quoted field is a view into the line until a quote inside it has to be unescaped;
    // from then on it is collected in the field buffer.
    const qsizetype start = m_linePos + 1;
    qsizetype pos = start;
    qsizetype end = size;
    bool copying = false;
    while (pos < size) {
        const qsizetype q = m_line.indexOf(quote, pos);
        if (q < 0) { // never closed: the rest of the line is the field
            if (copying)
                m_fieldBuffer += line.mid(pos);
            pos = size;
            break;
        }
        if (copying)
            m_fieldBuffer += line.mid(pos, q - pos);
        if (q + 1 == size) {
            end = q;
            pos = size;
            break;
        }
        const QChar next = line.at(q + 1);
        if (hasSeparator && next == separator) {
            end = q;
            pos = q + 2;
            break;
        }
        if (!copying) {
            m_fieldBuffer.resize(0);
            m_fieldBuffer += line.mid(start, q - start);
            copying = true;
        }
        m_fieldBuffer += quote;
        pos = next == quote ? q + 2 : q + 1;
    }
    m_linePos = pos;
    return copying ? QStringView(m_fieldBuffer) : line.mid(start, end - start);
}

int CCsvFile::ReadField(QString& text) {
    text = NextField().toString();
    return kOk;
}

int CCsvFile::ReadDate(CDate& date) {
    const QString text = Borrowed(NextField().trimmed());
    if (text.isEmpty())
        return kEmptyDate;
    const CDate parsed = ParseDate(text);
    if (!parsed.IsValid())
        return kFailed;
    date = parsed;
    return kOk;
}

int CCsvFile::ReadLong(int32_t& value) {
    const QStringView text = NextField();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Saturates like strtol instead of wrapping on absurdly long digit runs.
        magnitude = std::min(kLimit, magnitude * 10 + (c - u'0'));
    }
    if (negative)
        value = int32_t(-magnitude);
    else
        value = int32_t(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
    return kOk;
}

int CCsvFile::ReadFixed(uint32_t& value, int decimals) {
    value = uint32_t(ParseFixed(LocaleNumber(NextField()), decimals));
    return kOk;
}

int CCsvFile::ReadAmount(uint32_t& value, bool& negative) {
    QStringView text = NextField();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (negative)
        ++i;
    value = uint32_t(ParseFixed(LocaleNumber(text.mid(i)), 2));
    return kOk;
}
