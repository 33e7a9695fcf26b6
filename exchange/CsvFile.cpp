#include "exchange/CsvFile.h"

#include "calc/CodePage.h"
#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/ByteBuffer.h"
#include "exchange/FileAccess.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr qsizetype kInputChunk = 64 * 1024;
constexpr qsizetype kOutputChunk = 64 * 1024;

std::atomic<qint64> g_readFailureAfter{-1};

// Plain ASCII is the same in every code page and in UTF-8; converting it directly keeps large
// files fast, and anything else goes through the code page's converter.
bool IsAscii(const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

// Reuses the line's storage for plain ASCII: reading a large file allocates no text per line.
void DecodeInto(const char* bytes, qsizetype size, bool utf8, QString& text) {
    if (!IsAscii(bytes, size)) {
        text = utf8 ? QString::fromUtf8(bytes, size) : FromAnsi(bytes, size);
        return;
    }
    text.resize(size);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = QChar(char16_t(uint8_t(bytes[i])));
}

QByteArray EncodeAnsi(const QString& text) {
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i].unicode() >= 0x80)
            return ToAnsi(text);
    return text.toLatin1();
}

// Cuts escaped field bytes to at most `limit` without splitting a character of two bytes
// (East Asian code pages) or a doubled quote, which would turn the closing quote into an
// escaped one.
void TruncateEscaped(QByteArray& bytes, qsizetype limit, bool utf8) {
    if (bytes.size() <= limit)
        return;
    if (utf8) {
        // Never in the middle of a character: back to the first byte of the one cut.
        while (limit > 0 && (uint8_t(bytes[limit]) & 0xC0) == 0x80)
            --limit;
        bytes.truncate(limit);
    } else if (!IsAscii(bytes.constData(), bytes.size()))
        bytes = ToAnsiCut(FromAnsi(bytes.constData(), bytes.size()), limit);
    else
        bytes.truncate(limit);
    limit = bytes.size();
    qsizetype quotes = 0;
    while (quotes < limit && bytes[limit - 1 - quotes] == '"')
        ++quotes;
    if (quotes % 2)
        bytes.chop(1);
}

bool IsFieldBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Whether only blanks follow from i on.
bool OnlyBlanksFrom(QStringView text, qsizetype i) {
    for (; i < text.size(); ++i) {
        if (!IsFieldBlank(text.at(i)))
            return false;
    }
    return true;
}

} // namespace

ParsedFileDecimal ParsePlainFileDecimal(QStringView text, int decimals, QChar thousands, QChar fileThousands,
                                        QChar decimal) {
    ParsedFileDecimal number;
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<uint32_t>::max()) + 1;
    const auto skipped = [&](QChar c) { return c == thousands || c == fileThousands; };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (IsFieldBlank(text.at(i)) || skipped(text.at(i))))
        ++i;
    if (i == size)
        return number; // an empty field
    if (text.at(i) == u'-' || text.at(i) == u'+')
        number.negative = text.at(i++) == u'-';
    bool anyDigit = false;
    bool ended = false; // a blank ended the number: only blanks may follow
    for (; i < size && !ended; ++i) {
        const QChar c = text.at(i);
        if (skipped(c))
            continue;
        if (c == decimal)
            break;
        if (isDigit(c)) {
            anyDigit = true;
            number.magnitude = std::min(kLimit, number.magnitude * 10 + (c.unicode() - u'0'));
        } else if (IsFieldBlank(c) && OnlyBlanksFrom(text, i)) {
            ended = true;
        } else {
            number.malformed = true;
            return number;
        }
    }
    // Past the decimal separator: the fraction's digits, as many as the value has decimals;
    // further digits are dropped, anything else but trailing blanks spoils the number.
    const bool hasFraction = !ended && i < size;
    if (hasFraction)
        ++i;
    int taken = 0;
    for (; hasFraction && i < size; ++i) {
        const QChar c = text.at(i);
        if (skipped(c))
            continue;
        if (isDigit(c)) {
            anyDigit = true;
            if (taken < decimals) {
                number.magnitude = std::min(kLimit, number.magnitude * 10 + (c.unicode() - u'0'));
                ++taken;
            }
        } else if (IsFieldBlank(c) && OnlyBlanksFrom(text, i)) {
            break;
        } else {
            number.malformed = true;
            return number;
        }
    }
    for (; taken < decimals; ++taken)
        number.magnitude = std::min(kLimit, number.magnitude * 10);
    number.malformed = !anyDigit;
    number.tooLarge = number.magnitude >= kLimit;
    return number;
}

