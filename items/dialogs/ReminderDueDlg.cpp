/*
 * Shows a due reminder and turns the user's choice into a change to the car's stored reminders.
 * The constructor takes today and the odometer once; accept() later reschedules from those same
 * values and writes through the store. The "All Reminders" label acts as a link through
 * eventFilter(), since a label has no click signal. The two nested dialogs work on the same store,
 * so ReminderPosition() is asked afresh whenever the reminder's place in the list matters.
 */
#include "items/dialogs/ReminderDueDlg.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "core/StringTable.h"
#include "items/Reminder.h"
#include "items/dialogs/RemindersDlg.h"
#include "ui/ColourContrast.h"
#include "ui/InputDlg.h"
#include "ui/MessagePrompt.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

QString CReminderDueDlg::TodayText(CDate today, uint32_t odometer, const QString& unit) {
    // One arg call fills all three places in a single pass, so a percent sign inside an inserted
    // text is not taken for a place marker.
    return QStringLiteral("%1    %2 %3").arg(FormatDate(today), FormatFixed(odometer, 1, 0), unit);
}

CReminderDueDlg::CReminderDueDlg(CReminder& reminder, CCarStore& store, COptions& options)
    : CPlainDialog(kTemplate, nullptr), m_reminder(reminder), m_store(store), m_options(options) {
    setWindowTitle(CText::tr("Reminder Due"));

    m_today = TodayDate();
    CLogEntry last;
    // Without such an entry the odometer counts as 0, and a confirmed repeating reminder is then
    // rescheduled from 0.
    m_odometer = store.LastEntryUpTo(m_today, last) ? last.Odometer() : 0;

    auto* carName = new QLabel(store.CurrentCarName(), this);
    SetControlNumber(carName, kCarName);
    QFont bold = carName->font();
    bold.setBold(true);
    carName->setFont(bold);
    auto* todayText = new QLabel(TodayText(m_today, m_odometer, store.DistanceUnitText()), this);
    SetControlNumber(todayText, kTodayText);

    auto* due = new QPlainTextEdit(this);
    SetControlNumber(due, kDueText);
    due->setReadOnly(true);
    // The due text keeps the handheld's line ends; the field wants plain ones.
    due->setPlainText(QString(reminder.DueText()).replace(QLatin1String("\r\n"), QLatin1String("\n")));

    auto* confirm = new QPushButton(CText::tr("Confirm"), this);
    // Numbers 1 and 2 also serve as the dialog's results, passed to done() in accept().
    SetControlNumber(confirm, kConfirm);
    confirm->setDefault(true);
    auto* again = new QPushButton(CText::tr("Remind Again"), this);
    SetControlNumber(again, kRemindAgain);
    // A button without auto-default does not become the default when it gets the focus, so Confirm
    // stays the default button.
    again->setAutoDefault(false);
    auto* logEntry = new QPushButton(CText::tr("Log Entry..."), this);
    SetControlNumber(logEntry, kLogEntry);
    logEntry->setAutoDefault(false);
    connect(confirm, &QPushButton::clicked, this, &CReminderDueDlg::accept);
    connect(again, &QPushButton::clicked, this, &CReminderDueDlg::reject);
    connect(logEntry, &QPushButton::clicked, this, &CReminderDueDlg::OnLogEntry);

    m_allReminders = new QLabel(CText::tr("All Reminders"), this);
    SetControlNumber(m_allReminders, kAllReminders);
    QFont underlined = m_allReminders->font();
    underlined.setUnderline(true);
    m_allReminders->setFont(underlined);
    m_allReminders->setPalette(LinkPalette(m_allReminders->palette()));
    m_allReminders->setCursor(Qt::PointingHandCursor);
    // A link the keyboard reaches too: Tab stops on it, Space or Enter opens the list.
    m_allReminders->setFocusPolicy(Qt::StrongFocus);
    // The label's focus, key and mouse events reach eventFilter() before the label itself.
    m_allReminders->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(carName, 0, 0, 1, 2);
    grid->addWidget(todayText, 1, 0, 1, 2);
    grid->addWidget(due, 2, 0, 1, 2);
    grid->addWidget(confirm, 3, 0);
    grid->addWidget(again, 3, 1);
    grid->addWidget(logEntry, 4, 0);
    grid->addWidget(m_allReminders, 4, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setRowStretch(2, 1);
    resize(320, 260);
}

// Centring waits until the dialog is shown, when its final size and its screen are known. The
// available geometry leaves out panels and docks.
void CReminderDueDlg::showEvent(QShowEvent* event) {
    CPlainDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

QPalette CReminderDueDlg::LinkPalette(QPalette palette) {
    const QColor window = palette.color(QPalette::Window);
    QColor link(0, 0, 255);
    // Pure blue all but vanishes on a dark theme; its own link colour is meant for that ground.
    if (ContrastRatio(link, window) < kMinimumTextContrast)
        link = ReadableTextColour(palette.color(QPalette::Link), window);
    // A label draws its text in the WindowText role, so the other colours can stay as they are.
    palette.setColor(QPalette::WindowText, link);
    return palette;
}

bool CReminderDueDlg::eventFilter(QObject* watched, QEvent* event) {
    // The box is the visible sign of keyboard focus. The event is not consumed here and still goes
    // on to the base class.
    if (watched == m_allReminders && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_allReminders->setFrameShape(m_allReminders->hasFocus() ? QFrame::Box : QFrame::NoFrame);
    if (watched == m_allReminders && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnAllReminders();
            // Consumed, or Enter would travel on to the dialog and press its default button,
            // Confirm.
            return true;
        }
    }
    if (watched == m_allReminders && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that is dragged off the label before the release does not open the list.
        if (mouse->button() == Qt::LeftButton &&
            m_allReminders->rect().contains(mouse->position().toPoint())) {
            OnAllReminders();
            return true;
        }
    }
    return CPlainDialog::eventFilter(watched, event);
}

// Compares addresses only and never reads the reminder, which the list dialog may have removed.
// The position must not be kept: with three reminders and this one at 2, removing the first
// through the list moves it to 1.
int CReminderDueDlg::ReminderPosition() const {
    for (int i = 0; i < m_store.ReminderCount(); ++i)
        if (m_store.ReminderAt(i) == &m_reminder)
            return i;
    return -1;
}

void CReminderDueDlg::accept() {
    bool stored = false;
    if (m_reminder.Repeats()) {
        // From the values shown, not from an entry logged meanwhile.
        m_reminder.Reschedule(m_today, m_odometer);
        stored = m_store.SaveHeader();
    } else if (const int position = ReminderPosition(); position >= 0) {
        stored = m_store.RemoveReminder(position);
    }
    if (!stored) {
        // The reminder stays due: the check moves on and shows it again next time.
        CMessagePrompt::Show(
            this, CText::tr("The change could not be saved in the car's data.\n%1").arg(m_store.LastError()),
            CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        done(kRemindAgain);
        return;
    }
    done(kConfirm);
}

void CReminderDueDlg::OnLogEntry() {
    CInputDlg input(m_store, m_options, this);
    input.PresetNote(m_reminder.Title());
    input.PresetCategory(m_reminder.Category());
    // Whatever the entry did, the reminder is still to be confirmed or left due here; today and
    // the odometer shown stay those of the opening.
    input.exec();
}

void CReminderDueDlg::OnAllReminders() {
    CRemindersDlg reminders(this, m_store);
    // Ends through done() and not accept(), which would start by reading a reminder that is no
    // longer in the list.
    if (reminders.exec() == kOk && ReminderPosition() < 0)
        done(kConfirm);
}
