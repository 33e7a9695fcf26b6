// Palm export and import of a whole car: the records written, the round trip of header,
// reminders, recurring costs and entries, and the refusal of damaged files without any
// change to the store.
#include "exchange/foreign/CarExchange.h"
#include "exchange/PalmCarExchange.h"

#include "common/ScriptedPrompt.h"
#include "common/StoreFixture.h"
#include "core/Options.h"
#include "exchange/PalmDatabase.h"

#include <functional>

namespace {

// The one message expected for every kind of damage in the table of spoiled files below.
const QString kInvalid = QStringLiteral("Could not import file. The file format is invalid.");

// The car name holds a colon and a space, which the Palm database name has to replace while the
// header record must bring them back unchanged. GoogleTest builds a new fixture for each test, so
// the options start out fresh as well.
class PalmCarExchangeTest : public StoreFixture {
protected:
    void SetUp() override { ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf: Diesel"))); }

    // Two reminders, one recurring cost, three entries.
    void FillCar() {
        // The store takes ownership of each reminder through the moved pointer. The order matters
        // to the tests: the round trip expects the one by date at index 0 and the one by mileage
        // at index 1.
        auto byDate = std::make_unique<CReminder>();
        byDate->SetType(CReminder::kByDate);
        byDate->SetDueDate(D(2006, 6, 1));
        byDate->SetRepeatDays(365);
        byDate->SetTitle(QStringLiteral("Inspection"));
        EXPECT_TRUE(store->AddReminder(std::move(byDate)));
        auto byMileage = std::make_unique<CReminder>();
        byMileage->SetType(CReminder::kByMileage);
        byMileage->SetDueOdometer(456780);
        byMileage->SetTitle(QStringLiteral("Oil"));
        EXPECT_TRUE(store->AddReminder(std::move(byMileage)));
        EXPECT_TRUE(
            store->AddRecurringCost(MakeRecurringCost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990, QStringLiteral("Maintenance"),
                                                      QStringLiteral("Insurance"))));
        // One fuel amount is a multiple of 10 and the next is not, a difference that decides for
        // large amounts whether they fit a Palm record. The other entries add a note with a line
        // break, the partial and credit flags and an entry without fuel.
        Add(D(2006, 3, 1), 123456, 45670, 5990, QStringLiteral("Fuel"));
        Add(D(2006, 3, 2), 123500, 45678, 2000, QStringLiteral("Fuel"), QStringLiteral("two\r\nlines"),
            CLogEntry::kPartial);
        Add(D(2006, 3, 3), 123600, 0, 1250, QStringLiteral("Maintenance"), QString(), CLogEntry::kCredit);
    }

    // The fixture's options go along so that a test can see in curcar which car the import made
    // current, or that it stayed empty after a refusal.
    bool Import(const QString& name, ScriptedPrompt& prompt) {
        return ImportFile(*store, Path(name), prompt, &options);
    }

    // Everything the store shows of all cars, to prove a refused file changed nothing.
    QStringList Snapshot() {
        QStringList lines;
        // Counting a car's contents means opening it, so the current car is remembered first and
        // opened again at the end. Otherwise taking the snapshot would itself change the state it
        // is to compare.
        const QString current = store->CurrentCarName();
        lines << QStringLiteral("current ") + current;
        for (const QString& name : CarNames()) {
            EXPECT_TRUE(store->OpenCar(name));
            lines << name + QStringLiteral(" entries ") + QString::number(Entries().size()) +
                         QStringLiteral(" costs ") + QString::number(store->RecurringCostCount()) +
                         QStringLiteral(" reminders ") + QString::number(store->ReminderCount());
        }
        EXPECT_TRUE(store->OpenCar(current));
        return lines;
    }

