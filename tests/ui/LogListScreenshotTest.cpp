// Pictures of the log list: each value column for a car with a year of entries, a category
// filter, and the tap-and-hold menu.
#include "ScreenshotFixture.h"

#include "ui/LogListDlg.h"
#include "ui/MenuListCtrl.h"

#include <QContextMenuEvent>
#include <QPainter>

using LogListScreenshots = ScreenshotFixture;

TEST_F(LogListScreenshots, EveryViewAndTheRowMenu) {
    AddYear();
    const char* names[] = {"cost", "fuel", "economy", "consumption", "price", "distance"};
    for (int type = 0; type < CLogView::kViewTypeCount; ++type) {
        options.logviewtype = type;
        CLogListDlg dialog(*store, options);
        Shoot(dialog, QSize(480, 640), QString("loglist-%1").arg(names[type]));
    }
    options.logviewtype = CLogView::Consumption;
    options.curcat = "Maintenance";
    {
        CLogListDlg dialog(*store, options);
        Shoot(dialog, QSize(800, 600), "loglist-maintenance-800x600");
    }
    options.curcat.clear();
    CLogListDlg dialog(*store, options);
    dialog.resize(480, 640);
    dialog.show();
    QApplication::processEvents();
    auto* list = ControlOf<CMenuListCtrl>(&dialog, CLogListDlg::kEntryList);
    const int row = list->ItemCount() - 12; // low enough in the list, with room for the menu
    const QPoint at = list->RowRect(row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    QMenu* menu = OpenPopup();
    ASSERT_NE(menu, nullptr);
    QApplication::processEvents();
    // The menu is a window of its own: paint it over the dialog where it opened.
    QPixmap picture = dialog.grab();
    QPainter painter(&picture);
    painter.drawPixmap(dialog.mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    ASSERT_TRUE(picture.save(folder + "/loglist-row-menu.png"));
}
