#include "core/CarStore.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/StringTable.h"
#include "core/Unit.h"

#include <climits>

namespace {
const CeSortOrder kCarSortOrder = {CLogEntry::kPropDate, CLogEntry::kPropOdometer};
constexpr int kDatabaseNameBase = 29;
constexpr int kDatabaseNameCandidates = 100;
} // namespace

void CCarStore::HandDownSchemaRewrites() {
    // Before schema version 2 the item blobs held their titles and categories in Windows-1252,
    // which loses every character that code page lacks; version 2 holds UTF-8.
    CRecordStore::HandDownSchemaRewrite(
        2, {kCarDatabaseType, {CCarHeader::kPropReminders, CCarHeader::kPropRecurringCosts}, ItemListBlobTextsToUtf8});
}

CCarStore::CCarStore(CRecordStore& store) : m_store(store) {
    // A leftover that stays does no harm: it is never read, and the next start tries again.
    (void)CCategoryList::DeleteLegacyDatabase(store, kCarDatabaseType);
}

CCarStore::~CCarStore() {
    // Too late to tell anyone; the owner closes the car itself when it can still report.
    (void)CloseCar();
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

void CCarStore::ReloadHeader() {
    if (m_lookup.ReadHeader(m_header))
        return;
    // The header cannot be read back either: keep its name, so the car is still found by it.
    const QString name = m_header.CarName();
    m_header.Reset();
    m_header.SetCarName(name);
}

CCarStore::OpenResult CCarStore::OpenMatchingCar(const QString& name) {
    if (m_db && !CloseCar())
        return OpenResult::Failed;
    m_enum = m_store.FindFirstDatabase(kCarDatabaseType);
    if (!m_enum.IsValid()) {
        Fail();
        return OpenResult::Failed;
    }
    bool skipped = false;
    for (CeOid id = m_enum.Next(); id != 0; id = m_enum.Next()) {
        auto db = OpenCarDatabase(id);
        if (!db || !ReadHeaderAt(*db)) {
            skipped = true;
            continue;
        }
        if (name.isEmpty() || m_header.CarName().compare(name, Qt::CaseInsensitive) == 0) {
            m_db = std::move(db);
            m_dbId = id;
            break;
        }
    }
    m_enum = CDatabaseEnumerator();
    if (!m_db) {
        m_header.Reset();
        if (!skipped)
            return OpenResult::NotFound;
        // The car asked for may be the one that cannot be read: a new one of its name would
        // stand beside it.
        Fail(CText::tr("A car cannot be read: %1").arg(m_store.LastError()));
        return OpenResult::Failed;
    }
    // A car read in part would show, export and compute less than it holds: read it whole now
    // or refuse it.
    if (!m_lookup.Open(m_store, m_dbId, kCarSortOrder) || !m_lookup.LoadAll()) {
        Fail(CText::tr("The car %1 cannot be read: %2").arg(m_header.CarName(), m_store.LastError()));
        m_lookup.Close();
        m_db.reset();
        m_dbId = 0;
        m_header.Reset();
        return OpenResult::Failed;
    }
    RebuildCategoryList();
    return OpenResult::Opened;
}

bool CCarStore::OpenExistingCar(const QString& name) {
    switch (OpenMatchingCar(name)) {
    case OpenResult::Opened:
        return true;
    case OpenResult::NotFound:
        return Fail(CText::tr("There is no car named %1.").arg(name));
    case OpenResult::Failed:
        break;
    }
    return false;
}

bool CCarStore::OpenCar(const QString& name) {
    switch (OpenMatchingCar(name)) {
    case OpenResult::Opened:
        return true;
    case OpenResult::Failed:
        return false;
    case OpenResult::NotFound:
        break;
    }
    if (!CreateCar(name))
        return false;
    RebuildCategoryList();
    return true;
}

bool CCarStore::Fail(const QString& reason) {
    m_error = reason.isEmpty() ? m_store.LastError() : reason;
    return false;
}

bool CCarStore::CreateCar(const QString& name) {
    if (m_db && !CloseCar())
        return false;
    const QString carName = name.isEmpty() ? LoadStringRes(Str::MyCar) : name;
    const QString dbName = MakeDatabaseName(carName);
    if (dbName.isEmpty())
        return Fail(CText::tr("No more cars can have names that begin like %1.").arg(carName));
    CStoreTransaction transaction(m_store);
    const CeOid id = m_store.CreateDatabase(dbName, kCarDatabaseType, kCarSortOrder);
    if (id == 0)
        return Fail();
    m_db = m_store.OpenDatabase(id, kCarSortOrder, true);
    const bool lookupOpen = m_lookup.Open(m_store, id, kCarSortOrder);
    m_dbId = id;
    m_header.Reset();
    m_header.SetCarName(carName);
    // A car without its header would be skipped by every later open: both land or neither.
    if (!m_db || !lookupOpen || !m_header.WriteRecord(*m_db) || !transaction.Commit()) {
        Fail();
        m_lookup.Close();
        m_db.reset();
        m_dbId = 0;
        m_header.Reset();
        return false;
    }
    return true;
}

QString CCarStore::MakeDatabaseName(const QString& carName) {
    const QString base = (QLatin1String(kDatabasePrefix) + carName).left(kDatabaseNameBase);
    for (int i = 0; i < kDatabaseNameCandidates; ++i) {
        const QString candidate = i == 0 ? base : base + QString::number(i);
        // That name is deleted at every start as a leftover of older versions.
        if (candidate.compare(QLatin1String(kLegacyCategoryDatabase), Qt::CaseInsensitive) == 0)
            continue;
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

bool CCarStore::CarNames(QStringList& names) {
    names.clear();
    CDatabaseEnumerator cars = m_store.FindFirstDatabase(kCarDatabaseType);
    if (!cars.IsValid())
        return Fail();
    bool complete = true;
    for (CeOid id = cars.Next(); id != 0; id = cars.Next()) {
        auto db = m_store.OpenDatabase(id, CeSortOrder(), true);
        CCarHeader header;
        if (db && db->SeekBeginning(0) && header.ReadRecord(*db))
            names << header.CarName();
        else
            complete = Fail();
    }
    return complete;
}

bool CCarStore::IsCarNameTaken(const QString& name) {
    return AllCarNames().contains(name, Qt::CaseInsensitive);
}

QString CCarStore::FreeCarName(const QString& name, CarNameClash clash) {
    const QStringList taken = AllCarNames();
    if (!taken.contains(name, Qt::CaseInsensitive))
        return name;
    const int last = clash == CarNameClash::Refuse ? 0 : clash == CarNameClash::NumberUpToNine ? 9 : INT_MAX;
    for (int i = 1; i <= last; ++i) {
        const QString candidate = CText::tr("%1 %2").arg(name, QString::number(i));
        if (!taken.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    return QString();
}

bool CCarStore::RenameCar(const QString& newName) {
    if (newName.compare(CurrentCarName(), Qt::CaseInsensitive) != 0 && IsCarNameTaken(newName))
        return Fail(CText::tr("A car named %1 exists already.").arg(newName));
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    m_header.SetCarName(newName);
    return SaveHeader();
}

bool CCarStore::AddCar(const QString& name) {
    if (FreeCarName(name, CarNameClash::Refuse).isEmpty())
        return Fail(CText::tr("A car named %1 exists already.").arg(name));
    const bool wasOpen = IsCarOpen();
    const QString current = CurrentCarName();
    const bool created = CreateCar(name);
    const QString error = m_error;
    // The car that was open before is open again, also when the new one could not be made.
    const bool reopened = !wasOpen || OpenExistingCar(current);
    if (!created)
        m_error = error;
    return created && reopened;
}

bool CCarStore::DeleteCurrentCar() {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    // Deleted first: when that fails the car stays open as it was.
    if (!m_store.DeleteDatabase(m_dbId))
        return Fail();
    // Placeholders written on the way out would have nowhere to go.
    m_categories.ClearCategories();
    (void)CloseCar();
    return true;
}

bool CCarStore::CloseCar() {
    const bool kept = !m_db || KeepCategories();
    m_categories.ClearCategories();
    m_lookup.Close();
    m_db.reset();
    m_dbId = 0;
    m_header.Reset();
    return kept;
}

bool CCarStore::SetUnits(const bool* km, const bool* litres, const bool* consumption) {
    m_header.SetUnits(km, litres, consumption);
    return SaveHeader();
}

bool CCarStore::SetDisplayUnits(const bool* km, const bool* litres) {
    m_header.SetDisplayUnits(km, litres);
    return SaveHeader();
}

QString CCarStore::DistanceUnitText() const {
    return UnitText(DistanceUnit(m_header.IsKm()));
}

QString CCarStore::VolumeUnitText() const {
    return UnitText(VolumeUnit(m_header.IsLitres()));
}

bool CCarStore::SetCurrency(const QString& currency) {
    m_header.SetCurrency(currency);
    return SaveHeader();
}

bool CCarStore::SaveHeader() {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    if (m_header.WriteRecord(*m_db))
        return true;
    Fail();
    ReloadHeader();
    return false;
}

template <typename Item>
bool CCarStore::AddHeaderItem(std::unique_ptr<Item> item, void (CCarHeader::*append)(std::unique_ptr<Item>)) {
    if (!item)
        return false;
    const QString category = item->Category();
    const bool listed = AddCategory(category);
    (m_header.*append)(std::move(item));
    if (SaveHeader())
        return true;
    if (listed)
        m_categories.RemoveCategoryName(category.trimmed());
    return false;
}

bool CCarStore::AddRecurringCost(std::unique_ptr<CRecurringCost> item) {
    return AddHeaderItem(std::move(item), &CCarHeader::AppendRecurringCost);
}

bool CCarStore::RemoveRecurringCost(int i) {
    m_header.RemoveRecurringCost(i);
    return SaveHeader();
}

bool CCarStore::AddReminder(std::unique_ptr<CReminder> item) {
    return AddHeaderItem(std::move(item), &CCarHeader::AppendReminder);
}

bool CCarStore::RemoveReminder(int i) {
    m_header.RemoveReminder(i);
    return SaveHeader();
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

bool CCarStore::SaveEntry(CLogEntry& entry) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    const bool listed = AddCategory(entry.Category());
    const CeOid before = entry.RecordId();
    if (entry.WriteRecord(*m_db))
        return true;
    Fail();
    entry.SetRecordId(before);
    if (listed)
        m_categories.RemoveCategoryName(entry.Category().trimmed());
    return false;
}

bool CCarStore::DeleteEntry(CeOid recordId) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    return (recordId != 0 && m_db->DeleteRecord(recordId)) || Fail();
}

std::vector<CeOid> CCarStore::EntryIds(const EntryTest& accept, bool withPlaceholders) {
    std::vector<CeOid> ids;
    CLogEntry entry;
    for (bool more = FirstEntry(entry, QString(), withPlaceholders); more;
         more = NextEntry(entry, QString(), withPlaceholders)) {
        if (accept(entry))
            ids.push_back(entry.RecordId());
    }
    return ids;
}

bool CCarStore::ChangeEntries(const EntryTest& accept, bool withPlaceholders,
                              const std::function<bool(CLogEntry&)>& change) {
    // The ids are taken first: a changed record may move in the sort order, and a walk over
    // the moving records would visit some twice and others never.
    const std::vector<CeOid> ids = EntryIds(accept, withPlaceholders);
    CStoreTransaction transaction(m_store);
    CLogEntry entry;
    for (const CeOid id : ids) {
        if (!ReadEntry(id, entry) || !change(entry))
            return Fail();
    }
    return transaction.Commit() || Fail();
}

bool CCarStore::Scale(ScaleField field, uint32_t factor, int digits) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    auto valueOf = [field](const CLogEntry& e) {
        return field == ScaleField::Costs       ? e.Cost()
               : field == ScaleField::Odometers ? e.Odometer()
                                                : e.Fuel();
    };
    // A value past 32 bits would be stored as its low bits, a small wrong number: the whole
    // rescale is refused instead.
    CDate tooLarge = CDate::Invalid();
    bool overflow = false;
    auto scale = [&](CLogEntry& entry) {
        const uint64_t wide = MultiplyFixedWide(valueOf(entry), factor, digits);
        if (wide > UINT32_MAX) {
            overflow = true;
            tooLarge = entry.Date();
            return false;
        }
        const uint32_t scaled = uint32_t(wide);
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
        return entry.WriteRecord(*m_db);
    };
    if (ChangeEntries([&](const CLogEntry& e) { return valueOf(e) != 0; }, false, scale))
        return true;
    if (overflow)
        m_error = CText::tr("The entry of %1 would hold a value too large to keep after scaling.")
                      .arg(FormatDate(tooLarge));
    return false;
}

bool CCarStore::ChangeSettings(const std::vector<ScaleStep>& scales, const CarSettings& settings) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    CStoreTransaction transaction(m_store);
    bool changed = true;
    for (const ScaleStep& step : scales) {
        if (!Scale(step.field, step.factor, step.digits)) {
            changed = false;
            break;
        }
    }
    if (changed) {
        m_header.SetCurrency(settings.currency);
        m_header.SetUnits(&settings.km, &settings.litres, &settings.consumption);
        m_header.SetDisplayUnits(&settings.displayKm, &settings.displayLitres);
        changed = m_header.WriteRecord(*m_db) || Fail();
    }
    changed = changed && (transaction.Commit() || Fail());
    if (changed)
        return true;
    // The reason survives the rollback, which may set errors of its own.
    const QString reason = m_error;
    transaction.Rollback();
    ReloadHeader();
    m_error = reason;
    return false;
}

bool CCarStore::RemoveCategory(const QString& name) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    // The name leaves the list only once the records are changed.
    if (!m_categories.Contains(name))
        return Fail(CText::tr("There is no category named %1.").arg(name));
    const bool changed = ChangeEntries(
        [&](const CLogEntry& e) { return e.Category().compare(name, Qt::CaseInsensitive) == 0; }, true,
        [&](CLogEntry& entry) {
            if (entry.IsPlaceholder())
                return m_db->DeleteRecord(entry.RecordId());
            entry.SetCategory(QString());
            return entry.WriteRecord(*m_db);
        });
    if (!changed)
        return false;
    m_categories.RemoveCategoryName(name);
    return true;
}

bool CCarStore::RenameCategoryInEntries(const QString& oldName, const QString& newName) {
    if (!m_db)
        return Fail(CText::tr("No car is open."));
    return ChangeEntries(
        [&](const CLogEntry& e) { return e.Category().compare(oldName, Qt::CaseInsensitive) == 0; }, true,
        [&](CLogEntry& entry) {
            entry.SetCategory(newName);
            return entry.WriteRecord(*m_db);
        });
}

bool CCarStore::RenameCategory(const QString& oldName, const QString& newName) {
    // A name another category has joins the two: the entries take that category's own
    // spelling, and the placeholders of the old name go, as the other keeps its own.
    QString other;
    for (const QString& listed : m_categories.Names()) {
        if (listed.compare(newName, Qt::CaseInsensitive) == 0 &&
            listed.compare(oldName, Qt::CaseInsensitive) != 0)
            other = listed;
    }
    if (!other.isEmpty()) {
        if (!m_db)
            return Fail(CText::tr("No car is open."));
        const bool merged = ChangeEntries(
            [&](const CLogEntry& e) { return e.Category().compare(oldName, Qt::CaseInsensitive) == 0; }, true,
            [&](CLogEntry& entry) {
                if (entry.IsPlaceholder())
                    return m_db->DeleteRecord(entry.RecordId());
                entry.SetCategory(other);
                return entry.WriteRecord(*m_db);
            });
        if (!merged)
            return false;
        m_categories.RemoveCategoryName(oldName);
        return true;
    }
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
    // Each spelling once, in the order the entries (after the header, placeholders too) first
    // use it: the list keeps the first spelling of a name, as a walk over the entries would.
    std::vector<QString> names;
    if (m_db && m_db->DistinctTexts(CLogEntry::kPropCategory, 1, names)) {
        for (const QString& name : names)
            m_categories.AddCategory(name);
    }
    if (m_categories.Count() == 0)
        m_categories.AddDefaultCategories();
}

bool CCarStore::KeepCategories() {
    if (!m_db || !m_lookup.IsOpen())
        return Fail(CText::tr("No car is open."));
    CeDatabaseInfo info;
    if (!m_store.DatabaseInfo(m_dbId, &info))
        return true; // the car went with a rollback: nothing left to keep
    CStoreTransaction transaction(m_store);
    for (const QString& name : m_categories.Names()) {
        if (m_lookup.HasCategory(name))
            continue;
        CLogEntry placeholder;
        placeholder.MarkPlaceholder();
        placeholder.SetOdometer(1);
        placeholder.SetCategory(name);
        if (!placeholder.WriteRecord(*m_db))
            return Fail();
    }
    return transaction.Commit() || Fail();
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
    // Which cars have reminders is read from their headers alone: a car without any is not
    // opened, so a start does not read every entry of every car, and the open car is checked
    // where it stands rather than read again.
    QStringList names;
    CDatabaseEnumerator cars = m_store.FindFirstDatabase(kCarDatabaseType);
    for (CeOid id = cars.Next(); id != 0; id = cars.Next()) {
        auto db = m_store.OpenDatabase(id, CeSortOrder(), true);
        CCarHeader header;
        if (!db || !db->SeekBeginning(0) || !header.ReadRecord(*db))
            break; // as the walk over the car names, which ends at a car it cannot read
        if (header.ReminderCount() > 0)
            names.append(header.CarName());
    }
    const QString current = CurrentCarName();
    bool anyDue = false;
    bool moved = false;
    for (const QString& name : names) {
        if (IsCarOpen() && name == CurrentCarName()) {
            anyDue |= CheckDueReminders(show);
            continue;
        }
        moved = true;
        // Only cars that exist are looked at: a check must never create one.
        if (OpenExistingCar(name))
            anyDue |= CheckDueReminders(show);
    }
    if (moved && !current.isEmpty())
        (void)OpenExistingCar(current);
    else if (IsCarOpen())
        // Leaving the car wrote the placeholders of the categories no entry uses; a car that stays
        // open writes them here, so the file holds its whole category list from the start on.
        (void)KeepCategories();
    return anyDue;
}
