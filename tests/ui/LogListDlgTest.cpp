// CLogListDlg driven by control and command numbers: the labels and their menus, the value
// columns, the filling rule, the column widths, the tap-and-hold menu with Cut, Copy, Paste
// and Remove, the keys, row activation and "New", the title, and "Log..." of the main window.
#include "UiTestSupport.h"

#include "ModalDriver.h"

#include "core/ByteBuffer.h"
#include "core/Options.h"
#include "ui/Clipboard.h"
#include "ui/DropDownLabel.h"
#include "ui/InputDlg.h"
#include "ui/LogListDlg.h"
#include "ui/MainDlg.h"
#include "ui/MenuListCtrl.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace {

// Answers every message box with the given button and keeps its text and icon.
class MessageBoxAnswerer {
public:
    // A message box blocks the code that opened it, so the answer has to come from a timer running
    // in the box's own event loop. Create the object before the step that asks and let it go out
    // of scope afterwards. The given button must be one that the box has.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Text and icon are read before the click, because the click ends the box and its
                // owner may then destroy it.
                texts << box->text();
                icons << box->icon();
                box->button(answer)->click();
            }
        });
        m_timer.start(5);
    }
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// Starts with the car Golf, the units behind the km and l columns, EUR and an empty clipboard. A
// test fills the store and sets options first, then calls Open, since the dialog takes its view
// and category from options as it opens. The helpers below reach controls and commands by number,
// as the dialog's own wiring does.
class LogListDlgTest : public StoreFixture {
protected:
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        EXPECT_TRUE(store->OpenCar(QStringLiteral("Golf")));
        const bool yes = true;
        EXPECT_TRUE(store->SetUnits(&yes, &yes, &yes));
        EXPECT_TRUE(store->SetCurrency(QStringLiteral("EUR")));
        // The clipboard belongs to the whole program and outlasts a test; an entry left on it
        // would enable Paste in the next one.
        QGuiApplication::clipboard()->clear();
    }

    // Start at 10000.0 km, refuels of 40 l for 60.00 and 45 l for 67.50, a credit between.
    void AddLog() {
        // From row to row the odometer grows by 500.0, 200.0 and 400.0 km, and the two refuels are
        // 600.0 km apart. The expected distances and economy figures below come from these
        // numbers.
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        Add(D(2024, 2, 20), 107000, 0, 2500, "Maintenance");
        Add(D(2024, 3, 10), 111000, 45000, 6750);
    }
    // The dialog is shown and its events are run before it is handed out, so rows have real
    // positions and columns their final widths.
    std::unique_ptr<CLogListDlg> Open() {
        auto dialog = std::make_unique<CLogListDlg>(*store, options);
        dialog->resize(480, 640);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    static CMenuListCtrl* List(const CLogListDlg& d) {
        return ControlOf<CMenuListCtrl>(&d, CLogListDlg::kEntryList);
    }
    static CDropDownLabel* Label(const CLogListDlg& d, int number) {
        return ControlOf<CDropDownLabel>(&d, number);
    }
    // Reads the texts as displayed, from the top row down, so one comparison checks the row count,
    // the order and the format together.
    static QStringList Column(const CLogListDlg& d, int column) {
        QStringList texts;
        for (int row = 0; row < List(d)->ItemCount(); ++row)
            texts << List(d)->ItemText(row, column);
        return texts;
    }
    static QStringList Headings(const CLogListDlg& d) {
        QStringList texts;
        for (int column = 0; column < List(d)->ColumnCount(); ++column)
            texts << List(d)->ColumnHeading(column);
        return texts;
    }
    // The tap-and-hold gesture on a row; answers the menu it opened.
    static QMenu* TapAndHold(CLogListDlg& d, int row) {
        CMenuListCtrl* list = List(d);
        // A row that is scrolled out has its rectangle outside the viewport, and the gesture would
        // miss it.
        list->EnsureVisible(row);
        const QPoint at = list->RowRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        // Null when the gesture opened no menu, which callers check before they look for a
        // command.
        return OpenPopup();
    }
    // Tap-and-hold on the row, then the menu item, as long as it is enabled.
    static bool RowCommand(CLogListDlg& d, int row, int command) {
        // Answers false both when no menu came up and when the item is disabled, so callers assert
        // on the result to know that the command ran.
        QMenu* menu = TapAndHold(d, row);
        if (!menu)
            return false;
        const bool done = TriggerCommand(menu, command);
        ClosePopups();
        return done;
    }
    static void ChooseFromLabel(CLogListDlg& d, int label, int command) {
        // Triggers the item without opening the menu, so no popup has to be closed afterwards. The
        // ASSERT needs a void function and ends just this helper.
        QAction* action = CMenuTable::FindCommand(Label(d, label)->Menu(), command);
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    }
    // The packed entry as a program would leave it on the system clipboard.
    static void PutOnClipboard(const QByteArray& bytes, const QString& text = QString()) {
        auto* data = new QMimeData;
        data->setText(text);
        data->setData(CClipboard::PrivateMimeType(), bytes);
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    static QByteArray Packed(const CLogEntry& entry) {
        CByteBuffer buffer;
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(entry.Pack(buffer));
        return buffer.Bytes();
    }
};

} // namespace

