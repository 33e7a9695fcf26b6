// CRecurringCostsDlg and CRecurringCostDlg driven by control numbers: the sorted list with
// one selection at most, "Add..." and "Edit..." in one place, "Remove" with its question,
// import and export, the layout, and the edit dialog's fields. Results are read back from
// the car store.
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include "calc/Date.h"
#include "core/Options.h"
#include "items/dialogs/DatePicker.h"
#include "items/RecurringCost.h"
#include "items/dialogs/RecurringCostDlg.h"
#include "items/dialogs/RecurringCostsDlg.h"
#include "ui/FileDialog.h"
#include "ui/MainDlg.h"
#include "ui/StripedListCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each test starts with the car "Golf" open, today pinned and the currency set. The helpers look
// controls up by number and read what the widgets show, while the tests change and check the data
// through the same store the dialogs work on.
class RecurringCostsDlgTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // A new item takes its dates from today, so a pinned day makes them predictable:
        // AddStoresTheTypedItem expects 5/10/2024 to 5/10/2025.
        SetTodayOverride(D(2024, 5, 10));
        EXPECT_TRUE(store->OpenCar("Golf"));
        EXPECT_TRUE(store->SetCurrency("EUR"));
    }
    // Amounts are in hundredths and intervals in months: 45000 is listed as 450 and edited as
    // "450.00", and 12 shows as "Year". Items keep the order of the calls as their store
    // positions, which several tests rely on.
    void AddCost(const QString& title, uint32_t amount, int interval = 12,
                 const QString& category = "Maintenance") {
        auto item = std::make_unique<CRecurringCost>();
        item->SetTitle(title);
        item->SetStartDate(D(2024, 1, 1));
        item->SetEndDate(D(2024, 12, 31));
        item->SetInterval(interval);
        item->SetAmount(amount);
        item->SetCategory(category);
        EXPECT_TRUE(store->AddRecurringCost(std::move(item)));
    }
    static QListWidget* List(const CRecurringCostsDlg& d) {
        return ControlOf<QListWidget>(&d, CRecurringCostsDlg::kList);
    }
    // Gives the texts in the order shown, which is the sorted one and not the order in the store.
    static QStringList Rows(const CRecurringCostsDlg& d) {
        QStringList rows;
        for (int i = 0; i < List(d)->count(); ++i)
            rows << List(d)->item(i)->text();
        return rows;
    }
    // A tap on a row, as the pen gives it.
    static void Tap(const CRecurringCostsDlg& d, int row) {
        QListWidget* list = List(d);
        // The rectangle is in viewport coordinates, and a list view takes its mouse input through
        // the viewport, so the click goes there and not to the list itself. The tests show the
        // dialog before they tap.
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static QString FieldText(const CRecurringCostsDlg& d) {
        return ControlOf<QLineEdit>(&d, CRecurringCostsDlg::kField)->text();
    }
    // isHidden tells whether the control itself was hidden. isVisible would also be false for each
    // control of a dialog that is not on screen.
    static bool Shown(const CRecurringCostsDlg& d, int number) { return !ControlOf(&d, number)->isHidden(); }
    static bool Enabled(const CRecurringCostsDlg& d, int number) {
        return ControlOf(&d, number)->isEnabled();
    }
    // In these dialogs control 1 is OK and control 2 is Cancel. The click works on a dialog that
    // was only constructed too, so some tests never run it modally.
    static void ClickOk(QDialog& d) { ControlOf<QPushButton>(&d, 1)->click(); }
};

// Answers the next message boxes with the button and keeps their texts.
struct BoxAnswer {
    // The callback keeps a pointer to this object, so a BoxAnswer has to stay where it was made
    // and live until the boxes are answered. The box must have the given button, since
    // QMessageBox::button returns null for one it lacks.
    explicit BoxAnswer(QMessageBox::StandardButton button)
        : driver([this, button](QMessageBox& box) {
              texts << box.text();
              box.button(button)->click();
          }) {}
    // Declared before the driver, so the list exists before the callback can append to it and is
    // destroyed after the driver.
    QStringList texts;
    ModalDriver<QMessageBox> driver;
};

} // namespace

