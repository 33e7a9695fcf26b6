#include "core/CarStore.h"

#include "calc/FixedPoint.h"
#include "core/StringTable.h"

namespace {
// The number of the entries' category property, for the equality seek on it.
constexpr uint16_t kCategoryPropNumber = uint16_t(CLogEntry::kPropCategory >> 16);
const CeSortOrder kCarSortOrder = {CLogEntry::kPropDate, CLogEntry::kPropOdometer};
constexpr int kDatabaseNameBase = 29;
constexpr int kDatabaseNameCandidates = 100;
} // namespace

CCarStore::CCarStore(CRecordStore& store) : m_store(store) {
    m_categories.DeleteLegacyDatabase(store);
}

CCarStore::~CCarStore() {
    CloseCar();
}

std::unique_ptr<CDatabaseHandle> CCarStore::OpenCarDatabase(CeOid dbId) {
    uint32_t error = 0;
    auto db = m_store.OpenDatabase(dbId, kCarSortOrder, true, &error);
    if (!db && error == kErrorInvalidParameter) {
        // Databases written by other tools may declare another order; ours needs this one.
        m_store.SetDatabaseSortOrder(dbId, kCarSortOrder);
        db = m_store.OpenDatabase(dbId, kCarSortOrder, true, &error);
    }
    return db;
}

bool CCarStore::ReadHeaderAt(CDatabaseHandle& db) {
    return db.SeekBeginning(0) && m_header.ReadRecord(db);
}

void CCarStore::OpenCar(const QString& name) {
    CloseCar();
    m_enum = m_store.FindFirstDatabase(kCarDatabaseType);
    for (CeOid id = m_enum.Next(); id != 0; id = m_enum.Next()) {
        auto db = OpenCarDatabase(id);
        if (!db || !ReadHeaderAt(*db))
            continue;
        if (name.isEmpty() || m_header.CarName().compare(name, Qt::CaseInsensitive) == 0) {
            m_db = std::move(db);
            m_dbId = id;
            break;
        }
    }
    m_enum = CDatabaseEnumerator();
    if (m_db)
        m_lookup = m_store.OpenDatabase(m_dbId, kCarSortOrder, false);
    else
        CreateCar(name);
    RebuildCategoryList();
}

void CCarStore::CreateCar(const QString& name) {
    CloseCar();
    const QString carName = name.isEmpty() ? LoadStringRes(Str::MyCar) : name;
    const CeOid id = m_store.CreateDatabase(MakeDatabaseName(carName), kCarDatabaseType, kCarSortOrder);
    if (id == 0)
        return;
    m_db = m_store.OpenDatabase(id, kCarSortOrder, true);
    m_lookup = m_store.OpenDatabase(id, kCarSortOrder, false);
    if (!m_db || !m_lookup) {
        m_db.reset();
        m_lookup.reset();
        return;
    }
    m_dbId = id;
    m_header.Reset();
    m_header.SetCarName(carName);
    SaveHeader();
}

QString CCarStore::MakeDatabaseName(const QString& carName) {
    const QString base = (QLatin1String(kDatabasePrefix) + carName).left(kDatabaseNameBase);
    for (int i = 0; i < kDatabaseNameCandidates; ++i) {
        const QString candidate = i == 0 ? base : base + QString::number(i);
        if (!m_store.OpenDatabase(candidate, CeSortOrder(), false))
            return candidate;
    }
    return QString();
}

QString CCarStore::FirstCarName() {
    m_enum = m_store.FindFirstDatabase(kCarDatabaseType);
    return NextCarName();
}

QString CCarStore::NextCarName() {
    const CeOid id = m_enum.Next();
    if (id == 0)
        return QString();
    auto db = m_store.OpenDatabase(id, CeSortOrder(), true);
    CCarHeader header;
    if (!db || !db->SeekBeginning(0) || !header.ReadRecord(*db)) {
        m_enum = CDatabaseEnumerator();
        return QString();
    }
    return header.CarName();
}