TEST_F(LogListDlgTest, OpensWithLabelsNewButtonTitleAndTheLastRowInView) {
    // Sixty rows do not fit into a window 640 pixels high, so the last one can be in view only if
    // the dialog scrolled to it.
    for (int i = 0; i < 60; ++i)
        Add(D(2023, 1, 1).AddDays(i), 100000 + uint32_t(i) * 5000, 40000, 6000);
    options.logviewtype = CLogView::Fuel;
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Golf");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "All Categories");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Prompt(), "Show Category");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->Value(), "Fuel");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->Prompt(), "Show");
    EXPECT_FALSE(Label(*dialog, CLogListDlg::kColumnLabel)->IsLeftAligned());
    EXPECT_EQ(MenuTexts(Label(*dialog, CLogListDlg::kColumnLabel)->Menu()),
              (QStringList{"Cost", "Fuel", "Economy", "Consumption", "Fuel Price", "Distance"}));

    auto* bar = dialog->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().front()->text(), "&New");
    EXPECT_EQ(CMenuTable::CommandOf(bar->actions().front()), CLogListDlg::kNew);

    CMenuListCtrl* list = List(*dialog);
    EXPECT_EQ(list->ItemCount(), 60);
    EXPECT_EQ(Headings(*dialog), (QStringList{"Date", "Mileage", "Fuel (l)"}));
    EXPECT_FALSE(list->header()->isHidden());
    EXPECT_EQ(list->ItemAlignment(0, 0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(list->ItemAlignment(0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(list->ItemAlignment(0, 2) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QRect last = list->RowRect(59);
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "the last row is scrolled into view";
    // Scrolling to the last row must not select it: the Up and Down keys behave differently once a
    // row is selected.
    EXPECT_EQ(list->SelectedRow(), -1);
}

TEST_F(LogListDlgTest, EveryValueColumnByItsCommand) {
    AddLog();
    // The first refuel covers 500.0 km with 40 l: 12.5 km/l, 8.00 l/100km and 60.00 / 40 = 1.500 a
    // litre. The second counts from the refuel before it, across the maintenance row: 600.0 km
    // with 45 l gives 13.3 and 7.50. Distance counts from the row above instead, hence 400.0.
    // Cells with nothing to compute are blank, while cost and fuel show zeros.
    const struct {
        int command;
        const char* label;
        const char* heading;
        QStringList values;
    } cases[] = {
        {32792, "Cost", "EUR", {"0.00", "60.00", "25.00", "67.50"}},
        {32794, "Fuel", "Fuel (l)", {"0.000", "40.000", "0.000", "45.000"}},
        {32803, "Economy", "km/l", {"", "12.5", "", "13.3"}},
        {32805, "Consumption", "l/100km", {"", "8.00", "", "7.50"}},
        {32858, "Fuel Price", "EUR", {"", "1.500", "", "1.500"}},
        {32862, "Distance", "km", {"", "500.0", "200.0", "400.0"}},
    };
    auto dialog = Open();
    // One dialog goes through the six columns, so each choice has to clear and refill a list that
    // still shows the previous one.
    for (const auto& c : cases) {
        ChooseFromLabel(*dialog, CLogListDlg::kColumnLabel, c.command);
        EXPECT_EQ(options.logviewtype, CLogListDlg::ViewTypeOf(c.command));
        EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->Value(), c.label);
        EXPECT_EQ(Headings(*dialog), (QStringList{"Date", "Mileage", c.heading})) << c.label;
        EXPECT_EQ(Column(*dialog, 2), c.values) << c.label;
        EXPECT_EQ(Column(*dialog, 1), (QStringList{"10,000", "10,500", "10,700", "11,100"})) << c.label;
    }
}

TEST_F(LogListDlgTest, AViewTypeOutsideTheSixShowsNothingUntilAColumnIsPicked) {
    AddLog();
    // Set before the dialog opens, as a value no menu command stands for. The list then has
    // neither columns nor rows, but the label's menu still works and brings both back.
    options.logviewtype = 9;
    auto dialog = Open();
    EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->Value(), "Name");
    EXPECT_EQ(List(*dialog)->ColumnCount(), 0);
    EXPECT_EQ(List(*dialog)->ItemCount(), 0);
    ChooseFromLabel(*dialog, CLogListDlg::kColumnLabel, 32862);
    EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->Value(), "Distance");
    EXPECT_EQ(List(*dialog)->ItemCount(), 4);
}

TEST_F(LogListDlgTest, CategoryChoiceFiltersAndDistanceFollowsTheFilter) {
    AddLog();
    options.logviewtype = CLogView::Distance;
    // Lower case on purpose: the category is found regardless of case, and the label shows it as
    // the store's list spells it.
    options.curcat = "fuel";
    auto dialog = Open();
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "Fuel") << "the list's spelling";
    EXPECT_EQ(MenuTexts(Label(*dialog, CLogListDlg::kCategoryLabel)->Menu()),
              (QStringList{"All Categories", "Fuel", "Maintenance"}));
    // With the maintenance row filtered out, the last distance is taken from the previous row
    // shown: 11100.0 - 10500.0 = 600.0, not the 400.0 of the unfiltered list.
    EXPECT_EQ(Column(*dialog, 2), (QStringList{"", "500.0", "600.0"}));

    // Category commands count up from 7000 in menu order: 7000 is all categories, 7001 Fuel and
    // 7002 Maintenance.
    ChooseFromLabel(*dialog, CLogListDlg::kCategoryLabel, 7002);
    EXPECT_EQ(options.curcat, "Maintenance");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "Maintenance");
    // The one row left has no row above it to measure from, so its distance is blank.
    EXPECT_EQ(Column(*dialog, 2), (QStringList{""}));

    ChooseFromLabel(*dialog, CLogListDlg::kCategoryLabel, 7000);
    EXPECT_EQ(options.curcat, "");
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "All Categories");
    EXPECT_EQ(List(*dialog)->ItemCount(), 4);
}

