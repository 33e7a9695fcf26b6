#include "ui/DigitButton.h"

#include <QKeyEvent>

CDigitButton::CDigitButton(QWidget* parent, int number) : QPushButton(QStringLiteral("0"), parent) {
    setObjectName(QString::number(number));
    // Only a tap or a digit key makes a digit the default button, not the focus alone.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        MakeCurrent();
        Choose((Digit() + 1) % 10);
    });
}

int CDigitButton::Digit() const {
    const QString t = text();
    return t.size() == 1 && t[0].isDigit() ? t[0].digitValue() : 0;
}

void CDigitButton::SetDigit(int digit) {
    setText(QString::number(((digit % 10) + 10) % 10));
}

void CDigitButton::MakeCurrent() {
    setFocus(Qt::OtherFocusReason);
    // A button that took the focus may count as default already without being the dialog's
    // main default; clearing first makes the dialog take it as its default.
    setDefault(false);
    setDefault(true);
}

void CDigitButton::Choose(int digit) {
    if (m_setter)
        m_setter(*this, digit);
    else
        SetDigit(digit);
    emit DigitChosen(digit);
}

CDigitButton* CDigitButton::NextFocusable() const {
    for (CDigitButton* b = m_next; b && b != this; b = b->m_next)
        if (!b->isHidden() && b->isEnabled())
            return b;
    return nullptr;
}

void CDigitButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event->modifiers() & commandKeys)) {
        const QString text = event->text();
        int digit = -1;
        if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
            digit = text[0].unicode() - '0';
        else if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
            digit = event->key() - Qt::Key_0;
        if (digit >= 0) {
            Choose(digit);
            if (CDigitButton* next = NextFocusable())
                next->MakeCurrent();
            event->accept();
            return;
        }
        if (m_arrowKeys && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            Choose((Digit() + (event->key() == Qt::Key_Up ? 1 : 9)) % 10);
            event->accept();
            return;
        }
    }
    QPushButton::keyPressEvent(event);
}

QSize CDigitButton::sizeHint() const {
    // Square; the owner's layout gives the real size.
    const int side = fontMetrics().height() + 6;
    return QSize(side, side);
}

QSize CDigitButton::minimumSizeHint() const {
    return QSize(8, 8);
}

void CDigitButton::ChainInOrder(const QList<CDigitButton*>& buttons) {
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->SetNextButton(buttons[(i + 1) % buttons.size()]);
}

uint32_t CDigitButton::ReadRow(const QList<CDigitButton*>& row) {
    uint32_t value = 0;
    for (const CDigitButton* b : row)
        value = value * 10 + uint32_t(b->Digit());
    return value;
}

void CDigitButton::WriteRow(const QList<CDigitButton*>& row, uint32_t value) {
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        (*it)->SetDigit(int(value % 10));
        value /= 10;
    }
}
