/*
 * Opens a row's menu after a press held still, a right click or the menu key, and emits the
 * command chosen. These ways meet in TapAndHold, which records the row first, so that whoever
 * receives the command can ask for it. Moving or releasing the mouse stops the hold timer.
 */
#include "ui/MenuListCtrl.h"

#include "ui/MenuTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

CMenuListCtrl::CMenuListCtrl(QWidget* parent) : CStripedListCtrl(parent) {
    setContextMenuPolicy(Qt::DefaultContextMenu);
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_holdFired = true;
        TapAndHold(m_holdPoint, viewport()->mapToGlobal(m_holdPoint));
    });
}

// For commands that come from a shortcut, with no menu opened on a row.
int CMenuListCtrl::TapSelectedRow() {
    m_tappedRow = SelectedRow();
    return m_tappedRow;
}

void CMenuListCtrl::TapAndHold(const QPoint& viewportPoint, const QPoint& globalPoint) {
    const int row = RowAt(viewportPoint);
    // Recorded before the checks, so a hold on empty space also replaces the row of an earlier
    // one.
    m_tappedRow = row;
    if (row < 0 || row >= ItemCount() || m_menuId == 0)
        return;
    SetSelectedRow(row);
    QMenu* menu = CMenuTable::LoadPopup(m_menuId, this);
    if (!menu)
        return;
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (const int command = CMenuTable::CommandOf(action))
            emit Command(command);
    });
    // The command arrives before the menu's deferred deletion, so deleteLater is safe.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    emit MenuAboutToShow(menu);
    menu->popup(globalPoint);
}

void CMenuListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QPoint point = event->pos();
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key acts on the selected row, as a tap-and-hold on its middle would.
        if (const int row = SelectedRow(); row >= 0) {
            point = RowRect(row).center();
            global = viewport()->mapToGlobal(point);
        }
    }
    TapAndHold(point, global);
    event->accept();
}

void CMenuListCtrl::mousePressEvent(QMouseEvent* event) {
    // Cleared here too, so a hold whose release went to the menu does not swallow a later click.
    m_holdFired = false;
    if (event->button() == Qt::LeftButton) {
        m_holdPoint = event->position().toPoint();
        m_holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    }
    CStripedListCtrl::mousePressEvent(event);
}

void CMenuListCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Small tremors are allowed: with a drag distance of 10, moving 4 across and 5 down keeps the
    // hold, 6 and 5 ends it.
    if (m_holdTimer.isActive() &&
        (event->position().toPoint() - m_holdPoint).manhattanLength() >= QApplication::startDragDistance())
        m_holdTimer.stop();
    CStripedListCtrl::mouseMoveEvent(event);
}

void CMenuListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_holdTimer.stop();
    if (m_holdFired) {
        // The hold showed the menu; its release must not also activate the row.
        m_holdFired = false;
        event->accept();
        return;
    }
    CStripedListCtrl::mouseReleaseEvent(event);
}
