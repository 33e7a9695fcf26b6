/*
 * Watches the events of its buttons and turns key presses into one typed number. Keys the row uses
 * stop here; the others go on to the button, whose own change of digit comes back as DigitChosen.
 * m_typing holds the typed number, while Value reads what the buttons show, so the two differ
 * until the owner has written the buttons in answer to Typed.
 */
#include "ui/DigitRow.h"

#include "calc/FixedPoint.h"
#include "ui/DigitButton.h"

#include <QApplication>
#include <algorithm>
#include <QFocusEvent>
#include <QKeyEvent>

CDigitRow::CDigitRow(QObject* owner, const QList<CDigitButton*>& buttons, int decimals)
    : QObject(owner), m_buttons(buttons), m_typing(int(buttons.size()), decimals) {
    for (CDigitButton* button : m_buttons) {
        button->installEventFilter(this);
        // A tap or an arrow key sets one digit: what comes typed next is a new number.
        connect(button, &CDigitButton::DigitChosen, this, [this] { FinishTyping(); });
    }
    // Index of the units digit: six buttons with two decimals give 6 - 2 - 1 = 3. A negative index
    // becomes 0, and an empty row yields a null button, which SetTabStop ignores.
    const int units = int(buttons.size()) - decimals - 1;
    SetTabStop(m_buttons.value(std::max(units, 0)));
}

uint32_t CDigitRow::Value() const {
    return CDigitButton::ReadRow(m_buttons);
}

bool CDigitRow::Contains(const QWidget* widget) const {
    for (const CDigitButton* b : m_buttons)
        if (b == widget)
            return true;
    return false;
}

void CDigitRow::SetTabStop(CDigitButton* button) {
    if (!button)
        return;
    m_tabStop = button;
    // ClickFocus makes Tab pass over the other buttons, while a tap can still focus them.
    for (CDigitButton* b : m_buttons)
        b->setFocusPolicy(b == button ? Qt::StrongFocus : Qt::ClickFocus);
}

void CDigitRow::FinishTyping() {
    if (!m_typing.Started())
        return;
    // The run is restarted before the signal, so a slot of Finished already finds it ended.
    m_typing.Restart();
    emit Finished();
}

bool CDigitRow::eventFilter(QObject* watched, QEvent* event) {
    // A button being destroyed is a plain widget by now; its last focus events mean nothing.
    auto* button = qobject_cast<CDigitButton*>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return KeyPressed(button, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        SetTabStop(button);
        break;
    case QEvent::FocusOut: {
        // A message box or a menu over the dialog does not end the number being typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // By now focusWidget names the widget that gains the focus, so moving between two buttons
        // of the row does not end the number.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !Contains(QApplication::focusWidget()))
            FinishTyping();
        break;
    }
    default:
        break;
    }
    // The row only observes focus events; false lets the button handle them as well.
    return false;
}

bool CDigitRow::KeyPressed(CDigitButton* button, QKeyEvent* event) {
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->modifiers() & commandKeys)
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
        MoveFocus(button, -1);
        return true;
    case Qt::Key_Right:
        MoveFocus(button, 1);
        return true;
    case Qt::Key_Backspace:
        // Backspace also gets the number shown, as no run need be under way when the key is
        // pressed.
        m_typing.Backspace(Value());
        emit Typed(m_typing.Value());
        return true;
    default:
        break;
    }
    int digit = -1;
    const LocaleSeparatorTexts& separators = LocaleSeparators();
    CTypedNumber::Result result = CTypedNumber::Result::Ignored;
    switch (CTypedNumber::KeyOf(event->text(), separators.decimal, separators.thousands, &digit)) {
    case CTypedNumber::Key::Digit:
        result = m_typing.Digit(digit);
        break;
    case CTypedNumber::Key::Point:
        result = m_typing.Point();
        break;
    case CTypedNumber::Key::Group:
        return true; // "10,850" is typed as people write it; the row needs no separator
    case CTypedNumber::Key::Other:
        return false;
    }
    if (result == CTypedNumber::Result::Taken)
        emit Typed(m_typing.Value());
    else if (result == CTypedNumber::Result::Refused)
        emit Refused();
    // Digits and separators are consumed even when refused or ignored, so they do not travel on to
    // the button or the dialog.
    return true;
}

void CDigitRow::MoveFocus(CDigitButton* from, int step) {
    // Hidden and disabled buttons are stepped over; past either end of the row the focus stays
    // where it is.
    for (qsizetype i = m_buttons.indexOf(from) + step; i >= 0 && i < m_buttons.size(); i += step) {
        CDigitButton* b = m_buttons[i];
        if (!b->isHidden() && b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