TEST_F(LogListDlgTest, ACurrentCategoryThatNoLongerExistsFallsBackToAll) {
    AddLog();
    // No entry has this category. Falling back only in the label would leave an empty list, so the
    // option itself is reset as well.
    options.curcat = "Tyres";
    auto dialog = Open();
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "All Categories");
    EXPECT_EQ(options.curcat, "");
    EXPECT_EQ(List(*dialog)->ItemCount(), 4);
}

TEST_F(LogListDlgTest, RowMenuUpdateRules) {
    AddLog();
    auto dialog = Open();
    QMenu* menu = TapAndHold(*dialog, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuTexts(menu), (QStringList{"Cut", "Copy", "Paste", "-", "Remove"}));
    EXPECT_EQ(List(*dialog)->TappedRow(), 1);
    EXPECT_EQ(List(*dialog)->SelectedRow(), 1);
    EXPECT_TRUE(CMenuTable::FindCommand(menu, CLogListDlg::kCut)->isEnabled());
    EXPECT_TRUE(CMenuTable::FindCommand(menu, CLogListDlg::kCopy)->isEnabled());
    EXPECT_FALSE(CMenuTable::FindCommand(menu, CLogListDlg::kPaste)->isEnabled()) << "nothing of ours on it";
    EXPECT_TRUE(CMenuTable::FindCommand(menu, CLogListDlg::kRemove)->isEnabled());
    ClosePopups();

    // Plain text is not enough for Paste; it takes bytes in the program's private format.
    CClipboard::SetText("only text");
    menu = TapAndHold(*dialog, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(CMenuTable::FindCommand(menu, CLogListDlg::kPaste)->isEnabled());
    ClosePopups();

    // Copy adds those bytes next to the text. The menu is opened anew afterwards because its items
    // are enabled or disabled when it comes up.
    ASSERT_TRUE(RowCommand(*dialog, 0, CLogListDlg::kCopy));
    menu = TapAndHold(*dialog, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(CMenuTable::FindCommand(menu, CLogListDlg::kPaste)->isEnabled());
}

TEST_F(LogListDlgTest, CopyPutsTheRowTextAndThePackedEntryOnTheClipboard) {
    AddLog();
    // An entry with a partial refuel and a two-line note, so that the flag and the line break are
    // seen to survive packing. Being partial, it also has no consumption, which gives the blank
    // last cell further down.
    CLogEntry noted = MakeEntry(D(2024, 3, 20), 112000, 12345, 2099, "Fuel", "first\r\nsecond");
    noted.SetPartialRefuel();
    ASSERT_TRUE(store->SaveEntry(noted));
    options.logviewtype = CLogView::Consumption;
    auto dialog = Open();

    // Row 3 is the full refuel of March 10. The text is its cells as displayed, joined by tabs.
    ASSERT_TRUE(RowCommand(*dialog, 3, CLogListDlg::kCopy));
    EXPECT_EQ(CClipboard::Text(), "3/10/2024\t11,100\t7.50");
    // A last cell without text takes its tab with it: two fields, one tab.
    ASSERT_TRUE(RowCommand(*dialog, 4, CLogListDlg::kCopy));
    EXPECT_EQ(CClipboard::Text(), "3/20/2024\t11,200");

    // Reading the bytes back shows that the clipboard holds the stored values in full and not the
    // shortened display: 12345 for the fuel, though the view shows no fuel at all.
    CByteBuffer buffer;
    buffer.SetData(CClipboard::Entry());
    CLogEntry copied;
    ASSERT_TRUE(copied.Unpack(buffer));
    EXPECT_EQ(copied.Date(), D(2024, 3, 20));
    EXPECT_EQ(copied.Odometer(), 112000u);
    EXPECT_EQ(copied.Fuel(), 12345u);
    EXPECT_EQ(copied.Cost(), 2099u);
    EXPECT_TRUE(copied.IsPartialRefuel());
    EXPECT_EQ(copied.Note(), "first\r\nsecond");
    EXPECT_EQ(copied.Category(), "") << "the category is not part of the bytes";
    EXPECT_EQ(store->EntryCount(), 5u) << "Copy changes nothing";
}

TEST_F(LogListDlgTest, CutCopiesThenRemovesWithoutAsking) {
    AddLog();
    options.logviewtype = CLogView::Cost;
    auto dialog = Open();
    // The id has to be taken while the row still exists; afterwards it serves to prove that the
    // entry left the store and not just the list.
    const CeOid cut = List(*dialog)->ItemData(2);
    // Cut should not ask. If it did, this would answer and record the question, so the test would
    // fail at the check below instead of waiting for input.
    MessageBoxAnswerer boxes(QMessageBox::Ok);
    ASSERT_TRUE(RowCommand(*dialog, 2, CLogListDlg::kCut));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(CClipboard::Text(), "2/20/2024\t10,700\t25.00");
    CLogEntry gone;
    EXPECT_FALSE(store->ReadEntry(cut, gone));
    EXPECT_EQ(Column(*dialog, 2), (QStringList{"0.00", "60.00", "67.50"}));
}

TEST_F(LogListDlgTest, RemoveAsksAndLeavesTheOtherRowsStale) {
    AddLog();
    options.logviewtype = CLogView::Distance;
    auto dialog = Open();
    {
        // Each answerer lives in a block of its own; two alive together would both try to answer
        // the same box.
        MessageBoxAnswerer cancel(QMessageBox::Cancel);
        ASSERT_TRUE(RowCommand(*dialog, 2, CLogListDlg::kRemove));
        ASSERT_EQ(cancel.texts, QStringList{"The currently selected record will be removed."});
        EXPECT_EQ(cancel.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    }
    EXPECT_EQ(store->EntryCount(), 4u);
    EXPECT_EQ(List(*dialog)->ItemCount(), 4);
    {
        MessageBoxAnswerer ok(QMessageBox::Ok);
        ASSERT_TRUE(RowCommand(*dialog, 2, CLogListDlg::kRemove));
        EXPECT_EQ(ok.texts.size(), 1);
    }
    EXPECT_EQ(store->EntryCount(), 3u);
    // The row after the removed one keeps its distance to it until the next fill.
    EXPECT_EQ(Column(*dialog, 2), (QStringList{"", "500.0", "400.0"}));
    // Choosing the column already shown still refills the list, and the last distance is then
    // measured from February 10: 11100.0 - 10500.0 = 600.0.
    ChooseFromLabel(*dialog, CLogListDlg::kColumnLabel, 32862);
    EXPECT_EQ(Column(*dialog, 2), (QStringList{"", "500.0", "600.0"}));
}

TEST_F(LogListDlgTest, PasteStoresTheClipboardsEntryWithoutACategory) {
    AddLog();
    options.logviewtype = CLogView::Cost;
    // Bytes another run of the program left on the system clipboard.
    const CLogEntry source = MakeEntry(D(2024, 4, 1), 115000, 0, 1234, "Maintenance", "wash");
    PutOnClipboard(Packed(source), "4/1/2024\t11,500\t12.34");
    auto dialog = Open();
    ASSERT_TRUE(RowCommand(*dialog, 0, CLogListDlg::kPaste));
    EXPECT_EQ(store->EntryCount(), 5u);
    ASSERT_EQ(List(*dialog)->ItemCount(), 5);
    // The pasted entry has the latest date, April 1, so it becomes the last of the five rows.
    EXPECT_EQ(List(*dialog)->ItemText(4, 2), "12.34");
    CLogEntry pasted;
    ASSERT_TRUE(store->ReadEntry(List(*dialog)->ItemData(4), pasted));
    // The packed bytes carry no category, so the "Maintenance" of the source is lost on the way
    // while note and date arrive.
    EXPECT_EQ(pasted.Category(), "");
    EXPECT_EQ(pasted.Note(), "wash");
    EXPECT_EQ(pasted.Date(), D(2024, 4, 1));
}

TEST_F(LogListDlgTest, APastedEntryVanishesUnderACategoryFilter) {
    AddLog();
    options.curcat = "Fuel";
    auto dialog = Open();
    ASSERT_TRUE(RowCommand(*dialog, 0, CLogListDlg::kCopy));
    ASSERT_TRUE(RowCommand(*dialog, 0, CLogListDlg::kPaste));
    // The entry is stored although the list does not show it: five in the store, but still the two
    // refuels and the first entry under the Fuel filter.
    EXPECT_EQ(store->EntryCount(), 5u);
    EXPECT_EQ(List(*dialog)->ItemCount(), 3) << "the copy has no category";
    EXPECT_EQ(Label(*dialog, CLogListDlg::kCategoryLabel)->Value(), "Fuel");
}

TEST_F(LogListDlgTest, DamagedOrForeignBytesAreRefusedAndNothingIsStored) {
    AddLog();
    const CLogEntry entry = MakeEntry(D(2024, 4, 1), 115000, 0, 1234);
    // The damaged copies start from a valid entry and are changed in one place each, so the
    // refusal can be put down to that change.
    QByteArray recurring = Packed(entry);
    recurring[2] = char(uchar(recurring[2]) | 0x80); // a recurring cost, not a log entry
    QByteArray noTerminator = Packed(entry);
    noTerminator.chop(1);
    QByteArray badDate = Packed(entry);
    badDate[0] = badDate[1] = 0; // month 0, day 0
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\x01\x02\x03", 3),
        QByteArray(16, '\xff'),
        noTerminator.left(16),
        recurring,
        badDate,
        QByteArray("<html>not an entry</html>"),
    };
    auto dialog = Open();
    for (const QByteArray& bytes : cases) {
        PutOnClipboard(bytes);
        // New for each case, so the number of texts below counts the boxes of this case alone.
        MessageBoxAnswerer boxes(QMessageBox::Ok);
        QMenu* menu = TapAndHold(*dialog, 0);
        ASSERT_NE(menu, nullptr);
        QAction* paste = CMenuTable::FindCommand(menu, CLogListDlg::kPaste);
        // Bytes may be turned down at either of two points: Paste is disabled, or it is offered
        // and then refuses. Both are accepted, as long as nothing is stored and an offered Paste
        // explains itself with exactly one message.
        const bool offered = paste->isEnabled();
        if (offered)
            paste->trigger();
        ClosePopups();
        EXPECT_EQ(store->EntryCount(), 4u) << bytes.toHex().toStdString();
        EXPECT_EQ(List(*dialog)->ItemCount(), 4) << bytes.toHex().toStdString();
        if (offered) {
            EXPECT_EQ(boxes.texts.size(), 1) << "the user learns why: " << bytes.toHex().toStdString();
        }
    }
}

TEST_F(LogListDlgTest, UpAndDownScrollAPageOnlyWhileNoRowIsSelected) {
    // A hundred rows give the scroll bar room to move by a whole page.
    for (int i = 0; i < 100; ++i)
        Add(D(2023, 1, 1).AddDays(i), 100000 + uint32_t(i) * 5000, 40000, 6000);
    auto dialog = Open();
    CMenuListCtrl* list = List(*dialog);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_EQ(bar->value(), bar->maximum()) << "opened at the last row";
    const int page = bar->pageStep();
    QTest::keyClick(list, Qt::Key_Up);
    // Opened at the bottom, so Up goes back by exactly one page and Down returns to the end.
    EXPECT_EQ(bar->value(), bar->maximum() - page);
    EXPECT_EQ(list->SelectedRow(), -1) << "the key only scrolled";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->maximum());

    // From here on the arrow moves the selection by one row, 50 to 49, as a list normally does.
    list->SetSelectedRow(50);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->SelectedRow(), 49) << "with a selection the key moves it";
}

