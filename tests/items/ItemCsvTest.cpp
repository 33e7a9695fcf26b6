// The CSV files of recurring costs and reminders: the lines written, the result codes of
// reading a line, and the store operations that export a list and append a file to it.
#include "items/ItemCsv.h"

#include "common/ScriptedPrompt.h"
#include "common/StoreFixture.h"
#include "exchange/CsvFile.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

namespace {

// Store tests and tests of single lines share this fixture. The latter read through CCsvFile
// directly and leave the store alone.
class ItemCsvTest : public StoreFixture {
protected:
    void SetUp() override {
        // Pins today, so that no result can depend on the day the tests run.
        SetTodayOverride(D(2010, 5, 5));
        EXPECT_TRUE(store->OpenCar(QStringLiteral("Golf")));
    }
    // An invalid date lifts the override, which would otherwise outlast this test.
    void TearDown() override { SetTodayOverride(CDate::Invalid()); }

    // Odometer and mileage are in tenths, so 456789 is 45678.9. The type is passed on unchecked,
    // which lets a test build a reminder of an unknown kind.
    static std::unique_ptr<CReminder> Reminder(int type, CDate due, uint32_t odometer, int days,
                                               uint32_t mileage, const QString& title,
                                               const QString& category = QString()) {
        auto r = std::make_unique<CReminder>();
        r->SetType(type);
        r->SetDueDate(due);
        r->SetDueOdometer(odometer);
        r->SetRepeatDays(days);
        r->SetRepeatMileage(mileage);
        r->SetTitle(title);
        r->SetCategory(category);
        return r;
    }
};

TEST_F(ItemCsvTest, RecurringCostFile) {
    // The amount is in hundredths, 4990 for 49.90, and the category comes before the title, while
    // the file has the note before the category. The quotes in the title must come out doubled.
    ASSERT_TRUE(
        store->AddRecurringCost(MakeRecurringCost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990, QStringLiteral("Maintenance"),
                                                  QStringLiteral("Insurance \"full\""))));
    // 123456 is written as 1,234.56; its grouping comma would split the field if it were not
    // quoted.
    ASSERT_TRUE(store->AddRecurringCost(
        MakeRecurringCost(D(2006, 2, 1), D(2006, 12, 1), 1, 123456, QString(), QStringLiteral("Garage"))));
    ASSERT_TRUE(ExportRecurringCosts(*store, Path(QStringLiteral("costs.csv"))));
    EXPECT_EQ(
        ReadFile(QStringLiteral("costs.csv")),
        QByteArray("\"Start Date\",\"End Date\",\"Interval (months)\",\"Cost ($)\",\"Note\",\"Category\"\r\n"
                   "\"1/1/2006\",\"1/1/2007\",\"3\",\"49.90\",\"Insurance \"\"full\"\"\",\"Maintenance\"\r\n"
                   "\"2/1/2006\",\"12/1/2006\",\"1\",\"1,234.56\",\"Garage\",\"\"\r\n"));

    // Importing the file doubles the list with equal items.
    ScriptedPrompt prompt;
    // The title line is not taken for an item because its first field is no date, and as the first
    // line it is passed over without a message.
    ASSERT_TRUE(ImportRecurringCosts(*store, Path(QStringLiteral("costs.csv")), prompt));
    EXPECT_TRUE(prompt.asked.empty());
    // Loads the store again, so the comparison sees what was saved and not what is still in
    // memory.
    Reopen();
    ASSERT_EQ(store->RecurringCostCount(), 4);
    // Imported items are appended in file order, so item i has its copy at i + 2.
    for (int i = 0; i < 2; ++i) {
        const CRecurringCost* a = store->RecurringCostAt(i);
        const CRecurringCost* b = store->RecurringCostAt(i + 2);
        EXPECT_EQ(a->StartDate(), b->StartDate());
        EXPECT_EQ(a->EndDate(), b->EndDate());
        EXPECT_EQ(a->Interval(), b->Interval());
        EXPECT_EQ(a->Amount(), b->Amount());
        EXPECT_EQ(a->Title(), b->Title());
        EXPECT_EQ(a->Category(), b->Category());
    }
}

