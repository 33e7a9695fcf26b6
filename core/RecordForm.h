#pragma once
// CRecordForm: what the values kept as one record of a car's database (the log entry and the
// car header) share: their record id, and reading and writing themselves through a handle.
// The derived class is the template argument and supplies FromProperties and ToProperties.

#include "core/RecordStore.h"

template <typename Derived> class CRecordForm {
public:
    CeOid RecordId() const { return m_recordId; }
    void SetRecordId(CeOid id) { m_recordId = id; }

    // The record at the handle's position (the position advances when the handle does);
    // false when there is none.
    bool ReadRecord(CDatabaseHandle& db) {
        CePropertyList props;
        const CeOid id = db.ReadRecord(props);
        if (id == 0)
            return false;
        static_cast<Derived&>(*this).FromProperties(id, props);
        return true;
    }
    // Writes a new record when RecordId() is 0, else over it, and takes the record's id; the
    // id is 0 and the answer false when the store refused the write.
    bool WriteRecord(CDatabaseHandle& db) {
        m_recordId = db.WriteRecord(m_recordId, static_cast<const Derived&>(*this).ToProperties());
        return m_recordId != 0;
    }

protected:
    CeOid m_recordId = 0;
};
