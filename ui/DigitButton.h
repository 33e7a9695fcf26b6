#pragma once
// CDigitButton: one digit of a number tapped on a touch screen, a row of these making one
// number (CDigitRow takes the keyboard's typing for the whole row). A tap, or Space while it
// has the focus, raises the digit by one (9 wraps to 0) and takes the focus; the up and down
// arrow keys step the digit when the owner switches them on. It never becomes the dialog's
// default button, so Enter reaches the dialog's own (OK). Owned by its dialog, like any control.

#include <QList>
#include <QPushButton>
#include <cstdint>
#include <functional>

class CDigitButton final : public QPushButton {
    Q_OBJECT
public:
    // How a digit chosen by tap or key reaches the button. Without one the button just shows
    // the digit; an owner whose rows depend on each other applies it itself (and may change
    // other buttons first).
    using DigitSetter = std::function<void(CDigitButton& button, int digit)>;

    // A button showing "0", carrying the control number.
    CDigitButton(QWidget* parent, int number);

    int Digit() const;
    // Shows the digit (0 to 9) without telling anybody.
    void SetDigit(int digit);

    void SetDigitSetter(DigitSetter setter) { m_setter = std::move(setter); }
    // Up raises the digit, down lowers it (0 wraps to 9); the focus stays. Off by default,
    // so the arrow keys keep their usual meaning.
    void SetArrowKeys(bool on) { m_arrowKeys = on; }

    // The row's digits read as one decimal number.
    static uint32_t ReadRow(const QList<CDigitButton*>& row);
    // The last button takes the lowest digit; digits beyond the row's width are dropped.
    static void WriteRow(const QList<CDigitButton*>& row, uint32_t value);

signals:
    // A digit was chosen by a tap or an arrow key and has been applied.
    void DigitChosen(int digit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void Choose(int digit);

    DigitSetter m_setter;
    bool m_arrowKeys = false;
};
