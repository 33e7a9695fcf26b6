#pragma once
// CPalmDatabase: a database file of Palm OS (".pdb"), the exchange format with the Palm
// edition of the program: a header, an ordered list of records (owned CByteBuffer copies)
// and an optional application-info block holding the Palm category table. Knows nothing of
// cars; the car import and export map a car onto its records. Files come from anywhere:
// Read refuses any file that does not follow the layout Write produces.

#include "core/ByteBuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class CPalmDatabase final {
public:
    static constexpr int kHeaderSize = 78;
    static constexpr int kRecordEntrySize = 8;
    static constexpr int kResourceEntrySize = 10;
    static constexpr int kGapSize = 2;
    static constexpr int kAppInfoSize = CByteBuffer::kCategoryBlockSize + 2; // + last unique id, spare
    // Neither the application-info block nor the last record may be larger.
    static constexpr int kMaxBlockSize = 100000;
    // No Palm handheld held a larger database; a larger file is refused before it is read.
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;
    // Seconds from 1 January 1904 (the Palm epoch) to 1 January 1970.
    static constexpr uint32_t kPalmEpochOffset = 2082844800u;

    // For reading: empty.
    CPalmDatabase() = default;
    // For writing: attributes 8 (backup), or 9 for a resource database; dates now.
    CPalmDatabase(const QString& name, const QByteArray& creator, const QByteArray& type, bool resource);

    // Appends a copy; a record with a category name gets its slot in the category table,
    // which is created (with "Unfiled" in slot 0) when missing.
    void AddItem(const CByteBuffer& record);
    int ItemCount() const { return int(m_records.size()); }
    // A copy of record i (0 <= i < ItemCount()), its category name included.
    CByteBuffer GetItem(int index) const { return m_records.at(size_t(index)); }

    // 0, or -1 when the file cannot be written (error, when given, says why); an existing
    // file is replaced only when the whole database was written, and never in place.
    int Write(const QString& path, QString* error = nullptr) const;
    // 0, or -1 when the file cannot be opened or read (error says why), or is no well-formed
    // database (error empty); then this object is left empty. Regular files only.
    int Read(const QString& path, QString* error = nullptr);
    // The same checks on bytes held in memory.
    int ReadBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    const QString& Name() const { return m_name; }
    QByteArray Type() const { return m_type; }
    QByteArray Creator() const { return m_creator; }
    bool IsResourceDatabase() const { return m_resource; }
    uint16_t Attributes() const { return m_attributes; }
    bool HasAppInfo() const { return !m_appInfo.isEmpty(); }
    const QByteArray& AppInfo() const { return m_appInfo; }

private:
    QString m_name;
    uint16_t m_attributes = 0;
    uint16_t m_version = 0;
    uint32_t m_created = 0;
    uint32_t m_modified = 0;
    uint32_t m_backedUp = 0;
    uint32_t m_modificationNumber = 0;
    QByteArray m_type = QByteArray(4, '\0');
    QByteArray m_creator = QByteArray(4, '\0');
    uint32_t m_uniqueIdSeed = 0;
    bool m_resource = false;
    std::vector<CByteBuffer> m_records;
    QByteArray m_appInfo; // empty when the database has none
};