TEST_F(RecurringCostsDlgTest, EmptyListOffersAddAndNoRemove) {
    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Recurring Costs");
    EXPECT_EQ(List(dialog)->count(), 0);
    EXPECT_TRUE(Shown(dialog, CItemListDlg::kAdd));
    EXPECT_FALSE(Shown(dialog, CItemListDlg::kEdit));
    EXPECT_FALSE(Enabled(dialog, CItemListDlg::kRemove));
    EXPECT_EQ(FieldText(dialog), "");
    // Both buttons have the same rectangle, so changing from one to the other is just a matter of
    // which is hidden.
    EXPECT_EQ(ControlOf<QPushButton>(&dialog, CItemListDlg::kAdd)->geometry(),
              ControlOf<QPushButton>(&dialog, CItemListDlg::kEdit)->geometry());
    // The title bar's close ends the dialog with OK, so the main window refreshes.
    dialog.close();
    EXPECT_EQ(dialog.result(), CPlainDialog::kOk);
}

// The item added first, "tyres", ends in the last row, so a row number can't serve as a store
// position.
TEST_F(RecurringCostsDlgTest, RowsAreSortedByTextWithTheirPositions) {
    AddCost("tyres", 30000);
    AddCost("Insurance", 45000);
    AddCost("Tax", 12000);
    CRecurringCostsDlg dialog(nullptr, *store);
    EXPECT_EQ(Rows(dialog), (QStringList{"Insurance 1/1/2024-12/31/2024:450", "Tax 1/1/2024-12/31/2024:120",
                                         "tyres 1/1/2024-12/31/2024:300"}));
    // The user data of a row holds the item's position in the store: "Insurance" was added second,
    // so row 0 carries 1.
    EXPECT_EQ(List(dialog)->item(0)->data(Qt::UserRole).toInt(), 1);
    EXPECT_EQ(List(dialog)->item(1)->data(Qt::UserRole).toInt(), 2);
    EXPECT_EQ(List(dialog)->item(2)->data(Qt::UserRole).toInt(), 0);
}

TEST_F(RecurringCostsDlgTest, ASecondTapDeselects) {
    AddCost("Insurance", 45000);
    AddCost("Tax", 12000);
    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.show();
    Tap(dialog, 1);
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(FieldText(dialog), "Tax 1/1/2024-12/31/2024:120");
    EXPECT_TRUE(Shown(dialog, CItemListDlg::kEdit));
    EXPECT_FALSE(Shown(dialog, CItemListDlg::kAdd));
    EXPECT_TRUE(Enabled(dialog, CItemListDlg::kRemove));

    // Another row takes the selection over: never two at once.
    Tap(dialog, 0);
    EXPECT_EQ(dialog.SelectedRow(), 0);
    EXPECT_EQ(List(dialog)->selectedItems().size(), 1);

    Tap(dialog, 0);
    // SelectedRow gives -1 for no selection, and the field and buttons are back in the state they
    // have for an empty list.
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_EQ(List(dialog)->selectedItems().size(), 0);
    EXPECT_EQ(FieldText(dialog), "");
    EXPECT_TRUE(Shown(dialog, CItemListDlg::kAdd));
    EXPECT_FALSE(Shown(dialog, CItemListDlg::kEdit));
    EXPECT_FALSE(Enabled(dialog, CItemListDlg::kRemove));
}

