#pragma once
// CCarStore: the data manager. Each car is one database of the record store; one car is
// open at a time, with its header and category list in memory. Every other piece of the
// program reaches cars, entries, categories, recurring costs and reminders through it.
// One object for the whole run; it borrows the record store, which must outlive it.

#include "core/CarEntryLookup.h"
#include "core/CarHeader.h"
#include "core/CategoryList.h"
#include "core/LogEntry.h"
#include "core/RecordStore.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The entry field a change of unit rescales: costs (currency), odometer readings (distance
// unit) or fuel amounts (fuel unit).
enum class ScaleField { Costs, Odometers, Fuel };

// One rescale of a change of settings: every value of the field not 0 becomes
// MultiplyFixed(value, factor, digits).
struct ScaleStep {
    ScaleField field;
    uint32_t factor;
    int digits;
};

// What the settings dialog keeps in the car's header.
struct CarSettings {
    QString currency;
    bool km = true;
    bool litres = true;
    bool consumption = true;
    bool displayKm = true;
    bool displayLitres = true;
};

class CCarStore final {
public:
    static constexpr uint32_t kCarDatabaseType = 0x4D667A56; // "VzfM" little-endian: "ZazU" read backwards
    static constexpr const char* kDatabasePrefix = "PendraluxGravelynth";
    static constexpr const char* kLegacyCategoryDatabase = "PendraluxGravelynthCategoryDB";

    // Hands the record store the schema steps only the car model can do (the car headers' item
    // texts from Windows-1252 to UTF-8). Called before the first store of a process opens: the
    // program data, a backup's check, the tests' entry points.
    static void HandDownSchemaRewrites();

    // Deletes the legacy category database when the store holds one.
    explicit CCarStore(CRecordStore& store);
    ~CCarStore(); // closes the open car
    CCarStore(const CCarStore&) = delete;
    CCarStore& operator=(const CCarStore&) = delete;

    CRecordStore& RecordStore() { return m_store; }
    bool IsCarOpen() const { return m_db != nullptr; }
    CeOid DatabaseId() const { return m_dbId; }
    // The open car's header; read-only use outside the store (setters below save it).
    CCarHeader& Header() { return m_header; }

    // What a wanted car name that another car has already (letter case ignored) turns into.
    enum class CarNameClash {
        Refuse,         // nothing: the name is refused (adding and renaming a car by hand)
        NumberUpToNine, // "name 1" to "name 9", then refused (a CSV import into a new car)
        Number,         // "name 1", "name 2", ... until one is free (a Palm import)
    };

    // Cars. Every operation that answers false leaves a message's reason in LastError().
    // "" opens the first readable car; an unknown name is created. True when a car is open.
    [[nodiscard]] bool OpenCar(const QString& name);
    // As OpenCar, but false instead of creating a car when none has the name; nothing is written.
    [[nodiscard]] bool OpenExistingCar(const QString& name);
    // "" becomes "My Car". False, with no car open, when the database cannot be made.
    [[nodiscard]] bool CreateCar(const QString& name);
    QString MakeDatabaseName(const QString& carName); // "" when 100 candidates are taken
    QString FirstCarName();
    QString NextCarName(); // "" at the end
    QString CurrentCarName() const { return m_header.CarName(); }
    // Every readable car's name; false (LastError) when a car cannot be read.
    [[nodiscard]] bool CarNames(QStringList& names);
    // Whether a car has the name, letter case ignored. Every readable car is asked, also those
    // after one that cannot be read.
    [[nodiscard]] bool IsCarNameTaken(const QString& name);
    // The name a new car that wants `name` gets under the policy; "" when it is refused.
    [[nodiscard]] QString FreeCarName(const QString& name, CarNameClash clash);
    [[nodiscard]] bool RenameCar(const QString& newName); // false when another car has that name
    // False when a car has that name or the car cannot be made; the open car stays open.
    [[nodiscard]] bool AddCar(const QString& name);
    // Afterwards no car is open; on false the car and its data are still there, and open.
    [[nodiscard]] bool DeleteCurrentCar();
    // Closed in any case; false when the names of unused categories could not be kept.
    [[nodiscard]] bool CloseCar();
    // Why the last operation that answered false failed.
    QString LastError() const { return m_error; }

    // Car settings; every setter saves the header. A header that cannot be saved is read back
    // from the store, so memory never holds what the file does not.
    void GetUnits(bool* km, bool* litres, bool* consumption) const {
        m_header.GetUnits(km, litres, consumption);
    }
    [[nodiscard]] bool SetUnits(const bool* km, const bool* litres, const bool* consumption);
    void GetDisplayUnits(bool* km, bool* litres) const { m_header.GetDisplayUnits(km, litres); }
    [[nodiscard]] bool SetDisplayUnits(const bool* km, const bool* litres);
    QString DistanceUnitText() const;
    QString VolumeUnitText() const;
    QString Currency() const { return m_header.Currency(); }
    [[nodiscard]] bool SetCurrency(const QString& currency);
    [[nodiscard]] bool SaveHeader();

    int RecurringCostCount() const { return m_header.RecurringCostCount(); }
    CRecurringCost* RecurringCostAt(int i) const { return m_header.RecurringCostAt(i); }
    [[nodiscard]] bool AddRecurringCost(std::unique_ptr<CRecurringCost> item);
    [[nodiscard]] bool RemoveRecurringCost(int i);
    int ReminderCount() const { return m_header.ReminderCount(); }
    CReminder* ReminderAt(int i) const { return m_header.ReminderAt(i); }
    [[nodiscard]] bool AddReminder(std::unique_ptr<CReminder> item);
    [[nodiscard]] bool RemoveReminder(int i);

