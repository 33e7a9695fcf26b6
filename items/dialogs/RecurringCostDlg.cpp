/*
 * Moves one recurring cost into input fields and back. The constructor fills the fields from the
 * item; accept checks the amount first and only then writes to the item, so a refused amount
 * changes nothing. Amounts are whole hundredths, and the interval travels as a list index that
 * IntervalIndex and IntervalOfIndex translate.
 */
#include "items/dialogs/RecurringCostDlg.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/StringTable.h"
#include "items/dialogs/DatePicker.h"
#include "items/RecurringCost.h"
#include "ui/MessagePrompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The order must match the entries of the interval box and the cases in IntervalIndex: index 2 is
// "Half Year" there and 6 months here.
constexpr int32_t kIntervals[] = {1, 3, 6, 12};

// The typed cost in hundredths. A leading "-" is dropped, as the CSV import drops it: a
// recurring cost is never a credit. False when the amount does not fit the 32 bits of the
// item, which would otherwise keep only what wrapped around.
bool AmountOfText(const QString& text, uint32_t* amount) {
    // The sum built here serves only the range check; the amount handed out comes from
    // ParseTypedFixed.
    const LocaleNumberText pieces = SplitLocaleNumber(text);
    uint64_t value = 0;
    for (const QChar c : pieces.integerDigits) {
        // Testing after each digit keeps the value within 32 bits before the next multiplication,
        // so the 64-bit sum cannot overflow however many digits are typed.
        value = value * 10 + uint64_t(c.unicode() - u'0');
        if (value > UINT32_MAX)
            return false;
    }
    uint64_t cents = 0;
    int taken = 0;
    for (const QChar c : pieces.fraction) {
        if (taken == 2 || c.unicode() < u'0' || c.unicode() > u'9')
            break;
        cents = cents * 10 + uint64_t(c.unicode() - u'0');
        ++taken;
    }
    // Fills up to two decimals: a fraction of "5" becomes 50 hundredths, an empty one 0.
    for (; taken < 2; ++taken)
        cents *= 10;
    // The largest amount is 42949672.95, which is 4294967295 hundredths; one hundredth more is
    // refused.
    if (value * 100 + cents > UINT32_MAX)
        return false;
    // A typed -5 arrives as -500 wrapped to 4294966796; subtracting that from 0 in 32 bits gives
    // 500.
    const uint32_t parsed = uint32_t(ParseTypedFixed(text, 2));
    *amount = pieces.negative ? 0u - parsed : parsed;
    return true;
}

} // namespace

int CRecurringCostDlg::IntervalIndex(int32_t months) {
    switch (months) {
    case 3:
        return 1;
    case 6:
        return 2;
    case 12:
        return 3;
    default:
        return 0;
    }
}

int32_t CRecurringCostDlg::IntervalOfIndex(int index) {
    // A combo box without a selection reports -1. The 0 returned for it tells accept to leave the
    // item's interval alone.
    if (index < 0 || index >= int(std::size(kIntervals)))
        return 0;
    return kIntervals[index];
}

CRecurringCostDlg::CRecurringCostDlg(QWidget* parent, CCarStore& store, CRecurringCost& item)
    : CPlainDialog(kTemplate, parent), m_item(item) {
    setWindowTitle(CText::tr("Recurring Cost"));
    // Room for a title of some length; the handheld's dialog filled the screen's width.
    setMinimumWidth(320);

    m_title = new QLineEdit(this);
    SetControlNumber(m_title, kTitle);
    m_from = new CDatePicker(this);
    SetControlNumber(m_from, kFrom);
    m_to = new CDatePicker(this);
    SetControlNumber(m_to, kTo);
    m_interval = new QComboBox(this);
    SetControlNumber(m_interval, kInterval);
    m_interval->addItems({CText::tr("Month"), CText::tr("Quarter"), CText::tr("Half Year"), CText::tr("Year")});
    m_cost = new QLineEdit(this);
    SetControlNumber(m_cost, kCost);
    m_cost->setAlignment(Qt::AlignRight);
    m_currency = new QLabel(this);
    SetControlNumber(m_currency, kCurrency);
    m_category = new QComboBox(this);
    SetControlNumber(m_category, kCategory);
    m_category->setEditable(true);
    // A category typed by hand is taken from the edit text; Enter does not add it to the drop-down
    // list.
    m_category->setInsertPolicy(QComboBox::NoInsert);

    QDialogButtonBox* buttons = AddOkCancel();

    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto addRow = [&](const char* label, QWidget* field, QWidget* after = nullptr) {
        grid->addWidget(new QLabel(Tr(label), this), row, 0);
        // Without a widget behind it the field spans columns 1 and 2, so its right edge lines up
        // with that of the currency label.
        grid->addWidget(field, row, 1, 1, after ? 1 : 2);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "Title:"), m_title);
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "From:"), m_from);
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "To:"), m_to);
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "Every:"), m_interval);
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "Cost:"), m_cost, m_currency);
    addRow(QT_TRANSLATE_NOOP("Gravelynth", "Category:"), m_category);
    // An empty row takes up the spare height and keeps the input rows together above the buttons.
    grid->setRowStretch(row++, 1);
    grid->addWidget(buttons, row, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    // The category list is the car's, already in its alphabetical order.
    for (QString name = store.FirstCategory(); !name.isEmpty(); name = store.NextCategory())
        m_category->addItem(name);
    // MatchFixedString ignores letter case. A category the car's list lacks goes into the edit
    // text, so OK does not lose it.
    const int match = m_category->findText(item.Category(), Qt::MatchFixedString);
    if (match >= 0)
        m_category->setCurrentIndex(match);
    else
        m_category->setEditText(item.Category());

    m_title->setText(item.Title());
    m_from->SetDate(item.StartDate());
    m_to->SetDate(item.EndDate());
    m_cost->setText(FormatFixed(item.Amount(), 2, 2));
    m_interval->setCurrentIndex(IntervalIndex(item.Interval()));
    m_currency->setText(store.Currency());
    m_title->setFocus();
}

// Returning without the base class's accept keeps the dialog open, with the cost selected for
// retyping.
void CRecurringCostDlg::accept() {
    uint32_t amount = 0;
    if (!AmountOfText(m_cost->text(), &amount)) {
        CMessagePrompt::Show(this,
                             CText::tr("The cost is too large: at most %1.").arg(FormatFixed(UINT32_MAX, 2, 2)),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        m_cost->setFocus();
        m_cost->selectAll();
        return;
    }
    m_item.SetCategory(m_category->currentText());
    m_item.SetTitle(m_title->text());
    const CDate from = m_from->Date();
    const CDate to = m_to->Date();
    m_item.SetStartDate(from);
    // An end before the start is raised to the start: from 10 May to 1 May is stored as 10 May for
    // both.
    m_item.SetEndDate(to < from ? from : to);
    m_item.SetAmount(amount);
    if (const int32_t months = IntervalOfIndex(m_interval->currentIndex()))
        m_item.SetInterval(months);
    CPlainDialog::accept();
}
