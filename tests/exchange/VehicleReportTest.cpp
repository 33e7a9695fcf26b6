// The vehicle report as a reader gets it: the PDF read back with pdftotext, in English and in
// German, a long log over many pages, a cancel and a file that cannot be written.
#include "exchange/VehicleReport.h"
#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/Statistics.h"
#include "common/PdfText.h"
#include "common/ScopedLocale.h"
#include "common/TestCar.h"
#include "core/StringTable.h"
#include "core/Translation.h"
#include "exchange/ReportLayout.h"
#include "items/Reminder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Each test fills a store with a car, writes its report to a PDF and checks the text read back
// from it page by page. The path is mostly the same: AddKnownCar stores the table kKnown,
// AllEntries builds the request, Write produces the pages and ExpectKnownCar searches them for
// rows it formats from the same table. Today is pinned to 2024-07-01 for each test, because the
// print date and the next due dates depend on it. The two ReportLayout tests at the end need
// neither store nor PDF and check the arithmetic of pages, columns and paper.
class VehicleReportTest : public ::testing::Test, public TestCar {
protected:
    void SetUp() override { SetTodayOverride(D(2024, 7, 1)); }
    void TearDown() override {
        // Both overrides outlive a test object, so they are undone here, where an early return
        // from an ASSERT in the test body cannot skip them.
        SetTodayOverride(CDate::Invalid());
        CTranslation::Remove();
    }

    // Numbers are fixed point: the odometer has one decimal, fuel three and cost two. The first
    // row is thus 10000.0 on the odometer, 40.000 of fuel and a cost of 60.00. A fuel of 0 means a
    // cost that is no refuel.
    struct Known {
        CDate date;
        uint32_t odometer;
        uint32_t fuel;
        uint32_t cost;
        Mark mark;
        const char* category;
        const char* note;
    };
    // Full, partial and missing refuels, a cost of another category and a credit, each with a note.
    static constexpr Known kKnown[] = {
        {CDate::FromDays(45296), 100000, 40000, 6000, kFull, "Fuel", "first fill"},           // 2024-01-05
        {CDate::FromDays(45332), 105000, 20000, 3100, kPartial, "Fuel", "half tank"},         // 2024-02-10
        {CDate::FromDays(45352), 108000, 0, 25000, kFull, "Maintenance", "brake pads"},       // 2024-03-01
        {CDate::FromDays(45366), 110000, 35000, 5250, kFull, "Fuel", "motorway"},             // 2024-03-15
        {CDate::FromDays(45432), 116000, 38000, 5700, kMissing, "Fuel", "holiday"},           // 2024-05-20
        {CDate::FromDays(45444), 117000, 0, 4000, kCredit, "Maintenance", "warranty refund"}, // 2024-06-01
    };

    // An ASSERT that fails in here only leaves this method; the calling test goes on with what was
    // stored so far.
    void AddKnownCar() {
        for (const Known& k : kKnown) {
            CLogEntry e = MakeEntry(k.date, k.odometer, k.fuel, k.cost, QString::fromUtf8(k.category),
                                    QString::fromUtf8(k.note));
            // A row marked kFull takes none of these branches and is stored as MakeEntry returns
            // it.
            if (k.mark == kPartial)
                e.SetPartialRefuel();
            else if (k.mark == kMissing)
                e.SetMissingRefuel();
            else if (k.mark == kCredit)
                e.SetCredit(true);
            ASSERT_TRUE(store->SaveEntry(e));
        }
        // Every 6 months from 2024-01-01 puts a due date on 2024-07-01, the pinned today. The
        // report must still show that day as the next one and not skip ahead to 2025-01-01.
        ASSERT_TRUE(store->AddRecurringCost(MakeRecurringCost(D(2024, 1, 1), D(2025, 12, 31), 6, 30000,
                                                              QStringLiteral("Maintenance"),
                                                              QStringLiteral("Insurance"))));
        auto reminder = std::make_unique<CReminder>();
        reminder->SetTitle(QStringLiteral("Inspection"));
        reminder->SetCategory(QStringLiteral("Maintenance"));
        reminder->SetDueDate(D(2025, 3, 1));
        ASSERT_TRUE(store->AddReminder(std::move(reminder)));
    }

