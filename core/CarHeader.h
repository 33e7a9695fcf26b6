#pragma once
// CCarHeader: everything a car has besides its log entries: name, units, calculation mode,
// currency, and the owned lists of reminders and recurring costs. The first record of the
// car's database, and the first record of a Palm file in its packed form. The car store
// keeps the open car's header and writes it after every change.

#include "core/ItemList.h"
#include "core/RecordForm.h"
#include "core/RecordStore.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <QString>
#include <memory>
#include <vector>

class CByteBuffer;

class CCarHeader final : public CRecordForm<CCarHeader> {
public:
    static constexpr uint32_t kPropOdometer = MakePropId(0, CePropType::UInt32);
    static constexpr uint32_t kPropDate = MakePropId(1, CePropType::UInt32);
    static constexpr uint32_t kPropFlags = MakePropId(4, CePropType::UInt16);
    static constexpr uint32_t kPropCurrency = MakePropId(8, CePropType::Text);
    static constexpr uint32_t kPropCarName = MakePropId(7, CePropType::Text);
    static constexpr uint32_t kPropExtra = MakePropId(6, CePropType::Text);
    static constexpr uint32_t kPropReminders = MakePropId(9, CePropType::Blob);
    static constexpr uint32_t kPropRecurringCosts = MakePropId(10, CePropType::Blob);
    static constexpr uint32_t kPackedMagic = 0xFEFEFEFE;
    static constexpr int kPackedReminderSize = 58;
    static constexpr int kPackedHeaderSize = 44;

    CCarHeader() { Reset(); }
    CCarHeader(const CCarHeader&) = delete;
    CCarHeader& operator=(const CCarHeader&) = delete;

    // Lists emptied, texts empty, units and currency from the user's language and locale.
    void Reset();

    void FromProperties(CeOid id, const CePropertyList& props);
    CePropertyList ToProperties() const;

    bool Pack(CByteBuffer& buffer) const;
    // False when the bytes do not start with the header mark or are too short.
    bool Unpack(const CByteBuffer& buffer);

    const QString& CarName() const { return m_carName; }
    void SetCarName(const QString& name) { m_carName = name; }
    const QString& Currency() const { return m_currency; }
    void SetCurrency(const QString& currency) { m_currency = currency; }
    void GetUnits(bool* km, bool* litres, bool* consumption) const;
    void SetUnits(const bool* km, const bool* litres, const bool* consumption);
    void GetDisplayUnits(bool* km, bool* litres) const;
    void SetDisplayUnits(const bool* km, const bool* litres);
    bool IsKm() const { return m_km; }
    bool IsLitres() const { return m_litres; }
    bool IsConsumption() const { return m_consumption; }

    int ReminderCount() const { return m_reminders.Count(); }
    CReminder* ReminderAt(int i) const { return m_reminders.At(i); }
    void AppendReminder(std::unique_ptr<CReminder> item) { m_reminders.Append(std::move(item)); }
    void RemoveReminder(int i) { m_reminders.Remove(i); }
    int RecurringCostCount() const { return m_costs.Count(); }
    CRecurringCost* RecurringCostAt(int i) const { return m_costs.At(i); }
    void AppendRecurringCost(std::unique_ptr<CRecurringCost> item) { m_costs.Append(std::move(item)); }
    void RemoveRecurringCost(int i) { m_costs.Remove(i); }

    // Takes name, currency, units, mode and extra text, and appends copies of the other's
    // items; the display units stay.
    void CopyFrom(const CCarHeader& other);

    // Flags of the record form (1 miles, 2 gallons, 4 economy, 8/16 display differs).
    uint16_t Flags() const;
    void SetFlags(uint16_t flags);

private:
    CItemList<CReminder> m_reminders;
    CItemList<CRecurringCost> m_costs;
    QString m_extra;
    QString m_carName;
    bool m_km = true;
    bool m_litres = true;
    bool m_displayKm = true;
    bool m_displayLitres = true;
    bool m_consumption = true;
    QString m_currency;
};

// The list blob of the header record: item count, then each item's length and bytes.
QByteArray BuildReminderBlob(const std::vector<std::unique_ptr<CReminder>>& items);
QByteArray BuildRecurringCostBlob(const std::vector<std::unique_ptr<CRecurringCost>>& items);
// Items whose bytes are refused are left out; reading stops at the blob's end.
std::vector<std::unique_ptr<CReminder>> ParseReminderBlob(const QByteArray& blob);
std::vector<std::unique_ptr<CRecurringCost>> ParseRecurringCostBlob(const QByteArray& blob);
// A list blob of either kind as older versions stored it, with the items' two texts in
// Windows-1252, rewritten with them in UTF-8; everything else stays byte for byte.
QByteArray ItemListBlobTextsToUtf8(const QByteArray& blob);
