/*
 * Stacks a menu bar and a plain client widget without margins and joins several sources of
 * commands into one virtual call. Labels and lists are created as children of the client, so the
 * places given for them are in its coordinates, and each connects its Command signal to OnCommand
 * as it is made.
 */
#include "ui/CommandDlg.h"

#include "core/StringTable.h"
#include "ui/DropDownLabel.h"
#include "ui/MenuListCtrl.h"
#include "ui/MenuTable.h"

#include <QEvent>
#include <QMenuBar>
#include <QVBoxLayout>

CCommandDlg::CCommandDlg(int templateId, QWidget* parent) : CPlainDialog(templateId, parent) {
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    m_commandBar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms that would move it to a global menu bar, such
    // as macOS.
    m_commandBar->setNativeMenuBar(false);
    frame->setMenuBar(m_commandBar);
    CMenuTable::OpenWithKeys(m_commandBar);
    m_client = new QWidget(this);
    frame->addWidget(m_client);
    m_client->installEventFilter(this);
    connect(m_commandBar, &QMenuBar::triggered, this, [this](QAction* action) {
        // A command number of 0 means that the action carries none, and OnCommand is not called.
        if (const int command = CMenuTable::CommandOf(action))
            OnCommand(command);
    });
}

bool CCommandDlg::eventFilter(QObject* watched, QEvent* event) {
    // The client's size is already the new one when this event arrives, so ApplyLayout can read
    // it. The event is still passed on afterwards.
    if (watched == m_client && event->type() == QEvent::Resize)
        ApplyLayout();
    return CPlainDialog::eventFilter(watched, event);
}

void CCommandDlg::AddNewButton(int command) {
    CMenuTable::InsertButtonFirst(m_commandBar, command, LoadStringRes(Str::New));
}

CDropDownLabel* CCommandDlg::AddLabel(const QRect& place, int number, const QString& prompt, QMenu* menu) {
    auto* label = new CDropDownLabel(m_client, place, number);
    label->SetPrompt(prompt);
    label->SetMenu(menu);
    connect(label, &CDropDownLabel::Command, this, &CCommandDlg::OnCommand);
    return label;
}

CMenuListCtrl* CCommandDlg::AddList(const QRect& place, int number, int rowMenu) {
    auto* list = new CMenuListCtrl(m_client);
    SetControlNumber(list, number);
    list->setFrameShape(QFrame::NoFrame);
    list->setGeometry(place);
    list->SetOneClickActivation(true);
    list->SetMenuId(rowMenu);
    connect(list, &CMenuListCtrl::Command, this, &CCommandDlg::OnCommand);
    list->setFocus();
    return list;
}
