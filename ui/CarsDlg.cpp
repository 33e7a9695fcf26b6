/*
 * Edits the car list against the store: the constructor copies the store's names into the list,
 * and each handler changes the store first and the list only once that has succeeded, so the two
 * stay in step. Renaming and removing act on the store's open car, so they first open the selected
 * one and may leave a different car open than before. The options' current car name is left alone
 * until OK, which settles it and opens that car.
 */
#include "ui/CarsDlg.h"

#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "ui/MessagePrompt.h"

#include <QHBoxLayout>
#include <QPushButton>

CCarsDlg::CCarsDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CNameListDlg(kTemplate, kNameList, kNameEdit, parent), m_store(store), m_options(options) {
    setWindowTitle(CText::tr("Edit Cars"));

    auto* ok = new QPushButton(CText::tr("OK"), ButtonRow());
    SetControlNumber(ok, kOk);
    // Qt would otherwise let Enter press this button while the focus is in the name field.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(CText::tr("Cancel"), ButtonRow());
    SetControlNumber(cancel, kCancel);
    cancel->setAutoDefault(false);
    ButtonRow()->layout()->addWidget(ok);
    ButtonRow()->layout()->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &CCarsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CCarsDlg::reject);

    QStringList names;
    // The store keeps the place in this walk, and an empty name ends it.
    for (QString name = m_store.FirstCarName(); !name.isEmpty(); name = m_store.NextCarName())
        names << name;
    FillList(names);
}

void CCarsDlg::OnAdd() {
    const QString name = TypedName();
    if (name.isEmpty())
        return;
    if (!m_store.AddCar(name)) {
        Tell(CText::tr("A car named %1 exists already.").arg(name));
        return;
    }
    InsertName(name);
    ClearEdit();
    SelectionChanged();
}

void CCarsDlg::OnRename() {
    const int row = SelectedPosition();
    const QString name = TypedName();
    if (row < 0 || name.isEmpty())
        return;
    const QString oldName = NameAt(row);
    // RenameCar takes only the new name and applies it to the open car, so the old one must be
    // open first.
    if (!m_store.OpenExistingCar(oldName)) {
        Tell(CText::tr("The car %1 cannot be opened.\n%2").arg(oldName, m_store.LastError()), true);
        return;
    }
    if (!m_store.RenameCar(name)) {
        Tell(CText::tr("A car named %1 exists already.").arg(name));
        return;
    }
    // Removed before the insertion, which could shift the position held in row.
    RemoveRow(row);
    InsertName(name);
    ClearEdit();
    ClearSelection();
}

void CCarsDlg::OnRemove() {
    const int row = SelectedPosition();
    if (row < 0)
        return;
    const QString name = NameAt(row);
    const QString question = LoadStringRes(Str::RemoveCarQuestion).arg(name);
    // Asked before the car is opened, so declining leaves the store as it was.
    if (CMessagePrompt::Show(this, question, CPrompt::Buttons::OkCancel, CPrompt::Icon::Warning) !=
        CPrompt::Answer::Ok)
        return;
    if (!m_store.OpenExistingCar(name)) {
        Tell(CText::tr("The car %1 cannot be opened.\n%2").arg(name, m_store.LastError()), true);
        return;
    }
    if (!m_store.DeleteCurrentCar()) {
        Tell(CText::tr("The car %1 could not be removed.\n%2").arg(name, m_store.RecordStore().LastError()), true);
        return;
    }
    RemoveRow(row);
    ClearEdit();
    ClearSelection();
}

void CCarsDlg::accept() {
    const int row = SelectedPosition();
    // A selected row wins. With none, a listed curcar stays; if it was "B" and only "A" and "C"
    // remain, "A" is taken.
    if (row >= 0)
        m_options.curcar = NameAt(row);
    else if (FindName(m_options.curcar) < 0)
        m_options.curcar = NameAt(0); // "" for an empty list: opening then makes the first car
    // A car that cannot be opened keeps the dialog open, so the user can choose another.
    if (!m_store.OpenCar(m_options.curcar)) {
        Tell(CText::tr("The car %1 cannot be opened.\n%2").arg(m_options.curcar, m_store.LastError()), true);
        return;
    }
    // An empty list made a new car; curcar names it from now on.
    m_options.curcar = m_store.CurrentCarName();
    done(kOk);
}