TEST_F(LogListDlgTest, ActivationAndNewOpenTheInputDialogAndRefillOnTheirCodes) {
    AddLog();
    options.logviewtype = CLogView::Cost;
    auto dialog = Open();
    std::vector<CeOid> opened;
    int answer = CPlainDialog::kCancel;
    // Replaces the input dialog with one the test controls: it notes the id it was given, makes
    // the change in the store that belongs to the code, and returns the code. answer is captured
    // by reference, so assigning to it below changes what the next call does.
    dialog->SetInputOpener([&](CeOid id) {
        opened.push_back(id);
        // What the input dialog would have stored before closing with that code.
        if (answer == CPlainDialog::kOk) {
            CLogEntry e = MakeEntry(D(2024, 5, 1), 120000, 0, 999, "Tyres");
            EXPECT_TRUE(store->SaveEntry(e));
        } else if (answer == 3) {
            EXPECT_TRUE(store->DeleteEntry(id));
        }
        return answer;
    });
    CMenuListCtrl* list = List(*dialog);
    const CeOid second = list->ItemData(1);
    // A single click is enough to open the entry. The id passed on is the one stored with the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(1).center());
    ASSERT_EQ(opened, std::vector<CeOid>{second});
    EXPECT_EQ(list->ItemCount(), 4);

    // After code 3 the list refills by itself. A row that stayed would still carry the id of a
    // deleted entry.
    answer = 3;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(1).center());
    EXPECT_EQ(list->ItemCount(), 3) << "a removed entry leaves the list at once";

    answer = CPlainDialog::kOk;
    // New passes the id 0 and, after Ok, brings the list from three rows back to four. The entry
    // has a category not seen before, so the label's menu has to be rebuilt as well.
    ASSERT_TRUE(TriggerCommand(dialog.get(), CLogListDlg::kNew));
    EXPECT_EQ(opened.back(), 0u) << "a new entry";
    EXPECT_EQ(list->ItemCount(), 4);
    EXPECT_EQ(MenuTexts(Label(*dialog, CLogListDlg::kCategoryLabel)->Menu()),
              (QStringList{"All Categories", "Fuel", "Maintenance", "Tyres"}));

    // Cancel after New leaves the list as it is.
    answer = CPlainDialog::kCancel;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CLogListDlg::kNew));
    EXPECT_EQ(list->ItemCount(), 4);
}

