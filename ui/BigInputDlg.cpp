#include "ui/BigInputDlg.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/StringTable.h"
#include "ui/EntryFigures.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>
#include <QValidator>

namespace {

constexpr int kDecimals[CBigInputDlg::kFieldCount] = {0, 1, 3, 2};
// The input dialog's row each number goes to, which it must fit.
constexpr CEntryFigures::Row kRows[CBigInputDlg::kFieldCount] = {
    CEntryFigures::kOdometer, CEntryFigures::kOdometer, CEntryFigures::kFuel, CEntryFigures::kCost};

// Keeps a number field to what its row can show; the date field has none.
class RowFitValidator final : public QValidator {
public:
    RowFitValidator(QObject* parent, int integerDigits, int decimals)
        : QValidator(parent), m_integerDigits(integerDigits), m_decimals(decimals) {}
    State validate(QString& input, int&) const override {
        const LocaleSeparatorTexts& separators = LocaleSeparators();
        return CBigInputDlg::FitsRow(input, m_integerDigits, m_decimals, separators.decimal,
                                     separators.thousands)
                   ? Acceptable
                   : Invalid;
    }

private:
    int m_integerDigits;
    int m_decimals;
};

} // namespace

bool CBigInputDlg::FitsRow(const QString& text, int integerDigits, int decimals, const QString& decimal,
                           const QString& group) {
    QString rest = text;
    if (!group.isEmpty())
        rest.remove(group);
    rest = rest.trimmed();
    const QString point = decimal.isEmpty() ? QStringLiteral(".") : decimal;
    const qsizetype at = rest.indexOf(point);
    const QString whole = at < 0 ? rest : rest.left(at);
    const QString fraction = at < 0 ? QString() : rest.mid(at + point.size());
    for (const QString& part : {whole, fraction})
        for (const QChar c : part)
            if (!c.isDigit())
                return false;
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0'))
        ++lead;
    return whole.size() - lead <= integerDigits && fraction.size() <= decimals;
}

QRect CBigInputDlg::PanelFor(const QSize& client, int side) {
    const int width = std::min(client.width(), side);
    const int height = std::min(client.height(), side);
    return QRect((client.width() - width) / 2, 0, width, height);
}

CBigInputDlg::Layout CBigInputDlg::LayoutFor(const QSize& client, int c, int fieldHeight) {
    const int W = client.width();
    const int H = client.height();
    const int f = fieldHeight - 24; // what the top line takes beyond the handheld's
    Layout l;
    l.fieldList = QRect(5, 5, c, fieldHeight);
    l.backspace = QRect(W - 29, 5 + f / 2, 24, 24);
    l.text = QRect(c + 10, 5, W - 20 - c - 24, fieldHeight);
    const bool portrait = W < H;
    const int a = (W - 20) / (portrait ? 3 : 5);
    const int r = portrait ? (H - 64 - f) / 5 : (H - 59 - f) / 4;
    const int column[3] = {5, a + 10, 2 * a + 15};
    const int row[5] = {34 + f, r + 39 + f, 2 * r + 44 + f, 3 * r + 49 + f, 4 * r + 54 + f};
    // Rows from the top: 7 8 9, 4 5 6, 1 2 3.
    for (int digit = 1; digit <= 9; ++digit)
        l.keys[digit] = QRect(column[(digit - 1) % 3], row[2 - (digit - 1) / 3], a, r);
    l.keys[0] = QRect(5, row[3], 2 * a + 5, r);
    l.separator = QRect(column[2], row[3], a, r);
    if (portrait) {
        const int half = (W - 15) / 2;
        l.ok = QRect(5, row[4], half, r);
        l.cancel = QRect(half + 10, row[4], half, r);
    } else {
        l.cancel = QRect(3 * a + 20, row[1], 2 * a - 5, r);
        l.ok = QRect(3 * a + 20, row[2], 2 * a - 5, 2 * r + 5);
    }
    return l;
}

CBigInputDlg::DateJump CBigInputDlg::SeparatorJump(const QString& text, int selectionEnd,
                                                   const QString& separator) {
    DateJump jump;
    if (separator.isEmpty())
        return jump;
    const int first = int(text.indexOf(separator));
    const int second = first < 0 ? -1 : int(text.indexOf(separator, first + separator.size()));
    if (second < 0)
        return jump;
    if (selectionEnd <= first) {
        jump.insert = false;
        jump.start = first + int(separator.size());
        jump.length = second - jump.start;
    } else if (selectionEnd <= second) {
        jump.insert = false;
        jump.start = second + int(separator.size());
        jump.length = int(text.size()) - jump.start;
    }
    return jump;
}

