// CCarsDlg and CCategoriesDlg driven by control numbers: one selection at most, Add and
// Rename in one place, refused names with their messages, Remove with its question, what
// OK makes the current car, the rename of a category in letter case only, and the layout.
#include "UiTestSupport.h"

#include "common/ScopedDiskFull.h"
#include "core/Options.h"
#include "ui/CarsDlg.h"
#include "ui/CategoriesDlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the two name list dialogs with clicks and keys, then compares what the list shows, which
// messages came up and what the store holds. The static helpers find the controls, so a test reads
// as Tap a row, Type a name, click a button. Tap has to come before Type, because selecting a row
// puts its name into the edit field. A MessageBoxCloser has to exist before the click that opens a
// box, as the click returns only once the box is gone. CarNames and EntryCategories read from the
// store and not from the dialog, so a change that reached only the list is noticed.
class NameListDlgTest : public StoreFixture {
protected:
    // Handed to CCarsDlg, which leaves the chosen car in curcar when OK is clicked.
    COptions options;

    // Searches by type alone, which relies on the dialog having a single list; a test below checks
    // that this is the control numbered kNameList.
    static QListWidget* List(const CNameListDlg& d) { return d.findChild<QListWidget*>(); }
    static QLineEdit* Edit(const CNameListDlg& d) { return d.findChild<QLineEdit*>(); }
    // Add, Rename and Remove are all push buttons, so a search by type could not tell them apart.
    static QPushButton* Button(const CNameListDlg& d, int number) {
        return ControlOf<QPushButton>(&d, number);
    }
    // A click and not a call to select the row, so it also toggles: tapping the selected row
    // deselects it. The row must exist in the list.
    static void Tap(const CNameListDlg& d, int row) {
        QListWidget* list = List(d);
        const QRect rect = list->visualItemRect(list->item(row));
        // visualItemRect gives viewport coordinates, so the click must go to the viewport and not
        // to the list around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Replaces the whole text at once, including what a selected row put there.
    static void Type(const CNameListDlg& d, const QString& text) { Edit(d)->setText(text); }
    // Asks the list widget itself, so that the result can be held against the dialog's
    // SelectedPosition.
    static QStringList SelectedNames(const CNameListDlg& d) {
        QStringList names;
        for (const QListWidgetItem* item : List(d)->selectedItems())
            names << item->text();
        return names;
    }
    QStringList CarNames() {
        QStringList names;
        // An empty name ends the walk over the cars.
        for (QString n = store->FirstCarName(); !n.isEmpty(); n = store->NextCarName())
            names << n;
        // Sorted the way the dialog sorts, so that both lists can be compared with the same
        // expected names.
        names.sort(Qt::CaseInsensitive);
        return names;
    }
    // Category of every entry of the car, in log order, read back after a reopen.
    QStringList EntryCategories(const QString& car) {
        // Opening is a side effect the tests use: the car stays open, and checks of
        // store->Categories() after this call see the state after the reopen.
        EXPECT_TRUE(store->OpenCar(car));
        QStringList categories;
        CLogEntry e;
        // The same entry object is filled again at each step; false from FirstEntry or NextEntry
        // ends the loop.
        for (bool more = store->FirstEntry(e); more; more = store->NextEntry(e))
            categories << e.Category();
        return categories;
    }
    // OpenCar creates a car that does not exist yet, so opening each name is enough. The last one
    // named is the car left open.
    void MakeCars(const QStringList& names) {
        for (const QString& name : names)
            EXPECT_TRUE(store->OpenCar(name));
    }
};

} // namespace

