#pragma once
// CCommandDlg: the base of the windows built like the handheld's full screens (the main
// window, the log list, the charts): a command bar above a client area that holds drop-down
// labels and a list or a chart. Every command of the bar, of a label's menu and of a row's
// menu comes to OnCommand, and every change of the client area's size to ApplyLayout.

#include "ui/PlainDialog.h"

#include <QRect>

class CDropDownLabel;
class CMenuListCtrl;
class QMenu;
class QMenuBar;

class CCommandDlg : public CPlainDialog {
    Q_OBJECT
public:
    CCommandDlg(int templateId, QWidget* parent);

    // Handles a command of the command bar, a label's menu or a row's menu.
    virtual void OnCommand(int command) = 0;

protected:
    // Puts the controls of the client area where its size has them.
    virtual void ApplyLayout() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QMenuBar* CommandBar() const { return m_commandBar; }
    QWidget* Client() const { return m_client; }
    // "New" as the command bar's first button.
    void AddNewButton(int command);
    // A label in the client area that offers the menu (which it owns) under the prompt.
    CDropDownLabel* AddLabel(const QRect& place, int number, const QString& prompt, QMenu* menu);
    // The client area's list: a tap acts on a row, a tap and hold opens the row menu. It has
    // the keyboard first; the labels come by Tab.
    CMenuListCtrl* AddList(const QRect& place, int number, int rowMenu);

private:
    QMenuBar* m_commandBar = nullptr;
    QWidget* m_client = nullptr;
};