TEST_F(ItemCsvTest, ReminderFile) {
    // The file has whole units: 456789 tenths are written as 45678, cut and not rounded. The
    // repeat of 150000 tenths becomes 15000 without loss.
    ASSERT_TRUE(store->AddReminder(Reminder(CReminder::kByMileage, D(2006, 1, 1), 456789, 0, 150000,
                                            QStringLiteral("Oil"), QStringLiteral("Maintenance"))));
    EXPECT_TRUE(store->AddReminder(
        Reminder(CReminder::kByDate, D(2006, 6, 1), 0, 365, 0, QStringLiteral("Inspection"))));
    ASSERT_TRUE(store->AddReminder(
        Reminder(CReminder::kByDateOrMileage, D(2006, 7, 1), 100000, 30, 5000, QStringLiteral("Tyres"))));
    // Type 7 has no letters, so its field is written empty; reading that back gives no known kind.
    EXPECT_TRUE(store->AddReminder(Reminder(7, D(2006, 8, 1), 0, 0, 0, QStringLiteral("Unknown kind"))));
    ASSERT_TRUE(ExportReminders(*store, Path(QStringLiteral("rem.csv"))));
    EXPECT_EQ(ReadFile(QStringLiteral("rem.csv")),
              QByteArray("\"Reminder Type (D=Day, M=Mileage)\",\"Date\",\"Mileage\",\"Repeat "
                         "(days)\",\"Repeat (mileage)\","
                         "\"Note\",\"Category\"\r\n"
                         "\"M\",\"1/1/2006\",\"45678\",\"0\",\"15000\",\"Oil\",\"Maintenance\"\r\n"
                         "\"D\",\"6/1/2006\",\"0\",\"365\",\"0\",\"Inspection\",\"\"\r\n"
                         "\"DM\",\"7/1/2006\",\"10000\",\"30\",\"500\",\"Tyres\",\"\"\r\n"
                         "\"\",\"8/1/2006\",\"0\",\"0\",\"0\",\"Unknown kind\",\"\"\r\n"));

    ScriptedPrompt prompt;
    ASSERT_TRUE(ImportReminders(*store, Path(QStringLiteral("rem.csv")), prompt));
    Reopen();
    // Four were there and three of the four lines came in, so the copies stand at 4, 5 and 6.
    ASSERT_EQ(store->ReminderCount(), 7) << "the line of the unknown kind is skipped";
    const CReminder* oil = store->ReminderAt(4);
    EXPECT_EQ(oil->Type(), CReminder::kByMileage);
    // The tenth lost on export does not return: 45678 * 10 = 456780.
    EXPECT_EQ(oil->DueOdometer(), 456780u) << "whole units only";
    EXPECT_EQ(oil->RepeatMileage(), 150000u);
    EXPECT_EQ(oil->Category(), QStringLiteral("Maintenance"));
    const CReminder* tyres = store->ReminderAt(6);
    EXPECT_EQ(tyres->Type(), CReminder::kByDateOrMileage);
    EXPECT_EQ(tyres->DueDate(), D(2006, 7, 1));
    EXPECT_EQ(tyres->DueOdometer(), 100000u);
    EXPECT_EQ(tyres->RepeatDays(), 30);
    EXPECT_EQ(tyres->RepeatMileage(), 5000u);
    EXPECT_EQ(tyres->Title(), QStringLiteral("Tyres"));
}

