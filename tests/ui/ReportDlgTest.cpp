// File > "Report..." of the main window and its dialog: the span and category it opens with,
// "Save as PDF..." through the file dialog, and the charts dialog's picture commands.
#include "UiTestSupport.h"
#include "WhenModal.h"

#include "charts/dialogs/ChartsDlg.h"
#include "common/PdfText.h"
#include "core/Options.h"
#include "ui/FileDialog.h"
#include "ui/MainDlg.h"
#include "ui/ReportDlg.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Each test fills or opens a car in the fixture's store, drives a dialog by control or command
// number, and checks the request, the saved file or the clipboard. No real file dialog appears: a
// chooser function set on CFileDialog returns a path in the temporary folder. The chooser is
// static and captures locals by reference, so each test that sets one clears it again before those
// locals go away.
class ReportDlgTest : public StoreFixture {
protected:
    COptions options;

    // One entry a month from January to April, with March as the only one under Maintenance, so
    // that a span or a category can be told apart by its dates.
    void AddEntries() {
        ASSERT_TRUE(store->OpenCar("Golf"));
        Add(D(2024, 1, 10), 100000, 40000, 7000);
        Add(D(2024, 2, 10), 105000, 40000, 7100);
        Add(D(2024, 3, 10), 111000, 0, 7200, "Maintenance");
        Add(D(2024, 4, 10), 116000, 42000, 7300);
    }
    QTemporaryDir files;
};

TEST_F(ReportDlgTest, TheMainWindowOpensItWithItsSpanAndCategory) {
    AddEntries();
    options.curcar = "Golf";
    // Given in lower case, while the dialog is expected to offer the category in the store's
    // spelling.
    options.curcat = "maintenance";
    CMainDlg main(*store, options);
    // Without this flag the test would pass even if the dialog never opened, since the other
    // checks sit inside the callback.
    bool seen = false;
    WhenModal<CReportDlg>([&](CReportDlg& dialog) {
        seen = true;
        EXPECT_EQ(ControlOf<QComboBox>(&dialog, CReportDlg::kCategoryChoice)->currentText(), "Maintenance");
        const ReportRequest request = dialog.Request();
        EXPECT_EQ(request.category, "Maintenance");
        // The dialog must be closed here, or TriggerCommand() below would not return.
        dialog.reject();
    });
    ASSERT_TRUE(TriggerCommand(&main, CMainDlg::kReport));
    EXPECT_TRUE(seen);
}

TEST_F(ReportDlgTest, SavesThePdfOfTheChosenSpan) {
    AddEntries();
    CReportDlg dialog(*store, QString(), ReportSpan::AllEntries, D(2024, 1, 10), D(2024, 4, 10));
    auto* span = ControlOf<QComboBox>(&dialog, CReportDlg::kSpanChoice);
    auto* from = ControlOf<QDateEdit>(&dialog, CReportDlg::kFromDate);
    EXPECT_FALSE(from->isEnabled()) << "the own dates only for the own span";
    // The choice list follows the order of the ReportSpan values, so the enum value serves as the
    // index.
    span->setCurrentIndex(int(ReportSpan::Custom));
    EXPECT_TRUE(from->isEnabled());
    from->setDate(QDate(2024, 2, 1));
    ControlOf<QDateEdit>(&dialog, CReportDlg::kToDate)->setDate(QDate(2024, 3, 31));

    const QString path = files.filePath("golf.pdf");
    std::vector<CFileDialog::Request> requests;
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        requests.push_back(r);
        return path;
    });
    ControlOf<QPushButton>(&dialog, CReportDlg::kSavePdf)->click();
    CFileDialog::SetChooser({});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].proposedName, "Golf.pdf");
    // The chosen span runs from February 1 to March 31. The entry of February 10 must be printed,
    // while those of January 10 and April 10 lie just outside and must not be.
    const QString all = PdfPages(path).join('\n');
    EXPECT_TRUE(all.contains("Time span: 2/1/2024 \u2013 3/31/2024")) << all.toStdString();
    EXPECT_TRUE(all.contains("2/10/2024"));
    EXPECT_FALSE(all.contains("1/10/2024"));
    EXPECT_FALSE(all.contains("4/10/2024"));
}

TEST_F(ReportDlgTest, ChartsDialogSavesAndCopiesThePicture) {
    AddEntries();
    options.chartviewtype = 5;
    CChartsDlg dialog(*store, options);
    dialog.resize(240, 320);
    dialog.show();
    QApplication::processEvents();
    // The same command writes both formats; only the extension of the chosen path differs.
    for (const char* name : {"chart.png", "chart.svg"}) {
        const QString path = files.filePath(name);
        CFileDialog::SetChooser([&](const CFileDialog::Request&) { return path; });
        ASSERT_TRUE(TriggerCommand(&dialog, CChartsDlg::kSaveImage)) << name;
        CFileDialog::SetChooser({});
        EXPECT_TRUE(QFile::exists(path)) << name;
    }
    EXPECT_FALSE(QImage(files.filePath("chart.png")).isNull());
    EXPECT_TRUE(QSvgRenderer(files.filePath("chart.svg")).isValid());

    // Emptied first, so that a picture left from earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(TriggerCommand(&dialog, CChartsDlg::kCopyImage));
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
}

TEST_F(ReportDlgTest, AnEmptyCarOffersToday) {
    ASSERT_TRUE(store->OpenCar("Empty"));
    SetTodayOverride(D(2024, 7, 1));
    // With no entries in the car there is no first or last date to offer, and both fields fall
    // back to the pinned day.
    CReportDlg dialog(*store, QString(), ReportSpan::AllEntries, store->FirstEntryDate(), store->LastEntryDate());
    EXPECT_EQ(ControlOf<QDateEdit>(&dialog, CReportDlg::kFromDate)->date(), QDate(2024, 7, 1));
    EXPECT_EQ(ControlOf<QDateEdit>(&dialog, CReportDlg::kToDate)->date(), QDate(2024, 7, 1));
}

} // namespace