bool CCarStore::RenameCar(const QString& newName) {
    if (newName.compare(CurrentCarName(), Qt::CaseInsensitive) != 0) {
        for (QString name = FirstCarName(); !name.isEmpty(); name = NextCarName()) {
            if (name.compare(newName, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    m_header.SetCarName(newName);
    SaveHeader();
    return true;
}

bool CCarStore::AddCar(const QString& name) {
    for (QString existing = FirstCarName(); !existing.isEmpty(); existing = NextCarName()) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    const QString current = CurrentCarName();
    CreateCar(name);
    OpenCar(current);
    return true;
}

bool CCarStore::DeleteCurrentCar() {
    const CeOid id = m_dbId;
    // Placeholders written on the way out would only be deleted with the database.
    m_categories.ClearCategories();
    CloseCar();
    return id != 0 && m_store.DeleteDatabase(id);
}

void CCarStore::CloseCar() {
    if (m_db)
        KeepCategories();
    m_categories.ClearCategories();
    m_lookup.reset();
    m_db.reset();
    m_dbId = 0;
    m_header.Reset();
}

void CCarStore::SetUnits(const bool* km, const bool* litres, const bool* consumption) {
    m_header.SetUnits(km, litres, consumption);
    SaveHeader();
}

void CCarStore::SetDisplayUnits(const bool* km, const bool* litres) {
    m_header.SetDisplayUnits(km, litres);
    SaveHeader();
}

QString CCarStore::DistanceUnitText() const {
    return LoadStringRes(m_header.IsKm() ? Str::Kilometres : Str::Miles);
}

QString CCarStore::VolumeUnitText() const {
    return LoadStringRes(m_header.IsLitres() ? Str::Litres : Str::Gallons);
}

void CCarStore::SetCurrency(const QString& currency) {
    m_header.SetCurrency(currency);
    SaveHeader();
}

bool CCarStore::SaveHeader() {
    return m_db && m_header.WriteRecord(*m_db);
}

void CCarStore::AddRecurringCost(std::unique_ptr<CRecurringCost> item) {
    if (!item)
        return;
    AddCategory(item->Category());
    m_header.AppendRecurringCost(std::move(item));
    SaveHeader();
}

void CCarStore::RemoveRecurringCost(int i) {
    m_header.RemoveRecurringCost(i);
    SaveHeader();
}

void CCarStore::AddReminder(std::unique_ptr<CReminder> item) {
    if (!item)
        return;
    AddCategory(item->Category());
    m_header.AppendReminder(std::move(item));
    SaveHeader();
}

void CCarStore::RemoveReminder(int i) {
    m_header.RemoveReminder(i);
    SaveHeader();
}

bool CCarStore::NextAcceptedEntry(CLogEntry& entry, const QString& category, bool withPlaceholders) {
    if (!m_db)
        return false;
    for (;;) {
        const CeOid id = m_db->ReadRecord(m_props);
        if (id == 0)
            return false;
        entry.FromProperties(id, m_props);
        if (entry.IsPlaceholder() && !withPlaceholders)
            continue;
        if (entry.MatchesCategory(category))
            return true;
    }
}

bool CCarStore::FirstEntry(CLogEntry& entry, const QString& category, bool withPlaceholders) {
    if (!m_db || !m_db->SeekBeginning(1))
        return false;
    return NextAcceptedEntry(entry, category, withPlaceholders);
}

bool CCarStore::NextEntry(CLogEntry& entry, const QString& category, bool withPlaceholders) {
    return NextAcceptedEntry(entry, category, withPlaceholders);
}

bool CCarStore::ReadAt(CLogEntry& entry) {
    const CeOid id = m_lookup->ReadRecord(m_props);
    if (id == 0)
        return false;
    entry.FromProperties(id, m_props);
    return true;
}

bool CCarStore::ReadEntry(CeOid recordId, CLogEntry& entry) {
    return m_lookup && recordId != 0 && m_lookup->SeekRecord(recordId) && ReadAt(entry);
}

bool CCarStore::IsEntry(const CLogEntry& entry) const {
    return !entry.IsPlaceholder() && entry.RecordId() != m_header.RecordId();
}

bool CCarStore::PreviousEntry(CeOid recordId, CLogEntry& entry) {
    CLogEntry previous;
    if (!m_lookup || recordId == 0 || !m_lookup->SeekRecord(recordId) || !m_lookup->SeekCurrent(-1) ||
        !ReadAt(previous) || !IsEntry(previous))
        return false;
    entry = previous;
    return true;
}

bool CCarStore::LastEntryUpTo(CDate date, CLogEntry& entry) {
    if (!m_lookup)
        return false;
    // Entries are sorted by their date key: step back from the first one dated after the date.
    const uint32_t key = date.DateKey();
    if (m_lookup->SeekSortKeysAtLeast({key + 1})) {
        if (!m_lookup->SeekCurrent(-1))
            return false;
    } else if (m_lookup->RecordCount() == 0 || !m_lookup->SeekBeginning(m_lookup->RecordCount() - 1)) {
        return false;
    }
    CLogEntry found;
    for (;;) {
        if (!ReadAt(found) || found.RecordId() == m_header.RecordId())
            return false;
        if (!found.IsPlaceholder())
            break;
        if (!m_lookup->SeekCurrent(-1))
            return false;
    }
    entry = found;
    return true;
}

bool CCarStore::EntryAfter(CDate date, CLogEntry& entry) {
    CLogEntry found;
    if (!m_lookup || !m_lookup->SeekSortKeysAtLeast({date.DateKey() + 1}) || !ReadAt(found) ||
        !IsEntry(found))
        return false;
    entry = found;
    return true;
}

template <typename Accept> bool CCarStore::ScanEntries(bool backwards, CLogEntry& entry, Accept accept) {
    if (!m_lookup)
        return false;
    const uint32_t count = m_lookup->RecordCount();
    if (count < 2 || !m_lookup->SeekBeginning(backwards ? count - 1 : 1))
        return false;
    do {
        if (!ReadAt(entry))
            return false;
        if (IsEntry(entry) && accept(entry))
            return true;
    } while (m_lookup->SeekCurrent(backwards ? -1 : 1));
    return false;
}

CDate CCarStore::FirstEntryDate(const QString& category) {
    CLogEntry entry;
    return ScanEntries(false, entry, [&](const CLogEntry& e) { return e.MatchesCategory(category); })
               ? entry.Date()
               : CDate();
}

CDate CCarStore::LastEntryDate(const QString& category) {
    CLogEntry entry;
    return ScanEntries(true, entry, [&](const CLogEntry& e) { return e.MatchesCategory(category); })
               ? entry.Date()
               : CDate();
}

bool CCarStore::HasEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry&) { return true; });
}

bool CCarStore::HasFuelEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry& e) { return e.Fuel() != 0; });
}

