/*
 * Turns a list of records into the bytes of a Palm database and back, with numbers stored
 * big-endian. Both directions share one layout: a 78-byte header, one list entry per record, a
 * two-byte gap, the optional application-info block, then the record data end to end. AddItem
 * gathers records and keeps their category labels in the block; Write checks the limits, has
 * ToBytes lay out the whole file and commits it. Read loads a file and hands it to ReadBytes,
 * which takes the end of a record from the offset of the next and fills the object only after its
 * checks have passed.
 */
#include "exchange/PalmDatabase.h"

#include "core/StringTable.h"
#include "exchange/FileAccess.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <limits>

namespace {

constexpr uint16_t kAttrResource = 0x0001;
constexpr uint16_t kAttrBackup = 0x0008;
constexpr int kNameSize = 32;
constexpr int kLabelLength = 15;

// The sum is cut to 32 unsigned bits, which can hold seconds counted from 1904 until the year
// 2040.
uint32_t PalmNow() {
    return uint32_t(QDateTime::currentSecsSinceEpoch() + CPalmDatabase::kPalmEpochOffset);
}

void Put16(QByteArray& out, uint16_t value) {
    out += char(value >> 8);
    out += char(value & 0xFF);
}

// High byte first: 0x01020304 goes out as 01 02 03 04, the order Reader::U32 expects.
void Put32(QByteArray& out, uint32_t value) {
    out += char(value >> 24);
    out += char((value >> 16) & 0xFF);
    out += char((value >> 8) & 0xFF);
    out += char(value & 0xFF);
}

// A four-character code, cut or zero-padded to exactly four bytes.
QByteArray FourCc(const QByteArray& code) {
    QByteArray result = code.left(4);
    result.append(4 - result.size(), '\0');
    return result;
}

// Bounds-checked big-endian reads over the file's bytes; callers check the range first.
struct Reader {
    const uint8_t* data;
    qsizetype size;
    uint16_t U16(qsizetype at) const { return uint16_t(data[at] << 8 | data[at + 1]); }
    // The shifted bytes are widened to 32 unsigned bits first; as a plain int, a byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    uint32_t U32(qsizetype at) const {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
               data[at + 3];
    }
};

} // namespace

// m_modified and m_backedUp copy m_created, so m_created has to stay declared before them in the
// class: members are initialised in declaration order.
CPalmDatabase::CPalmDatabase(const QString& name, const QByteArray& creator, const QByteArray& type,
                             bool resource)
    : m_name(name), m_attributes(resource ? (kAttrBackup | kAttrResource) : kAttrBackup),
      m_created(PalmNow()), m_modified(m_created), m_backedUp(m_created), m_type(FourCc(type)),
      m_creator(FourCc(creator)), m_resource(resource) {}

void CPalmDatabase::AddItem(const CByteBuffer& record) {
    m_records.push_back(record);
    CByteBuffer& copy = m_records.back();
    if (copy.categoryName.isEmpty())
        return;
    if (m_appInfo.isEmpty()) {
        m_appInfo = QByteArray(kAppInfoSize, '\0');
        const QByteArray unfiled = ToAnsiCut(LoadStringRes(Str::Unfiled), kLabelLength);
        // Slot 0's label starts at offset 2, behind two bytes that stay zero. As many bytes are
        // replaced as are inserted, so the block keeps its size, and the cut to 15 leaves a zero
        // after the label.
        m_appInfo.replace(2, unfiled.size(), unfiled);
    } else if (m_appInfo.size() < kAppInfoSize) {
        m_appInfo.append(kAppInfoSize - m_appInfo.size(), '\0');
    }
    // A label holds 15 bytes: a longer name is compared as the file will hold it, or every
    // record of that category would look for a label of its own.
    const QByteArray label = ToAnsiCut(copy.categoryName, kLabelLength);
    copy.categoryName = FromAnsi(label.constData(), label.size());
    copy.AssignCategoryInBlock(reinterpret_cast<uint8_t*>(m_appInfo.data()));
}

