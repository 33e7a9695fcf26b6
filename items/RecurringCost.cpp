#include "items/RecurringCost.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/ByteBuffer.h"

#include <cstring>

namespace {
constexpr uint8_t kMagic[4] = {0x44, 0x33, 0x22, 0x11};
constexpr uint32_t kFixedSize = 32;
constexpr uint16_t kPackedFlag = 0x8000;
constexpr int kPackedFixedSize = 16;
constexpr uint32_t kPackedAmountMask = 0x0FFFFFFFu;
constexpr int32_t kLongestInterval = 12 * 10000;

} // namespace

CRecurringCost::CRecurringCost() : m_startDate(TodayDate()), m_endDate(TodayDate()) {
    AddMonths(m_endDate, 12);
}

QString CRecurringCost::ListText() const {
    return m_title.left(30) + " " + FormatDate(m_startDate) + "-" + FormatDate(m_endDate) + ":" +
           FormatFixed(m_amount, 2, 0);
}

bool CRecurringCost::MatchesCategory(const QString& name) const {
    return name.isEmpty() || name.compare(m_category, Qt::CaseInsensitive) == 0;
}

uint64_t CRecurringCost::AmountInSpan(CDate firstDay, CDate lastDay) const {
    CDate due = m_startDate;
    // AddMonths leaves an invalid date where it is: it has no due dates to walk.
    if (!due.IsValid() || !m_endDate.IsValid() || due > m_endDate)
        return 0;
    // An interval below 1 month (only files written elsewhere have one) would never move
    // on: such an item books its start date once at most. An interval of more than 10,000
    // years leaves the calendar after its first due date just the same.
    const bool steps = m_interval >= 1 && m_interval <= kLongestInterval;
    uint64_t sum = 0;
    while (due <= lastDay) {
        if (due >= firstDay)
            sum += m_amount;
        if (!steps)
            break;
        const CDate before = due;
        AddMonths(due, m_interval);
        // At the end of the calendar the date cannot move on any more.
        if (due <= before || due > m_endDate)
            break;
    }
    return sum;
}

uint32_t CRecurringCost::AmountInMonth(CDate date) const {
    const QDate d = date.ToQDate();
    const CDate first = CDate::FromYmd(d.year(), d.month(), 1);
    const CDate last = CDate::FromYmd(d.year(), d.month(), d.daysInMonth());
    const uint64_t amount = AmountInSpan(first, last);
    return amount > UINT32_MAX ? UINT32_MAX : uint32_t(amount);
}

uint32_t CRecurringCost::BlobSize() const {
    return kFixedSize + uint32_t(m_category.toUtf8().size()) + 1 + uint32_t(m_title.toUtf8().size()) + 1;
}

void CRecurringCost::WriteBlob(uint8_t* destination) const {
    // Texts kept only in our own store keep every character: UTF-8, not the code page.
    const QByteArray category = m_category.toUtf8();
    const QByteArray title = m_title.toUtf8();
    std::memcpy(destination, kMagic, 4);
    PutDayCount(destination + 4, m_startDate);
    PutDayCount(destination + 12, m_endDate);
    PutLittleEndian32(destination + 20, uint32_t(m_interval));
    PutLittleEndian32(destination + 24, m_amount);
    PutLittleEndian32(destination + 28, 0);
    uint8_t* text = destination + kFixedSize;
    std::memcpy(text, category.constData(), size_t(category.size()));
    text[category.size()] = 0;
    text += category.size() + 1;
    std::memcpy(text, title.constData(), size_t(title.size()));
    text[title.size()] = 0;
}

bool CRecurringCost::ReadBlob(const uint8_t* bytes, uint32_t length) {
    if (length < kFixedSize || std::memcmp(bytes, kMagic, 4) != 0)
        return false;
    m_startDate = GetDayCount(bytes + 4);
    m_endDate = GetDayCount(bytes + 12);
    m_interval = int32_t(GetLittleEndian32(bytes + 20));
    m_amount = GetLittleEndian32(bytes + 24);
    ReadTwoTexts(bytes + kFixedSize, bytes + length, &m_category, &m_title);
    return true;
}

void CRecurringCost::Pack(CByteBuffer& buffer) const {
    const QByteArray title = ToAnsi(m_title);
    QByteArray bytes(kPackedFixedSize + title.size() + 1, '\0');
    uint8_t* cursor = reinterpret_cast<uint8_t*>(bytes.data());
    PutBigEndian16(cursor, PackPalmDate(m_startDate));
    PutBigEndian16(cursor, kPackedFlag);
    PutBigEndian32(cursor, 0);
    PutBigEndian32(cursor, m_amount);
    PutBigEndian16(cursor, PackPalmDate(m_endDate));
    PutBigEndian16(cursor, uint16_t(m_interval));
    std::memcpy(cursor, title.constData(), size_t(title.size()));
    buffer.SetData(bytes);
    buffer.categoryName = m_category;
}

bool CRecurringCost::Unpack(const CByteBuffer& buffer) {
    if (buffer.Length() < kPackedFixedSize)
        return false;
    const uint8_t* bytes = buffer.Data();
    m_startDate = UnpackPalmDate(GetBigEndian16(bytes));
    m_amount = GetBigEndian32(bytes + 8) & kPackedAmountMask;
    m_endDate = UnpackPalmDate(GetBigEndian16(bytes + 12));
    m_interval = GetBigEndian16(bytes + 14);
    m_title = FromAnsiZ(bytes + kPackedFixedSize, buffer.Length() - kPackedFixedSize);
    m_category = buffer.categoryName;
    // Held to the entries' rule: a date word of 0 or of 30 February names no day, and the
    // booking could neither walk from it nor store it.
    return m_startDate.IsValid() && m_endDate.IsValid();
}

bool CRecurringCost::IsPackedRecurringCost(const CByteBuffer& buffer) {
    return buffer.Length() > 2 && (buffer.Data()[2] & 0x80) != 0;
}