    // A failed write is recorded with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. Callers therefore check the page count before they index into the list. The
    // file name is the same each time, so a second call in one test replaces the first report.
    QStringList Write(const ReportRequest& request) {
        const QString path = Path(QStringLiteral("report.pdf"));
        QString error;
        EXPECT_EQ(CVehicleReport::WritePdf(*store, request, path, &error), CVehicleReport::Result::Written)
            << error.toStdString();
        return PdfPages(path);
    }

    ReportRequest AllEntries() {
        return CVehicleReport::MakeRequest(*store, ReportSpan::AllEntries, TodayDate(), CDate(), CDate(),
                                           QString());
    }

    // The summary rows and every entry of the known car, and a page number at the foot of
    // every page, in the texts of the language and locale in force.
    void ExpectKnownCar(const QStringList& pages, const QString& pageText, const QString& partial,
                        const QString& missing) {
        // An empty list has to stop the method here, because the failure message further down
        // calls pages.back().
        ASSERT_FALSE(pages.isEmpty());
        const QString all = pages.join(QLatin1Char('\n'));
        // The expected rows are computed afresh from the store over the same span, so this proves
        // that the report agrees with CStatistics, not that the figures themselves are right.
        // Titles and values come out in the language and locale in force at the call.
        CStatistics statistics(store.get());
        const ReportRequest request = AllEntries();
        const auto rows = statistics.SummaryRows(request.start, request.end, QString());
        // Without a minimum, an empty list of rows would let the loop below pass without checking
        // anything.
        ASSERT_GT(rows.size(), 3u);
        for (const CSummaryRow& row : rows) {
            // Title and value on one line, as the main window's list pairs them.
            const QRegularExpression line(QRegularExpression::escape(row.title) + QStringLiteral(" +") +
                                              QRegularExpression::escape(row.value) + QStringLiteral("\\s*$"),
                                          QRegularExpression::MultilineOption);
            EXPECT_TRUE(line.match(all).hasMatch())
                << row.title.toStdString() << " " << row.value.toStdString();
        }
        // The pattern for an entry is built column by column in print order. Only blanks may stand
        // between two columns, so a mark printed on a full refuel or on a credit would break the
        // match.
        for (const Known& k : kKnown) {
            QString cost = FormatFixed(k.cost, 2, -1);
            // The credit is stored as a positive 4000 with a flag, so the sign has to be added
            // from the mark.
            if (k.mark == kCredit)
                cost = FormatNegativeFixed(k.cost, 2, -1);
            QString pattern =
                QRegularExpression::escape(FormatDate(k.date)) + QStringLiteral(" +") +
                QRegularExpression::escape(FormatFixed(k.odometer, 1, 0)) + QStringLiteral(" +") +
                QRegularExpression::escape(QString::fromUtf8(k.category)) + QStringLiteral(" +");
            // Entries without fuel leave this column and the price column blank, and the run of
            // blanks in the pattern then spans both.
            if (k.fuel)
                pattern += QRegularExpression::escape(FormatFixed(k.fuel, 3, -1)) + QStringLiteral(" +");
            pattern += QRegularExpression::escape(cost) + QStringLiteral(" +");
            // The price is cost divided by fuel to three decimals: 60.00 by 40.000 gives 1.500,
            // and 31.00 by 20.000 gives 1.550. The check for fuel also keeps a zero out of the
            // division.
            if (k.fuel)
                pattern +=
                    QRegularExpression::escape(FormatFixed(DivideFixed(k.cost, 2, k.fuel, 3, 3), 3, -1)) +
                    QStringLiteral(" +");
            // The two mark texts go into the expression unescaped, so callers must pass words
            // without characters special to a regular expression.
            if (k.mark == kPartial)
                pattern += partial + QStringLiteral(" +");
            if (k.mark == kMissing)
                pattern += missing + QStringLiteral(" +");
            pattern += QRegularExpression::escape(QString::fromUtf8(k.note));
            EXPECT_TRUE(QRegularExpression(pattern).match(all).hasMatch()) << pattern.toStdString() << " in\n"
                                                                           << pages.back().toStdString();
        }
        // The first arg fills %1 with the page counted from 1, the second fills %2 with the total,
        // as in "Page 1 of 3".
        for (int i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].contains(pageText.arg(i + 1).arg(pages.size()))) << "page " << i + 1 << ":\n"
                                                                                  << pages[i].toStdString();
    }
};

