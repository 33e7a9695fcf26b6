/*
 * Converts a car's header between its fields and two stored forms: the property list of a database
 * record, and a packed big-endian record with fixed offsets. Both readers start with Reset, so
 * whatever the stored form lacks keeps its default. In the property form, reminders and recurring
 * costs travel as list blobs, little-endian, built and parsed by one pair of templates for both
 * kinds. A separate conversion rewrites the texts inside such a blob without building the items.
 * The unit accessors at the end change fields in memory only; writing the record is left to the
 * caller.
 */
#include "core/CarHeader.h"

#include "core/ByteBuffer.h"
#include "core/Language.h"

#include <QLocale>
#include <QStringDecoder>
#include <cstring>

namespace {
// Bits of the property form. The first three are set for the non-metric choice, the opposite sense
// of the bool members.
constexpr uint16_t kFlagMiles = 1;
constexpr uint16_t kFlagGallons = 2;
constexpr uint16_t kFlagEconomy = 4;
constexpr uint16_t kFlagDisplayDistance = 8;
constexpr uint16_t kFlagDisplayVolume = 16;
// The packed form has its own bits for the same units, so a flags value of one form must not be
// passed to the other.
constexpr uint16_t kPackedMiles = 0x8000;
constexpr uint16_t kPackedGallons = 0x4000;
constexpr uint8_t kPackedByDate = 0x80;
constexpr uint8_t kPackedByOdometer = 0x40;
constexpr uint8_t kPackedRepeats = 0x20;
// Field sizes include the terminating zero: the car name field of 21 bytes holds at most 20 bytes
// of text.
constexpr int kCurrencyField = 4;
constexpr int kCarNameField = 21;
constexpr int kReminderTextField = 41;

// Copies the text's ANSI bytes into a field, cut so that its terminating zero stays.
void PutAnsiField(uint8_t* field, int fieldSize, const QString& text) {
    // No terminating zero is written here: the field must be zero-filled beforehand, as the buffer
    // in Pack is.
    const QByteArray bytes = ToAnsiCut(text, fieldSize - 1);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
}

// Two items of 40 and 50 bytes give 4 + (4 + 40) + (4 + 50) = 102 bytes.
template <typename Item> QByteArray BuildListBlob(const std::vector<std::unique_ptr<Item>>& items) {
    QByteArray blob(4, '\0');
    PutLittleEndian32(reinterpret_cast<uint8_t*>(blob.data()), uint32_t(items.size()));
    for (const auto& item : items) {
        const uint32_t size = item->BlobSize();
        // Kept as an offset because resize may move the bytes; the pointer is taken afresh after
        // it.
        const qsizetype at = blob.size();
        blob.resize(at + 4 + qsizetype(size));
        uint8_t* bytes = reinterpret_cast<uint8_t*>(blob.data()) + at;
        PutLittleEndian32(bytes, size);
        item->WriteBlob(bytes + 4);
    }
    return blob;
}

template <typename Item> std::vector<std::unique_ptr<Item>> ParseListBlob(const QByteArray& blob) {
    std::vector<std::unique_ptr<Item>> items;
    if (blob.size() < 4)
        return items;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(blob.constData());
    const uint8_t* end = bytes + blob.size();
    // Read as signed, so a count with the top bit set is negative and gives an empty list.
    const int32_t count = int32_t(GetLittleEndian32(bytes));
    const uint8_t* at = bytes + 4;
    for (int32_t i = 0; i < count; ++i) {
        if (end - at < 4)
            break;
        const uint32_t length = GetLittleEndian32(at);
        at += 4;
        // A length running past the blob's end ends the list: nothing beyond it is read.
        if (length > uint32_t(end - at))
            break;
        auto item = std::make_unique<Item>();
        if (item->ReadBlob(at, length))
            items.push_back(std::move(item));
        // Advances past a refused item too, so the next length is read from the right place.
        at += length;
    }
    return items;
}
} // namespace

