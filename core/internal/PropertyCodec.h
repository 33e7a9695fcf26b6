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

// Whether the bytes are a whole property list: every property of a known type and fitting, up
// to the last byte. Decode keeps what it read before a bad property; a check of a file that may
// be damaged needs to know there was one.
bool IsWholePropertyList(const void* data, size_t size);

// The equality seek's lookup key of a property value: texts case-folded, numbers as their bits.
QByteArray EqualityKey(const CeProperty& p);

// Decodes property lists; while loading a whole database it hands out one shared copy of each
// distinct text (category names and notes repeat), which keeps the load from allocating per text.
class CPropertyDecoder final {
public:
    explicit CPropertyDecoder(bool shareTexts) : m_shareTexts(shareTexts) {}

    // data need not be aligned.
    CePropertyList Decode(const void* data, size_t size);

private:
    // Texts longer than this rarely repeat (notes); hashing them would cost more than it saves.
    static constexpr uint32_t kMaxSharedUnits = 64;

    QString Text(const QChar* units, uint32_t count);

    bool m_shareTexts;
    size_t m_lastCount = 0;
    std::vector<uint64_t> m_buffer;
    std::unordered_map<uint64_t, QString> m_texts;
};
