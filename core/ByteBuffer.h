#pragma once
// CByteBuffer: one packed record as the Palm files and the clipboard carry it, with the
// record attributes the Palm file keeps beside it and the name of its category. Owns its
// bytes; copies duplicate them. Also the big-endian and Palm date packing helpers.

#include "calc/Date.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class CByteBuffer final {
public:
    uint32_t resourceType = 0;
    uint16_t resourceId = 0;
    uint8_t attributes = 0; // low 4 bits: category slot in the file's category block
    uint32_t uniqueId = 0;  // 24 bits
    QString categoryName;

    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(m_data.constData()); }
    int32_t Length() const { return int32_t(m_data.size()); }
    bool HasData() const { return !m_data.isEmpty(); }
    const QByteArray& Bytes() const { return m_data; }
    void SetData(const uint8_t* bytes, int32_t length);
    void SetData(const QByteArray& bytes) { m_data = bytes; }

    // The Palm category block: 2 bytes of flags, 16 names of 16 bytes, 16 unique ids.
    static constexpr int kCategoryBlockSize = 2 + 16 * 16 + 16;
    // Takes the category name from the slot of the attributes' low 4 bits. Null: no change.
    void CategoryNameFromBlock(const uint8_t* block);
    // Finds or adds the category name in the block and sets the attributes' slot; with all
    // 16 slots taken by other names nothing changes.
    void AssignCategoryInBlock(uint8_t* block);

private:
    QByteArray m_data;
};

// Big-endian packing of 16- and 32-bit fields.
void PutBigEndian16(uint8_t*& cursor, uint16_t value);
uint16_t GetBigEndian16(const uint8_t* bytes);
uint32_t SwapBytes32(uint32_t value);
void PutBigEndian32(uint8_t*& cursor, uint32_t value);
uint32_t GetBigEndian32(const uint8_t* bytes);

// Little-endian fields and day counts (IEEE doubles) of the item blobs in the car header.
void PutLittleEndian32(uint8_t* at, uint32_t value);
uint32_t GetLittleEndian32(const uint8_t* at);
void PutDayCount(uint8_t* at, CDate date);
// A stored count that is no day of the calendar gives an invalid date.
CDate GetDayCount(const uint8_t* at);
// The two zero-terminated UTF-8 texts (category, title) that end an item blob, each cut at
// the end of the item when its zero byte is missing.
void ReadTwoTexts(const uint8_t* text, const uint8_t* end, QString* first, QString* second);

// ((year - 1904) << 9) | (month << 5) | day in 16 bits: only 1904-2031 survive.
uint16_t PackPalmDate(CDate date);
// Invalid for month 0, day 0 or a day past the month's end.
CDate UnpackPalmDate(uint16_t value);

// 8-bit text in the code page of the user's locale (calc/CodePage.h), both ways; characters
// it lacks become "?".
QByteArray ToAnsi(const QString& text);
// At most maxBytes of ToAnsi(text), cut between characters, never inside one.
QByteArray ToAnsiCut(const QString& text, qsizetype maxBytes);
QString FromAnsi(const char* bytes, qsizetype length);
// The zero-terminated ANSI text at bytes, reading at most maxLength bytes.
QString FromAnsiZ(const uint8_t* bytes, qsizetype maxLength);
