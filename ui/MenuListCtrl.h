#pragma once
// CMenuListCtrl: a striped report list that answers a tap-and-hold on a row (a right click,
// the keyboard's menu key, or holding the pen or the left button still on the row) by
// selecting the row, remembering it as the tapped row and showing a popup menu there. The
// menu's commands go out through Command() and act on TappedRow(). Used by the main
// dialog's summary list and the log list; owned by that dialog.

#include "ui/StripedListCtrl.h"

#include <QPoint>
#include <QTimer>

class QMenu;

class CMenuListCtrl final : public CStripedListCtrl {
    Q_OBJECT
public:
    explicit CMenuListCtrl(QWidget* parent = nullptr);

    // The menu resource whose first submenu is shown; 0: none.
    void SetMenuId(int menuId) { m_menuId = menuId; }
    // The row of the last tap-and-hold, -1 when it hit no row or none happened yet.
    int TappedRow() const { return m_tappedRow; }

    // The keyboard's way to pick the row the menu's commands act on (Ctrl+C and the like):
    // the selected row becomes the tapped row, without a menu. Answers it, -1 for none.
    int TapSelectedRow();

    // The gesture at a point of the viewport; the menu opens at globalPoint.
    void TapAndHold(const QPoint& viewportPoint, const QPoint& globalPoint);

signals:
    void Command(int command);
    // Just before the menu shows, so the owner can enable or disable its items.
    void MenuAboutToShow(QMenu* menu);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_menuId = 0;
    int m_tappedRow = -1;
    QTimer m_holdTimer;
    QPoint m_holdPoint;       // viewport coordinates of the press being held
    bool m_holdFired = false; // the release of a held press is no click
};