TEST_F(RecurringCostsDlgTest, LayoutFollowsTheClientSize) {
    const auto layout = CItemListDlg::LayoutFor(QSize(400, 300), QSize(220, 26));
    EXPECT_EQ(layout.field, QRect(0, 0, 220, 26));
    // b = (400 - 220 - 6) / 2 = 87
    EXPECT_EQ(layout.addEdit, QRect(223, 0, 87, 26));
    // Gaps are 3 wide: 223 + 87 + 3 = 313, and 313 + 87 = 400 ends exactly at the right edge.
    EXPECT_EQ(layout.remove, QRect(313, 0, 87, 26));
    // The list starts below the field and a gap, 26 + 3 = 29, and takes the remaining 300 - 29 =
    // 271 of the height.
    EXPECT_EQ(layout.list, QRect(0, 29, 400, 271));
    // Too small a window gives empty rectangles, never negative ones.
    const auto tiny = CItemListDlg::LayoutFor(QSize(100, 10), QSize(220, 26));
    // Unclamped, the button width would be (100 - 220 - 6) / 2 = -63 and the list height 10 - 29 =
    // -19.
    EXPECT_EQ(tiny.addEdit.width(), 0);
    EXPECT_EQ(tiny.list.height(), 0);

    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.resize(500, 400);
    dialog.show();
    // Lets pending resize and layout events reach the controls before their geometry is read.
    QApplication::processEvents();
    const QWidget* list = ControlOf(&dialog, CRecurringCostsDlg::kList);
    // The controls are placed within their parent widget, so its size is the one to compute from,
    // not the 500 x 400 given to the dialog.
    const auto applied = CItemListDlg::LayoutFor(list->parentWidget()->size(), CItemListDlg::kFieldSize);
    EXPECT_EQ(list->geometry(), applied.list);
    EXPECT_EQ(ControlOf(&dialog, CItemListDlg::kRemove)->geometry(), applied.remove);
}

TEST_F(RecurringCostsDlgTest, TheRowsTextIsShownNotOfferedForTyping) {
    AddCost("Insurance", 45000);
    for (const bool dark : {false, true}) {
        CRecurringCostsDlg dialog(nullptr, *store);
        // Starting from the style's standard palette keeps the light case independent of the theme
        // the tests run under.
        QPalette palette = QApplication::style()->standardPalette();
        if (dark) {
            palette.setColor(QPalette::Window, QColor(53, 53, 53));
            palette.setColor(QPalette::WindowText, Qt::white);
        }
        dialog.setPalette(palette); // a theme changed after the dialog was made
        dialog.show();
        Tap(dialog, 0);
        auto* field = ControlOf<QLineEdit>(&dialog, CRecurringCostsDlg::kField);
        EXPECT_EQ(field->text(), FieldText(dialog));
        EXPECT_FALSE(field->text().isEmpty());
        EXPECT_EQ(field->focusPolicy(), Qt::NoFocus) << "Tab passes it by";
        EXPECT_FALSE(field->hasFrame());
        // The field is a line edit that has to look like a label, so its background follows the
        // window colour and its text the window text colour, also when the palette changes later.
        EXPECT_EQ(field->palette().color(QPalette::Base), dialog.palette().color(QPalette::Window)) << dark;
        EXPECT_EQ(field->palette().color(QPalette::Text), dialog.palette().color(QPalette::WindowText))
            << dark;
    }
}