TEST_F(LogListDlgTest, ATappedRowOpensTheInputDialogOfTheProgram) {
    AddLog();
    auto dialog = Open();
    // No opener is set here, so the click runs the real modal dialog. The driver must be in place
    // before the click, which returns only after the dialog has closed.
    ModalDriver<CInputDlg> input([](CInputDlg& shown) { shown.reject(); });
    CMenuListCtrl* list = List(*dialog);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(1).center());
    EXPECT_EQ(input.runs, 1);
    EXPECT_EQ(list->ItemCount(), 4) << "a cancelled edit changes nothing";
}

TEST_F(LogListDlgTest, ClosingIsOkAndGivesTheTitleBack) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Golf");
    // Closing the window counts as Ok rather than Cancel, and the title stops naming the car.
    dialog->close();
    EXPECT_EQ(dialog->result(), CPlainDialog::kOk);
    EXPECT_EQ(dialog->windowTitle(), "Gravelynth");
}

TEST(LogListLayout, LabelsAndListForAClientSize) {
    // The labels take half the width each, rounded down, and 22 pixels of height; the list gets
    // the full width and what is left below. At 241 pixels the labels are 120 wide and one pixel
    // stays unused. At a height of 10 the list is 0 high, not -12.
    const struct {
        QSize client;
        QRect category, column, list;
    } cases[] = {
        {{480, 600}, {0, 0, 240, 22}, {240, 0, 240, 22}, {0, 22, 480, 578}},
        {{241, 300}, {0, 0, 120, 22}, {120, 0, 120, 22}, {0, 22, 241, 278}},
        {{100, 10}, {0, 0, 50, 22}, {50, 0, 50, 22}, {0, 22, 100, 0}},
    };
    for (const auto& c : cases) {
        const CLogListDlg::Layout layout = CLogListDlg::LayoutFor(c.client);
        EXPECT_EQ(layout.categoryLabel, c.category) << c.client.width();
        EXPECT_EQ(layout.columnLabel, c.column) << c.client.width();
        EXPECT_EQ(layout.entryList, c.list) << c.client.width();
    }
}