QByteArray CPalmDatabase::ToBytes() const {
    const int n = int(m_records.size());
    const int entrySize = m_resource ? kResourceEntrySize : kRecordEntrySize;
    // Three plain records end the list at 78 + 3 * 8 = 102, so whatever follows the gap starts at
    // 104. An offset of 0 in the header means that there is no application-info block.
    const uint32_t listEnd = uint32_t(kHeaderSize + entrySize * n);
    const uint32_t appInfoOffset = m_appInfo.isEmpty() ? 0 : listEnd + kGapSize;

    QByteArray out;
    // Cut to 31 bytes so that at least one zero ends the name within its 32-byte field.
    QByteArray name = ToAnsiCut(m_name, kNameSize - 1);
    name.append(kNameSize - name.size(), '\0');
    out += name;
    Put16(out, m_attributes);
    Put16(out, m_version);
    Put32(out, m_created);
    Put32(out, m_modified);
    Put32(out, m_backedUp);
    Put32(out, m_modificationNumber);
    Put32(out, appInfoOffset);
    Put32(out, 0); // sort-info block
    out += m_type;
    out += m_creator;
    Put32(out, m_uniqueIdSeed);
    Put32(out, 0); // next record list
    Put16(out, uint16_t(n));

    // Offsets are computed ahead of the data and must follow the order of the appends below. With
    // no block and records of 10, 20 and 30 bytes after a list ending at 102, they are 104, 114
    // and 134.
    uint32_t offset = listEnd + kGapSize + uint32_t(m_appInfo.size());
    for (const CByteBuffer& record : m_records) {
        if (m_resource) {
            Put32(out, record.resourceType);
            Put16(out, record.resourceId);
            Put32(out, offset);
        } else {
            Put32(out, offset);
            out += char(record.attributes & 0x0F); // only the category slot; unique id 0
            out += QByteArray(3, '\0');
        }
        // Length() has to agree with the size of Bytes(), or the offsets of the later records
        // would point into the wrong data.
        offset += uint32_t(record.Length());
    }
    out += QByteArray(kGapSize, '\0');
    out += m_appInfo;
    for (const CByteBuffer& record : m_records)
        out += record.Bytes();
    return out;
}

int CPalmDatabase::Write(const QString& path, QString* error) const {
    // The record count is a 16-bit field: a larger database cannot be described, and writing
    // it anyway would give a file that reads back wrong. Nor is a file written that Read
    // would refuse for its size.
    quint64 total =
        quint64(kHeaderSize) + kResourceEntrySize * m_records.size() + kGapSize + m_appInfo.size();
    for (const CByteBuffer& record : m_records)
        total += quint64(record.Length());
    // The total counts ten bytes per list entry for both kinds of database, so it is slightly high
    // for plain records. Its limit of 256 MiB also keeps the 32-bit offsets in ToBytes from
    // wrapping.
    if (m_records.size() > std::numeric_limits<uint16_t>::max() || total > quint64(kMaxFileBytes)) {
        if (error)
            *error = CText::tr("the car has more entries than a Palm database can hold");
        return -1;
    }

    QSaveFile file;
    if (!OpenOutputFile(file, path, error))
        return -1;
    const QByteArray bytes = ToBytes();
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        // Drops the temporary file, so a file already at the path stays as it was.
        file.cancelWriting();
        return -1;
    }
    if (!CommitOutputFile(file, error))
        return -1;
    return 0;
}

int CPalmDatabase::Read(const QString& path, QString* error) {
    *this = CPalmDatabase();
    QFile file;
    if (!OpenInputFile(file, path, kMaxFileBytes, error))
        return -1;
    const QByteArray bytes = file.readAll();
    // A read can also come up short without an error being set; the size comparison catches that,
    // and the message is then the system's text for EIO.
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size()) {
        if (error)
            *error = file.error() != QFileDevice::NoError ? file.errorString() : qt_error_string(EIO);
        return -1;
    }
    if (ReadBytes(bytes) != 0) {
        if (error)
            error->clear(); // readable, but no Palm database: the caller says so
        return -1;
    }
    return 0;
}