TEST_F(RecurringCostsDlgTest, AddStoresTheTypedItem) {
    store->AddCategory("Fuel");
    CRecurringCostsDlg dialog(nullptr, *store);
    struct Case {
        QString cost;
        uint32_t stored;
    };
    // The cost goes through the fixed-point parser: extra digits are cut, a sign dropped.
    const Case cases[] = {
        {"12.5", 1250}, {"12.345", 1234}, {"1,234.5", 123450}, {"-12.50", 1250}, {"abc", 0}};
    // In "1,234.5" the comma is skipped as a group separator, giving 1234.50 and so 123450.
    // "12.345" gives 1234, where rounding up would give 1235. Text without a number is accepted
    // and stored as 0.
    for (const Case& c : cases) {
        // The driver has to exist before OnCommand, which does not return until the edit dialog
        // has closed. A new one in each pass also starts its run count at zero.
        ModalDriver<CRecurringCostDlg> driver([&](CRecurringCostDlg& edit) {
            EXPECT_EQ(ControlOf<QLabel>(&edit, CRecurringCostDlg::kCurrency)->text(), "EUR");
            EXPECT_EQ(ControlOf<QComboBox>(&edit, CRecurringCostDlg::kInterval)->currentText(), "Year");
            EXPECT_EQ(ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kCost)->text(), "0.00");
            ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kTitle)->setText("Parking " + c.cost);
            ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kCost)->setText(c.cost);
            ControlOf<QComboBox>(&edit, CRecurringCostDlg::kCategory)->setEditText("Garage");
            // Index 0 is "Month", so the stored interval of 1 shows that the choice replaced the
            // default "Year".
            ControlOf<QComboBox>(&edit, CRecurringCostDlg::kInterval)->setCurrentIndex(0);
            ClickOk(edit);
        });
        const int before = store->RecurringCostCount();
        dialog.OnCommand(CItemListDlg::kAdd);
        ASSERT_EQ(driver.runs, 1);
        ASSERT_EQ(store->RecurringCostCount(), before + 1) << c.cost.toStdString();
        // A new item goes to the end of the store, so the count from before the command is its
        // position.
        const CRecurringCost* item = store->RecurringCostAt(before);
        EXPECT_EQ(item->Amount(), c.stored) << c.cost.toStdString();
        EXPECT_EQ(item->Title(), "Parking " + c.cost);
        EXPECT_EQ(item->Interval(), 1);
        EXPECT_EQ(item->StartDate(), D(2024, 5, 10));
        // The dates were not touched in the dialog: a new item runs from today to the same day one
        // year later.
        EXPECT_EQ(item->EndDate(), D(2025, 5, 10));
    }
    // One list dialog served all the passes, so it has to pick up each new item without being
    // reopened.
    EXPECT_EQ(List(dialog)->count(), int(std::size(cases)));
    // The new category joined the car's list.
    EXPECT_TRUE(store->Categories().Contains("Garage"));

    // What was stored is what the car reads back after a new start.
    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    ASSERT_EQ(store->RecurringCostCount(), int(std::size(cases)));
    EXPECT_EQ(store->RecurringCostAt(0)->Amount(), 1250u);
    // Position 2 belongs to the third case, "1,234.5".
    EXPECT_EQ(store->RecurringCostAt(2)->Amount(), 123450u);
}

TEST_F(RecurringCostsDlgTest, CancelAddsNothing) {
    CRecurringCostsDlg dialog(nullptr, *store);
    ModalDriver<CRecurringCostDlg> driver([](CRecurringCostDlg& edit) {
        ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kTitle)->setText("Never");
        // Control 2 is Cancel, so the title typed just before must not reach the store.
        ControlOf<QPushButton>(&edit, 2)->click();
    });
    dialog.OnCommand(CItemListDlg::kAdd);
    EXPECT_EQ(driver.runs, 1);
    EXPECT_EQ(store->RecurringCostCount(), 0);
    EXPECT_EQ(List(dialog)->count(), 0);
}

TEST_F(RecurringCostsDlgTest, AnEndDateBeforeTheStartBecomesTheStart) {
    AddCost("Insurance", 45000);
    // The dialog gets a reference to the item in the store and writes its fields there on OK, so
    // the result can be read from the item directly.
    CRecurringCost& item = *store->RecurringCostAt(0);
    CRecurringCostDlg edit(nullptr, *store, item);
    ControlOf<CDatePicker>(&edit, CRecurringCostDlg::kFrom)->SetDate(D(2024, 6, 1));
    ControlOf<CDatePicker>(&edit, CRecurringCostDlg::kTo)->SetDate(D(2024, 3, 1));
    ClickOk(edit);
    EXPECT_EQ(item.StartDate(), D(2024, 6, 1));
    // The start of 6/1 wins over the earlier end of 3/1: the end is moved and the start is kept.
    EXPECT_EQ(item.EndDate(), D(2024, 6, 1));
}

