#include "ui/PlainDialog.h"

#include <QMenuBar>
#include <QVBoxLayout>

CPlainDialog::CPlainDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    setModal(true);
}

QWidget* CPlainDialog::Control(int number) const {
    return findChild<QWidget*>(QString::number(number));
}

void CPlainDialog::SetControlNumber(QWidget* control, int number) {
    control->setObjectName(QString::number(number));
}

QWidget* CPlainDialog::AddCommandBarAndClient(QMenuBar*& bar) {
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    frame->setMenuBar(bar);
    auto* client = new QWidget(this);
    frame->addWidget(client);
    client->installEventFilter(this);
    return client;
}