TEST(LogListLayout, ColumnWidths) {
    const struct {
        int list;
        std::array<int, 3> needed;
        int scrollBar;
        std::array<int, 3> widths;
    } cases[] = {
        // 100 spare pixels: a third each to date and mileage, the value column the rest less 2.
        {400, {100, 100, 100}, 2, {133, 133, 132}},
        {400, {100, 100, 100}, 16, {133, 133, 118}},
        // No spare room: the value column takes what is left.
        {300, {100, 100, 100}, 2, {100, 100, 98}},
        {150, {100, 100, 100}, 2, {100, 100, 0}},
    };
    // Worked through for a list of 400: the columns need 300, so 100 are spare and 33 go to each
    // of the first two, making 133. The value column gets 400 - 266 - 2 = 132, or 118 beside a
    // scroll bar of 16. At 300 nothing is spare and 98 remain. At 150 the rest would be negative
    // and is held at 0.
    for (const auto& c : cases)
        EXPECT_EQ(CLogListDlg::ColumnWidths(c.list, c.needed, c.scrollBar), c.widths) << c.list;
}

TEST_F(LogListDlgTest, ColumnsFillTheListWidthAfterAResize) {
    AddLog();
    auto dialog = Open();
    CMenuListCtrl* list = List(*dialog);
    // Wider first, then narrower, so the columns have to shrink as well as grow.
    for (const int width : {480, 700, 320}) {
        dialog->resize(width, 500);
        // The new layout is done while the resize events are handled, so the widths are read after
        // they have run.
        QApplication::processEvents();
        EXPECT_EQ(list->width(), width);
        // Four rows need no scroll bar, so the 2 pixels are the whole difference between the
        // columns and the list.
        EXPECT_EQ(list->ColumnWidth(0) + list->ColumnWidth(1) + list->ColumnWidth(2) + 2, width) << width;
        EXPECT_EQ(Label(*dialog, CLogListDlg::kColumnLabel)->geometry(), QRect(width / 2, 0, width / 2, 22));
    }
}