TEST_F(VehicleReportTest, EnglishReportHoldsTitleSummaryItemsAndEveryEntry) {
    AddKnownCar();
    const QStringList pages = Write(AllEntries());
    // The checks below index pages 0 and 1, so a wrong count must end the test here.
    ASSERT_EQ(pages.size(), 3) << "front page, charts, one page of log";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Vehicle Report")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Car: Test")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Time span: All Entries")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Category: All Categories")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Printed on: 7/1/2024")));
    // The recurring cost is next due today, the reminder on its date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Insurance +Maintenance +300.00 +6 +7/1/2024"))
                    .match(pages[0])
                    .hasMatch())
        << pages[0].toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Inspection +Maintenance +3/1/2025")).match(pages[0]).hasMatch());
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cost Per Category")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Fuel Consumption")));
    ExpectKnownCar(pages, QStringLiteral("Page %1 of %2"), QStringLiteral("partial"),
                   QStringLiteral("missing"));
}

TEST_F(VehicleReportTest, GermanReportSpeaksGermanWithGermanNumbers) {
    AddKnownCar();
    ScopedLocale locale(QStringLiteral("de_DE"));
    // The locale governs dates and numbers, the translation governs the texts; the report needs
    // both to be German throughout.
    ASSERT_TRUE(CTranslation::Install(QLocale(QStringLiteral("de_DE"))));
    const QStringList pages = Write(AllEntries());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Fahrzeugbericht")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("01.07.2024")));
    // The cost 6000 of the first entry, with a decimal comma. Page index 2 is the log.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("60,00"))) << pages[2].toStdString();
    // The categories are user data and are expected unchanged, "Fuel" and "Maintenance", in the
    // German report too.
    ExpectKnownCar(pages, QStringLiteral("Seite %1 von %2"), QStringLiteral("teilweise"),
                   QStringLiteral("fehlend"));
}

TEST_F(VehicleReportTest, SpanAndCategoryLimitTheLog) {
    AddKnownCar();
    ReportRequest request =
        CVehicleReport::MakeRequest(*store, ReportSpan::Custom, TodayDate(), D(2024, 2, 1), D(2024, 3, 10),
                                    QStringLiteral("Maintenance"));
    EXPECT_EQ(request.spanText, QStringLiteral("2/1/2024 \u2013 3/10/2024"));
    const QString all = Write(request).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("brake pads")));
    // Each kind of exclusion is covered: "half tank" lies inside the dates but is Fuel, "warranty
    // refund" is Maintenance but dated 2024-06-01, and the other two fail on both counts.
    for (const char* outside : {"first fill", "half tank", "motorway", "warranty refund"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(outside))) << outside;
    EXPECT_TRUE(all.contains(QStringLiteral("Category: Maintenance")));
}

TEST_F(VehicleReportTest, LongLogRepeatsTheHeaderOnEveryPage) {
    CDate date = D(2020, 1, 1);
    constexpr int kEntries = 1000;
    // One entry a day with 100.0 more on the odometer each time, so every date is unique; the last
    // is 2022-09-26.
    for (int i = 0; i < kEntries; ++i)
        Add(date.AddDays(i), uint32_t(100000 + i * 1000), 30000, 4500);
    const QStringList pages = Write(AllEntries());
    ASSERT_GT(pages.size(), 10);
    int logPages = 0;
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
        // The front page and the charts come first and carry no log header.
        if (i < 2)
            continue;
        ++logPages;
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral("Date +Mileage +Category +Fuel \\(l\\) +Cost \\(EUR\\) +Price +Marks +Note"))
                .match(pages[i])
                .hasMatch())
            << "page " << i + 1 << ":\n"
            << pages[i].left(400).toStdString();
    }
    const QString all = pages.join(QLatin1Char('\n'));
    // The blanks after the date require it to stand in a column of its own. ASSERT ends the loop
    // at the first missing entry instead of reporting up to a thousand.
    for (int i = 0; i < kEntries; ++i)
        ASSERT_TRUE(all.contains(FormatDate(date.AddDays(i)) + QStringLiteral("   ")))
            << FormatDate(date.AddDays(i)).toStdString();
    EXPECT_EQ(logPages, pages.size() - 2);
}