    // Log entries. A category filter of "" means every category. First/NextEntry walk the car;
    // the lookups below never move that walk.
    bool FirstEntry(CLogEntry& entry, const QString& category = QString(), bool withPlaceholders = false);
    bool NextEntry(CLogEntry& entry, const QString& category = QString(), bool withPlaceholders = false);
    bool ReadEntry(CeOid recordId, CLogEntry& entry) { return m_lookup.ReadEntry(recordId, entry); }
    // The entry just before the given one; false at the first entry or before a placeholder.
    bool PreviousEntry(CeOid recordId, CLogEntry& entry) { return m_lookup.PreviousEntry(recordId, entry); }
    bool LastEntryUpTo(CDate date, CLogEntry& entry) { return m_lookup.LastEntryUpTo(date, entry); }
    bool EntryAfter(CDate date, CLogEntry& entry) { return m_lookup.EntryAfter(date, entry); }
    // The zero date when the category has no entry.
    CDate FirstEntryDate(const QString& category = QString()) { return m_lookup.FirstEntryDate(category); }
    CDate LastEntryDate(const QString& category = QString()) { return m_lookup.LastEntryDate(category); }
    bool HasEntries() { return m_lookup.HasEntries(); }
    bool HasFuelEntries() { return m_lookup.HasFuelEntries(); }
    bool HasCostEntries() { return m_lookup.HasCostEntries(); }
    uint32_t EntryCount() { return m_lookup.EntryCount(); }
    // Adds the category to the list, then writes a new record (id 0) or over the old one.
    // On false nothing was written and a category the entry brought is not listed.
    [[nodiscard]] bool SaveEntry(CLogEntry& entry);
    [[nodiscard]] bool DeleteEntry(CeOid recordId);
    // True when an entry with the same odometer, date, fuel, cost, note (exact) and
    // category (case ignored) exists; flags are not compared.
    bool FindDuplicate(const CLogEntry& entry) { return m_lookup.FindDuplicate(entry); }
    // Every entry whose value of that field is not 0 gets MultiplyFixed(value, factor, digits);
    // each entry once, all or nothing: false, and nothing scaled, when a value would not fit
    // 32 bits.
    [[nodiscard]] bool Scale(ScaleField field, uint32_t factor, int digits);
    // The rescales in order, then the settings into the header, in one transaction: on false
    // no entry is scaled and the header (in memory too) is as it was, so the same change can be
    // made again without scaling anything twice.
    [[nodiscard]] bool ChangeSettings(const std::vector<ScaleStep>& scales, const CarSettings& settings);

    // Categories.
    QString FirstCategory() { return m_categories.FirstCategory(); }
    QString NextCategory() { return m_categories.NextCategory(); }
    bool AddCategory(const QString& name) { return m_categories.AddCategory(name); }
    const CCategoryList& Categories() const { return m_categories; }
    // False when the name is not listed or the records cannot be changed; then nothing changed.
    [[nodiscard]] bool RemoveCategory(const QString& name);
    // All records of the old name or none.
    [[nodiscard]] bool RenameCategoryInEntries(const QString& oldName, const QString& newName);
    // The category takes the new name in every record and in the list, also when the two
    // differ only in letter case; false (and nothing renamed) when the records cannot be
    // changed. A name another category has (letter case ignored) merges the two: every entry
    // goes into that category, under its spelling, and the old name leaves the list.
    [[nodiscard]] bool RenameCategory(const QString& oldName, const QString& newName);
    void RebuildCategoryList();
    [[nodiscard]] bool KeepCategories();

    // Shows one due reminder (by its position) and answers the dialog's end code: 1 (OK)
    // makes the check look at the same position again.
    using ShowDueReminder = std::function<int(int position)>;
    // Answers whether any reminder of the open car was due.
    bool CheckDueReminders(const ShowDueReminder& show);
    bool CheckDueRemindersAllCars(const ShowDueReminder& show);

private:
    bool ReadHeaderAt(CDatabaseHandle& db);
    // After a failed header write: the header as the store holds it.
    void ReloadHeader();
    enum class OpenResult { Opened, NotFound, Failed };
    OpenResult OpenMatchingCar(const QString& name);
    // Keeps the reason (the record store's when none is given) and answers false.
    bool Fail(const QString& reason = QString());
    // Appends a reminder or a recurring cost with its category and saves the header; when
    // the save fails, a category listed only for the item goes again.
    template <typename Item>
    bool AddHeaderItem(std::unique_ptr<Item> item, void (CCarHeader::*append)(std::unique_ptr<Item>));
    // Every readable car's name, without disturbing a running name enumeration.
    QStringList AllCarNames() {
        QStringList names;
        (void)CarNames(names); // a car that cannot be read has no name to compare with
        return names;
    }
    std::unique_ptr<CDatabaseHandle> OpenCarDatabase(CeOid dbId);
    bool NextAcceptedEntry(CLogEntry& entry, const QString& category, bool withPlaceholders);
    using EntryTest = std::function<bool(const CLogEntry&)>;
    // The ids of the records accept takes, collected before any of them is changed.
    std::vector<CeOid> EntryIds(const EntryTest& accept, bool withPlaceholders);
    // Reads each record accept takes and hands it to change, which writes or deletes it and
    // answers whether that worked; all of them in one transaction, or none.
    bool ChangeEntries(const EntryTest& accept, bool withPlaceholders,
                       const std::function<bool(CLogEntry&)>& change);

    CRecordStore& m_store;
    CCarHeader m_header;
    CCategoryList m_categories;
    std::unique_ptr<CDatabaseHandle> m_db; // the iteration cursor of First/NextEntry
    CCarEntryLookup m_lookup{m_header};
    CeOid m_dbId = 0;
    CDatabaseEnumerator m_enum;
    QString m_error;
    CePropertyList m_props; // reused by every read so walking allocates nothing per record
};