bool CCarStore::HasCostEntries() {
    CLogEntry entry;
    return ScanEntries(false, entry, [](const CLogEntry& e) { return e.Cost() != 0; });
}

uint32_t CCarStore::EntryCount() {
    uint32_t count = 0;
    CLogEntry entry;
    ScanEntries(false, entry, [&](const CLogEntry&) {
        ++count;
        return false;
    });
    return count;
}

bool CCarStore::SaveEntry(CLogEntry& entry) {
    AddCategory(entry.Category());
    if (!m_db)
        return false;
    entry.WriteRecord(*m_db);
    return entry.RecordId() != 0;
}

bool CCarStore::DeleteEntry(CeOid recordId) {
    return m_db && recordId != 0 && m_db->DeleteRecord(recordId);
}

bool CCarStore::FindDuplicate(const CLogEntry& entry) {
    if (!m_lookup)
        return false;
    // Identical entries share both sort keys: only the records under those keys are looked at,
    // wherever they stand in the log.
    const uint32_t dateKey = entry.Date().DateKey();
    if (!m_lookup->SeekSortKeysAtLeast({dateKey, entry.Odometer()}))
        return false;
    CLogEntry candidate;
    do {
        if (!ReadAt(candidate) || candidate.Date().DateKey() != dateKey ||
            candidate.Odometer() != entry.Odometer())
            return false;
        if (IsEntry(candidate) && candidate.Fuel() == entry.Fuel() && candidate.Cost() == entry.Cost() &&
            candidate.Note() == entry.Note() &&
            candidate.Category().compare(entry.Category(), Qt::CaseInsensitive) == 0)
            return true;
    } while (m_lookup->SeekCurrent(1));
    return false;
}

std::vector<CeOid> CCarStore::EntryIds(const std::function<bool(const CLogEntry&)>& accept,
                                       bool withPlaceholders) {
    std::vector<CeOid> ids;
    CLogEntry entry;
    for (bool more = FirstEntry(entry, QString(), withPlaceholders); more;
         more = NextEntry(entry, QString(), withPlaceholders)) {
        if (accept(entry))
            ids.push_back(entry.RecordId());
    }
    return ids;
}

