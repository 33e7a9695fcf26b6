#include "core/ClipboardEntry.h"

#include "core/ByteBuffer.h"

namespace {

constexpr int kFixedSize = 16; // date, flags, odometer, cost, fuel
constexpr uint16_t kPartialAndMissing = 0x6000;
// Bits of the flags word that packing never sets: only the four marks are used.
constexpr uint16_t kUnusedFlagBits = 0x0FFF;

} // namespace

QByteArray CClipboardEntry::Pack(const CLogEntry& entry) {
    CByteBuffer buffer;
    if (!entry.Pack(buffer))
        return QByteArray();
    return buffer.Bytes();
}

bool CClipboardEntry::Unpack(const QByteArray& bytes, CLogEntry& entry) {
    entry.Reset();
    if (bytes.size() < kFixedSize + 1)
        return false;
    const uint16_t flags = GetBigEndian16(reinterpret_cast<const uint8_t*>(bytes.constData()) + 2);
    if ((flags & kUnusedFlagBits) != 0 || (flags & kPartialAndMissing) == kPartialAndMissing)
        return false;
    // The note is written with one terminating zero and nothing after it.
    if (bytes.indexOf('\0', kFixedSize) != bytes.size() - 1)
        return false;
    CByteBuffer buffer;
    buffer.SetData(bytes);
    if (!entry.Unpack(buffer) || !entry.Date().IsValid()) {
        entry.Reset();
        return false;
    }
    entry.SetCategory(QString());
    entry.ClearRecordId();
    return true;
}