TEST_F(NameListDlgTest, LayoutRectangles) {
    // Gaps are 3 pixels, and the two buttons share what the edit field leaves. For width 240: 240
    // - 120 - 2 * 3 = 114, so each button is 57 wide, Add starts at 123 and Remove at 123 + 57 + 3
    // = 183. The list starts at 22 + 3 = 25 and takes the remaining 243 of 268. For width 245 the
    // rest is 119, giving 59 each and one unused pixel at the right.
    const struct {
        QSize client, edit;
        QRect editRect, add, remove, list;
    } cases[] = {
        {{240, 268}, {120, 22}, {0, 0, 120, 22}, {123, 0, 57, 22}, {183, 0, 57, 22}, {0, 25, 240, 243}},
        {{344, 380}, {150, 28}, {0, 0, 150, 28}, {153, 0, 94, 28}, {250, 0, 94, 28}, {0, 31, 344, 349}},
        // An odd remainder is dropped.
        {{245, 100}, {120, 22}, {0, 0, 120, 22}, {123, 0, 59, 22}, {185, 0, 59, 22}, {0, 25, 245, 75}},
    };
    // The edit field, two buttons of 80 and two gaps of 3: 120 + 160 + 6 = 286.
    EXPECT_EQ(CNameListDlg::MinimumClientWidth(120, 80), 286);
    for (const auto& c : cases) {
        const CNameListDlg::Layout layout = CNameListDlg::LayoutFor(c.client, c.edit);
        EXPECT_EQ(layout.edit, c.editRect);
        EXPECT_EQ(layout.add, c.add);
        EXPECT_EQ(layout.remove, c.remove);
        EXPECT_EQ(layout.list, c.list);
    }
}

TEST_F(NameListDlgTest, EverySizeChangeLaysOutTheControls) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    CCarsDlg dialog(*store, options);
    dialog.show();
    // Wider, narrower, then wide and low, so that both directions change between the steps.
    for (const QSize size : {QSize(360, 420), QSize(240, 320), QSize(600, 300)}) {
        dialog.resize(size);
        QApplication::processEvents();
        // Geometry is relative to the parent widget, so the layout is worked out for the edit
        // field's parent and not for the dialog.
        const QWidget* client = Edit(dialog)->parentWidget();
        // Uses the size the client really got, so the check still holds if the dialog does not
        // take the size asked for exactly.
        const CNameListDlg::Layout layout = CNameListDlg::LayoutFor(client->size(), Edit(dialog)->size());
        EXPECT_EQ(Edit(dialog)->geometry(), layout.edit);
        // The edit field keeps its width whatever the dialog's size; the buttons take up the
        // difference.
        EXPECT_EQ(Edit(dialog)->width(), CNameListDlg::kEditWidth);
        EXPECT_EQ(Button(dialog, CNameListDlg::kAdd)->geometry(), layout.add);
        // Nothing is selected here, so Rename is hidden, yet it must be moved too or it would
        // appear in an old place after the next tap.
        EXPECT_EQ(Button(dialog, CNameListDlg::kRename)->geometry(), layout.add) << "one place for both";
        EXPECT_EQ(Button(dialog, CNameListDlg::kRemove)->geometry(), layout.remove);
        EXPECT_EQ(List(dialog)->geometry(), layout.list);
    }
}