bool CCarStore::Scale(ScaleField field, uint32_t factor, int digits) {
    if (!m_db)
        return false;
    auto valueOf = [field](const CLogEntry& e) {
        return field == ScaleField::Costs       ? e.Cost()
               : field == ScaleField::Odometers ? e.Odometer()
                                                : e.Fuel();
    };
    // The ids are taken first: a scaled odometer moves its record in the sort order, and a
    // walk over the moving records would visit some twice and others never.
    const std::vector<CeOid> ids = EntryIds([&](const CLogEntry& e) { return valueOf(e) != 0; }, false);
    CStoreTransaction transaction(m_store);
    CLogEntry entry;
    for (const CeOid id : ids) {
        if (!ReadEntry(id, entry))
            return false;
        const uint32_t scaled = MultiplyFixed(valueOf(entry), factor, digits);
        switch (field) {
        case ScaleField::Costs:
            entry.SetCost(scaled);
            break;
        case ScaleField::Odometers:
            entry.SetOdometer(scaled);
            break;
        case ScaleField::Fuel:
            entry.SetFuel(scaled);
            break;
        }
        if (!entry.WriteRecord(*m_db) || entry.RecordId() == 0)
            return false;
    }
    return transaction.Commit();
}

bool CCarStore::RemoveCategory(const QString& name) {
    if (!m_categories.RemoveCategoryName(name))
        return false;
    const std::vector<CeOid> ids = EntryIds(
        [&](const CLogEntry& e) { return e.Category().compare(name, Qt::CaseInsensitive) == 0; }, true);
    CStoreTransaction transaction(m_store);
    CLogEntry entry;
    for (const CeOid id : ids) {
        if (!ReadEntry(id, entry))
            continue;
        if (entry.IsPlaceholder()) {
            m_db->DeleteRecord(id);
        } else {
            entry.SetCategory(QString());
            entry.WriteRecord(*m_db);
        }
    }
    transaction.Commit();
    return true;
}

bool CCarStore::RenameCategoryInEntries(const QString& oldName, const QString& newName) {
    if (!m_db)
        return false;
    const std::vector<CeOid> ids = EntryIds(
        [&](const CLogEntry& e) { return e.Category().compare(oldName, Qt::CaseInsensitive) == 0; }, true);
    CStoreTransaction transaction(m_store);
    CLogEntry entry;
    for (const CeOid id : ids) {
        if (!ReadEntry(id, entry))
            return false;
        entry.SetCategory(newName);
        if (!entry.WriteRecord(*m_db))
            return false;
    }
    return transaction.Commit();
}

bool CCarStore::RenameCategory(const QString& oldName, const QString& newName) {
    if (!RenameCategoryInEntries(oldName, newName))
        return false;
    // Only the list: the records of the old name carry the new one by now, and for a change
    // of letter case they would match the old name too.
    m_categories.RemoveCategoryName(oldName);
    m_categories.AddCategory(newName);
    return true;
}

void CCarStore::RebuildCategoryList() {
    m_categories.ClearCategories();
    CLogEntry entry;
    QString last; // entries come in runs of one category: skip the list walk for a repeat
    for (bool more = FirstEntry(entry, QString(), true); more; more = NextEntry(entry, QString(), true)) {
        if (entry.Category() != last) {
            last = entry.Category();
            m_categories.AddCategory(last);
        }
    }
    if (m_categories.Count() == 0)
        m_categories.AddDefaultCategories();
}

void CCarStore::KeepCategories() {
    if (!m_db || !m_lookup)
        return;
    CStoreTransaction transaction(m_store);
    for (const QString& name : m_categories.Names()) {
        if (m_lookup->SeekFirstEqual(CeProperty::Text(kCategoryPropNumber, name)))
            continue;
        CLogEntry placeholder;
        placeholder.MarkPlaceholder();
        placeholder.SetOdometer(1);
        placeholder.SetCategory(name);
        placeholder.WriteRecord(*m_db);
    }
    transaction.Commit();
}

bool CCarStore::CheckDueReminders(const ShowDueReminder& show) {
    const CDate today = TodayDate();
    CLogEntry last;
    const uint32_t odometer = LastEntryUpTo(today, last) ? last.Odometer() : 0;
    bool anyDue = false;
    for (int i = 0; i < ReminderCount();) {
        if (ReminderAt(i)->IsDue(today, odometer)) {
            anyDue = true;
            // A confirmed reminder was removed or moved on: the same position holds the next one.
            if (show(i) == 1)
                continue;
        }
        ++i;
    }
    return anyDue;
}

bool CCarStore::CheckDueRemindersAllCars(const ShowDueReminder& show) {
    QStringList names;
    for (QString name = FirstCarName(); !name.isEmpty(); name = NextCarName())
        names.append(name);
    const QString current = CurrentCarName();
    CloseCar();
    bool anyDue = false;
    for (const QString& name : names) {
        OpenCar(name);
        anyDue |= CheckDueReminders(show);
        CloseCar();
    }
    OpenCar(current);
    return anyDue;
}