TEST_F(RecurringCostsDlgTest, EditDialogShowsTheItem) {
    // This category differs from the list's "Maintenance" only in case, so it must not appear as
    // an extra entry beside "Maintenance" and "Fuel".
    AddCost("Insurance", 45000, 6, "maintenance");
    store->AddCategory("Fuel");
    CRecurringCostDlg edit(nullptr, *store, *store->RecurringCostAt(0));
    EXPECT_EQ(ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kTitle)->text(), "Insurance");
    EXPECT_EQ(ControlOf<CDatePicker>(&edit, CRecurringCostDlg::kFrom)->Date(), D(2024, 1, 1));
    EXPECT_EQ(ControlOf<CDatePicker>(&edit, CRecurringCostDlg::kTo)->Date(), D(2024, 12, 31));
    EXPECT_EQ(ControlOf<QComboBox>(&edit, CRecurringCostDlg::kInterval)->currentText(), "Half Year");
    EXPECT_EQ(ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kCost)->text(), "450.00");
    auto* category = ControlOf<QComboBox>(&edit, CRecurringCostDlg::kCategory);
    // The car's category list, and the item's category shown as the list spells it.
    EXPECT_EQ(category->count(), 2);
    EXPECT_EQ(category->currentText(), "Maintenance");
    ControlOf<QPushButton>(&edit, 2)->click();
    EXPECT_EQ(store->RecurringCostAt(0)->Title(), "Insurance");
}

TEST_F(RecurringCostsDlgTest, IntervalListAndItsMonths) {
    struct Case {
        int32_t months;
        int index;
        int32_t afterOk;
    };
    // An interval the list lacks (from a file) shows "Month" and becomes monthly on OK.
    const Case cases[] = {{1, 0, 1}, {2, 0, 1}, {3, 1, 3}, {6, 2, 6}, {12, 3, 12}, {24, 0, 1}};
    for (const Case& c : cases) {
        // The item is not in the store. The dialog works on the reference alone, so the outcome
        // can be read from this local object.
        CRecurringCost item;
        item.SetInterval(c.months);
        CRecurringCostDlg edit(nullptr, *store, item);
        EXPECT_EQ(ControlOf<QComboBox>(&edit, CRecurringCostDlg::kInterval)->currentIndex(), c.index);
        ClickOk(edit);
        // OK writes the interval back even when nobody touched the box, so opening an item with 24
        // months and confirming it leaves 1.
        EXPECT_EQ(item.Interval(), c.afterOk) << c.months;
    }
}

TEST_F(RecurringCostsDlgTest, EditMovesTheRowAndKeepsItSelected) {
    // The interval of 2 has no entry in the box, so the dialog shows "Month" and OK stores 1, as
    // checked after the reopening below.
    AddCost("Insurance", 45000, 2);
    AddCost("Tax", 12000);
    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.show();
    Tap(dialog, 0);
    ASSERT_EQ(dialog.SelectedRow(), 0);
    ModalDriver<CRecurringCostDlg> driver([](CRecurringCostDlg& edit) {
        EXPECT_EQ(ControlOf<QComboBox>(&edit, CRecurringCostDlg::kInterval)->currentText(), "Month");
        ControlOf<QLineEdit>(&edit, CRecurringCostDlg::kTitle)->setText("Vignette");
        ClickOk(edit);
    });
    // Visibility is checked by itself because click() works on a hidden button as well.
    ASSERT_TRUE(ControlOf<QPushButton>(&dialog, CItemListDlg::kEdit)->isVisible());
    ControlOf<QPushButton>(&dialog, CItemListDlg::kEdit)->click();
    ASSERT_EQ(driver.runs, 1);
    EXPECT_EQ(Rows(dialog), (QStringList{"Tax 1/1/2024-12/31/2024:120", "Vignette 1/1/2024-12/31/2024:450"}));
    // The new title sorts after "Tax", so the item moves from row 0 to row 1. The selection
    // follows the item and not the row number.
    EXPECT_EQ(dialog.SelectedRow(), 1);
    EXPECT_EQ(FieldText(dialog), "Vignette 1/1/2024-12/31/2024:450");
    // Only the row changed: the item is still at position 0 in the store.
    EXPECT_EQ(List(dialog)->item(1)->data(Qt::UserRole).toInt(), 0);

    EXPECT_TRUE(store->CloseCar());
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_EQ(store->RecurringCostAt(0)->Title(), "Vignette");
    EXPECT_EQ(store->RecurringCostAt(0)->Interval(), 1);
}