TEST_F(NameListDlgTest, OneSelectionAtMostAndTappingItAgainDeselects) {
    // Given out of order and in mixed case: a plain character sort would put "golf" after "Polo".
    MakeCars({"Polo", "golf", "Astra"});
    CCarsDlg dialog(*store, options);
    dialog.show();
    // Shows that the List and Edit helpers, which search by type, find the numbered controls.
    EXPECT_EQ(ControlOf<QListWidget>(&dialog, CCarsDlg::kNameList), List(dialog));
    EXPECT_EQ(ControlOf<QLineEdit>(&dialog, CCarsDlg::kNameEdit), Edit(dialog));
    EXPECT_EQ(dialog.Names(), (QStringList{"Astra", "golf", "Polo"})) << "sorted, letter case ignored";
    auto* add = Button(dialog, CNameListDlg::kAdd);
    auto* rename = Button(dialog, CNameListDlg::kRename);
    auto* remove = Button(dialog, CNameListDlg::kRemove);
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(rename->isVisible());
    // Remove stays visible but disabled without a selection, while Add and Rename swap their
    // visibility.
    EXPECT_FALSE(remove->isEnabled());

    Tap(dialog, 1);
    EXPECT_EQ(dialog.SelectedPosition(), 1);
    EXPECT_EQ(Edit(dialog)->text(), "golf");
    EXPECT_FALSE(add->isVisible());
    EXPECT_TRUE(rename->isVisible());
    EXPECT_TRUE(remove->isEnabled());

    // Tapping another row moves the selection instead of adding to it, and the edit field follows.
    Tap(dialog, 2);
    EXPECT_EQ(SelectedNames(dialog), QStringList{"Polo"});
    EXPECT_EQ(dialog.SelectedPosition(), 2);
    EXPECT_EQ(Edit(dialog)->text(), "Polo");

    // The second tap on the same row brings back the starting state: no position, an empty field,
    // Add in place of Rename.
    Tap(dialog, 2);
    EXPECT_TRUE(SelectedNames(dialog).isEmpty());
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    EXPECT_EQ(Edit(dialog)->text(), "");
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(rename->isVisible());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(NameListDlgTest, RefusedCarNamesAreTold) {
    MakeCars({"Golf", "Polo"});
    // Names are compared without letter case, but the message quotes the name as typed: GOLF and
    // not Golf. 1000 characters are one more than the limit of 999. In "rename taken" the selected
    // car is Polo, so "golf" belongs to another car.
    const struct {
        const char* name;
        bool select; // Rename the selected "Polo" instead of Add
        QString typed;
        QString message;
    } cases[] = {
        {"add empty", false, "", "Please type a name first."},
        {"add blanks", false, "   ", "Please type a name first."},
        {"add taken", false, "GOLF", "A car named GOLF exists already."},
        {"add too long", false, QString(1000, 'x'),
         "The name is too long: a name can have at most 999 characters."},
        {"rename empty", true, "", "Please type a name first."},
        {"rename taken", true, "golf", "A car named golf exists already."},
        {"rename too long", true, QString(1000, 'x'),
         "The name is too long: a name can have at most 999 characters."},
    };
    // Each case gets a new dialog, so no selection or text carries over. The store stays the same,
    // which is why both cars must still be there after every refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCarsDlg dialog(*store, options);
        dialog.show();
        // Row 1 is Polo in the sorted list.
        if (c.select)
            Tap(dialog, 1);
        Type(dialog, c.typed);
        MessageBoxCloser closer;
        QTest::mouseClick(Button(dialog, c.select ? CNameListDlg::kRename : CNameListDlg::kAdd),
                          Qt::LeftButton);
        // Comparing the whole list also fails if a second message comes up.
        EXPECT_EQ(closer.texts, QStringList{c.message});
        EXPECT_EQ(CarNames(), (QStringList{"Golf", "Polo"}));
        EXPECT_EQ(dialog.Names(), (QStringList{"Golf", "Polo"}));
        EXPECT_EQ(Edit(dialog)->text(), c.typed) << "kept for the user to correct";
    }
}

TEST_F(NameListDlgTest, AddRenameAndRemoveCars) {
    MakeCars({"Golf", "Polo"});
    CCarsDlg dialog(*store, options);
    dialog.show();

    // Blanks around the name are dropped before it is stored, as the next checks show.
    Type(dialog, "  Beetle ");
    QTest::keyClick(Edit(dialog), Qt::Key_Return); // does what Add does, and does not end the dialog
    // 0 here means that no end code was set; OK would have set kOk.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.Names(), (QStringList{"Beetle", "Golf", "Polo"}));
    EXPECT_EQ(CarNames(), (QStringList{"Beetle", "Golf", "Polo"}));
    // MakeCars opened Polo last, and adding Beetle through the dialog must not change that.
    EXPECT_EQ(store->CurrentCarName(), "Polo") << "the open car stays open";
    EXPECT_EQ(Edit(dialog)->text(), "");

    // Rename opens the car it renames; a change of letter case only is a rename too.
    Tap(dialog, 1);
    Type(dialog, "GOLF GTI");
    QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
    EXPECT_EQ(dialog.Names(), (QStringList{"Beetle", "GOLF GTI", "Polo"}));
    EXPECT_EQ(CarNames(), (QStringList{"Beetle", "GOLF GTI", "Polo"}));
    EXPECT_EQ(store->CurrentCarName(), "GOLF GTI");
    // The selection is dropped after a rename, so the tap that follows selects the row again
    // instead of deselecting it.
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    Tap(dialog, 1);
    // The new name equals the old one if case is ignored, so the check for taken names must not
    // count the selected car itself.
    Type(dialog, "Golf GTI");
    QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
    EXPECT_EQ(CarNames(), (QStringList{"Beetle", "Golf GTI", "Polo"}));

    // Remove asks first; Cancel keeps everything, the edit field's text too.
    Tap(dialog, 0);
    {
        // In a block of its own, so that this closer is gone before the one with the other answer
        // starts.
        MessageBoxCloser closer(QMessageBox::Cancel);
        QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
        EXPECT_EQ(closer.texts,
                  QStringList{"All data for car Beetle will be removed.\nThis operation cannot be undone."});
    }
    EXPECT_EQ(CarNames(), (QStringList{"Beetle", "Golf GTI", "Polo"}));
    EXPECT_EQ(Edit(dialog)->text(), "Beetle");
    {
        // Without an argument the closer confirms the question, so this time the car is removed.
        MessageBoxCloser closer;
        QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
    }
    EXPECT_EQ(CarNames(), (QStringList{"Golf GTI", "Polo"}));
    EXPECT_EQ(dialog.Names(), (QStringList{"Golf GTI", "Polo"}));
    // Beetle was not the open car, Golf GTI was; removing a car leaves none open all the same.
    EXPECT_FALSE(store->IsCarOpen()) << "until OK opens one";
    EXPECT_EQ(dialog.SelectedPosition(), -1);
}

