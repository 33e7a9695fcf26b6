// The property codec of the record store: encoding, decoding and merging property lists.

#include "core/internal/PropertyCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "the property format is read in place");

bool IsKnownType(CePropType type) {
    return type == CePropType::UInt16 || type == CePropType::UInt32 || type == CePropType::Text ||
           type == CePropType::Blob;
}

bool IsNumericType(CePropType type) {
    return type == CePropType::UInt16 || type == CePropType::UInt32;
}

namespace {

// Brings a property into the form a read gives back, so a cached record equals a reloaded one.
CeProperty Normalized(const CeProperty& in) {
    // Only the field that fits the id's type is copied; stray values in the others, and the remove
    // flag, do not come along.
    CeProperty p;
    p.id = in.id;
    switch (PropTypeOf(in.id)) {
    case CePropType::UInt16:
        // Two bytes reach the file, so 0x12345 is kept as 0x2345 at once, as a reload would give
        // it.
        p.number = in.number & 0xFFFF;
        break;
    case CePropType::UInt32:
        p.number = in.number;
        break;
    case CePropType::Text:
        p.text = in.text;
        break;
    case CePropType::Blob:
        p.blob = in.blob;
        break;
    }
    return p;
}

} // namespace

const CeProperty* FindProp(const CePropertyList& props, uint32_t id) {
    for (const CeProperty& p : props)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Changes apply in order, so the last one for an id wins. Ids are matched whole, type included: a
// UInt32 does not replace a Text of the same number. Removing an absent id does nothing. The two
// lists must be distinct, because an erase would break the loop over changes.
void MergeProps(CePropertyList& into, const CePropertyList& changes) {
    for (const CeProperty& c : changes) {
        auto it = std::find_if(into.begin(), into.end(), [&](const CeProperty& p) { return p.id == c.id; });
        if (c.remove) {
            if (it != into.end())
                into.erase(it);
        } else if (it != into.end()) {
            *it = Normalized(c);
        } else {
            into.push_back(Normalized(c));
        }
    }
}

bool IsStoredForm(const CePropertyList& props) {
    // Records number their properties from 0 up: a bit per number finds a repeated one without
    // comparing every pair. Two ids of one number (different types) only take the long way.
    uint64_t numbers = 0;
    for (size_t i = 0; i < props.size(); ++i) {
        const CeProperty& p = props[i];
        if (p.remove || (PropTypeOf(p.id) == CePropType::UInt16 && p.number > 0xFFFF))
            return false;
        // The property number is in the id's upper half. Number 3 tests and sets bit 8; meeting it
        // again, even with another type, answers false.
        const uint32_t number = p.id >> 16;
        if (number < 64) {
            const uint64_t bit = uint64_t(1) << number;
            if (numbers & bit)
                return false;
            numbers |= bit;
            continue;
        }
        // Numbers from 64 up have no bit and are compared with every earlier property, by whole
        // id, so here two types of one number pass.
        for (size_t j = 0; j < i; ++j)
            if (props[j].id == p.id)
                return false;
    }
    return true;
}

// The first loop adds up the size, the second fills exactly those bytes, so a change to one needs
// the same in the other. The remove flag is not looked at: a removal would be written as a value.
QByteArray EncodeProps(const CePropertyList& props) {
    // Sized once and written in place: an import encodes every record it writes.
    qsizetype size = 0;
    for (const CeProperty& p : props) {
        size += 4;
        switch (PropTypeOf(p.id)) {
        case CePropType::UInt16:
            size += 2;
            break;
        case CePropType::UInt32:
            size += 4;
            break;
        case CePropType::Text:
            size += 4 + p.text.size() * 2;
            break;
        case CePropType::Blob:
            // The pad byte is counted too: a 3-byte blob takes 4 for the id, 4 for the count, 3
            // and 1, 12 in all.
            size += 4 + p.blob.size() + (p.blob.size() % 2);
            break;
        }
    }
    QByteArray out(size, Qt::Uninitialized);
    char* at = out.data();
    auto put = [&at](const void* data, size_t n) {
        if (n)
            std::memcpy(at, data, n);
        at += n;
    };
    for (const CeProperty& p : props) {
        put(&p.id, 4);
        switch (PropTypeOf(p.id)) {
        case CePropType::UInt16: {
            const uint16_t v = uint16_t(p.number);
            put(&v, 2);
            break;
        }
        case CePropType::UInt32:
            put(&p.number, 4);
            break;
        case CePropType::Text: {
            const uint32_t units = uint32_t(p.text.size());
            put(&units, 4);
            put(p.text.utf16(), size_t(units) * 2);
            break;
        }
        case CePropType::Blob: {
            const uint32_t bytes = uint32_t(p.blob.size());
            put(&bytes, 4);
            put(p.blob.constData(), bytes);
            if (bytes % 2)
                *at++ = '\0';
            break;
        }
        }
    }
    return out;
}

CePropertyList CPropertyDecoder::Decode(const void* data, size_t size) {
    CePropertyList props;
    props.reserve(m_lastCount); // records of one database mostly have the same properties
    DecodeInto(data, size, props);
    return props;
}

// Properties are copied out of data, so the list may outlive it and m_buffer can be reused by the
// next call.
void CPropertyDecoder::DecodeInto(const void* data, size_t size, CePropertyList& props) {
    const char* base = static_cast<const char*>(data);
    // The buffer's elements are 8 bytes, so the size is rounded up: 13 bytes need two.
    if (reinterpret_cast<uintptr_t>(data) % alignof(QChar) != 0) {
        // SQLite's blob pointer has no alignment; a copy gives the texts their 2-byte alignment.
        m_buffer.resize((size + 7) / 8);
        if (size)
            std::memcpy(m_buffer.data(), data, size);
        base = reinterpret_cast<const char*>(m_buffer.data());
    }
    // The list's elements are overwritten in place: a walk that reads record after record into
    // one list makes and frees no property objects.
    size_t n = 0;
    WalkStoredProps(base, size, [&](const CStoredProp& raw) {
        if (n == props.size())
            props.emplace_back();
        CeProperty& p = props[n++];
        // The element may still hold another record's property, so every field is set or cleared,
        // whatever the new type.
        p.id = raw.id;
        p.number = raw.number;
        p.remove = false;
        const CePropType type = PropTypeOf(raw.id);
        if (type == CePropType::Text) {
            // A walk meets the same category record after record: a text the element holds
            // already is kept as it is.
            const bool same =
                p.text.size() == qsizetype(raw.length) &&
                (raw.length == 0 || std::memcmp(p.text.constData(), raw.data, raw.length * 2u) == 0);
            if (!same)
                p.text = Text(reinterpret_cast<const QChar*>(raw.data), raw.length);
        } else if (!p.text.isNull())
            p.text = QString();
        if (type == CePropType::Blob)
            p.blob = QByteArray(raw.data, raw.length);
        else if (!p.blob.isNull())
            p.blob = QByteArray();
        return true;
    });
    // Drops what a longer previous list left over: 3 properties read into a list of 5 leave 3.
    props.resize(n);
    m_lastCount = n;
}

QString CPropertyDecoder::Text(const QChar* units, uint32_t count) {
    if (count == 0)
        return QString();
    if (!m_shareTexts || count > kMaxSharedUnits)
        return QString(units, count);
    // FNV-1a: far cheaper than qHash on these short texts. On a collision the text is
    // just not shared.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (uint32_t i = 0; i < count; ++i)
        hash = (hash ^ units[i].unicode()) * 0x100000001b3ull;
    // Texts already handed out survive the clearing, since QString counts references to its data.
    // Checking before the insert keeps the map within the limit.
    if (m_texts.size() >= kMaxSharedTexts)
        m_texts.clear();
    auto [it, added] = m_texts.try_emplace(hash);
    if (added) {
        it->second = QString(units, count);
        return it->second;
    }
    const QString& shared = it->second;
    if (shared.size() == qsizetype(count) &&
        std::memcmp(shared.constData(), units, count * sizeof(QChar)) == 0)
        return shared;
    return QString(units, count);
}

// The key carries no type, so it only means something among values of one property. A UInt16 is
// widened to four bytes: 5 gives 05 00 00 00, as a UInt32 would. Texts differing only in case
// share a key; blobs must match byte for byte.
QByteArray EqualityKey(const CeProperty& p) {
    switch (PropTypeOf(p.id)) {
    case CePropType::UInt16: {
        const uint32_t v = p.number & 0xFFFF;
        return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
    }
    case CePropType::UInt32:
        return QByteArray(reinterpret_cast<const char*>(&p.number), sizeof p.number);
    case CePropType::Text: {
        const QString folded = p.text.toCaseFolded();
        return QByteArray(reinterpret_cast<const char*>(folded.utf16()), folded.size() * 2);
    }
    case CePropType::Blob:
        return p.blob;
    }
    return QByteArray();
}

// The factories put the type into the id with MakePropId, and the codec picks the field to read
// from that type alone, so id and field must agree.
CeProperty CeProperty::UInt16(uint16_t propNumber, uint16_t value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::UInt16);
    p.number = value;
    return p;
}