int CPalmDatabase::ReadBytes(const QByteArray& bytes) {
    *this = CPalmDatabase();
    const qsizetype size = bytes.size();
    if (size < kHeaderSize)
        return -1;
    const Reader in{reinterpret_cast<const uint8_t*>(bytes.constData()), size};

    CPalmDatabase db;
    db.m_name = FromAnsiZ(in.data, kNameSize);
    db.m_attributes = in.U16(32);
    db.m_resource = (db.m_attributes & kAttrResource) != 0;
    db.m_version = in.U16(34);
    db.m_created = in.U32(36);
    db.m_modified = in.U32(40);
    db.m_backedUp = in.U32(44);
    db.m_modificationNumber = in.U32(48);
    // The block offsets at 52 and 56 are not followed: the layout below is what counts.
    db.m_type = bytes.mid(60, 4);
    db.m_creator = bytes.mid(64, 4);
    db.m_uniqueIdSeed = in.U32(68);
    const int n = in.U16(76);

    const qsizetype entrySize = db.m_resource ? kResourceEntrySize : kRecordEntrySize;
    const qsizetype listEnd = kHeaderSize + entrySize * n;
    // Must come before the loop, which reads list entries without further range checks.
    if (listEnd > size)
        return -1; // more records listed than the file can hold

    std::vector<qsizetype> offsets(size_t(n), 0);
    db.m_records.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const qsizetype at = kHeaderSize + entrySize * i;
        CByteBuffer& record = db.m_records[size_t(i)];
        if (db.m_resource) {
            record.resourceType = in.U32(at);
            record.resourceId = in.U16(at + 4);
            offsets[size_t(i)] = in.U32(at + 6);
        } else {
            offsets[size_t(i)] = in.U32(at);
            record.attributes = in.data[at + 4];
            record.uniqueId =
                uint32_t(in.data[at + 5]) << 16 | uint32_t(in.data[at + 6]) << 8 | in.data[at + 7];
        }
        // The first record is measured against the end of the list, the others against the record
        // before. Equal offsets pass and give an empty record.
        const qsizetype previous = i == 0 ? listEnd : offsets[size_t(i - 1)];
        if (offsets[size_t(i)] < previous || offsets[size_t(i)] > size)
            return -1; // overlapping the list, out of order, or past the end
        if (i > 0 && offsets[size_t(i)] - previous > std::numeric_limits<int32_t>::max())
            return -1;
    }

    const qsizetype dataStart = n > 0 ? offsets[0] : size;
    // What lies between the gap and the first record is the block: a list ending at 102 and a
    // first record at 204 leave 100 bytes. Without a gap the result is negative and counts as no
    // block. With no records, the block runs to the end of the file.
    const qsizetype blockSize = dataStart - listEnd - kGapSize;
    if (blockSize > kMaxBlockSize)
        return -1;
    if (blockSize > 0)
        db.m_appInfo = bytes.mid(listEnd + kGapSize, blockSize);
    if (n > 0 && size - offsets[size_t(n - 1)] > kMaxBlockSize)
        return -1;

    // Category lookups read the full category block; a short block from elsewhere is looked
    // at as if zero-padded.
    QByteArray block = db.m_appInfo;
    if (!block.isEmpty() && block.size() < CByteBuffer::kCategoryBlockSize)
        block.append(CByteBuffer::kCategoryBlockSize - block.size(), '\0');
    // A second pass, because the end of a record is the offset of the next one, and the last
    // record ends with the file. The names come from the padded copy; m_appInfo keeps the length
    // it had in the file.
    for (int i = 0; i < n; ++i) {
        const qsizetype start = offsets[size_t(i)];
        const qsizetype end = i + 1 < n ? offsets[size_t(i + 1)] : size;
        CByteBuffer& record = db.m_records[size_t(i)];
        record.SetData(bytes.mid(start, end - start));
        if (!block.isEmpty())
            record.CategoryNameFromBlock(reinterpret_cast<const uint8_t*>(block.constData()));
    }
    *this = std::move(db);
    return 0;
}