QString CBigInputDlg::DateSeparatorOf(const QString& format) {
    // The first run of characters between two fields; quoted literals lose their quotes.
    int i = 0;
    while (i < format.size() && format[i].isLetter())
        ++i;
    QString separator;
    while (i < format.size() && !format[i].isLetter()) {
        if (format[i] != QLatin1Char('\''))
            separator += format[i];
        ++i;
    }
    return separator.isEmpty() ? QStringLiteral("/") : separator.left(10);
}

CBigInputDlg::CBigInputDlg(QWidget* parent) : CPlainDialog(kTemplate, parent) {
    setWindowTitle(CText::tr("Big Input"));

    m_fieldList = new QComboBox(this);
    SetControlNumber(m_fieldList, kFieldList);
    m_fieldList->addItems(
        {CText::tr("Date:"), CText::tr("Mileage:"), CText::tr("Fuel:"), CText::tr("Price:")});
    connect(m_fieldList, &QComboBox::activated, this, &CBigInputDlg::FieldChosen);

    m_text = new QLineEdit(this);
    SetControlNumber(m_text, kText);
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::inputRejected, this, &CBigInputDlg::ShowRefused);

    m_backspace = new CPictureButton(this, kBackspace, QSize(24, 24));
    m_backspace->SetPictures(QStringLiteral(":/gravelynth/backspace.svg"),
                             QStringLiteral(":/gravelynth/backspace-pressed.svg"));
    m_backspace->setFocusPolicy(Qt::NoFocus);
    m_backspace->setAutoRepeat(true);
    connect(m_backspace, &QAbstractButton::clicked, this, &CBigInputDlg::Backspace);

    // The keys never take the focus: the text field keeps its caret and selection.
    auto makeKey = [this](int number, const QString& text) {
        auto* key = new QPushButton(text, this);
        SetControlNumber(key, number);
        key->setFocusPolicy(Qt::NoFocus);
        key->setAutoDefault(false);
        connect(key, &QPushButton::clicked, this, [this, key] { KeyTapped(key->text()); });
        return key;
    };
    for (int digit = 0; digit < 10; ++digit)
        m_keys[digit] = makeKey(kFirstKey + digit, QString::number(digit));
    m_separator = makeKey(kSeparatorKey, QString());

    m_ok = new QPushButton(CText::tr("OK"), this);
    SetControlNumber(m_ok, kOk);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CBigInputDlg::Next);
    m_cancel = new QPushButton(CText::tr("Cancel"), this);
    SetControlNumber(m_cancel, kCancel);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &CBigInputDlg::reject);
    // Enter is OK and walks on; Ctrl+Enter takes what was typed and ends, as in the input dialog.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &CBigInputDlg::Finish);

    QFont big = m_keys[0]->font();
    big.setPointSize(14);
    for (QWidget* control :
         {static_cast<QWidget*>(m_fieldList), static_cast<QWidget*>(m_text), static_cast<QWidget*>(m_ok),
          static_cast<QWidget*>(m_cancel), static_cast<QWidget*>(m_separator)})
        control->setFont(big);
    for (QPushButton* key : m_keys)
        key->setFont(big);

    m_dateSeparator = DateSeparatorOf(ShortDateFormat());
    m_decimalSeparator = LocaleSeparators().decimal.left(10);

    // As on the handheld, the dialog covers the window it was opened from.
    resize(parent ? parent->size() : QSize(480, 640));
}

void CBigInputDlg::showEvent(QShowEvent* event) {
    CPlainDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_field = kDateField;
    m_fieldList->setCurrentIndex(m_field);
    ShowField();
    SetSeparatorKey();
}

void CBigInputDlg::resizeEvent(QResizeEvent* event) {
    CPlainDialog::resizeEvent(event);
    ApplyLayout();
}

bool CBigInputDlg::eventFilter(QObject* watched, QEvent* event) {
    // "." is a decimal separator everywhere, as in the digit rows: typed into a number where
    // the locale writes another, it becomes that one.
    if (watched == m_text && event->type() == QEvent::KeyPress && m_field != kDateField) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String(".") && !m_decimalSeparator.isEmpty() &&
            m_decimalSeparator != QLatin1String(".") &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            Insert(m_decimalSeparator);
            return true;
        }
    }
    return CPlainDialog::eventFilter(watched, event);
}