CeProperty CeProperty::UInt32(uint16_t propNumber, uint32_t value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::UInt32);
    p.number = value;
    return p;
}

CeProperty CeProperty::Text(uint16_t propNumber, const QString& value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::Text);
    p.text = value;
    return p;
}

CeProperty CeProperty::Blob(uint16_t propNumber, const QByteArray& value) {
    CeProperty p;
    p.id = MakePropId(propNumber, CePropType::Blob);
    p.blob = value;
    return p;
}

// Takes the whole id, not just the number, because MergeProps matches on number and type together.
CeProperty CeProperty::Remove(uint32_t propId) {
    CeProperty p;
    p.id = propId;
    p.remove = true;
    return p;
}

// Follows the same steps as WalkStoredProps, but tells an early stop from a regular end; a change
// to the format must go into both. The data needs no alignment, and an empty list counts as whole.
bool IsWholePropertyList(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t at = 0;
    auto u32 = [&]() {
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        at += 4;
        return v;
    };
    while (at < size) {
        // The offset never passes size, so the subtraction cannot wrap, as an addition to the
        // offset could.
        if (size - at < 4)
            return false;
        const CePropType type = PropTypeOf(u32());
        size_t length = 0;
        if (type == CePropType::UInt16) {
            length = 2;
        } else if (type == CePropType::UInt32) {
            length = 4;
        } else if (type == CePropType::Text || type == CePropType::Blob) {
            if (size - at < 4)
                return false;
            const uint32_t count = u32();
            // Widened before doubling: a count of 0x80000000 times 2 would be 0 in 32 bits and
            // pass the length check.
            length = type == CePropType::Text ? size_t(count) * 2 : size_t(count);
            if (type == CePropType::Text && at % 2)
                return false;
        } else {
            return false;
        }
        if (length > size - at)
            return false;
        at += length;
        // A blob of odd length is padded, unless it ends the list.
        if (type == CePropType::Blob && length % 2 && at < size)
            ++at;
    }
    return true;
}
