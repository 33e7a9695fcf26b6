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
#include <unordered_map>
#include <vector>

bool IsKnownType(CePropType type);
bool IsNumericType(CePropType type);

// The property of that id in the list, or null.
const CeProperty* FindProp(const CePropertyList& props, uint32_t id);
// Applies a write to a property list: replace or append each value, drop each removal. Values
// are stored in the form a read gives back, so a cached record equals a reloaded one.
void MergeProps(CePropertyList& into, const CePropertyList& changes);

QByteArray EncodeProps(const CePropertyList& props);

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