QByteArray BuildReminderBlob(const std::vector<std::unique_ptr<CReminder>>& items) {
    return BuildListBlob(items);
}
QByteArray BuildRecurringCostBlob(const std::vector<std::unique_ptr<CRecurringCost>>& items) {
    return BuildListBlob(items);
}
std::vector<std::unique_ptr<CReminder>> ParseReminderBlob(const QByteArray& blob) {
    return ParseListBlob<CReminder>(blob);
}
std::vector<std::unique_ptr<CRecurringCost>> ParseRecurringCostBlob(const QByteArray& blob) {
    return ParseListBlob<CRecurringCost>(blob);
}

// Must be applied once to a blob: a second pass would read the UTF-8 bytes as Windows-1252 and
// garble every character beyond ASCII.
QByteArray ItemListBlobTextsToUtf8(const QByteArray& blob) {
    // Both item kinds hold 32 bytes of numbers before their two texts.
    constexpr uint32_t kItemFixedSize = 32;
    if (blob.size() < 4)
        return blob;
    QStringDecoder legacy("windows-1252", QStringDecoder::Flag::Stateless);
    // Takes the text from at up to its zero, or up to the item's end when the zero is missing, and
    // moves at past it. The result always ends in a zero, so an absent text becomes an empty one.
    const auto text = [&legacy](const QByteArray& bytes, qsizetype& at) {
        const qsizetype zero = bytes.indexOf('\0', at);
        const qsizetype stop = zero < 0 ? bytes.size() : zero;
        const QString decoded = legacy.decode(QByteArrayView(bytes).sliced(at, stop - at));
        at = zero < 0 ? bytes.size() : zero + 1;
        return decoded.toUtf8() + '\0';
    };
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(blob.constData());
    const int32_t count = int32_t(GetLittleEndian32(bytes));
    QByteArray out = blob.left(4);
    qsizetype at = 4;
    for (int32_t i = 0; i < count && blob.size() - at >= 4; ++i) {
        const uint32_t length = GetLittleEndian32(bytes + at);
        if (length > uint32_t(blob.size() - at - 4))
            break; // a length past the end: the rest is kept as it is, and read as before
        const QByteArray item = blob.mid(at + 4, qsizetype(length));
        at += 4 + qsizetype(length);
        QByteArray converted = item;
        // An item too short for its numbers has no texts to convert and is copied unchanged.
        if (length >= kItemFixedSize) {
            qsizetype textAt = kItemFixedSize;
            converted = item.left(kItemFixedSize);
            converted += text(item, textAt);
            converted += text(item, textAt);
        }
        // The length is written anew because the texts may grow: an item with the texts "é" and ""
        // has 32 + 2 + 1 = 35 bytes before and 32 + 3 + 1 = 36 after.
        QByteArray size(4, '\0');
        PutLittleEndian32(reinterpret_cast<uint8_t*>(size.data()), uint32_t(converted.size()));
        out += size + converted;
    }
    // After an early end, at still points to the length that did not fit, so the remainder is
    // appended with it. The item count copied at the start stays right, as no item is dropped.
    return out + blob.mid(at);
}

void CCarHeader::Reset() {
    m_reminders.Clear();
    m_costs.Clear();
    m_extra.clear();
    m_carName.clear();
    m_recordId = 0;
    // One language test decides units and calculation mode together: metric for German-speaking
    // users, otherwise miles, gallons and economy.
    const bool metric = IsGermanSpeakingLanguage(UserLanguageId());
    m_km = m_litres = m_consumption = metric;
    m_displayKm = m_km;
    m_displayLitres = m_litres;
    const QString symbol = QLocale().currencySymbol(QLocale::CurrencySymbol);
    m_currency = symbol.isEmpty() ? QStringLiteral("$") : symbol;
}

// Display units are stored as a difference from the car's units. A car in miles and litres, shown
// in kilometres, with consumption on, gives 1 + 8 = 9.
uint16_t CCarHeader::Flags() const {
    return uint16_t((m_km ? 0 : kFlagMiles) | (m_litres ? 0 : kFlagGallons) |
                    (m_consumption ? 0 : kFlagEconomy) | (m_km != m_displayKm ? kFlagDisplayDistance : 0) |
                    (m_litres != m_displayLitres ? kFlagDisplayVolume : 0));
}

