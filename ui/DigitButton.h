#pragma once
// CDigitButton: one digit of a number typed on the touch screen, a row of these making one
// number. A tap raises the digit by one (9 wraps to 0), takes the focus and makes the button
// the dialog's default, so Enter taps it again. While it has the focus, a digit key sets the
// digit and moves on to the next button of the chain; the up and down arrow keys step the
// digit when the owner switches them on. Owned by its dialog, like any control.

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
    // Where a digit key sends the focus; hidden or disabled buttons are passed over along
    // the chain. Null keeps the focus here.
    void SetNextButton(CDigitButton* next) { m_next = next; }
    CDigitButton* NextButton() const { return m_next; }
    // Up raises the digit, down lowers it (0 wraps to 9); the focus stays. Off by default,
    // so the arrow keys keep their usual meaning.
    void SetArrowKeys(bool on) { m_arrowKeys = on; }

    // Takes the focus and becomes the dialog's default button.
    void MakeCurrent();

    // Each button's next is the one after it, the last's the first.
    static void ChainInOrder(const QList<CDigitButton*>& buttons);
    // The row's digits read as one decimal number.
    static uint32_t ReadRow(const QList<CDigitButton*>& row);
    // The last button takes the lowest digit; digits beyond the row's width are dropped.
    static void WriteRow(const QList<CDigitButton*>& row, uint32_t value);

signals:
    // A digit was chosen by tap or key and has been applied.
    void DigitChosen(int digit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void Choose(int digit);
    // The next button along the chain that can take the focus; null when there is none.
    CDigitButton* NextFocusable() const;

    DigitSetter m_setter;
    CDigitButton* m_next = nullptr;
    bool m_arrowKeys = false;
};