    COptions options;
};

TEST_F(PalmCarExchangeTest, ExportWritesHeaderCostsAndEntries) {
    FillCar();
    // The capital extension must select the Palm format just as ".pdb" does.
    ASSERT_TRUE(ExportFile(*store, Path(QStringLiteral("golf.PDB"))));
    CPalmDatabase db;
    ASSERT_EQ(db.Read(Path(QStringLiteral("golf.PDB"))), 0);
    EXPECT_EQ(db.Name(), QStringLiteral("GravelyntDBGolf__Diesel"));
    EXPECT_EQ(db.Type(), QByteArray("DATA"));
    EXPECT_EQ(db.Creator(), QByteArray("VazA"));
    EXPECT_FALSE(db.IsResourceDatabase());
    // One header record, one recurring cost and three entries, in that order; the reminders have
    // no records of their own but sit inside the header.
    ASSERT_EQ(db.ItemCount(), 5);
    // A fixed part of 44 bytes and 58 for each of the two reminders, 160 in all.
    EXPECT_EQ(db.GetItem(0).Length(), 44 + 2 * 58);
    EXPECT_EQ(QByteArray(db.GetItem(0).Bytes().left(4)), QByteArray("\xFE\xFE\xFE\xFE"));
    EXPECT_TRUE(CRecurringCost::IsPackedRecurringCost(db.GetItem(1)));
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(CRecurringCost::IsPackedRecurringCost(db.GetItem(i))) << i;
    EXPECT_EQ(db.GetItem(1).categoryName, QStringLiteral("Maintenance"));
    EXPECT_EQ(db.GetItem(2).categoryName, QStringLiteral("Fuel"));
    EXPECT_EQ(db.GetItem(4).categoryName, QStringLiteral("Maintenance"));

    // 49.90 every 3 months from 1 January 2006 to 1 January 2007.
    const QByteArray cost = db.GetItem(1).Bytes();
    // 16 bytes come before the title, then the nine letters of "Insurance" with their closing zero
    // byte.
    ASSERT_EQ(cost.size(), 16 + 10);
    // A Palm date word holds the years since 1904 in its upper 7 bits, then 4 bits of month and 5
    // of day, high byte first. CC21 is 102, 1, 1, hence 1 January 2006; CE21 below has 103 and so
    // means 2007.
    EXPECT_EQ(cost.mid(0, 2), QByteArray("\xCC\x21"));
    // The length is given because a zero byte would otherwise end the literal early.
    EXPECT_EQ(cost.mid(2, 2), QByteArray("\x80\x00", 2));
    // Hexadecimal 137E is 4990, the 49.90 in hundredths.
    EXPECT_EQ(cost.mid(8, 4), QByteArray("\x00\x00\x13\x7E", 4));
    EXPECT_EQ(cost.mid(12, 2), QByteArray("\xCE\x21"));
    EXPECT_EQ(cost.mid(14, 2), QByteArray("\x00\x03", 2));
    EXPECT_EQ(cost.mid(16), QByteArray("Insurance\0", 10));
}

// Colon, blank, backslash and the umlaut each become one underscore, while "~" and "!" stay. The
// last name is cut after 20 characters: with the 11 of the prefix that makes 31, the most a Palm
// database name can hold beside its closing zero.
TEST_F(PalmCarExchangeTest, DatabaseNames) {
    const struct {
        const char* car;
        const char* name;
    } cases[] = {
        {"Golf: Diesel", "GravelyntDBGolf__Diesel"},
        {"a\\b~c!", "GravelyntDBa_b~c!"},
        {"Käfer", "GravelyntDBK_fer"},
        {"A name that is much too long for it", "GravelyntDBA_name_that_is_much_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PalmDatabaseName(QString::fromUtf8(c.car)), QString::fromLatin1(c.name)) << c.car;
}

TEST_F(PalmCarExchangeTest, ImportIntoAnEmptyCarReplacesIt) {
    FillCar();
    ASSERT_TRUE(ExportPalmCar(*store, Path(QStringLiteral("golf.pdb"))));
    const auto entries = Entries();
    // The exported car has to go first, or its name would be taken and the import would have to
    // choose another.
    ASSERT_TRUE(store->DeleteCurrentCar());
    EXPECT_TRUE(store->OpenCar(QStringLiteral("Empty")));
    ASSERT_EQ(CarNames(), QStringList{"Empty"});

    ScriptedPrompt prompt;
    ASSERT_TRUE(Import(QStringLiteral("golf.pdb"), prompt));
    // A current car without entries is replaced without a question, so "Empty" must be gone from
    // the list below.
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(CarNames(), QStringList{"Golf: Diesel"});
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf: Diesel"));
    EXPECT_EQ(options.curcar, QStringLiteral("Golf: Diesel"));
    Reopen();
    EXPECT_EQ(Entries(), entries);

    ASSERT_EQ(store->RecurringCostCount(), 1);
    // The store keeps ownership of the cost; the pointer is only for looking.
    const CRecurringCost* cost = store->RecurringCostAt(0);
    EXPECT_EQ(cost->StartDate(), D(2006, 1, 1));
    EXPECT_EQ(cost->EndDate(), D(2007, 1, 1));
    EXPECT_EQ(cost->Interval(), 3);
    EXPECT_EQ(cost->Amount(), 4990u);
    EXPECT_EQ(cost->Title(), QStringLiteral("Insurance"));
    EXPECT_EQ(cost->Category(), QStringLiteral("Maintenance"));

    ASSERT_EQ(store->ReminderCount(), 2);
    EXPECT_EQ(store->ReminderAt(0)->Type(), CReminder::kByDate);
    EXPECT_EQ(store->ReminderAt(0)->DueDate(), D(2006, 6, 1));
    EXPECT_EQ(store->ReminderAt(0)->RepeatDays(), 365);
    EXPECT_EQ(store->ReminderAt(0)->Title(), QStringLiteral("Inspection"));
    EXPECT_EQ(store->ReminderAt(1)->Type(), CReminder::kByMileage);
    EXPECT_EQ(store->ReminderAt(1)->DueOdometer(), 456780u);
}

TEST_F(PalmCarExchangeTest, ImportBesideACarWithEntriesKeepsItAndNamesStayUnique) {
    FillCar();
    ASSERT_TRUE(ExportPalmCar(*store, Path(QStringLiteral("golf.pdb"))));
    const auto entries = Entries();
    ScriptedPrompt prompt;
    ASSERT_TRUE(Import(QStringLiteral("golf.pdb"), prompt));
    // The file holds the name of a car that exists: the new car gets a name of its own, or
    // opening by name would always find the older one.
    EXPECT_EQ(CarNames(), (QStringList{"Golf: Diesel", "Golf: Diesel 1"}));
    // The new car becomes the current one, in the store and in the options alike. Both cars are
    // then compared with the same entries, which shows that nothing was merged into the older one.
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("Golf: Diesel 1"));
    EXPECT_EQ(options.curcar, QStringLiteral("Golf: Diesel 1"));
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(store->OpenCar(QStringLiteral("Golf: Diesel")));
    EXPECT_EQ(Entries(), entries);
}

// A header alone is a well-formed file with nothing to import: the result is false but no message
// appears, unlike for the damaged files below.
TEST_F(PalmCarExchangeTest, FewerThanTwoRecordsDoNothing) {
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    CByteBuffer header;
    store->Header().Pack(header);
    db.AddItem(header);
    ASSERT_EQ(db.Write(Path(QStringLiteral("one.pdb"))), 0);
    const QStringList before = Snapshot();
    ScriptedPrompt prompt;
    EXPECT_FALSE(Import(QStringLiteral("one.pdb"), prompt));
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(Snapshot(), before);
}

// A well-formed file of the test car, taken apart so single records can be spoiled.
std::vector<CByteBuffer> Records(const CPalmDatabase& db) {
    std::vector<CByteBuffer> records;
    for (int i = 0; i < db.ItemCount(); ++i)
        records.push_back(db.GetItem(i));
    return records;
}

// The database is put together anew, so its record list fits the changed lengths. The file as a
// whole stays well formed and the import has to notice the spoiled record itself.
QByteArray Rebuild(const std::vector<CByteBuffer>& records) {
    CPalmDatabase db(QStringLiteral("GravelyntDBx"), "VazA", "DATA", false);
    for (const CByteBuffer& r : records)
        db.AddItem(r);
    return db.ToBytes();
}

TEST_F(PalmCarExchangeTest, DamagedFilesAreRefusedAndChangeNothing) {
    FillCar();
    ASSERT_TRUE(ExportPalmCar(*store, Path(QStringLiteral("good.pdb"))));
    const QByteArray good = ReadFile(QStringLiteral("good.pdb"));
    CPalmDatabase parsed;
    ASSERT_EQ(parsed.ReadBytes(good), 0);
    const auto records = Records(parsed);
    EXPECT_TRUE(
        store->OpenCar(QStringLiteral("Empty"))); // an empty current car would be replaced by a good file

    // Works on a copy, so each case spoils exactly one record. Index 0 is the header, 1 the
    // recurring cost and 2 to 4 are the entries.
    auto withRecord = [&](int index, const QByteArray& data) {
        auto copy = records;
        copy[size_t(index)].SetData(data);
        return Rebuild(copy);
    };
    // The cuts and dates follow from the layout: 44 + 58 + 20 bytes end inside the second
    // reminder, CC01 is a date in 2006 with month 0, and CC5E has month 2 and day 30. A date word
    // of 0 has neither month nor day. 78 bytes are just the Palm database header, without any
    // record list.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"header record without its mark", withRecord(0, "\xFE\xFE\xFE\xFD" + records[0].Bytes().mid(4))},
        {"header record of 3 bytes", withRecord(0, "\xFE\xFE\xFE")},
        {"header record cut inside its reminders", withRecord(0, records[0].Bytes().left(44 + 58 + 20))},
        {"entry record too short", withRecord(3, records[3].Bytes().left(10))},
        {"entry record of one byte", withRecord(3, "\x01")},
        {"empty entry record", withRecord(4, QByteArray())},
        {"entry with month 0", withRecord(2, QByteArray("\xCC\x01", 2) + records[2].Bytes().mid(2))},
        {"cost record too short", withRecord(1, records[1].Bytes().left(9))},
        {"cost starting on date word 0", withRecord(1, QByteArray(2, '\0') + records[1].Bytes().mid(2))},
        {"cost starting on 30 February",
         withRecord(1, QByteArray("\xCC\x5E", 2) + records[1].Bytes().mid(2))},
        {"cost ending on date word 0",
         withRecord(1, records[1].Bytes().left(12) + QByteArray(2, '\0') + records[1].Bytes().mid(14))},
        {"truncated file", good.left(good.size() - 200)},
        {"header only", good.left(78)},
        {"not a Palm file at all", "Date,Mileage\r\n3/1/2006,1\r\n"},
    };
    // Taken while "Empty" is current, so a refused import that had already removed or replaced
    // that car would show.
    const QStringList before = Snapshot();
    for (const auto& c : cases) {
        WriteFile(QStringLiteral("bad.pdb"), c.bytes);
        ScriptedPrompt prompt;
        EXPECT_FALSE(Import(QStringLiteral("bad.pdb"), prompt)) << c.what;
        // The count has to stop the test when it is wrong, since the next lines read the first
        // question.
        ASSERT_EQ(prompt.asked.size(), 1u) << c.what;
        EXPECT_EQ(prompt.asked[0].text, kInvalid) << c.what;
        EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Error) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
        // No import has succeeded so far, so no car name may have reached the options.
        EXPECT_TRUE(options.curcar.isEmpty()) << c.what;
    }