void CCarHeader::SetFlags(uint16_t flags) {
    m_km = (flags & kFlagMiles) == 0;
    m_litres = (flags & kFlagGallons) == 0;
    m_consumption = (flags & kFlagEconomy) == 0;
    // The car's own units must be decoded first, since the display bits only say "the other one".
    // Flags 9 set m_km to false, then m_displayKm to its opposite, true.
    m_displayKm = (flags & kFlagDisplayDistance) ? !m_km : m_km;
    m_displayLitres = (flags & kFlagDisplayVolume) ? !m_litres : m_litres;
}

void CCarHeader::FromProperties(CeOid id, const CePropertyList& props) {
    // Clears the record id as well, so the id can be stored only after this call.
    Reset();
    for (const CeProperty& p : props) {
        // The id combines number and type, so a property with a known number but another type is
        // ignored.
        switch (p.id) {
        case kPropFlags:
            SetFlags(uint16_t(p.number));
            break;
        case kPropCurrency:
            m_currency = p.text;
            break;
        case kPropCarName:
            m_carName = p.text;
            break;
        case kPropExtra:
            m_extra = p.text;
            break;
        case kPropReminders:
            m_reminders.Assign(ParseReminderBlob(p.blob));
            break;
        case kPropRecurringCosts:
            m_costs.Assign(ParseRecurringCostBlob(p.blob));
            break;
        default:
            break;
        }
    }
    m_recordId = id;
}

// The numbers and types used here must agree with the kProp ids that FromProperties tests, or a
// value is written and then ignored on reading.
CePropertyList CCarHeader::ToProperties() const {
    CePropertyList props;
    // Zero for both sort keys, odometer and date, puts the header ahead of the entries; readers
    // look for it at position 0.
    props.push_back(CeProperty::UInt32(0, 0));
    props.push_back(CeProperty::UInt32(1, 0));
    props.push_back(CeProperty::UInt16(4, Flags()));
    props.push_back(CeProperty::Text(8, m_currency));
    props.push_back(CeProperty::Text(7, m_carName));
    props.push_back(CeProperty::Text(6, m_extra));
    // An empty list is sent as a removal, not as a blob with count 0; on reading, the empty list
    // from Reset then stands.
    props.push_back(m_reminders.IsEmpty() ? CeProperty::Remove(kPropReminders)
                                          : CeProperty::Blob(9, BuildReminderBlob(m_reminders.All())));
    props.push_back(m_costs.IsEmpty() ? CeProperty::Remove(kPropRecurringCosts)
                                      : CeProperty::Blob(10, BuildRecurringCostBlob(m_costs.All())));
    return props;
}

// Calculation mode, display units, extra text and recurring costs have no place in this form, so
// Unpack leaves them as Reset set them.
bool CCarHeader::Pack(CByteBuffer& buffer) const {
    // Two reminders take 44 + 2 * 58 = 160 bytes. The zero fill also ends the text fields and
    // covers the gaps between fields.
    QByteArray bytes(kPackedHeaderSize + kPackedReminderSize * qsizetype(m_reminders.Count()), '\0');
    uint8_t* base = reinterpret_cast<uint8_t*>(bytes.data());
    uint8_t* cursor = base;
    // The big-endian writers move the pointer they are given, so the flags land at offset 4.
    PutBigEndian32(cursor, kPackedMagic);
    PutBigEndian16(cursor, uint16_t((m_km ? 0 : kPackedMiles) | (m_litres ? 0 : kPackedGallons)));
    PutAnsiField(base + 6, kCurrencyField, m_currency);
    // The currency is stored twice, at 6 and at 10; Unpack reads the first copy.
    std::memcpy(base + 10, base + 6, kCurrencyField);
    PutAnsiField(base + 20, kCarNameField, m_carName);
    cursor = base + 42;
    // Leaves the cursor at 44, where the first reminder begins.
    PutBigEndian16(cursor, uint16_t(m_reminders.Count()));
    for (const auto& r : m_reminders.All()) {
        uint8_t* item = cursor;
        const bool byDate = r->IsDateBased();
        const bool byOdometer = r->IsMileageBased();
        item[0] = uint8_t((byDate ? kPackedByDate : 0) | (byOdometer ? kPackedByOdometer : 0) |
                          (r->Repeats() ? kPackedRepeats : 0));
        // Byte 1 stays zero. The four numbers fill offsets 2 to 15, which puts the title at 16.
        uint8_t* field = item + 2;
        PutBigEndian16(field, byDate ? PackPalmDate(r->DueDate()) : 0);
        // Distances are stored in tens, so the last digit is lost: 12345 is written as 1234 and
        // comes back as 12340.
        PutBigEndian32(field, byOdometer ? r->DueOdometer() / 10 : 0);
        PutBigEndian32(field, uint32_t(r->RepeatDays()));
        PutBigEndian32(field, r->RepeatMileage() / 10);
        PutAnsiField(item + 16, kReminderTextField, r->Title());
        cursor += kPackedReminderSize;
    }
    buffer.SetData(bytes);
    return true;
}