TEST_F(VehicleReportTest, CancelAndFailureLeaveNoFile) {
    AddKnownCar();
    const QString path = Path(QStringLiteral("cancelled.pdf"));
    int seen = 0;
    EXPECT_EQ(CVehicleReport::WritePdf(*store, AllEntries(), path, nullptr,
                                       [&](int done, int count) {
                                           // The total is 3 on each call, the same as the page
                                           // count of the finished report. Returning false asks
                                           // the writer to stop, which happens here once done
                                           // reaches 2.
                                           EXPECT_EQ(count, 3);
                                           seen = done;
                                           return done < 2;
                                       }),
              CVehicleReport::Result::Cancelled);
    // Had the writer gone on after the refusal, the callback would have raised this to 3.
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(QFile::exists(path));

    QString error;
    // The parent folder does not exist, so the file cannot be created, and the error must name the
    // full path.
    const QString nowhere = Path(QStringLiteral("no such folder/report.pdf"));
    EXPECT_EQ(CVehicleReport::WritePdf(*store, AllEntries(), nowhere, &error),
              CVehicleReport::Result::Failed);
    EXPECT_TRUE(error.contains(nowhere)) << error.toStdString();
}

TEST_F(VehicleReportTest, EmptyCarStillGivesAReport) {
    const QStringList pages = Write(AllEntries());
    // A log without entries still takes up its page, so the layout of three pages holds for an
    // empty car.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(LoadStringRes(Str::NoData)));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 3 of 3")));
}

TEST(ReportLayout, Pagination) {
    using Run = CReportLayout::PageRun;
    // A run is the first row and the number of rows. No rows give one empty run rather than none,
    // so there is still a page to draw.
    EXPECT_EQ(CReportLayout::PaginateRows(0, 40), (std::vector<Run>{{0, 0}}));
    EXPECT_EQ(CReportLayout::PaginateRows(80, 40), (std::vector<Run>{{0, 40}, {40, 40}}));
    EXPECT_EQ(CReportLayout::PaginateRows(81, 40), (std::vector<Run>{{0, 40}, {40, 40}, {80, 1}}));
    // Zero rows per page is treated as one, otherwise the paging could not advance.
    EXPECT_EQ(CReportLayout::PaginateRows(3, 0), (std::vector<Run>{{0, 1}, {1, 1}, {2, 1}}));

    // The header height comes off first: (1000 - 100) / 30 gives 30 rows.
    EXPECT_EQ(CReportLayout::RowsPerPage(1000, 100, 30), 30);
    EXPECT_EQ(CReportLayout::RowsPerPage(100, 100, 30), 1) << "a page always takes a row";
    // A row height of zero must not be divided by.
    EXPECT_EQ(CReportLayout::RowsPerPage(100, 10, 0), 1);

    EXPECT_EQ(CReportLayout::PaginateLines({}, 100), (std::vector<Run>{{0, 0}}));
    // 40 + 40 + 20 fills the 100 exactly and still fits; only the next line of 10 opens a second
    // page.
    EXPECT_EQ(CReportLayout::PaginateLines({40, 40, 20, 10}, 100), (std::vector<Run>{{0, 3}, {3, 1}}));
    EXPECT_EQ(CReportLayout::PaginateLines({150, 10}, 100), (std::vector<Run>{{0, 1}, {1, 1}}))
        << "a line taller than a page gets one of its own";
}

TEST(ReportLayout, ColumnsAndPaper) {
    // Thirds of 100 round down to 33, and the unit left over goes to the last column, so the
    // widths add up to the full 100.
    EXPECT_EQ(CReportLayout::ColumnWidths(100, {1, 1, 1}), (std::vector<int>{33, 33, 34}));
    EXPECT_EQ(CReportLayout::ColumnWidths(1000, {60, 40}), (std::vector<int>{600, 400}));
    EXPECT_EQ(CReportLayout::ColumnWidths(100, {}), (std::vector<int>{}));
    // Weights that sum to zero give zero widths instead of a division by zero.
    EXPECT_EQ(CReportLayout::ColumnWidths(100, {0, 0}), (std::vector<int>{0, 0}));

    const std::pair<const char*, QPageSize::PageSizeId> papers[] = {{"en_US", QPageSize::Letter},
                                                                    {"en_GB", QPageSize::A4},
                                                                    {"de_DE", QPageSize::A4},
                                                                    {"fr_FR", QPageSize::A4}};
    for (const auto& [name, paper] : papers)
        EXPECT_EQ(CReportLayout::PaperFor(QLocale(QString::fromUtf8(name))), paper) << name;
}

} // namespace