    // The good file still imports, replacing the empty car.
    ScriptedPrompt prompt;
    EXPECT_TRUE(Import(QStringLiteral("good.pdb"), prompt));
    // "Empty" is gone, and since the exported car still exists the imported one gets the number 1.
    EXPECT_EQ(CarNames(), (QStringList{"Golf: Diesel", "Golf: Diesel 1"}));
}

TEST_F(PalmCarExchangeTest, ValuesThePalmFileCannotHoldAreRefused) {
    // They used to come back as other values: dates in other years, costs and fuel without
    // their high bits.
    const struct {
        // Each case spoils one value of a car that would otherwise fit. The dates lie one day
        // outside the range, as 7 bits count from 1904 to 2031. The cost 0x10000000 is the first
        // that needs a 29th bit, and 0x80000001 is no multiple of 10, so it cannot be stored as
        // hundredths.
        const char* what;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"an entry of 1903", [this] { Add(D(1903, 12, 31), 100, 0, 100, QStringLiteral("Fuel")); },
         "The entry of 12/31/1903 at 10.0 does not fit a Palm file: its date is outside the years 1904 to "
         "2031."},
        {"an entry of 2032", [this] { Add(D(2032, 1, 1), 200, 0, 100, QStringLiteral("Fuel")); },
         "The entry of 1/1/2032 at 20.0 does not fit a Palm file: its date is outside the years 1904 to "
         "2031."},
        {"a cost of 28 bits and more",
         [this] { Add(D(2006, 5, 1), 300, 0, 0x10000000, QStringLiteral("Fuel")); },
         "The entry of 5/1/2006 at 30.0 does not fit a Palm file: its cost is too large."},
        {"fuel with bit 31", [this] { Add(D(2006, 5, 1), 400, 0x80000001, 0, QStringLiteral("Fuel")); },
         "The entry of 5/1/2006 at 40.0 does not fit a Palm file: its amount of fuel is too large."},
        {"a recurring cost ending in 2040",
         [this] {
             EXPECT_TRUE(store->AddRecurringCost(
                 MakeRecurringCost(D(2006, 1, 1), D(2040, 1, 1), 1, 100, QStringLiteral("Fees"), QStringLiteral("Tax"))));
         },
         "The recurring cost \"Tax\" does not fit a Palm file: its date is outside the years 1904 to 2031."},
    };
    for (const auto& c : cases) {
        // Starting again from a new car keeps the bad value of the case before out of this export,
        // which would otherwise be refused for the wrong reason.
        ASSERT_TRUE(store->DeleteCurrentCar());
        ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
        FillCar();
        c.spoil();
        // A refused export must leave a file already under that name as it was, so the values have
        // to be checked before the file is replaced.
        WriteFile(QStringLiteral("old.pdb"), "an older backup");
        QString error;
        EXPECT_FALSE(ExportFile(*store, Path(QStringLiteral("old.pdb")), &error)) << c.what;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(ReadFile(QStringLiteral("old.pdb")), QByteArray("an older backup")) << c.what;
    }
    // Fuel with bit 31 packs as hundredths when it is a multiple of 10: that fits.
    ASSERT_TRUE(store->DeleteCurrentCar());
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
    // 4294967290 thousandths are 429496729 hundredths, which leaves bit 31 free.
    Add(D(2006, 5, 1), 400, 4294967290u, 0, QStringLiteral("Fuel"));
    QString error;
    EXPECT_TRUE(ExportFile(*store, Path(QStringLiteral("fits.pdb")), &error)) << error.toStdString();
}