TEST_F(RecurringCostsDlgTest, RemoveAsksFirst) {
    AddCost("Insurance", 45000);
    AddCost("Tax", 12000);
    CRecurringCostsDlg dialog(nullptr, *store);
    dialog.show();
    Tap(dialog, 1);
    {
        // The block ends this answer's life before the next one is made, so each collects just the
        // texts of its own question.
        BoxAnswer cancel(QMessageBox::Cancel);
        ControlOf<QPushButton>(&dialog, CItemListDlg::kRemove)->click();
        EXPECT_EQ(cancel.texts,
                  QStringList{"The following recurring cost will be removed:\nTax 1/1/2024-12/31/2024:120"});
    }
    EXPECT_EQ(store->RecurringCostCount(), 2);
    // Cancel keeps the selection too, so the second click on "Remove" asks about the same row.
    EXPECT_EQ(dialog.SelectedRow(), 1);
    {
        BoxAnswer ok(QMessageBox::Ok);
        ControlOf<QPushButton>(&dialog, CItemListDlg::kRemove)->click();
        EXPECT_EQ(ok.texts.size(), 1);
    }
    ASSERT_EQ(store->RecurringCostCount(), 1);
    EXPECT_EQ(store->RecurringCostAt(0)->Title(), "Insurance");
    EXPECT_EQ(Rows(dialog), QStringList{"Insurance 1/1/2024-12/31/2024:450"});
    // The selection is not passed on to the row that is left, so a further removal needs a new
    // tap.
    EXPECT_EQ(dialog.SelectedRow(), -1);
    EXPECT_FALSE(Enabled(dialog, CItemListDlg::kRemove));
}

TEST_F(RecurringCostsDlgTest, ExportThenImportDoublesTheList) {
    AddCost("Insurance", 45067);
    CRecurringCostsDlg dialog(nullptr, *store);
    QTemporaryDir files;
    const QString path = files.filePath("costs.csv");
    std::vector<CFileDialog::Request> requests;
    // The chooser stands in for the file dialog: it records what was asked for and returns the
    // same path for export and import. It refers to local variables and is set statically, so it
    // has to be replaced before they go.
    CFileDialog::SetChooser([&](const CFileDialog::Request& r) {
        requests.push_back(r);
        return path;
    });
    // The export must come first, because the import reads the file it writes.
    EXPECT_TRUE(TriggerCommand(&dialog, CItemListDlg::kExport));
    EXPECT_TRUE(TriggerCommand(&dialog, CItemListDlg::kImport));
    CFileDialog::SetChooser({});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filters, QStringList{"Comma Separated (*.csv)"});
    EXPECT_EQ(requests[0].defaultExtension, "csv");
    // The proposed name is made from the car's name and the default extension.
    EXPECT_EQ(requests[0].proposedName, "Golf.csv");
    EXPECT_FALSE(requests[1].save);
    EXPECT_EQ(requests[1].filters, QStringList{"Comma Separated (*.csv)"});

    // Import adds to the list without looking for duplicates, so the one exported item is there
    // twice.
    ASSERT_EQ(store->RecurringCostCount(), 2);
    // The hundredths survive the way through the file: 45067 is 450.67, though other amounts here
    // are whole.
    EXPECT_EQ(store->RecurringCostAt(1)->Amount(), 45067u);
    EXPECT_EQ(List(dialog)->count(), 2);
}

