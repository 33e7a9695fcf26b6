/*
 * Converts a log entry between its fields and two stored forms: a property list, and a big-endian
 * byte record that ends in a zero-terminated note. FromProperties and Unpack both begin with
 * Reset, so nothing of an earlier entry survives in the object. Each form has its own flag bits,
 * and the placeholder mark exists only in the property form. The category is not among the packed
 * bytes but travels beside them in the buffer.
 */
#include "core/LogEntry.h"

#include "core/ByteBuffer.h"

#include <cstring>

namespace {
constexpr uint16_t kPackedNotEntry = 0x8000;
constexpr uint16_t kPackedPartial = 0x4000;
constexpr uint16_t kPackedMissing = 0x2000;
constexpr uint16_t kPackedCredit = 0x1000;
// Set in the fuel field when the other bits are thousandths; without it they are hundredths.
constexpr uint32_t kPackedThousandths = 0x80000000u;
constexpr uint32_t kPackedCostMask = 0x0FFFFFFFu;
constexpr int kPackedFixedSize = 16;
} // namespace

uint16_t CLogEntry::Flags() const {
    return uint16_t((m_partial ? kPartial : 0) | (m_missing ? kMissing : 0) | (m_credit ? kCredit : 0) |
                    (m_placeholder ? kPlaceholder : 0));
}

void CLogEntry::SetFlags(uint16_t flags) {
    m_partial = flags & kPartial;
    m_missing = flags & kMissing;
    m_credit = flags & kCredit;
    m_placeholder = flags & kPlaceholder;
}

bool CLogEntry::MatchesCategory(const QString& filter) const {
    return filter.isEmpty() || filter.compare(m_category, Qt::CaseInsensitive) == 0;
}

void CLogEntry::FromProperties(CeOid id, const CePropertyList& props) {
    // Clears the record id too, so the id is stored after this. Properties missing from the list
    // keep their defaults.
    Reset();
    for (const CeProperty& p : props) {
        switch (p.id) {
        case kPropOdometer:
            m_odometer = p.number;
            break;
        case kPropDate:
            m_date = CDate::FromDateKey(p.number);
            break;
        case kPropCost:
            m_cost = p.number;
            break;
        case kPropFuel:
            m_fuel = p.number;
            break;
        case kPropFlags:
            SetFlags(uint16_t(p.number));
            break;
        case kPropCategory:
            m_category = p.text;
            break;
        case kPropNote:
            m_note = p.text;
            break;
        default:
            break;
        }
    }
    m_recordId = id;
}

CePropertyList CLogEntry::ToProperties() const {
    CePropertyList props;
    props.reserve(7);
    // A placeholder is written with odometer 1 and date key 0, whatever its fields hold. The
    // indexes 0 to 6 and their types must match the kProp constants, by which FromProperties finds
    // the values again.
    props.push_back(CeProperty::UInt32(0, m_placeholder ? 1 : m_odometer));
    props.push_back(CeProperty::UInt32(1, m_placeholder ? 0 : m_date.DateKey()));
    props.push_back(CeProperty::UInt32(2, m_cost));
    props.push_back(CeProperty::UInt32(3, m_fuel));
    props.push_back(CeProperty::UInt16(4, Flags()));
    props.push_back(CeProperty::Text(5, m_category));
    props.push_back(CeProperty::Text(6, m_note));
    return props;
}

bool CLogEntry::Pack(CByteBuffer& buffer) const {
    QString note = m_note;
    note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QByteArray ansiNote = ToAnsi(note);

    // Zero-filled with one byte to spare, which terminates the note: a three-byte note makes 16 +
    // 3 + 1 = 20 bytes.
    QByteArray bytes(kPackedFixedSize + ansiNote.size() + 1, '\0');
    uint8_t* cursor = reinterpret_cast<uint8_t*>(bytes.data());
    PutBigEndian16(cursor, PackPalmDate(m_date));
    PutBigEndian16(cursor, uint16_t((m_partial ? kPackedPartial : 0) | (m_missing ? kPackedMissing : 0) |
                                    (m_credit ? kPackedCredit : 0)));
    PutBigEndian32(cursor, m_odometer);
    PutBigEndian32(cursor, m_cost);
    // Whole hundredths are stored as such: 45670 becomes 4567. A value with a thousandths digit,
    // such as 45678, is stored unchanged with the top bit set.
    PutBigEndian32(cursor, m_fuel % 10 == 0 ? m_fuel / 10 : (m_fuel | kPackedThousandths));
    std::memcpy(cursor, ansiNote.constData(), size_t(ansiNote.size()));

    buffer.SetData(bytes);
    buffer.categoryName = m_category;
    return true;
}

bool CLogEntry::Unpack(const CByteBuffer& buffer) {
    Reset();
    // The fixed fields and at least the note's terminating zero; shorter is no entry.
    if (buffer.Length() < kPackedFixedSize + 1)
        return false;
    const uint8_t* bytes = buffer.Data();
    m_date = UnpackPalmDate(GetBigEndian16(bytes));
    const uint16_t flags = GetBigEndian16(bytes + 2);
    m_partial = flags & kPackedPartial;
    m_missing = flags & kPackedMissing;
    m_credit = flags & kPackedCredit;
    m_odometer = GetBigEndian32(bytes + 4);
    m_cost = GetBigEndian32(bytes + 8) & kPackedCostMask;
    // The date, flags, odometer and cost are already filled in here, so after false the entry must
    // not be used.
    if (flags & kPackedNotEntry)
        return false;
    const uint32_t fuel = GetBigEndian32(bytes + 12);
    // A huge hundredths value would wrap when multiplied; keep what fits.
    m_fuel = (fuel & kPackedThousandths) ? (fuel & ~kPackedThousandths)
                                         : (fuel <= 0xFFFFFFFFu / 10 ? fuel * 10 : 0xFFFFFFFFu);
    // A note without its terminating zero ends at the end of the record.
    m_note = FromAnsiZ(bytes + kPackedFixedSize, buffer.Length() - kPackedFixedSize);
    // Undoes the line-end change of Pack.
    m_note.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    m_category = buffer.categoryName;
    return true;
}
