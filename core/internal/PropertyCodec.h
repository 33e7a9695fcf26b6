#pragma once
// Internal to the record store: not part of its API. Include core/RecordStore.h instead.
//
// The property codec: how a record's property list is kept in the store file, and the helpers
// that treat a list the way the store does (merging a write, comparing for the equality seek).
//
// Property list format (little-endian, follows the schema version): per property its u32 id,
// then by type: UInt16 a u16; UInt32 a u32; Text a u32 count of UTF-16 units and the units;
// Blob a u32 byte count, the bytes and one pad byte when the count is odd, so every text starts
// at an even offset. Decoding stops at the first property that does not fit or has an unknown
// type, keeping what it read before.

#include "core/RecordStore.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

bool IsKnownType(CePropType type);
bool IsNumericType(CePropType type);

// The property of that id in the list, or null.
const CeProperty* FindProp(const CePropertyList& props, uint32_t id);
// Applies a write to a property list: replace or append each value, drop each removal. Values
// are stored in the form a read gives back, so a cached record equals a reloaded one.
void MergeProps(CePropertyList& into, const CePropertyList& changes);
// Whether the list is what MergeProps would make of it on an empty record: no removals, each
// id once, UInt16 values within 16 bits.
bool IsStoredForm(const CePropertyList& props);

QByteArray EncodeProps(const CePropertyList& props);

// Whether the bytes are a whole property list: every property of a known type and fitting, up
// to the last byte. Decode keeps what it read before a bad property; a check of a file that may
// be damaged needs to know there was one.
bool IsWholePropertyList(const void* data, size_t size);
// One property of a stored list where it lies: a number in `number`; a text's `length` UTF-16
// units or a blob's `length` bytes at `data`.
struct CStoredProp {
    uint32_t id = 0;
    uint32_t number = 0;
    const char* data = nullptr;
    uint32_t length = 0;
};

// Hands each property of a stored list to visit, in order, until visit answers false or a
// property does not fit. base must be 2-byte aligned for the texts' units to be read in place.
template <typename Visit> void WalkStoredProps(const char* base, size_t size, Visit visit) {
    size_t at = 0;
    auto fits = [&](size_t n) { return n <= size - at; };
    auto readU32 = [&]() {
        uint32_t v;
        std::memcpy(&v, base + at, 4);
        at += 4;
        return v;
    };
    while (at < size && fits(4)) {
        CStoredProp p;
        p.id = readU32();
        const CePropType type = PropTypeOf(p.id);
        if (type == CePropType::UInt16) {
            if (!fits(2))
                return;
            uint16_t v;
            std::memcpy(&v, base + at, 2);
            at += 2;
            p.number = v;
        } else if (type == CePropType::UInt32) {
            if (!fits(4))
                return;
            p.number = readU32();
        } else if (type == CePropType::Text) {
            if (!fits(4))
                return;
            p.length = readU32();
            if (at % 2 || !fits(size_t(p.length) * 2))
                return;
            p.data = base + at;
            at += size_t(p.length) * 2;
        } else if (type == CePropType::Blob) {
            if (!fits(4))
                return;
            p.length = readU32();
            if (!fits(p.length))
                return;
            p.data = base + at;
            at += p.length;
            if (p.length % 2 && at < size)
                ++at;
        } else {
            return;
        }
        if (!visit(p))
            return;
    }
}

// The equality seek's lookup key of a property value: texts case-folded, numbers as their bits.
QByteArray EqualityKey(const CeProperty& p);

// Decodes property lists; with shareTexts it hands out one shared copy of each distinct short
// text it met lately (category names repeat), which keeps a walk from allocating per text.
class CPropertyDecoder final {
public:
    explicit CPropertyDecoder(bool shareTexts) : m_shareTexts(shareTexts) {}

    // data need not be aligned; at an even address its texts are read in place.
    CePropertyList Decode(const void* data, size_t size);
    // As Decode, into props, whose storage is reused.
    void DecodeInto(const void* data, size_t size, CePropertyList& props);

private:
    // Texts longer than this rarely repeat (notes); hashing them would cost more than it saves.
    static constexpr uint32_t kMaxSharedUnits = 64;
    // Past this many distinct texts the shared ones are let go: a log of distinct short notes
    // would otherwise be held a second time here.
    static constexpr size_t kMaxSharedTexts = 1024;

    QString Text(const QChar* units, uint32_t count);

    bool m_shareTexts;
    size_t m_lastCount = 0;
    std::vector<uint64_t> m_buffer;
    std::unordered_map<uint64_t, QString> m_texts;
};