TEST_F(NameListDlgTest, OkChoosesTheCurrentCar) {
    enum Step { kNothing, kSelectPolo, kRemoveCurrent, kRenameCurrent, kRemoveAll };
    const struct {
        const char* name;
        Step step;
        QString curcar; // afterwards, and the car that is open
    } cases[] = {
        {"unchanged", kNothing, "Golf"},
        {"the selected car", kSelectPolo, "Polo"},
        {"the current car removed: the first of the list", kRemoveCurrent, "Astra"},
        {"the current car renamed: the first of the list, not its new name", kRenameCurrent, "Astra"},
        {"every car removed: a new My Car", kRemoveAll, "My Car"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is taken down and set up again for every case, since the cases rename and
        // remove cars that the next one needs. The dialog of the case before is already destroyed,
        // so nothing holds on to the old store.
        TearDown();
        ReopenWithoutCar();
        MakeCars({"Astra", "Golf", "Polo"});
        // Spelled unlike the stored "Golf", so the current car must be found without regard to
        // letter case.
        options.curcar = "golf";
        EXPECT_TRUE(store->OpenCar("Golf"));
        CCarsDlg dialog(*store, options);
        dialog.show();
        // Lives until the end of the case, so it answers every question, also the several that
        // kRemoveAll brings up.
        MessageBoxCloser closer;
        switch (c.step) {
        case kNothing:
            break;
        case kSelectPolo:
            // Sorted, the rows are Astra 0, Golf 1, Polo 2.
            Tap(dialog, 2);
            break;
        case kRemoveCurrent:
            Tap(dialog, 1);
            QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
            break;
        case kRenameCurrent:
            Tap(dialog, 1);
            // Zafira sorts last, so Astra is first in the list and the expected result cannot be
            // mistaken for the renamed car.
            Type(dialog, "Zafira");
            QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
            break;
        case kRemoveAll:
            // Removing drops the selection, so each tap on row 0 selects the next first car. Three
            // rounds empty the list: Astra, Golf, Polo.
            while (!dialog.Names().isEmpty()) {
                Tap(dialog, 0);
                QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
            }
            break;
        }
        QTest::mouseClick(ControlOf<QPushButton>(&dialog, CPlainDialog::kOk), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), CPlainDialog::kOk);
        // Ignores letter case, because curcar was set as "golf" while the case expects "Golf".
        EXPECT_EQ(options.curcar.compare(c.curcar, Qt::CaseInsensitive), 0) << options.curcar.toStdString();
        EXPECT_TRUE(store->IsCarOpen());
        EXPECT_EQ(store->CurrentCarName().compare(c.curcar, Qt::CaseInsensitive), 0);
    }
}

TEST_F(NameListDlgTest, RenamingACategoryInLetterCaseKeepsEveryEntry) {
    EXPECT_TRUE(store->OpenCar("Test"));
    ASSERT_TRUE(store->RemoveCategory("Fuel")); // the default, so that "fuel" is listed as typed
    // Two spellings of one category, "fuel" here and "FUEL" in the third entry. The dialog lists
    // them once, as "fuel", the first spelling added.
    Add(D(2024, 1, 10), 100000, 40000, 6000, "fuel");
    Add(D(2024, 2, 10), 105000, 0, 2500, "Maintenance");
    Add(D(2024, 3, 10), 110000, 42000, 6300, "FUEL");
    CCategoriesDlg dialog(*store);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit Categories");
    EXPECT_EQ(ControlOf<QListWidget>(&dialog, CCategoriesDlg::kNameList), List(dialog));
    EXPECT_EQ(ControlOf<QLineEdit>(&dialog, CCategoriesDlg::kNameEdit), Edit(dialog));
    ASSERT_EQ(dialog.Names(), (QStringList{"fuel", "Maintenance"}));
    Tap(dialog, 0);
    Type(dialog, "Fuel");
    QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
    EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Maintenance"}));
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance"}));
    // Entries with either old spelling must take the new one: the third was "FUEL" and is now
    // "Fuel" like the first.
    EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", "Maintenance", "Fuel"}));
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance"})) << "after a reopen";
}

