/*
 * Gives modal dialogs controls that can be found by number: SetControlNumber writes the number
 * into the object name, and Control looks that name up among the children. AddOkCancel wires its
 * box to the virtual accept and reject, so a subclass that overrides accept decides itself when
 * the dialog ends.
 */
#include "ui/PlainDialog.h"

#include "core/StringTable.h"

#include <QDialogButtonBox>
#include <QPushButton>


CPlainDialog::CPlainDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    setModal(true);
}

QWidget* CPlainDialog::Control(int number) const {
    return findChild<QWidget*>(QString::number(number));
}

void CPlainDialog::SetControlNumber(QWidget* control, int number) {
    control->setObjectName(QString::number(number));
}

QDialogButtonBox* CPlainDialog::AddOkCancel() {
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(CText::tr("OK"), QDialogButtonBox::AcceptRole);
    SetControlNumber(ok, kOk);
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(CText::tr("Cancel"), QDialogButtonBox::RejectRole);
    SetControlNumber(cancel, kCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPlainDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPlainDialog::reject);
    return buttons;
}