namespace {

QChar FirstOf(const QString& text) {
    return text.isEmpty() ? QChar() : text.at(0);
}

// The field as a QString without copying it, for the parsers that only look at it; it must
// not outlive the next read.
QString Borrowed(QStringView view) {
    return QString::fromRawData(view.data(), view.size());
}

// The value of a field that has no sign of its own: 0 and false when the number is negative
// (but for a zero) or beyond 32 bits.
bool UnsignedFileNumber(const ParsedFileDecimal& number, uint32_t& value) {
    value = 0;
    if (number.malformed || number.tooLarge || (number.negative && number.magnitude != 0))
        return false;
    value = uint32_t(number.magnitude);
    return true;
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

void CCsvFile::SetReadFailureForTests(qint64 afterBytes) {
    g_readFailureAfter = afterBytes;
}

int CCsvFile::OpenWrite(const QString& path) {
    Close();
    m_errorText.clear();
    auto file = std::make_unique<QSaveFile>();
    if (!OpenOutputFile(*file, path, &m_errorText))
        return kFailed;
    m_out = std::move(file);
    m_outBuffer.clear();
    m_pendingFields.clear();
    m_atLineStart = true;
    m_writeFailed = false;
    m_utf8Out = false;
    return kOk;
}

void CCsvFile::WriteUtf8WithMark() {
    if (!m_out || m_utf8Out)
        return;
    m_utf8Out = true;
    m_outBuffer.prepend("\xEF\xBB\xBF");
}

bool CCsvFile::FitsCodePage(const QString& text) {
    const QChar* chars = text.constData();
    qsizetype i = 0;
    while (i < text.size() && chars[i].unicode() < 0x80)
        ++i;
    if (i == text.size())
        return true;
    QStringEncoder encoder(AnsiCodePageName(), QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return false;
    (void)QByteArray(encoder.encode(text));
    return !encoder.hasError();
}

int CCsvFile::OpenRead(const QString& path) {
    Close();
    m_errorText.clear();
    auto file = std::make_unique<QFile>();
    if (!OpenInputFile(*file, path, kMaxFileBytes, &m_errorText))
        return kFailed;
    m_in = std::move(file);
    m_inBuffer.clear();
    m_inPos = 0;
    m_line.clear();
    m_linePos = 0;
    m_atLineStart = true;
    m_lineEnd = LineEnd::Unknown;
    m_utf8 = false;
    m_utf16.reset();
    m_lastByte = 0;
    m_bytesRead = 0;
    m_readFailed = false;
    m_lineNumber = 0;
    DetectEncoding();
    return kOk;
}

void CCsvFile::DetectEncoding() {
    if (!FillInput())
        return;
    const QByteArrayView start(m_inBuffer);
    if (start.startsWith("\xEF\xBB\xBF")) {
        m_utf8 = true;
        m_inPos = 3;
        return;
    }
    const bool little = start.startsWith("\xFF\xFE");
    if (!little && !start.startsWith("\xFE\xFF"))
        return;
    // UTF-16 is turned into UTF-8 chunk by chunk, so lines and fields are found in it as in
    // any other file.
    m_utf8 = true;
    m_utf16 = std::make_unique<QStringDecoder>(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    m_inBuffer = QString((*m_utf16)(start.sliced(2))).toUtf8();
    m_inPos = 0;
}

void CCsvFile::DetectLineEnd() {
    // A file that holds CR LF keeps the rule of the program's own files, where a bare line
    // feed is a note's line break. Otherwise the first line end outside quotes decides (a
    // note's line feeds are inside quotes). A first line longer than the buffer keeps the
    // rule of the program's own files too.
    bool quoted = false;
    const char* bytes = m_inBuffer.constData();
    const qsizetype size = m_inBuffer.size();
    m_lineEnd = LineEnd::CrLf;
    if (QByteArrayView(bytes + m_inPos, size - m_inPos).contains("\r\n"))
        return;
    for (qsizetype i = m_inPos; i < size; ++i) {
        const char c = bytes[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\n') {
            m_lineEnd = LineEnd::Lf;
            return;
        } else if (!quoted && c == '\r') {
            if (i + 1 < size)
                m_lineEnd = bytes[i + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
            return;
        }
    }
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
            m_errorText = m_out->errorString();
            m_out->cancelWriting();
            result = kFailed;
        } else if (!CommitOutputFile(*m_out, &m_errorText)) {
            result = kFailed;
        }
        m_out.reset();
    }
    if (m_in) {
        m_in.reset();
        m_inBuffer.clear();
        m_inPos = 0;
        m_utf16.reset();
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
    m_pendingFields.push_back(m_utf8Out ? escaped.toUtf8() : EncodeAnsi(escaped));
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
        TruncateEscaped(*longest, std::max<qsizetype>(0, before - (total - kMaxLineBytes)), m_utf8Out);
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

void CCsvFile::WriteFixed(uint32_t value, int decimals, int shownDigits) {
    WriteField(FileNumber(FormatFixed(value, decimals, shownDigits)));
}

void CCsvFile::WriteAmount(uint32_t value, bool negative) {
    const QString text = FileNumber(FormatFixed(value, 2, -1));
    WriteField(negative ? QLatin1Char('-') + text : text);
}

qint64 CCsvFile::ReadChunk(const QIODevice& device, qint64 chunk) {
    if (device.isSequential())
        return chunk;
    return qBound<qint64>(1, device.size() - device.pos(), chunk);
}

bool CCsvFile::FillInput() {
    if (!m_in || m_readFailed)
        return false;
    qint64 chunk = ReadChunk(*m_in, kInputChunk);
    const qint64 failAfter = g_readFailureAfter;
    const bool failNow = failAfter >= 0 && m_bytesRead >= failAfter;
    if (failAfter >= 0)
        chunk = std::min(chunk, failAfter - m_bytesRead);
    QByteArray raw(std::max<qint64>(chunk, 0), Qt::Uninitialized);
    const qint64 got = failNow ? -1 : m_in->read(raw.data(), chunk);
    if (got < 0) {
        // The rest of the file is unknown: what was read so far must not pass for all of it.
        m_readFailed = true;
        m_errorText = failNow ? qt_error_string(EIO) : m_in->errorString();
        m_inBuffer.clear();
        m_inPos = 0;
        return false;
    }
    raw.truncate(got);
    m_bytesRead += got;
    m_inBuffer = m_utf16 ? QString((*m_utf16)(raw)).toUtf8() : std::move(raw);
    m_inPos = 0;
    // A chunk of UTF-16 can hold half a character only; read on until something comes out.
    if (m_inBuffer.isEmpty() && got > 0)
        return FillInput();
    return !m_inBuffer.isEmpty();
}

int CCsvFile::ReadFailure() {
    m_line.resize(0);
    m_linePos = 0;
    return kReadError;
}

int CCsvFile::ReadLine() {
    // Emptied, not cleared: the line's storage serves the next line, so reading a large file
    // allocates no text per line.
    m_line.resize(0);
    m_linePos = 0;
    if (!m_in)
        return kFailed;
    if (m_readFailed)
        return ReadFailure();
    QByteArray& bytes = m_lineBytes;
    bytes.resize(0);
    // A line that lies whole in the input buffer is decoded from there: its bytes are not
    // copied first. Only a line that spans two reads is gathered in `bytes`.
    const char* whole = nullptr;
    qsizetype wholeSize = 0;
    bool any = false;
    bool tooLong = false;
    bool ended = false;
    while (!ended) {
        if (m_inPos >= m_inBuffer.size() && !FillInput()) {
            if (m_readFailed)
                return ReadFailure();
            break;
        }
        if (m_lineEnd == LineEnd::Unknown)
            DetectLineEnd();
        const char* chunk = m_inBuffer.constData() + m_inPos;
        const qsizetype available = m_inBuffer.size() - m_inPos;
        qsizetype take = available;
        if (m_lineEnd == LineEnd::CrLf) {
            // A line feed ends the line only after a carriage return; alone it is an ordinary
            // character of the line (a note's line break).
            qsizetype from = 0;
            while (from < available) {
                const void* hit = std::memchr(chunk + from, '\n', size_t(available - from));
                if (!hit)
                    break;
                const qsizetype at = static_cast<const char*>(hit) - chunk;
                const char before = at > 0 ? chunk[at - 1] : m_lastByte;
                if (before == '\r') {
                    take = at + 1;
                    ended = true;
                    break;
                }
                from = at + 1;
            }
        } else {
            const char end = m_lineEnd == LineEnd::Lf ? '\n' : '\r';
            if (const void* hit = std::memchr(chunk, end, size_t(available))) {
                take = static_cast<const char*>(hit) - chunk + 1;
                ended = true;
            }
        }
        // An over-long line is read to its end all the same, so its remainder never passes
        // for a line of its own; only its first bytes are kept.
        if (!any && ended && take <= kMaxLineBytes) {
            whole = chunk;
            wholeSize = take;
        } else if (!tooLong && bytes.size() + take <= kMaxLineBytes)
            bytes.append(chunk, take);
        else
            tooLong = true;
        any = true;
        m_lastByte = chunk[take - 1];
        m_inPos += take;
    }
    if (!any)
        return kFailed;
    ++m_lineNumber;
    if (tooLong)
        return kLineTooLong;
    const char* line = whole ? whole : bytes.constData();
    qsizetype size = whole ? wholeSize : bytes.size();
    if (m_lineEnd == LineEnd::CrLf) {
        if (size >= 2 && line[size - 2] == '\r' && line[size - 1] == '\n')
            size -= 2;
    } else if (ended) {
        --size;
    }
    DecodeInto(line, size, m_utf8, m_line);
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
    const QStringView field = NextField();
    // A text of the caller's that nothing else shares takes the field in its own storage.
    if (field.isNull() || !text.isDetached() || text.capacity() < field.size()) {
        text = field.toString();
        return kOk;
    }
    text.resize(field.size());
    if (!field.isEmpty())
        std::memcpy(text.data(), field.data(), size_t(field.size()) * sizeof(QChar));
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
    while (i < text.size() && IsFieldBlank(text.at(i)))
        ++i;
    value = 0;
    if (i == text.size())
        return kOk; // an empty field
    bool negative = false;
    if (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))
        negative = text.at(i++) == QLatin1Char('-');
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    const qsizetype digitsStart = i;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        magnitude = std::min(kLimit + 1, magnitude * 10 + (c - u'0'));
    }
    // Whole digits and nothing else: "1e3" or "2.5" is no count of anything.
    if (i == digitsStart || !OnlyBlanksFrom(text, i))
        return kFailed;
    if (magnitude > (negative ? kLimit : kLimit - 1))
        return kFailed;
    value = int32_t(negative ? -magnitude : magnitude);
    return kOk;
}

int CCsvFile::ReadFixed(uint32_t& value, int decimals) {
    const ParsedFileDecimal number =
        ParsePlainFileDecimal(NextField(), decimals, FirstOf(m_localeThousands), FirstOf(m_fileThousands),
                              FirstOf(LocaleSeparators().decimal));
    return UnsignedFileNumber(number, value) ? kOk : kFailed;
}

int CCsvFile::ReadAmount(uint32_t& value, bool& negative) {
    QStringView text = NextField();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (negative)
        ++i;
    const ParsedFileDecimal number =
        ParsePlainFileDecimal(text.mid(i), 2, FirstOf(m_localeThousands), FirstOf(m_fileThousands),
                              FirstOf(LocaleSeparators().decimal));
    return UnsignedFileNumber(number, value) ? kOk : kFailed;
}