void CBigInputDlg::ApplyLayout() {
    // The top line as high as the big font needs; the keypad in a square of at most 24 such
    // lines, so a large or maximised window keeps keys of a finger's size, not a hand's.
    const int fieldHeight = std::max(24, m_text->sizeHint().height());
    const QRect panel = PanelFor(size(), 24 * fieldHeight);
    Layout l = LayoutFor(panel.size(), m_fieldList->sizeHint().width(), fieldHeight);
    for (QRect* r : {&l.fieldList, &l.backspace, &l.text, &l.separator, &l.ok, &l.cancel})
        r->translate(panel.topLeft());
    for (QRect& r : l.keys)
        r.translate(panel.topLeft());
    m_fieldList->setGeometry(l.fieldList);
    m_backspace->setGeometry(l.backspace);
    m_text->setGeometry(l.text);
    for (int digit = 0; digit < 10; ++digit)
        m_keys[digit]->setGeometry(l.keys[digit]);
    m_separator->setGeometry(l.separator);
    m_ok->setGeometry(l.ok);
    m_cancel->setGeometry(l.cancel);
}

void CBigInputDlg::ShowField() {
    // The validator first: the text set below is what the row shows, and fits.
    delete m_text->validator();
    if (m_field != kDateField) {
        const int width = CEntryFigures::Width(kRows[m_field]);
        m_text->setValidator(new RowFitValidator(m_text, width - kDecimals[m_field], kDecimals[m_field]));
    } else {
        m_text->setValidator(nullptr);
    }
    const QString text =
        m_field == kDateField ? FormatDate(m_date) : FormatFixed(m_values[m_field], kDecimals[m_field], -1);
    m_text->setText(text);
    m_text->setFocus(Qt::OtherFocusReason);
    if (m_field == kDateField) {
        const int first = int(text.indexOf(m_dateSeparator));
        if (first >= 0 && text.indexOf(m_dateSeparator, first + m_dateSeparator.size()) >= 0)
            m_text->setSelection(0, first);
        else
            m_text->deselect();
    } else {
        m_text->selectAll();
    }
}

void CBigInputDlg::SetSeparatorKey() {
    m_separator->setText(m_field == kDateField ? m_dateSeparator : m_decimalSeparator);
}

bool CBigInputDlg::ReadField() {
    const QString text = m_text->text();
    if (m_field == kDateField) {
        const CDate date = ParseDate(text);
        if (!date.IsValid())
            return false;
        m_date = date;
        return true;
    }
    // There is no minus key; a minus typed on a keyboard gives no negative amount.
    m_values[m_field] = uint32_t(std::max(ParseTypedFixed(text, kDecimals[m_field]), 0));
    return true;
}

void CBigInputDlg::Insert(const QString& text) {
    const QString before = m_text->text();
    m_text->insert(text);
    if (m_text->text() == before && !text.isEmpty() && m_text->validator())
        ShowRefused();
}

void CBigInputDlg::ShowRefused() {
    QApplication::beep();
    const QString text = CText::tr("No more digits fit here");
    m_text->setToolTip(text);
    QToolTip::showText(m_text->mapToGlobal(QPoint(0, m_text->height())), text, m_text);
}

void CBigInputDlg::KeyTapped(const QString& text) {
    // Only while the date is typed is the separator key a jump: a decimal separator that
    // looks like the date's stays a decimal separator.
    if (m_field == kDateField && text == m_dateSeparator) {
        const int end = m_text->hasSelectedText() ? m_text->selectionEnd() : m_text->cursorPosition();
        const DateJump jump = SeparatorJump(m_text->text(), end, m_dateSeparator);
        if (jump.insert)
            Insert(text);
        else
            m_text->setSelection(jump.start, jump.length);
    } else {
        Insert(text);
    }
    BackToText();
}

void CBigInputDlg::Backspace() {
    // A selection goes as a whole, otherwise the character before the caret; undoable.
    m_text->backspace();
    BackToText();
}

void CBigInputDlg::BackToText() {
    m_ok->setDefault(true);
    m_text->setFocus(Qt::OtherFocusReason);
}

void CBigInputDlg::Next() {
    m_field = m_fieldList->currentIndex();
    // A date that cannot be read keeps the old one; the walk goes on all the same.
    ReadField();
    if (m_field == kCostField) {
        done(kOk);
        return;
    }
    ++m_field;
    m_fieldList->setCurrentIndex(m_field);
    ShowField();
    SetSeparatorKey();
}

void CBigInputDlg::Finish() {
    m_field = m_fieldList->currentIndex();
    ReadField();
    done(kOk);
}

void CBigInputDlg::FieldChosen(int index) {
    if (!ReadField()) {
        // The date cannot be read: the list goes back to it, and the text stays for correcting.
        m_fieldList->setCurrentIndex(m_field);
        m_text->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_field = index;
    ShowField();
    SetSeparatorKey();
}
