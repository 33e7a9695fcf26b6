/*
 * Converts record fields between their in-memory form and the packed bytes of Palm files and item
 * blobs: numbers, dates, category slots and 8-bit text. Text goes through ToAnsi and FromAnsi,
 * which copy pure ASCII directly and otherwise ask for the code page name and build a converter.
 * The category methods link a record's name to a slot number in its attributes, using a block the
 * caller owns. The functions taking raw pointers check no buffer size, so the caller must supply
 * enough room.
 */
#include "core/ByteBuffer.h"

#include "calc/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

// The bytes are copied, so the caller may free its buffer afterwards; null or a length of zero or
// less leaves the record empty.
void CByteBuffer::SetData(const uint8_t* bytes, int32_t length) {
    if (bytes == nullptr || length <= 0) {
        m_data.clear();
        return;
    }
    m_data = QByteArray(reinterpret_cast<const char*>(bytes), length);
}

namespace {
constexpr int kSlotCount = 16;
constexpr int kSlotSize = 16;
constexpr int kNamesOffset = 2;
// 2 + 16 * 16 = 258, so the ids fill bytes 258 to 273 of the block.
constexpr int kIdsOffset = kNamesOffset + kSlotCount * kSlotSize;

QString SlotName(const uint8_t* block, int slot) {
    return FromAnsiZ(block + kNamesOffset + slot * kSlotSize, kSlotSize);
}
} // namespace

void CByteBuffer::CategoryNameFromBlock(const uint8_t* block) {
    if (block == nullptr)
        return;
    // The mask limits the slot to 0-15, so even a corrupt attribute byte stays inside the name
    // table.
    categoryName = SlotName(block, attributes & 0x0F);
}

void CByteBuffer::AssignCategoryInBlock(uint8_t* block) {
    if (block == nullptr || categoryName.isEmpty())
        return;
    // The first empty name ends the search and becomes the new slot; names are compared without
    // regard to case.
    int slot = 0;
    for (; slot < kSlotCount; ++slot) {
        const QString name = SlotName(block, slot);
        if (name.isEmpty())
            break;
        if (name.compare(categoryName, Qt::CaseInsensitive) == 0) {
            // Only the low 4 bits change; the high 4 hold other record flags that must survive.
            attributes = uint8_t((attributes & 0xF0) | slot);
            return;
        }
    }
    if (slot == kSlotCount)
        return;

    uint8_t* name = block + kNamesOffset + slot * kSlotSize;
    // Clearing all 16 bytes and then copying at most 15 guarantees the terminating zero and leaves
    // no remains of older bytes.
    std::memset(name, 0, kSlotSize);
    const QByteArray ansi = ToAnsiCut(categoryName, kSlotSize - 1);
    std::memcpy(name, ansi.constData(), size_t(ansi.size()));

    // Starting from 127 makes the first added id at least 128: earlier ids 0, 1 and 130 give 131,
    // while 0 and 1 alone give 128.
    int largest = 127;
    for (int i = 0; i < slot; ++i)
        largest = std::max<int>(largest, block[kIdsOffset + i]);
    // Ids are one byte: past 255 they would wrap onto another slot's id.
    block[kIdsOffset + slot] = uint8_t(std::min(largest + 1, 255));
    attributes = uint8_t((attributes & 0xF0) | slot);
}

// The cursor is taken by reference and moves past the field, so successive calls write adjacent
// fields.
void PutBigEndian16(uint8_t*& cursor, uint16_t value) {
    cursor[0] = uint8_t(value >> 8);
    cursor[1] = uint8_t(value);
    cursor += 2;
}

uint16_t GetBigEndian16(const uint8_t* bytes) {
    return uint16_t(bytes[0] * 256 + bytes[1]);
}

