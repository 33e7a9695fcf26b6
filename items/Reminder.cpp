/*
 * Decides when a reminder is due, moves it on after a confirmation, and converts it to list text
 * and to the binary form kept in the car header. The type selects which of date and odometer
 * count; the other value is still stored. A caller of WriteBlob must provide BlobSize bytes.
 */
#include "items/Reminder.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/ByteBuffer.h"

#include <cstring>

namespace {
// The reverse of the bytes that open a recurring cost, so neither class reads the other's form.
constexpr uint8_t kMagic[4] = {0x11, 0x22, 0x33, 0x44};
constexpr uint32_t kFixedSize = 32;

} // namespace

CReminder::CReminder() : m_dueDate(TodayDate()) {}

void CReminder::SetKind(bool dateBased, bool mileageBased) {
    if (dateBased && mileageBased)
        m_type = kByDateOrMileage;
    else if (dateBased)
        m_type = kByDate;
    else if (mileageBased)
        m_type = kByMileage;
}

bool CReminder::IsDue(CDate today, uint32_t odometer) const {
    return (IsDateBased() && m_dueDate <= today) || (IsMileageBased() && m_dueOdometer <= odometer);
}

// A reminder by date or mileage moves both limits, whichever one fell due. With 0 repeat days the
// new due date is today, so IsDue still holds.
void CReminder::Reschedule(CDate today, uint32_t odometer) {
    if (IsDateBased())
        m_dueDate = today.AddDays(m_repeatDays);
    if (IsMileageBased())
        m_dueOdometer = odometer + m_repeatMileage;
}

QString CReminder::ListText() const {
    const QString title = m_title.left(30);
    switch (m_type) {
    case kByMileage:
        return FormatFixed(m_dueOdometer, 1, 0) + " " + title;
    case kByDate:
        return FormatDate(m_dueDate) + " " + title;
    case kByDateOrMileage:
        return FormatDate(m_dueDate) + "/" + FormatFixed(m_dueOdometer, 1, 0) + " " + title;
    default:
        return QString();
    }
}

QString CReminder::DueText() const {
    QString text;
    if (IsDateBased())
        text += FormatDate(m_dueDate) + "\r\n";
    if (IsMileageBased())
        text += FormatFixed(m_dueOdometer, 1, 0) + "\r\n";
    return text + m_title;
}

uint32_t CReminder::BlobSize() const {
    const uint32_t raw =
        kFixedSize + uint32_t(m_category.toUtf8().size()) + 1 + uint32_t(m_title.toUtf8().size()) + 1;
    // Two empty texts give 32 + 1 + 1 = 34 bytes, rounded up to 36.
    return (raw + 3) & ~3u;
}

void CReminder::WriteBlob(uint8_t* destination) const {
    const uint32_t size = BlobSize();
    // Supplies the zero after each text, the unused bytes 28 to 31 and the padding, none of which
    // is written below.
    std::memset(destination, 0, size);
    // Texts kept only in our own store keep every character: UTF-8, not the code page.
    const QByteArray category = m_category.toUtf8();
    const QByteArray title = m_title.toUtf8();
    std::memcpy(destination, kMagic, 4);
    PutLittleEndian32(destination + 4, uint32_t(m_type));
    PutLittleEndian32(destination + 8, uint32_t(m_repeatDays));
    PutLittleEndian32(destination + 12, m_repeatMileage);
    PutDayCount(destination + 16, m_dueDate);
    PutLittleEndian32(destination + 24, m_dueOdometer);
    uint8_t* text = destination + kFixedSize;
    std::memcpy(text, category.constData(), size_t(category.size()));
    text += category.size() + 1;
    std::memcpy(text, title.constData(), size_t(title.size()));
}

bool CReminder::ReadBlob(const uint8_t* bytes, uint32_t length) {
    if (length < kFixedSize || std::memcmp(bytes, kMagic, 4) != 0)
        return false;
    // The type is taken unchecked; for a value outside the enum IsDue is false and ListText is
    // empty.
    m_type = int32_t(GetLittleEndian32(bytes + 4));
    m_repeatDays = int32_t(GetLittleEndian32(bytes + 8));
    m_repeatMileage = GetLittleEndian32(bytes + 12);
    m_dueDate = GetDayCount(bytes + 16);
    m_dueOdometer = GetLittleEndian32(bytes + 24);
    ReadTwoTexts(bytes + kFixedSize, bytes + length, &m_category, &m_title);
    return true;
}