TEST_F(LogListDlgTest, MainWindowLogOpensTheListAndShowsWhatChanged) {
    AddLog();
    options.logviewtype = CLogView::Cost;
    CMainDlg main(*store, options);
    // Keeps the main window from showing reminders; the active modal widget looked up below is
    // then the log list.
    main.SetDueReminderShower([](int) { return 2; });
    QAction* log = CMenuTable::FindCommand(&main, CMainDlg::kLog);
    ASSERT_NE(log, nullptr);
    ASSERT_TRUE(log->isEnabled());
    bool seen = false;
    // Inside the list: remove the credit-free maintenance entry, then close.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CLogListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), "Golf");
        // Remove asks first, and its box would otherwise keep the list open for good.
        MessageBoxAnswerer ok(QMessageBox::Ok);
        // Row 3 is the last of the four, the refuel of March 10.
        EXPECT_TRUE(RowCommand(*dialog, 3, CLogListDlg::kRemove));
        // Ends the list's event loop, which lets the trigger return to the main window.
        dialog->close();
    });
    log->trigger();
    // If the list had not opened, none of the checks inside the function would have run.
    EXPECT_TRUE(seen);
    EXPECT_EQ(store->EntryCount(), 3u);
    // The summary now ends with the removed entry's predecessor.
    const auto* list = ControlOf<CMenuListCtrl>(&main, CMainDlg::kSummaryList);
    ASSERT_NE(list, nullptr);
    // The main window has refreshed its summary after the list closed: the period in its last row
    // now ends on February 20, the date of the last entry left.
    EXPECT_EQ(list->ItemText(list->ItemCount() - 1, 1), "1/10/2024 - 2/20/2024");
}