TEST_F(ItemCsvTest, RecurringCostLines) {
    struct Case {
        const char* line;
        // 0 is a line read into the item. -1 is an empty date field or the end of the file, where
        // an import stops. 104 (cost), 105 (date) and 106 (interval) make an import skip the line
        // and go on.
        int code;
        uint32_t amount;
    };
    // The sign of the cost is dropped, so -12.50 gives 1250, and a grouping comma is accepted
    // inside quotes. An empty cost reads as 0. The upper limit is that of 32 bits in hundredths:
    // 42949672.96 would be 4294967296, one more than fits. A date field holding just blanks counts
    // as empty, while a day that does not exist, such as 2/30, is an invalid date.
    const Case cases[] = {
        {"1/1/2006,1/1/2007,3,-12.50,t,c", 0, 1250},
        {"1/1/2006,1/1/2007,12,\"1,000.5\",t,c", 0, 100050},
        {"1/1/2006,1/1/2007,3,", 0, 0},
        // Numbers that are no plain decimals skip the line instead of reading as 1 or 0.
        {"1/1/2006,1/1/2007,3,abc", 104, 0},
        {"1/1/2006,1/1/2007,3,1e3", 104, 0},
        {"1/1/2006,1/1/2007,3,nan", 104, 0},
        {"1/1/2006,1/1/2007,3,-inf", 104, 0},
        {"1/1/2006,1/1/2007,1e1,1", 106, 0},
        {",1/1/2007,3,1", -1, 0},
        {"1/1/2006,  ,3,1", -1, 0},
        {"", -1, 0},
        {"2/30/2006,1/1/2007,3,1", 105, 0},
        {"1/1/2006,13/1/2007,3,1", 105, 0},
        {"1/1/2006,1/1/2007,0,1", 106, 0},
        {"1/1/2006,1/1/2007,-3,1", 106, 0},
        {"1/1/2006,1/1/2007,x,1", 106, 0},
        // Numbers that do not fit their field skip the line instead of wrapping.
        {"1/1/2006,1/1/2007,99999999999,1", 106, 0},
        {"1/1/2006,1/1/2007,3,99999999999", 104, 0},
        {"1/1/2006,1/1/2007,3,--5", 104, 0},
        {"1/1/2006,1/1/2007,3,42949672.96", 104, 0},
    };
    for (const Case& c : cases) {
        WriteFile(QStringLiteral("line.csv"), QByteArray(c.line) + "\r\n");
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path(QStringLiteral("line.csv"))), 0);
        CRecurringCost item;
        EXPECT_EQ(ReadRecurringCostCsv(file, item), c.code) << c.line;
        if (c.code == 0) {
            EXPECT_EQ(item.Amount(), c.amount) << c.line;
            EXPECT_EQ(item.StartDate(), D(2006, 1, 1));
            EXPECT_EQ(item.EndDate(), D(2007, 1, 1));
            // The one good line with the amount 0 ends after the cost, so its title must be empty.
            EXPECT_EQ(item.Title(), c.amount == 0 ? QString() : QStringLiteral("t"));
        }
        // Holds for refused lines too: whatever the first result, the whole line has been consumed
        // and the next call finds the end.
        EXPECT_EQ(ReadRecurringCostCsv(file, item), -1) << "end of file";
    }
}

TEST_F(ItemCsvTest, ReminderLines) {
    struct Case {
        const char* line;
        int code;
        int type;
    };
    // The type is read without regard to case, order or blanks around it: " md " equals "DM", but
    // "DMD" is refused. Code 103 is the odometer, 105 the date, and 106 the type or one of the
    // repeat fields. Distances are multiplied by ten for storage: 429496730 would become
    // 4294967300, beyond the 4294967295 that 32 bits hold.
    const Case cases[] = {
        {" md ,1/1/2006,1,2,3,t,c", 0, CReminder::kByDateOrMileage},
        {"DM,1/1/2006,1", 0, CReminder::kByDateOrMileage},
        {"d,1/1/2006", 0, CReminder::kByDate},
        {"\"M\",\"1/1/2006\"", 0, CReminder::kByMileage},
        {"M,2/30/2006,5", 0, CReminder::kByMileage}, // a bad date does not matter by mileage
        {"D,2/30/2006,5", 105, 0},
        {"DM,2/30/2006,5", 105, 0},
        {"M, ,5", -1, 0},
        {"X,1/1/2006", 106, 0},
        {",1/1/2006", 106, 0},
        {"DMD,1/1/2006", 106, 0},
        // An empty due date ends the import whatever the type field holds: an empty line too.
        {"", -1, 0},
        {"X, ,5", -1, 0},
        // The distances are kept in tenths of 32 bits: negative or larger counts do not fit.
        {"M,1/1/2006,-5", 103, 0},
        {"M,1/1/2006,429496730", 103, 0},
        {"M,1/1/2006,99999999999", 103, 0},
        {"D,1/1/2006,0,99999999999", 106, 0},
        {"D,1/1/2006,0,0,-1", 106, 0},
        {"D,1/1/2006,0,0,429496730", 106, 0},
    };
    for (const Case& c : cases) {
        WriteFile(QStringLiteral("line.csv"), QByteArray(c.line) + "\r\n");
        CCsvFile file(QStringLiteral(","));
        ASSERT_EQ(file.OpenRead(Path(QStringLiteral("line.csv"))), 0);
        CReminder item;
        EXPECT_EQ(ReadReminderCsv(file, item), c.code) << c.line;
        if (c.code == 0) {
            EXPECT_EQ(item.Type(), c.type) << c.line;
        }
    }

    // All seven fields at once, with the largest mileage that fits: 429496729 * 10 = 4294967290.
    WriteFile(QStringLiteral("line.csv"), " md ,1/1/2006,45678,-2,429496729,title,cat\r\n");
    CCsvFile file(QStringLiteral(","));
    ASSERT_EQ(file.OpenRead(Path(QStringLiteral("line.csv"))), 0);
    CReminder item;
    ASSERT_EQ(ReadReminderCsv(file, item), 0);
    EXPECT_EQ(item.DueOdometer(), 456780u);
    EXPECT_EQ(item.RepeatDays(), -2) << "taken as read";
    EXPECT_EQ(item.RepeatMileage(), 4294967290u);
    EXPECT_EQ(item.Title(), QStringLiteral("title"));
    EXPECT_EQ(item.Category(), QStringLiteral("cat"));
}

