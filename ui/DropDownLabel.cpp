#include "ui/DropDownLabel.h"

#include "ui/MenuTable.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

CDropDownLabel::CDropDownLabel(QWidget* parent, const QRect& rect, int number)
    : QWidget(parent), m_background(palette().color(QPalette::Button)) {
    setObjectName(QString::number(number));
    setGeometry(rect);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    show();
}

QFont CDropDownLabel::LabelFont() {
    static const QFont font = [] {
        QFont f;
        f.setFamilies(
            {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        f.setBold(true);
        // The handheld asked for a cell height of 16 pixels; Qt sizes by the em, so step
        // down until the line fits.
        for (int size = 16; size > 6; --size) {
            f.setPixelSize(size);
            if (QFontMetrics(f).height() <= 16)
                break;
        }
        return f;
    }();
    return font;
}

QSize CDropDownLabel::sizeHint() const {
    return QSize(
        kLeftMargin + m_gap + QFontMetrics(LabelFont()).horizontalAdvance(m_displayed) + kArrowWidth + 1, 22);
}

void CDropDownLabel::SetPrompt(const QString& prompt) {
    m_prompt = prompt;
    if (m_menuOpen) {
        m_displayed = m_prompt;
        repaint();
    }
}

void CDropDownLabel::SetValue(const QString& value) {
    m_value = value;
    if (!m_menuOpen) {
        m_displayed = m_value;
        repaint();
    }
}

void CDropDownLabel::SetValueFromMenu(int command) {
    SetValue(CMenuTable::CommandText(m_menu, command));
}

void CDropDownLabel::SetMenu(QMenu* menu) {
    if (m_menu == menu)
        return;
    if (m_menu) {
        disconnect(m_menu, nullptr, this, nullptr);
        m_menu->deleteLater();
    }
    m_menu = menu;
    if (m_menu) {
        connect(m_menu, &QMenu::triggered, this, [this](QAction* action) {
            if (const int command = CMenuTable::CommandOf(action))
                emit Command(command);
        });
        connect(m_menu, &QMenu::aboutToHide, this, &CDropDownLabel::MenuClosed);
    }
}

void CDropDownLabel::SetLeftAligned(bool leftAligned) {
    m_leftAligned = leftAligned;
    update();
}

int CDropDownLabel::ContentOffset() const {
    if (m_leftAligned)
        return 0;
    return width() - kArrowWidth - m_textWidth - m_gap - kLeftMargin - 1;
}

QRect CDropDownLabel::TextArea() const {
    return QRect(ContentOffset(), 0, kLeftMargin + m_gap + m_textWidth, height());
}

int CDropDownLabel::ArrowLeft() const {
    return ContentOffset() + kLeftMargin + m_gap + m_textWidth + (kArrowWidth - 7) / 2;
}

void CDropDownLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);

    const QFont font = LabelFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    // A text wider than the label would push the arrow out of sight (left-aligned) or cut
    // off its own beginning (right-aligned): it gives up its end instead, so the arrow that
    // says "tap here" always shows.
    const int room = std::max(width() - kLeftMargin - m_gap - kArrowWidth - 1, 0);
    QString shown = m_displayed;
    if (metrics.horizontalAdvance(shown) > room)
        shown = metrics.elidedText(shown, Qt::ElideRight, room);
    m_textWidth = metrics.horizontalAdvance(shown);
    const int offset = ContentOffset();
    const int textHeight = metrics.height();
    const QRect textRect(offset + m_gap + kLeftMargin, (height() - textHeight) / 2, m_textWidth, textHeight);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    // A triangle of rows 7, 5, 3 and 1 pixels wide whose top edge is the vertical centre.
    const int x0 = ArrowLeft();
    const int y0 = height() / 2;
    for (int i = 0; i < 4; ++i)
        painter.fillRect(x0 + i, y0 + i, 7 - 2 * i, 1, palette().color(QPalette::ButtonText));

    if (m_pressed) {
        const int a = offset;
        const int b = a + kArrowWidth + m_textWidth + m_gap + kLeftMargin;
        const int h = height();
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 0));
        const QPoint frame[] = {{a, 0}, {b, 0}, {b, h - 1}, {a, h - 1}, {a, 0}};
        painter.drawPolyline(frame, 5);
    }
    if (hasFocus() && m_keyboardFocus) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = QRect(offset, 1, kLeftMargin + m_gap + m_textWidth + kArrowWidth, height() - 2);
        option.backgroundColor = m_background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CDropDownLabel::keyPressEvent(QKeyEvent* event) {
    // Plain Up and Down go on to the dialog: the charts dialog zooms with them.
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    switch (altDown ? int(Qt::Key_F4) : event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        OpenMenu();
        // The keyboard goes on in the menu, from the current choice or its first item.
        if (m_menu && m_menu->isVisible() && !m_menu->activeAction()) {
            QAction* current = nullptr;
            for (QAction* action : m_menu->actions()) {
                if (action->isSeparator() || !action->isEnabled())
                    continue;
                if (!current || CMenuTable::CommandText(m_menu, CMenuTable::CommandOf(action)) == m_value)
                    current = action;
                if (CMenuTable::CommandText(m_menu, CMenuTable::CommandOf(action)) == m_value)
                    break;
            }
            m_menu->setActiveAction(current);
        }
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CDropDownLabel::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The frame says where the keyboard is; a window that merely became active needs none.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void CDropDownLabel::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void CDropDownLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int x = event->position().toPoint().x();
    const QRect area = TextArea();
    if (x >= area.left() && x < area.left() + area.width()) {
        m_pressed = true;
        repaint();
    } else {
        OpenMenu();
    }
}

void CDropDownLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const QPoint p = event->position().toPoint();
    const QRect area = TextArea();
    if (p.x() >= area.left() && p.x() < area.left() + area.width() && p.y() >= 0 && p.y() < height())
        OpenMenu();
    else
        repaint();
}

void CDropDownLabel::OpenMenu() {
    m_menuOpen = true;
    m_displayed = m_prompt;
    repaint();
    if (!m_menu) {
        MenuClosed();
        return;
    }
    QPoint at;
    if (m_leftAligned) {
        at = mapToGlobal(QPoint(ContentOffset(), height()));
    } else {
        // The menu's right edge ends at the last pixel column of the control.
        at = mapToGlobal(QPoint(width() - 1, height()));
        at.rx() -= m_menu->sizeHint().width();
    }
    // Menus here return at once; the prompt stays until aboutToHide says the menu went.
    m_menu->popup(at);
}

void CDropDownLabel::MenuClosed() {
    if (!m_menuOpen)
        return;
    m_menuOpen = false;
    m_displayed = m_value;
    repaint();
}
