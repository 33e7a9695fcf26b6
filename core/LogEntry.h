#pragma once
// CLogEntry: one line of a car's log (a refuel, a cost or a credit), owned by whoever reads
// it. Knows its record form in the car database and its packed form for Palm files and the
// clipboard. The same record with the placeholder flag keeps a category name alive.

#include "calc/Date.h"
#include "core/RecordForm.h"
#include "core/RecordStore.h"

#include <QString>
#include <cstdint>

class CByteBuffer;

class CLogEntry final : public CRecordForm<CLogEntry> {
public:
    // Property ids of the entry record.
    static constexpr uint32_t kPropOdometer = MakePropId(0, CePropType::UInt32);
    static constexpr uint32_t kPropDate = MakePropId(1, CePropType::UInt32);
    static constexpr uint32_t kPropCost = MakePropId(2, CePropType::UInt32);
    static constexpr uint32_t kPropFuel = MakePropId(3, CePropType::UInt32);
    static constexpr uint32_t kPropFlags = MakePropId(4, CePropType::UInt16);
    static constexpr uint32_t kPropCategory = MakePropId(5, CePropType::Text);
    static constexpr uint32_t kPropNote = MakePropId(6, CePropType::Text);

    enum Flag : uint16_t { kPartial = 1, kMissing = 2, kCredit = 4, kPlaceholder = 8 };

    void Reset() { *this = CLogEntry(); }

    void ClearRecordId() { m_recordId = 0; }
    const QString& Category() const { return m_category; }
    void SetCategory(const QString& category) { m_category = category; }
    const QString& Note() const { return m_note; }
    void SetNote(const QString& note) { m_note = note; }
    CDate Date() const { return m_date; }
    void SetDate(CDate date) { m_date = date; }
    uint32_t Cost() const { return m_cost; } // hundredths
    void SetCost(uint32_t cost) { m_cost = cost; }
    uint32_t Odometer() const { return m_odometer; } // tenths
    void SetOdometer(uint32_t odometer) { m_odometer = odometer; }
    uint32_t Fuel() const { return m_fuel; } // thousandths
    void SetFuel(uint32_t fuel) { m_fuel = fuel; }
    bool IsPartialRefuel() const { return m_partial; }
    bool IsMissingRefuel() const { return m_missing; }
    bool IsCredit() const { return m_credit; }
    bool IsPlaceholder() const { return m_placeholder; }
    void SetPartialRefuel() {
        m_partial = true;
        m_missing = false;
    }
    void SetMissingRefuel() {
        m_missing = true;
        m_partial = false;
    }
    void ClearRefuelMarks() { m_partial = m_missing = false; }
    void SetCredit(bool credit) { m_credit = credit; }
    void MarkPlaceholder() { m_placeholder = true; }

    // The flags of the record form (partial 1, missing 2, credit 4, placeholder 8).
    uint16_t Flags() const;
    void SetFlags(uint16_t flags);

    // True when the filter is empty or equals the category, letter case ignored.
    bool MatchesCategory(const QString& filter) const;

    // Fills the entry from properties already read; id is the record's id.
    void FromProperties(CeOid id, const CePropertyList& props);
    CePropertyList ToProperties() const;

    bool Pack(CByteBuffer& buffer) const;
    // False when the bytes are no log entry or too short to hold one.
    bool Unpack(const CByteBuffer& buffer);

private:
    QString m_category;
    QString m_note;
    CDate m_date;
    uint32_t m_cost = 0;
    uint32_t m_odometer = 0;
    uint32_t m_fuel = 0;
    bool m_partial = false;
    bool m_missing = false;
    bool m_credit = false;
    bool m_placeholder = false;
};
