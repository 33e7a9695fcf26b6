#pragma once
// CDigitRow: one number shown as a row of digit buttons, made for a keyboard as well as for
// taps. Digits typed while any button of the row has the focus enter the whole number as on
// a calculator (CTypedNumber); Backspace takes back the last digit; Left and Right move
// between the buttons, Up and Down step the focused digit, Space taps it. The row is one stop
// for Tab: only the button that had the focus last in the row takes it, so Tab goes on to
// the next row instead of walking digit by digit. Enter is left to the dialog, whose default
// button stores. The owner decides what a typed value does to its figures and writes the
// buttons afterwards. Owned by its dialog, like the buttons (which it does not own).

#include "ui/TypedNumber.h"

#include <QList>
#include <QObject>
#include <cstdint>

class CDigitButton;
class QKeyEvent;
class QWidget;

class CDigitRow final : public QObject {
    Q_OBJECT
public:
    // decimals: how many of the buttons follow the decimal separator.
    CDigitRow(QObject* owner, const QList<CDigitButton*>& buttons, int decimals);

    const QList<CDigitButton*>& Buttons() const { return m_buttons; }
    uint32_t Value() const;
    bool Contains(const QWidget* widget) const;
    // The button Tab stops at in this row: the units digit until another one had the focus.
    CDigitButton* TabStop() const { return m_tabStop; }
    // The typing run ends: the next digit starts a new number. Says Finished when a run
    // was under way.
    void FinishTyping();

signals:
    // A key changed the typed number; the buttons do not show it yet.
    void Typed(uint32_t value);
    // A key the row cannot take (a digit past its width, a second separator).
    void Refused();
    // The run of typing ended, by leaving the row or by FinishTyping.
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool KeyPressed(CDigitButton* button, QKeyEvent* event);
    void MoveFocus(CDigitButton* from, int step);
    void SetTabStop(CDigitButton* button);

    QList<CDigitButton*> m_buttons;
    CDigitButton* m_tabStop = nullptr;
    CTypedNumber m_typing;
};