TEST_F(PalmCarExchangeTest, FilesThatAreNoRegularFilesAreRefusedWithTheReason) {
    // Both devices deliver bytes without end, so an import that simply read to the end of the file
    // would never return. The kind of file has to be found out through the link and before
    // reading.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path(QStringLiteral("zero.pdb"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/urandom"), Path(QStringLiteral("random.pdb"))));
    const QStringList before = Snapshot();
    for (const char* name : {"zero.pdb", "random.pdb"}) {
        ScriptedPrompt prompt;
        EXPECT_FALSE(Import(QString::fromLatin1(name), prompt)) << name;
        ASSERT_EQ(prompt.asked.size(), 1u) << name;
        EXPECT_EQ(prompt.asked[0].text, QStringLiteral("Could not read the file %1: it is no regular file (a "
                                                       "device or a pipe).")
                                            .arg(Path(QString::fromLatin1(name))));
        EXPECT_EQ(Snapshot(), before) << name;
    }
    ScriptedPrompt prompt;
    EXPECT_FALSE(Import(QStringLiteral("missing.pdb"), prompt));
    ASSERT_EQ(prompt.asked.size(), 1u);
    // Only the end is compared: the system's reason for the failure must reach the user.
    EXPECT_TRUE(prompt.asked[0].text.endsWith(QStringLiteral(": No such file or directory.")));
}