uint32_t SwapBytes32(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void PutBigEndian32(uint8_t*& cursor, uint32_t value) {
    cursor[0] = uint8_t(value >> 24);
    cursor[1] = uint8_t(value >> 16);
    cursor[2] = uint8_t(value >> 8);
    cursor[3] = uint8_t(value);
    cursor += 4;
}

uint32_t GetBigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// 15 March 2024 gives (120 << 9) | (3 << 5) | 15 = 0xF06F. The year has 7 bits: 2032 would give
// 128 << 9, which the cast cuts to 0, the same as 1904.
uint16_t PackPalmDate(CDate date) {
    const unsigned year = unsigned(date.Year() - 1904);
    return uint16_t((year << 9) | (unsigned(date.Month()) << 5) | unsigned(date.Day()));
}

CDate UnpackPalmDate(uint16_t value) {
    return CDate::FromYmd((value >> 9) + 1904, (value >> 5) & 15, value & 31);
}

namespace {

// Every code page the handheld used keeps ASCII as it is, so text made of it needs no
// converter, which would otherwise be made anew for every text.
bool IsAscii(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool IsAscii(const char* bytes, qsizetype length) {
    // Plain char may be signed, and without the cast bytes from 0x80 up would compare as negative
    // and pass for ASCII.
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray ToAnsi(const QString& text) {
    if (IsAscii(text))
        return text.toLatin1();
    const char* codePage = AnsiCodePageName();
    QStringEncoder encoder(codePage, QStringEncoder::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    QByteArray bytes = encoder.encode(text);
    // The encoder substitutes characters the code page lacks; make them the handheld's "?".
    if (encoder.hasError()) {
        bytes.clear();
        // One "?" per character the code page lacks, also for characters outside the BMP.
        for (const char32_t c : text.toUcs4()) {
            // A fresh encoder for each character keeps its error flag from carrying over to the
            // next one.
            QStringEncoder one(codePage, QStringEncoder::Flag::Stateless);
            const QByteArray b = one.encode(QString::fromUcs4(&c, 1));
            bytes += one.hasError() || b.isEmpty() ? QByteArray("?") : b;
        }
    }
    return bytes;
}

QByteArray ToAnsiCut(const QString& text, qsizetype maxBytes) {
    QByteArray bytes = ToAnsi(text);
    if (bytes.size() <= maxBytes)
        return bytes;
    // Character by character, so a character of two bytes (the East Asian code pages) is
    // either kept whole or left out.
    QByteArray cut;
    for (const char32_t c : text.toUcs4()) {
        const QByteArray one = ToAnsi(QString::fromUcs4(&c, 1));
        // Stopping here, not skipping, keeps the result a prefix of the text: with 14 of 15 bytes
        // used, a two-byte character ends it at 14.
        if (cut.size() + one.size() > maxBytes)
            break;
        cut += one;
    }
    return cut;
}

QString FromAnsi(const char* bytes, qsizetype length) {
    if (IsAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    QStringDecoder decoder(AnsiCodePageName(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes, length);
    return decoder.decode(QByteArrayView(bytes, length));
}

QString FromAnsiZ(const uint8_t* bytes, qsizetype maxLength) {
    // Without a zero byte the whole maxLength is text, as in a category name filling all 16 bytes.
    const void* end = std::memchr(bytes, 0, size_t(maxLength));
    const qsizetype length = end ? static_cast<const uint8_t*>(end) - bytes : maxLength;
    return FromAnsi(reinterpret_cast<const char*>(bytes), length);
}

void PutLittleEndian32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t GetLittleEndian32(const uint8_t* at) {
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Writes 8 bytes; memcpy is used because a field inside a blob need not be aligned for a double.
void PutDayCount(uint8_t* at, CDate date) {
    const double days = date.Days();
    std::memcpy(at, &days, sizeof days);
}

CDate GetDayCount(const uint8_t* at) {
    double days = 0;
    // The range test below is written negated so that NaN, which fails every comparison, is
    // rejected too.
    std::memcpy(&days, at, sizeof days);
    // Converting a double outside int's range is undefined; such a count is no date anyway.
    if (!(days > -700000.0 && days < 3000000.0))
        return CDate::Invalid();
    // The cast drops any fraction of a day: 45000.75 becomes 45000.
    return CDate::FromDays(int32_t(days));
}

void ReadTwoTexts(const uint8_t* text, const uint8_t* end, QString* first, QString* second) {
    const auto utf8 = [](const uint8_t* from, const uint8_t* to) {
        const void* zero = std::memchr(from, 0, size_t(to - from));
        const uint8_t* stop = zero ? static_cast<const uint8_t*>(zero) : to;
        return QString::fromUtf8(reinterpret_cast<const char*>(from), stop - from);
    };
    *first = utf8(text, end);
    // The second text starts after the first zero byte, 5 bytes on for "Fuel". Without one it
    // starts at end and comes out empty.
    const void* zero = std::memchr(text, 0, size_t(end - text));
    text = zero ? static_cast<const uint8_t*>(zero) + 1 : end;
    *second = utf8(text, end);
}
