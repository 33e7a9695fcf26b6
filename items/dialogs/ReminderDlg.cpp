/*
 * Moves one reminder into input fields and back. The index of the type box decides whether the
 * date, the mileage or both count: UpdateEnableStates enables the fields by it, and accept uses it
 * to choose which due values to write. Distances are stored in tenths but shown in whole units, so
 * they are divided by 10 on the way in and multiplied by 10 on the way out.
 */
#include "items/dialogs/ReminderDlg.h"

#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/StringTable.h"
#include "items/dialogs/DatePicker.h"
#include "items/Reminder.h"
#include "ui/DigitButton.h"
#include "ui/DigitRow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Whole days and whole distance units; the tenths of the stored mileage must still fit 32 bits.
constexpr int kMaxDays = 99999;
constexpr int kMaxMileage = 9999999;

// The widget carries two control numbers: spin for the box as a whole, field for the line edit
// inside it.
QSpinBox* RepeatField(QWidget* parent, int field, int spin, int maximum, int step) {
    auto* box = new QSpinBox(parent);
    CPlainDialog::SetControlNumber(box, spin);
    box->setRange(0, maximum);
    box->setSingleStep(step);
    box->setAlignment(Qt::AlignRight);
    // The edit field inside the spin box is the field; it takes digits only.
    if (auto* edit = box->findChild<QLineEdit*>())
        CPlainDialog::SetControlNumber(edit, field);
    return box;
}

// An emptied field counts as 0, whatever the box showed before.
int32_t RepeatValue(const QSpinBox* box) {
    // Reads the text rather than the value, because the box can still hold its former number while
    // its text is empty.
    const QString text = box->cleanText();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // Parsed with the box's own locale, the one it formats with. If that fails, the box's last
    // value counts.
    const int value = box->locale().toInt(text, &ok);
    return ok ? int32_t(value) : int32_t(box->value());
}

} // namespace

// The indexes follow the order in which the constructor adds the entries to the type box. An
// unknown type shows as "By Date".
int CReminderDlg::TypeIndex(int32_t type) {
    switch (type) {
    case CReminder::kByDateOrMileage:
        return 2;
    case CReminder::kByMileage:
        return 1;
    default:
        return 0;
    }
}

