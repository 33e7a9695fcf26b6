#include "ui/PlainDialog.h"


CPlainDialog::CPlainDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    setModal(true);
}

QWidget* CPlainDialog::Control(int number) const {
    return findChild<QWidget*>(QString::number(number));
}

void CPlainDialog::SetControlNumber(QWidget* control, int number) {
    control->setObjectName(QString::number(number));
}
