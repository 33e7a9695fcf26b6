#include "exchange/foreign/ForeignCsvReader.h"

#include "exchange/CsvFile.h"

#include <QIODevice>
#include <QStringDecoder>

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

} // namespace

CForeignCsvReader::CForeignCsvReader(QIODevice& device, QChar separator, bool backslashEscapes)
    : m_device(device), m_separator(separator.unicode()), m_backslash(backslashEscapes) {
    DetectEncoding();
}

CForeignCsvReader::~CForeignCsvReader() = default;

void CForeignCsvReader::DetectEncoding() {
    // Spritmonitor writes Windows-1252 where older files came from: one pass through the
    // bytes tells, so no line is read in the wrong encoding.
    m_device.seek(0);
    QStringDecoder probe(QStringDecoder::Utf8);
    QByteArray bytes;
    while (!m_device.atEnd()) {
        bytes = m_device.read(CCsvFile::ReadChunk(m_device, kChunkBytes));
        if (bytes.isEmpty())
            break;
        (void)QString(probe(bytes));
        if (probe.hasError())
            break;
    }
    m_latin = probe.hasError();
    m_device.seek(0);
    // The UTF-8 decoder drops a byte-order mark at the start, so it never joins the first field.
    m_decoder = std::make_unique<QStringDecoder>(m_latin ? "windows-1252" : "UTF-8");
    if (!m_decoder->isValid())
        m_decoder = std::make_unique<QStringDecoder>(QStringDecoder::Latin1);
}

bool CForeignCsvReader::Fill() {
    if (m_atEnd || m_failed)
        return false;
    const QByteArray bytes = m_device.read(CCsvFile::ReadChunk(m_device, kChunkBytes));
    if (bytes.isEmpty()) {
        if (m_device.bytesAvailable() == 0 && m_device.atEnd()) {
            m_atEnd = true;
        } else {
            m_failed = true;
            m_error = m_device.errorString();
        }
        return false;
    }
    m_chunk = (*m_decoder)(bytes);
    m_pos = 0;
    // A chunk may end inside a character of several bytes: read on until text comes out.
    return !m_chunk.isEmpty() || Fill();
}

bool CForeignCsvReader::Peek(char16_t& c) {
    if (m_pos >= m_chunk.size() && !Fill())
        return false;
    c = m_chunk.at(m_pos).unicode();
    return true;
}

bool CForeignCsvReader::Take(char16_t& c) {
    if (!Peek(c))
        return false;
    ++m_pos;
    return true;
}

void CForeignCsvReader::SkipLineEnd(char16_t c) {
    char16_t next = 0;
    if (c == u'\r' && Peek(next) && next == u'\n')
        ++m_pos;
    ++m_line;
}

bool CForeignCsvReader::TakeRun(Field& field, bool quoted) {
    bool any = false;
    for (;;) {
        if (m_pos >= m_chunk.size() && !Fill())
            return any;
        const char16_t* data = reinterpret_cast<const char16_t*>(m_chunk.constData());
        const qsizetype size = m_chunk.size();
        qsizetype end = m_pos;
        for (; end < size; ++end) {
            const char16_t c = data[end];
            if (c == u'\r' || c == u'\n' ||
                (quoted ? c == u'"' || (m_backslash && c == u'\\') : c == m_separator))
                break;
        }
        if (end > m_pos) {
            field.Add(m_chunk.constData() + m_pos, end - m_pos);
            any = true;
        }
        m_pos = end;
        if (end < size)
            return any;
    }
}

CForeignCsvReader::Result CForeignCsvReader::Next(QStringList& fields) {
    fields.clear();
    Field field;
    bool any = false;
    char16_t c = 0;
    m_recordLine = m_line;
    const auto endField = [&] {
        if (!field.tooLong)
            fields << field.text;
        field.text = QString();
    };
    for (;;) {
        // Start of a field: blanks before an opening quote belong to no field.
        qsizetype blanks = 0;
        while (Peek(c) && c == u' ' && c != m_separator) {
            ++m_pos;
            ++blanks;
        }
        if (Peek(c) && c == u'"') {
            ++m_pos;
            any = true;
            bool closed = false;
            while (!closed) {
                TakeRun(field, true);
                if (!Take(c))
                    break;
                char16_t next = 0;
                if (c == u'\\') {
                    // Only \" and \\ are escapes; any other backslash is text.
                    if (Peek(next) && (next == u'"' || next == u'\\')) {
                        ++m_pos;
                        field.Add(next);
                    } else {
                        field.Add(c);
                    }
                } else if (c == u'"') {
                    const bool hasNext = Peek(next);
                    if (!hasNext || next == m_separator || next == u'\r' || next == u'\n') {
                        closed = true;
                    } else if (next == u'"') {
                        ++m_pos;
                        field.Add(u'"');
                    } else {
                        field.Add(u'"'); // an inner quote nobody escaped
                    }
                } else {
                    // A line break inside the field is the note's own, kept as CR LF.
                    SkipLineEnd(c);
                    field.Add(u'\r');
                    field.Add(u'\n');
                }
            }
            // Text between the closing quote and the separator is kept, as a lenient reader
            // of hand-edited files would.
            TakeRun(field, false);
        } else {
            for (qsizetype i = 0; i < blanks; ++i)
                field.Add(u' ');
            any = TakeRun(field, false) || any;
        }
        if (!Take(c)) {
            if (m_failed)
                return Result::ReadError;
            if (!any && fields.isEmpty())
                return Result::End;
            endField();
            break;
        }
        if (c == m_separator) {
            any = true;
            endField();
            continue;
        }
        // A line end closes the record; an empty line is no record.
        SkipLineEnd(c);
        if (!any && fields.isEmpty() && field.text.isEmpty()) {
            m_recordLine = m_line;
            field = Field();
            continue;
        }
        endField();
        break;
    }
    if (field.tooLong) {
        fields.clear();
        return Result::TooLong;
    }
    return Result::Record;
}