TEST_F(RecurringCostsDlgTest, ImportFailuresAreShownAndChangeNothing) {
    AddCost("Insurance", 45000);
    CRecurringCostsDlg dialog(nullptr, *store);
    QTemporaryDir files;
    // A missing file is told with the system's reason; another ending is no CSV file at all.
    const struct {
        QString name;
        QString text;
    } cases[] = {
        {"missing.csv",
         "Could not read the file " + files.filePath("missing.csv") + ": No such file or directory."},
        {"costs.txt", "Could not import file. The file format is invalid."},
    };
    // Neither file exists, yet only the .csv name gets the system's reason. The ending is
    // therefore judged before any attempt to read the file.
    for (const auto& c : cases) {
        CFileDialog::SetChooser([&](const CFileDialog::Request&) { return files.filePath(c.name); });
        // A new answer in each pass keeps the texts of the earlier case out of the comparison.
        BoxAnswer ok(QMessageBox::Ok);
        TriggerCommand(&dialog, CItemListDlg::kImport);
        EXPECT_EQ(ok.texts, QStringList{c.text}) << c.name.toStdString();
    }
    CFileDialog::SetChooser({});
    EXPECT_EQ(store->RecurringCostCount(), 1);
    EXPECT_EQ(List(dialog)->count(), 1);
}

TEST_F(RecurringCostsDlgTest, AFailedExportSaysSo) {
    CRecurringCostsDlg dialog(nullptr, *store);
    // The folder does not exist, so the file can't be created. Unlike a failed import, the message
    // gives neither path nor reason.
    CFileDialog::SetChooser([](const CFileDialog::Request&) { return QString("/nonexistent/folder/x.csv"); });
    BoxAnswer ok(QMessageBox::Ok);
    TriggerCommand(&dialog, CItemListDlg::kExport);
    CFileDialog::SetChooser({});
    EXPECT_EQ(ok.texts, QStringList{"Error writing file"});
}

TEST_F(RecurringCostsDlgTest, MainWindowOpensItAndRefreshes) {
    COptions options;
    Add(D(2024, 1, 1), 100000, 0, 1000, "Fuel");
    CMainDlg main(*store, options);
    // Replaces the showing of due reminders, so no such dialog can open and hold up the test.
    main.SetDueReminderShower([](int) { return 2; });
    // Finds the row by its label, so the test does not depend on where the summary puts it. A
    // missing row gives an empty string, which the check for "460" would catch.
    const auto totalCost = [&main] {
        const auto* list = ControlOf<CStripedListCtrl>(&main, CMainDlg::kSummaryList);
        for (int row = 0; row < list->ItemCount(); ++row)
            if (list->ItemText(row, 0) == "Total Cost")
                return list->ItemText(row, 1);
        return QString();
    };
    const QString before = totalCost();
    // The cost goes into the store while the list dialog is open, so the summary can change only
    // if the main window refreshes after the close.
    ModalDriver<CRecurringCostsDlg> driver([this](CRecurringCostsDlg& costs) {
        AddCost("Insurance", 45000);
        costs.close();
    });
    ASSERT_TRUE(TriggerCommand(&main, CMainDlg::kRecurringCosts));
    EXPECT_EQ(driver.runs, 1);
    // The cost due on the day of the only entry is in the summary now.
    EXPECT_NE(totalCost(), before);
    // The entry's 1000 is 10.00 and the cost's 45000 is 450.00, together 460.
    EXPECT_TRUE(totalCost().contains("460")) << totalCost().toStdString();
}
