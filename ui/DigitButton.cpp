/*
 * A push button whose text is the only store of its digit. Clicks and arrow keys work out the next
 * digit and go through Choose, which lets the setter or SetDigit apply it before DigitChosen is
 * emitted. ReadRow and WriteRow take the buttons with the highest digit first.
 */
#include "ui/DigitButton.h"

#include <QKeyEvent>

CDigitButton::CDigitButton(QWidget* parent, int number) : QPushButton(QStringLiteral("0"), parent) {
    setObjectName(QString::number(number));
    // Enter stores from any row: a digit button is never the default, not even with the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        Choose((Digit() + 1) % 10);
    });
}

int CDigitButton::Digit() const {
    const QString t = text();
    return t.size() == 1 && t[0].isDigit() ? t[0].digitValue() : 0;
}

void CDigitButton::SetDigit(int digit) {
    // The second modulo brings negative numbers into range as well: -1 gives (-1 + 10) % 10 = 9.
    setText(QString::number(((digit % 10) + 10) % 10));
}

void CDigitButton::Choose(int digit) {
    if (m_setter)
        m_setter(*this, digit);
    else
        SetDigit(digit);
    emit DigitChosen(digit);
}

void CDigitButton::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event->modifiers() & commandKeys)) {
        if (m_arrowKeys && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
            // Adding 9 modulo 10 lowers the digit without going negative: 3 gives 12 % 10 = 2, and
            // 0 gives 9.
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

uint32_t CDigitButton::ReadRow(const QList<CDigitButton*>& row) {
    // Nine digits always fit; a row of ten can exceed 32 bits and wrap around.
    uint32_t value = 0;
    for (const CDigitButton* b : row)
        value = value * 10 + uint32_t(b->Digit());
    return value;
}

void CDigitButton::WriteRow(const QList<CDigitButton*>& row, uint32_t value) {
    // Filled from the right: 1234 in three buttons shows 234, and 7 shows 007.
    for (auto it = row.rbegin(); it != row.rend(); ++it) {
        (*it)->SetDigit(int(value % 10));
        value /= 10;
    }
}