// Only the first line may be unreadable without a word, since it is normally the title; if it can
// be read it is an item like the others. A line without a date is reported only when something
// follows it, so empty lines at the end stay silent.
TEST_F(ItemCsvTest, ImportSkipsTheTitleLineAndStopsAtTheFirstEmptyDate) {
    // What the import did not take is told in one message afterwards, by the file's lines.
    const struct {
        const char* what;
        const char* bytes;
        QStringList titles;
        // "" stands for no message at all.
        const char* report;
    } cases[] = {
        {"no title line",
         "1/1/2006,1/1/2007,3,1,first\r\n1/1/2006,1/1/2007,3,1,second\r\n",
         {"first", "second"},
         ""},
        {"a first line that cannot be read",
         "bad,1/1/2007,3,1,first\r\n1/1/2006,1/1/2007,3,1,second\r\n",
         {"second"},
         ""},
        {"third line empty",
         "Start Date\r\n1/1/2006,1/1/2007,3,1,second\r\n\r\n1/1/2006,1/1/2007,3,1,fourth\r\n",
         {"second"},
         "Line 3 has no date: the import ended there, and the lines after it were not read."},
        {"empty lines at the end", "Start Date\r\n1/1/2006,1/1/2007,3,1,second\r\n\r\n\r\n", {"second"}, ""},
        {"bad lines in between",
         "Start "
         "Date\r\n1/1/2006,1/1/2007,0,1,zero\r\n2/31/2006,1/1/2007,3,1,bad\r\n1/1/2006,1/1/2007,3,1,ok\r\n",
         {"ok"},
         "Line 2 was skipped: the interval is no whole number of months from 1.\n"
         "Line 3 was skipped: the date is not valid."},
        {"title line only", "Start Date,End Date\r\n", {}, ""},
        {"empty file", "", {}, ""},
    };
    for (const auto& c : cases) {
        // The rows share one store and an import appends, so the list is emptied first. After each
        // removal the next item is at index 0.
        while (store->RecurringCostCount() > 0) {
            ASSERT_TRUE(store->RemoveRecurringCost(0));
        }
        WriteFile(QStringLiteral("c.csv"), c.bytes);
        ScriptedPrompt prompt;
        // True even if no line became an item: an empty file or a lone title is no failure.
        EXPECT_TRUE(ImportRecurringCosts(*store, Path(QStringLiteral("c.csv")), prompt)) << c.what;
        QStringList titles;
        for (int i = 0; i < store->RecurringCostCount(); ++i)
            titles << store->RecurringCostAt(i)->Title();
        EXPECT_EQ(titles, c.titles) << c.what;
        if (*c.report == 0) {
            EXPECT_TRUE(prompt.asked.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(prompt.asked.size(), 1u) << c.what;
        EXPECT_EQ(prompt.asked[0].text, QString::fromLatin1(c.report)) << c.what;
        EXPECT_EQ(prompt.asked[0].icon, CPrompt::Icon::Warning) << c.what;
    }
}

TEST_F(ItemCsvTest, AReadErrorAddsNothing) {
    // The file fails after its first lines were read: none of them may pass for the file.
    QByteArray bytes = "Start Date\r\n";
    // Each line has 28 bytes, so the file is 12 + 3000 * 28 = 84012 bytes long and the failure set
    // at 65536 comes after many good lines.
    for (int i = 0; i < 3000; ++i)
        bytes += "1/1/2006,1/1/2007,3,1,cost\r\n";
    WriteFile(QStringLiteral("c.csv"), bytes);
    CCsvFile::SetReadFailureForTests(65536);
    ScriptedPrompt prompt;
    // The results are kept and compared later, so that the failure is switched off again before a
    // check can leave the test.
    const bool costs = ImportRecurringCosts(*store, Path(QStringLiteral("c.csv")), prompt);
    const bool reminders = ImportReminders(*store, Path(QStringLiteral("c.csv")), prompt);
    CCsvFile::SetReadFailureForTests(-1);
    EXPECT_FALSE(costs);
    EXPECT_FALSE(reminders);
    EXPECT_EQ(store->RecurringCostCount(), 0);
    EXPECT_EQ(store->ReminderCount(), 0);
    ASSERT_EQ(prompt.asked.size(), 2u);
    for (const auto& q : prompt.asked) {
        EXPECT_EQ(q.text, QStringLiteral("Could not read the file %1: Input/output error.")
                              .arg(Path(QStringLiteral("c.csv"))));
        EXPECT_EQ(q.icon, CPrompt::Icon::Error);
    }
}

TEST_F(ItemCsvTest, AnEmptyLineEndsAReminderImport) {
    // The line after the empty one is valid; it stays out because of its place alone, and it is
    // the reason for the message.
    WriteFile(QStringLiteral("r.csv"), "Type\r\nD,6/1/2006,0,0,0,first\r\n\r\nD,6/1/2006,0,0,0,after\r\n");
    ScriptedPrompt prompt;
    ASSERT_TRUE(ImportReminders(*store, Path(QStringLiteral("r.csv")), prompt));
    ASSERT_EQ(store->ReminderCount(), 1);
    EXPECT_EQ(store->ReminderAt(0)->Title(), QStringLiteral("first"));
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(
        prompt.asked[0].text,
        QStringLiteral("Line 3 has no date: the import ended there, and the lines after it were not read."));
}

TEST_F(ItemCsvTest, ImportKeepsExistingItemsAndLeavesCategoriesAlone) {
    EXPECT_TRUE(
        store->AddReminder(Reminder(CReminder::kByDate, D(2006, 6, 1), 0, 0, 0, QStringLiteral("Existing"))));
    // Equals the existing reminder in type, date and title and still becomes a second one: the
    // import does not look for duplicates.
    WriteFile(QStringLiteral("r.csv"), "Type\r\nD,6/1/2006,0,0,0,Existing,NewCategory\r\n");
    ScriptedPrompt prompt;
    ASSERT_TRUE(ImportReminders(*store, Path(QStringLiteral("r.csv")), prompt));
    ASSERT_EQ(store->ReminderCount(), 2);
    EXPECT_EQ(store->ReminderAt(0)->Title(), QStringLiteral("Existing"));
    EXPECT_EQ(store->ReminderAt(1)->Category(), QStringLiteral("NewCategory"));
    // The category stays as text in the reminder; the store's own list of categories does not grow
    // by it.
    EXPECT_FALSE(store->Categories().Contains(QStringLiteral("NewCategory")));
}

TEST_F(ItemCsvTest, FileErrors) {
    // One item, to show that none of the failures below changes the list.
    EXPECT_TRUE(
        store->AddRecurringCost(MakeRecurringCost(D(2006, 1, 1), D(2007, 1, 1), 3, 4990, QString(), QStringLiteral("x"))));
    ScriptedPrompt prompt;
    EXPECT_FALSE(ImportRecurringCosts(*store, Path(QStringLiteral("missing.csv")), prompt));
    EXPECT_FALSE(ImportReminders(*store, Path(QStringLiteral("missing.csv")), prompt));
    ASSERT_EQ(prompt.asked.size(), 2u);
    for (const auto& q : prompt.asked) {
        EXPECT_EQ(q.text, QStringLiteral("Could not read the file %1: No such file or directory.")
                              .arg(Path(QStringLiteral("missing.csv"))));
        EXPECT_EQ(q.buttons, CPrompt::Buttons::Ok);
        EXPECT_EQ(q.icon, CPrompt::Icon::Error);
    }

    // The content is valid, so the ending .txt is the reason for the refusal. Unlike a file that
    // cannot be read, it brings no message.
    WriteFile(QStringLiteral("costs.txt"), "1/1/2006,1/1/2007,3,1,x\r\n");
    ScriptedPrompt quiet;
    EXPECT_FALSE(ImportRecurringCosts(*store, Path(QStringLiteral("costs.txt")), quiet));
    EXPECT_FALSE(ExportRecurringCosts(*store, Path(QStringLiteral("costs.txt"))));
    EXPECT_FALSE(ExportReminders(*store, Path(QStringLiteral("rem.pdb"))));
    EXPECT_FALSE(ExportReminders(*store, Path(QStringLiteral("no/folder/rem.csv"))));
    EXPECT_TRUE(quiet.asked.empty());
    // The refused export must not have touched the file already there.
    EXPECT_EQ(ReadFile(QStringLiteral("costs.txt")), QByteArray("1/1/2006,1/1/2007,3,1,x\r\n"));
    EXPECT_EQ(store->RecurringCostCount(), 1);
    // The ending is compared without regard to case.
    EXPECT_TRUE(ExportRecurringCosts(*store, Path(QStringLiteral("COSTS.CSV"))));
}

} // namespace
