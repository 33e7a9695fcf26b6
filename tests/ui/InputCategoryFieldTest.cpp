// The category field of the input dialog: as wide as its longest name, the beginning of a name
// in sight ("Maintenance", never "ntenance"), and a list that cuts a name at its end.
#include "UiTestSupport.h"

#include "core/Options.h"
#include "ui/InputDlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Edits a stored entry in a shown dialog and measures where the category box and its text end up.
// SetUp opens a car first, because a test then stores an entry whose category is the name under
// test and loads it by record id. Sizes are read after show() and processEvents(), once the layout
// has placed the controls.
class InputCategoryField : public StoreFixture {
protected:
    COptions options;

    void SetUp() override {
        StoreFixture::SetUp();
        SetTodayOverride(D(2024, 5, 10));
        ASSERT_TRUE(store->OpenCar(QString()));
    }
    // Looks back from the end of 2024, so it finds the entry a test has just added as long as that
    // entry is dated in 2024 and is the latest.
    CeOid LastEntryId() {
        CLogEntry e;
        EXPECT_TRUE(store->LastEntryUpTo(D(2024, 12, 31), e));
        return e.RecordId();
    }
};

} // namespace

TEST_F(InputCategoryField, FitsTheLongestNameAndShowsItsBeginning) {
    Add(D(2024, 5, 1), 120000, 0, 28950, "Maintenance");
    // The second size doubles the first in both directions. A fresh dialog per size keeps the
    // cursor and scroll position of one pass out of the next.
    for (const QSize size : {QSize(240, 320), QSize(480, 640)}) {
        CInputDlg dialog(*store, options);
        dialog.EditEntry(LastEntryId());
        dialog.resize(size);
        dialog.show();
        QApplication::processEvents();
        auto* category = ControlOf<QComboBox>(&dialog, CInputDlg::kCategory);
        EXPECT_EQ(category->currentText(), "Maintenance");
        const int textWidth = category->fontMetrics().horizontalAdvance("Maintenance");
        EXPECT_GE(category->lineEdit()->width(), textWidth) << size.width();
        // A line edit scrolls to keep its cursor in sight, so a cursor left at the end could push
        // the first letters out.
        EXPECT_EQ(category->lineEdit()->cursorPosition(), 0) << "the name from its first letter";
        EXPECT_EQ(category->view()->textElideMode(), Qt::ElideRight);
        // The date beside it keeps its room.
        const QWidget* date = ControlOf(&dialog, CInputDlg::kDate);
        EXPECT_FALSE(date->geometry().intersects(category->geometry())) << size.width();
    }
}

TEST_F(InputCategoryField, ANameTooLongForTheWindowKeepsItsBeginning) {
    const QString name = "Maintenance of the trailer and the roof box, summer";
    Add(D(2024, 5, 1), 120000, 0, 28950, name);
    CInputDlg dialog(*store, options);
    dialog.EditEntry(LastEntryId());
    dialog.resize(240, 320);
    dialog.show();
    QApplication::processEvents();
    auto* category = ControlOf<QComboBox>(&dialog, CInputDlg::kCategory);
    EXPECT_EQ(category->currentText(), name);
    EXPECT_EQ(category->lineEdit()->cursorPosition(), 0);
    // A box that grew to the full width of this name would pass the window's 240 pixels.
    EXPECT_LE(category->geometry().right(), 240);
    const QWidget* date = ControlOf(&dialog, CInputDlg::kDate);
    EXPECT_FALSE(date->geometry().intersects(category->geometry()));
}