TEST_F(NameListDlgTest, RenamingAnUnusedCategoryOutlivesTheCar) {
    EXPECT_TRUE(store->OpenCar("Test"));
    Add(D(2024, 1, 10), 100000, 40000, 6000, "Fuel");
    // No entry uses Tolls, so only the stored category list can keep it.
    store->AddCategory("Tolls");
    {
        CCategoriesDlg dialog(*store);
        dialog.show();
        // Row 2, after Fuel and Maintenance; Maintenance is listed although no entry here uses it.
        Tap(dialog, 2);
        Type(dialog, "Road Tolls");
        QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
    }
    // The dialog was destroyed without OK, so the rename must have been stored when the button was
    // clicked. Opening the car again shows that it was.
    EXPECT_TRUE(store->OpenCar("Test"));
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance", "Road Tolls"}));
}

TEST_F(NameListDlgTest, RefusedCategoryNamesChangeNothing) {
    EXPECT_TRUE(store->OpenCar("Test"));
    Add(D(2024, 1, 10), 100000, 40000, 6000, "Fuel");
    Add(D(2024, 2, 10), 105000, 0, 2500, "Maintenance");
    // An empty messages list means that no box may appear: renaming Fuel to exactly "Fuel" is
    // accepted silently and changes nothing.
    const struct {
        const char* name;
        // Any other value is the row to tap before renaming.
        int select; // -1: Add
        QString typed;
        QStringList messages;
    } cases[] = {
        {"add empty", -1, "", {"Please type a name first."}},
        {"add taken", -1, "maintenance", {"A category named maintenance exists already."}},
        {"rename to its own name", 0, "Fuel", {}},
        {"rename empty", 0, "", {"Please type a name first."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCategoriesDlg dialog(*store);
        dialog.show();
        if (c.select >= 0)
            Tap(dialog, c.select);
        Type(dialog, c.typed);
        MessageBoxCloser closer;
        QTest::mouseClick(Button(dialog, c.select >= 0 ? CNameListDlg::kRename : CNameListDlg::kAdd),
                          Qt::LeftButton);
        EXPECT_EQ(closer.texts, c.messages);
        EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Maintenance"}));
        EXPECT_EQ(Edit(dialog)->text(), c.typed);
        EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", "Maintenance"}));
    }
}

TEST_F(NameListDlgTest, RenamingToAnotherCategoryMergesThemAfterAQuestion) {
    EXPECT_TRUE(store->OpenCar("Test"));
    Add(D(2024, 1, 10), 100000, 40000, 6000, "Fuel");
    Add(D(2024, 2, 10), 105000, 0, 2500, "Maintenance");
    Add(D(2024, 3, 10), 110000, 0, 1500, "Wash");
    // Names the existing category as stored, "Maintenance", although the test types "MAINTENANCE".
    const QString question =
        "A category named Maintenance exists already.\nMove every entry of Wash into Maintenance and keep "
        "Maintenance alone?";
    CCategoriesDlg dialog(*store);
    dialog.show();
    {
        MessageBoxCloser closer(QMessageBox::Cancel);
        // Row 2 is Wash, after Fuel and Maintenance.
        Tap(dialog, 2);
        Type(dialog, "MAINTENANCE");
        QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
        EXPECT_EQ(closer.texts, QStringList{question});
        EXPECT_EQ(closer.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    }
    EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Maintenance", "Wash"})) << "Cancel changes nothing";
    EXPECT_EQ(Edit(dialog)->text(), "MAINTENANCE");
    EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", "Maintenance", "Wash"}));

    // A new dialog starts without a selection. In the first one Wash is still selected after
    // Cancel, so another tap on it would deselect it.
    CCategoriesDlg again(*store);
    again.show();
    {
        MessageBoxCloser closer;
        Tap(again, 2);
        Type(again, "MAINTENANCE");
        QTest::mouseClick(Button(again, CNameListDlg::kRename), Qt::LeftButton);
        EXPECT_EQ(closer.texts, QStringList{question});
    }
    // Merging leaves one row fewer, where a plain rename would keep the number of rows.
    EXPECT_EQ(again.Names(), (QStringList{"Fuel", "Maintenance"}));
    EXPECT_EQ(Edit(again)->text(), "");
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance"}));
    // Under the spelling of the category they joined.
    EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", "Maintenance", "Maintenance"}));
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance"})) << "after a reopen";
}

TEST_F(NameListDlgTest, AddAndRemoveCategories) {
    EXPECT_TRUE(store->OpenCar("Test"));
    Add(D(2024, 1, 10), 100000, 40000, 6000, "Fuel");
    Add(D(2024, 2, 10), 105000, 0, 2500, "Maintenance");
    CCategoriesDlg dialog(*store);
    dialog.show();
    Type(dialog, " Tolls  ");
    QTest::mouseClick(Button(dialog, CNameListDlg::kAdd), Qt::LeftButton);
    EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Maintenance", "Tolls"})) << "as stored, without blanks";
    EXPECT_TRUE(store->Categories().Contains("Tolls"));

    // Row 1 is Maintenance; Tolls went in after it.
    Tap(dialog, 1);
    {
        MessageBoxCloser closer(QMessageBox::Cancel);
        QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
        EXPECT_EQ(closer.texts,
                  QStringList{"The following category will be removed from all records:\nMaintenance"});
        // Only the icon tells this box from a plain question, so it is checked apart from the
        // text.
        EXPECT_EQ(closer.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    }
    EXPECT_EQ(Edit(dialog)->text(), "Maintenance");
    EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", "Maintenance"}));
    {
        // The selected row is what goes, even when the edit field was changed after selecting.
        Type(dialog, "Fuel");
        MessageBoxCloser closer;
        QTest::mouseClick(Button(dialog, CNameListDlg::kRemove), Qt::LeftButton);
        EXPECT_EQ(closer.texts,
                  QStringList{"The following category will be removed from all records:\nMaintenance"});
    }
    EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Tolls"}));
    EXPECT_EQ(Edit(dialog)->text(), "");
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    // The second entry stays in the log and only loses its category. Tolls, which no entry uses,
    // is still listed above.
    EXPECT_EQ(EntryCategories("Test"), (QStringList{"Fuel", ""}));
}

TEST_F(NameListDlgTest, ARenameThatCannotBeWrittenRenamesNothing) {
    EXPECT_TRUE(store->OpenCar("Test"));
    // Ten entries on ten days in a row, 10 to 19 January, so a rename has several records to
    // change. One that stopped halfway would leave a mix of Fuel and Petrol.
    for (int i = 0; i < 10; ++i)
        Add(D(2024, 1, 10).AddDays(i), 100000 + i * 5000, 40000, 6000, "Fuel");
    CCategoriesDlg dialog(*store);
    dialog.show();
    Tap(dialog, 0);
    Type(dialog, "Petrol");
    // Declared outside the block, so that its texts can still be read after the disk has room
    // again.
    MessageBoxCloser closer;
    {
        // Ends with the block: the checks below reopen the car and must not run on a full disk.
        ScopedDiskFull full;
        // Without a disk that is really full the rename would succeed, and the checks below would
        // fail for the wrong reason.
        ASSERT_TRUE(full.IsActive());
        QTest::mouseClick(Button(dialog, CNameListDlg::kRename), Qt::LeftButton);
    }
    // Must stop the test if there is no message, since texts[0] is read next.
    ASSERT_EQ(closer.texts.size(), 1);
    // Only the start is compared; the rest of the message is left open.
    EXPECT_TRUE(closer.texts[0].startsWith("The category Fuel could not be renamed; no record was changed."))
        << closer.texts[0].toStdString();
    EXPECT_EQ(dialog.Names(), (QStringList{"Fuel", "Maintenance"}));
    EXPECT_EQ(store->Categories().Names(), (QStringList{"Fuel", "Maintenance"}));
    // All ten entries must still say Fuel.
    EXPECT_EQ(EntryCategories("Test"), QStringList(10, "Fuel"));
}