TEST_F(PalmCarExchangeTest, AnEmptyCarNameBecomesMyCar) {
    FillCar();
    // The database is named "x", yet the car does not become "x": its name comes from the header
    // record, and when that is empty a default steps in.
    CPalmDatabase db(QStringLiteral("x"), "VazA", "DATA", false);
    // Header() gives access to the open car's own header, so the name is emptied just for packing
    // and put back before the import. Left empty, the existing car would have lost its name too.
    store->Header().SetCarName(QString());
    CByteBuffer header;
    store->Header().Pack(header);
    db.AddItem(header);
    CByteBuffer entry;
    CLogEntry e;
    store->FirstEntry(e);
    e.Pack(entry);
    // One entry beside the header makes the two records an import needs at least.
    db.AddItem(entry);
    ASSERT_EQ(db.Write(Path(QStringLiteral("noname.pdb"))), 0);
    store->Header().SetCarName(QStringLiteral("Golf: Diesel"));
    ScriptedPrompt prompt;
    ASSERT_TRUE(Import(QStringLiteral("noname.pdb"), prompt));
    EXPECT_EQ(store->CurrentCarName(), QStringLiteral("My Car"));
    EXPECT_EQ(Entries().size(), 1u);
}

} // namespace

TEST_F(PalmCarExchangeTest, ACarThatCannotBeCreatedLeavesTheEmptyCarInPlace) {
    FillCar();
    ASSERT_TRUE(ExportFile(*store, Path("golf.pdb")));
    // Deleting the car leaves its name free, so the loop below can take that one as well.
    ASSERT_TRUE(store->DeleteCurrentCar());
    // Every database name the imported car could get is taken by something else.
    const QString base = QStringLiteral("PendraluxGravelynthGolf: Dies");
    // The bare name and the numbers 1 to 99 make 100 names. The base has 29 characters, so two
    // digits bring it to 31. Each database must really be created, or a free name would be left
    // for the import.
    for (int i = 0; i < 100; ++i)
        ASSERT_NE(records->CreateDatabase(i == 0 ? base : base + QString::number(i), 7, {}), 0u) << i;
    EXPECT_TRUE(store->OpenCar(QStringLiteral("Empty")));
    // The reminder marks this car: an "Empty" deleted and made again under the same name would
    // have none.
    EXPECT_TRUE(store->AddReminder(std::make_unique<CReminder>()));

    ScriptedPrompt prompt;
    // The new car has to exist before the empty one is removed; in the reverse order a failed
    // creation would cost the user the car and its reminder.
    EXPECT_FALSE(Import("golf.pdb", prompt));
    EXPECT_EQ(store->CurrentCarName(), "Empty");
    EXPECT_EQ(store->ReminderCount(), 1) << "the empty car keeps what it had";
}