CReminderDlg::CReminderDlg(QWidget* parent, CCarStore& store, CReminder& reminder)
    : CPlainDialog(kTemplate, parent), m_reminder(reminder) {
    setWindowTitle(CText::tr("Reminder"));

    m_title = new QLineEdit(this);
    SetControlNumber(m_title, kTitle);
    m_type = new QComboBox(this);
    SetControlNumber(m_type, kType);
    m_type->addItems({CText::tr("By Date"), CText::tr("By Mileage"), CText::tr("By Date or Mileage")});
    m_dueDate = new CDatePicker(this);
    SetControlNumber(m_dueDate, kDueDate);

    auto* digitRow = new QHBoxLayout;
    digitRow->setSpacing(2);
    for (int i = 0; i < kDigits; ++i) {
        auto* button = new CDigitButton(this, kFirstDigit + i);
        button->SetArrowKeys(true);
        m_digits << button;
        digitRow->addWidget(button);
        // The separator stands behind the third button; a locale without one gets a point.
        if (i == 2) {
            const QString separator = LocaleSeparators().thousands;
            auto* thousands = new QLabel(separator.isEmpty() ? QStringLiteral(".") : separator, this);
            SetControlNumber(thousands, kThousands);
            digitRow->addWidget(thousands);
        }
    }
    // Typed as a whole number; the row is one stop for Tab, and Enter stores (OK is the default).
    auto* typing = new CDigitRow(this, m_digits, 0);
    // The row object only reports the typed number; writing it into the buttons happens here.
    connect(typing, &CDigitRow::Typed, this,
            [this](uint32_t value) { CDigitButton::WriteRow(m_digits, value); });
    connect(typing, &CDigitRow::Refused, this, [] { QApplication::beep(); });
    auto* odometerUnit = new QLabel(store.DistanceUnitText(), this);
    SetControlNumber(odometerUnit, kOdometerUnit);
    digitRow->addWidget(odometerUnit);
    digitRow->addStretch(1);

    m_repeat = new QCheckBox(CText::tr("Repeat every"), this);
    SetControlNumber(m_repeat, kRepeat);
    m_days = RepeatField(this, kRepeatDays, kRepeatDaysSpin, kMaxDays, 1);
    m_mileage = RepeatField(this, kRepeatMileage, kRepeatMileageSpin, kMaxMileage, 100);
    auto* mileageUnit = new QLabel(store.DistanceUnitText(), this);
    SetControlNumber(mileageUnit, kMileageUnit);

    QDialogButtonBox* buttons = AddOkCancel();
    // Needs AddOkCancel to have made the button. An auto-default "Cancel" would answer Enter while
    // it has the focus; this way Enter still means OK.
    qobject_cast<QPushButton*>(Control(kCancel))->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(CText::tr("Title:"), this), 0, 0);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(new QLabel(CText::tr("Type:"), this), 1, 0);
    grid->addWidget(m_type, 1, 1, 1, 2);
    grid->addWidget(new QLabel(CText::tr("Due:"), this), 2, 0);
    grid->addWidget(m_dueDate, 2, 1, 1, 2);
    grid->addLayout(digitRow, 3, 1, 1, 2);
    grid->addWidget(m_repeat, 4, 0, 1, 3);
    grid->addWidget(m_days, 5, 1);
    grid->addWidget(new QLabel(CText::tr("Days"), this), 5, 2);
    grid->addWidget(m_mileage, 6, 1);
    grid->addWidget(mileageUnit, 6, 2);
    grid->setRowStretch(7, 1);
    grid->addWidget(buttons, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    m_title->setText(reminder.Title());
    m_type->setCurrentIndex(TypeIndex(reminder.Type()));
    m_dueDate->SetDate(reminder.DueDate());
    if (reminder.DueOdometer() == 0) {
        // A due reading of 0 counts as not set: the last entry up to the due date supplies a
        // starting value, and without such an entry it stays 0.
        CLogEntry last;
        reminder.SetDueOdometer(store.LastEntryUpTo(reminder.DueDate(), last) ? last.Odometer() : 0);
    }
    // Drops the tenths and keeps the last six digits: 1234567 becomes 123456.
    CDigitButton::WriteRow(m_digits, reminder.DueOdometer() / 10 % 1000000);
    m_repeat->setChecked(reminder.Repeats());
    m_days->setValue(std::clamp(reminder.RepeatDays(), 0, kMaxDays));
    // Limits the value to the box's range: a stored 4294967295 is 429496729 whole units and shows
    // as 9999999.
    m_mileage->setValue(int(std::min<uint32_t>(reminder.RepeatMileage() / 10, kMaxMileage)));

    // Connected after the fields are filled, so filling them does not trigger updates; the direct
    // call below sets the first state.
    connect(m_repeat, &QCheckBox::clicked, this, &CReminderDlg::UpdateEnableStates);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CReminderDlg::UpdateEnableStates);
    UpdateEnableStates();
    m_title->setFocus();
}

// A repeat field needs both the check box and its own kind of due value. Only the enabled state
// changes, so a date or mileage already entered is still there when the user switches the type and
// back.
void CReminderDlg::UpdateEnableStates() {
    const int index = m_type->currentIndex();
    const bool dateBased = IndexIsDateBased(index);
    const bool mileageBased = IndexIsMileageBased(index);
    const bool repeat = m_repeat->isChecked();
    m_dueDate->setEnabled(dateBased);
    for (CDigitButton* digit : m_digits)
        digit->setEnabled(mileageBased);
    m_days->setEnabled(repeat && dateBased);
    m_mileage->setEnabled(repeat && mileageBased);
}

void CReminderDlg::accept() {
    const int index = m_type->currentIndex();
    const bool dateBased = IndexIsDateBased(index);
    const bool mileageBased = IndexIsMileageBased(index);
    m_reminder.SetTitle(m_title->text());
    // Only the due values of the chosen kind are written below; the other one keeps what the
    // reminder held.
    m_reminder.SetKind(dateBased, mileageBased);
    if (dateBased)
        m_reminder.SetDueDate(m_dueDate->Date());
    // The buttons hold whole units: 123456 is stored as 1234560 tenths.
    if (mileageBased)
        m_reminder.SetDueOdometer(CDigitButton::ReadRow(m_digits) * 10);
    if (m_repeat->isChecked()) {
        // Both repeat values are read whatever the type, including that of a disabled field. The
        // largest mileage, 9999999, makes 99999990 tenths and fits 32 bits.
        m_reminder.SetRepeatDays(RepeatValue(m_days));
        m_reminder.SetRepeatMileage(uint32_t(RepeatValue(m_mileage)) * 10);
    } else {
        // The check box itself is not stored. Its state comes from Repeats() when the dialog opens
        // again, so unchecking it has to clear both values.
        m_reminder.SetRepeatDays(0);
        m_reminder.SetRepeatMileage(0);
    }
    CPlainDialog::accept();
}
