#pragma once
// CDropDownLabel: a header control showing a bold text and a small down arrow; a tap
// opens its popup menu below it. While the menu is open it shows its prompt (the
// question), otherwise its value (the current choice). The menu's commands go out through
// Command(); the owning dialog handles them and sets the new value itself. Used at the top
// of the main dialog, the log list and the charts dialog; owned by that dialog. Tab
// reaches it (a tap does not take the focus from the list), and Space, Enter, F4 or
// Alt+Down open the menu, so it works without a mouse.

#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>

class CDropDownLabel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeftMargin = 2;
    static constexpr int kArrowWidth = 14;

    // A visible child of parent at rect, carrying the control number.
    CDropDownLabel(QWidget* parent, const QRect& rect, int number);

    void SetPrompt(const QString& prompt);
    void SetValue(const QString& value);
    // The value becomes the text of the menu item with that command (at most 256 characters).
    void SetValueFromMenu(int command);
    // The menu shown on a tap. The owner keeps it alive while attached; attaching another
    // one destroys the one attached before.
    void SetMenu(QMenu* menu);
    void SetLeftAligned(bool leftAligned);

    QMenu* Menu() const { return m_menu; }
    const QString& Value() const { return m_value; }
    const QString& Prompt() const { return m_prompt; }
    const QString& DisplayedText() const { return m_displayed; }
    bool IsMenuOpen() const { return m_menuOpen; }
    bool IsPressed() const { return m_pressed; }
    bool IsLeftAligned() const { return m_leftAligned; }
    // Width of the displayed text at the last paint; a text too wide for the label is
    // painted shortened, with an ellipsis, and this is the shortened width.
    int TextWidth() const { return m_textWidth; }
    // Where margin, text and arrow begin.
    int ContentOffset() const;
    // The band that a tap must hit to show the pressed frame: [offset, offset + margin + gap + text).
    QRect TextArea() const;
    // The x of the arrow's widest row.
    int ArrowLeft() const;

    // Bold, 16 pixels from the top of the tallest letter to the bottom of the deepest.
    static QFont LabelFont();

    QSize sizeHint() const override;

signals:
    void Command(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OpenMenu();
    void MenuClosed();

    bool m_leftAligned = true;
    QPointer<QMenu> m_menu;
    QString m_value = QStringLiteral("Name");
    QString m_prompt = QStringLiteral("Sort By");
    QString m_displayed = m_value;
    bool m_menuOpen = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false; // the focus came by Tab: show where it is
    int m_gap = 0;
    int m_textWidth = 0;
    QColor m_background;
};