// On false the header holds the defaults of Reset, not its earlier values.
bool CCarHeader::Unpack(const CByteBuffer& buffer) {
    Reset();
    if (buffer.Length() < 4)
        return false;
    const uint8_t* bytes = buffer.Data();
    if (GetBigEndian32(bytes) != kPackedMagic)
        return false;
    // A header too short for its fixed fields is damaged, not merely without reminders.
    if (buffer.Length() < kPackedHeaderSize)
        return false;
    const uint16_t flags = GetBigEndian16(bytes + 4);
    m_km = (flags & kPackedMiles) == 0;
    m_litres = (flags & kPackedGallons) == 0;
    m_currency = FromAnsiZ(bytes + 6, kCurrencyField);
    m_carName = FromAnsiZ(bytes + 20, kCarNameField);
    const int count = GetBigEndian16(bytes + 42);
    // Only the reminders the record really holds are read.
    const int available = (buffer.Length() - kPackedHeaderSize) / kPackedReminderSize;
    for (int k = 0; k < std::min(count, available); ++k) {
        const uint8_t* item = bytes + kPackedHeaderSize + kPackedReminderSize * k;
        auto r = std::make_unique<CReminder>();
        const uint8_t kind = item[0];
        r->SetKind(kind & kPackedByDate, kind & kPackedByOdometer);
        if (kind & kPackedByDate)
            r->SetDueDate(UnpackPalmDate(GetBigEndian16(item + 2)));
        if (kind & kPackedByOdometer)
            r->SetDueOdometer(GetBigEndian32(item + 4) * 10);
        // A repeat value counts only together with its own kind: 0xA0, by date and repeating,
        // takes the days and ignores the mileage.
        if ((kind & kPackedRepeats) && (kind & kPackedByDate))
            r->SetRepeatDays(int32_t(GetBigEndian32(item + 8)));
        if ((kind & kPackedRepeats) && (kind & kPackedByOdometer))
            r->SetRepeatMileage(GetBigEndian32(item + 12) * 10);
        r->SetTitle(FromAnsiZ(item + 16, kReminderTextField));
        m_reminders.Append(std::move(r));
    }
    return true;
}

void CCarHeader::GetUnits(bool* km, bool* litres, bool* consumption) const {
    if (km)
        *km = m_km;
    if (litres)
        *litres = m_litres;
    if (consumption)
        *consumption = m_consumption;
}

// A null pointer leaves that unit as it is. The display units do not follow, so switching a car
// from kilometres to miles while it is shown in kilometres makes Flags set the display bit too.
void CCarHeader::SetUnits(const bool* km, const bool* litres, const bool* consumption) {
    if (km)
        m_km = *km;
    if (litres)
        m_litres = *litres;
    if (consumption)
        m_consumption = *consumption;
}

void CCarHeader::GetDisplayUnits(bool* km, bool* litres) const {
    if (km)
        *km = m_displayKm;
    if (litres)
        *litres = m_displayLitres;
}

void CCarHeader::SetDisplayUnits(const bool* km, const bool* litres) {
    if (km)
        m_displayKm = *km;
    if (litres)
        m_displayLitres = *litres;
}

// The record id is not taken over, so this header stays tied to its own record. Items already here
// remain in front of the copies; for a plain copy, start from an empty header.
void CCarHeader::CopyFrom(const CCarHeader& other) {
    m_carName = other.m_carName;
    m_currency = other.m_currency;
    m_km = other.m_km;
    m_litres = other.m_litres;
    m_consumption = other.m_consumption;
    m_extra = other.m_extra;
    m_reminders.AppendCopiesOf(other.m_reminders);
    m_costs.AppendCopiesOf(other.m_costs);
}
