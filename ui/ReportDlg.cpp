/*
 * Turns a few controls into one ReportRequest and hands it to CVehicleReport, either to write a
 * PDF or to paint on a printer. Request reads the controls afresh for a save or a print, so both
 * follow what is chosen at that moment. SpanChanged opens the date fields for the user's own span
 * only. Both runs go through ProgressFor, whose callback moves the progress dialog and tells the
 * report when to stop.
 */
#include "ui/ReportDlg.h"

#include "calc/Date.h"
#include "core/CarStore.h"
#include "core/Mnemonics.h"
#include "core/StringTable.h"
#include "ui/FileDialog.h"
#include "ui/MessagePrompt.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order is shared with the combo box: the constructor adds one item per element, and
// SpanChanged and Request read the span back by position, so item 5 is Custom. The constructor
// also selects int(span) directly, which needs the enumerator values to match these positions.
constexpr ReportSpan kSpans[] = {ReportSpan::AllEntries, ReportSpan::ThisQuarter, ReportSpan::LastQuarter,
                                 ReportSpan::ThisYear,   ReportSpan::LastYear,    ReportSpan::Custom};

void Number(QWidget* widget, int number) {
    widget->setObjectName(QString::number(number));
}

} // namespace

CReportDlg::CReportDlg(CCarStore& store, const QString& category, ReportSpan span, CDate from, CDate to,
                       QWidget* parent)
    : QDialog(parent), m_store(store) {
    setWindowTitle(CText::tr("Report"));
    auto* form = new QFormLayout;

    m_span = new QComboBox(this);
    Number(m_span, kSpanChoice);
    for (const ReportSpan s : kSpans)
        m_span->addItem(s == ReportSpan::Custom ? CText::tr("From - To") : CVehicleReport::SpanName(s));
    m_span->setCurrentIndex(int(span));
    form->addRow(CText::tr("Time Span"), m_span);

    const QString format = ShortDateFormat();
    // An empty log has no dates of its own (its first date is the zero date): today instead.
    const bool dated = store.HasEntries() && from.IsValid() && to.IsValid();
    m_from = new QDateEdit((dated ? from : TodayDate()).ToQDate(), this);
    m_to = new QDateEdit((dated ? to : TodayDate()).ToQDate(), this);
    Number(m_from, kFromDate);
    Number(m_to, kToDate);
    for (QDateEdit* edit : {m_from, m_to}) {
        edit->setDisplayFormat(format);
        edit->setCalendarPopup(true);
    }
    form->addRow(LoadStringRes(Str::StartDate), m_from);
    form->addRow(LoadStringRes(Str::EndDate), m_to);

    m_category = new QComboBox(this);
    Number(m_category, kCategoryChoice);
    m_category->addItem(CMnemonics::Plain(LoadStringRes(Str::AllCategories)), QString());
    for (const QString& name : store.Categories().Names())
        m_category->addItem(name, name);
    // MatchFixedString compares whole names without regard to case. A category the store does not
    // list gives -1 and falls back to item 0, all categories.
    const int chosen = m_category->findData(category, Qt::UserRole, Qt::MatchFixedString);
    m_category->setCurrentIndex(chosen < 0 ? 0 : chosen);
    form->addRow(LoadStringRes(Str::Category), m_category);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* save = buttons->addButton(CText::tr("Save as PDF..."), QDialogButtonBox::ActionRole);
    QPushButton* print = buttons->addButton(CText::tr("Print..."), QDialogButtonBox::ActionRole);
    Number(save, kSavePdf);
    Number(print, kPrint);
    // Buttons with the action role trigger neither accepted nor rejected of the box, so they need
    // connections of their own. Saving or printing leaves this dialog open; the results are for
    // direct callers.
    connect(save, &QPushButton::clicked, this, [this] { SavePdf(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_span, &QComboBox::currentIndexChanged, this, &CReportDlg::SpanChanged);
    // The span was selected before the connection existed, so the date fields get their first
    // state here.
    SpanChanged();
}

void CReportDlg::SpanChanged() {
    const bool custom = kSpans[m_span->currentIndex()] == ReportSpan::Custom;
    m_from->setEnabled(custom);
    m_to->setEnabled(custom);
}

ReportRequest CReportDlg::Request() const {
    QDate from = m_from->date();
    QDate to = m_to->date();
    // Dates entered the wrong way round are swapped for the request only: 31 March to 1 March
    // becomes 1 to 31 March, while the fields keep what was entered.
    if (to < from)
        std::swap(from, to);
    return CVehicleReport::MakeRequest(m_store, kSpans[m_span->currentIndex()], TodayDate(),
                                       CDate::FromQDate(from), CDate::FromQDate(to),
                                       m_category->currentData().toString());
}

CVehicleReport::Progress CReportDlg::ProgressFor(QProgressDialog& dialog) {
    // The callback holds a reference to the dialog, so it must not outlive it; both callers keep
    // the dialog on their stack for the whole run. The range starts as 0 to 0, a busy indicator,
    // until the first call brings the count.
    return [&dialog](int done, int count) {
        dialog.setMaximum(count);
        // A modal progress dialog takes the events while it is set, so the window keeps
        // answering and Cancel can be pressed between pages.
        dialog.setValue(done);
        QCoreApplication::processEvents();
        return !dialog.wasCanceled();
    };
}

bool CReportDlg::SavePdf() {
    const QString path =
        CFileDialog::SaveFileName(this, CText::tr("PDF Document (*.pdf)|*.pdf||"), QStringLiteral("pdf"),
                                  m_store.CurrentCarName() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    QProgressDialog progress(CText::tr("Writing the report..."), CText::tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    // Work expected to finish within 300 milliseconds shows no progress dialog.
    progress.setMinimumDuration(300);
    QString error;
    const CVehicleReport::Result result =
        CVehicleReport::WritePdf(m_store, Request(), path, &error, ProgressFor(progress));
    // Puts the progress dialog away before an error message can open. A cancelled run gets no
    // message and answers false like a failed one.
    progress.reset();
    if (result == CVehicleReport::Result::Failed)
        CMessagePrompt::Show(this, error, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return result == CVehicleReport::Result::Written;
}

bool CReportDlg::Print() {
    QPrinter printer(QPrinter::HighResolution);
    CVehicleReport::PreparePage(printer);
    printer.setDocName(CText::tr("Vehicle Report") + QStringLiteral(" \u2013 ") + m_store.CurrentCarName());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The request is read and the report collected only after the printer dialog was accepted, so
    // declining it costs no work.
    CVehicleReport report(m_store, Request());
    report.Collect();
    QProgressDialog progress(CText::tr("Printing the report..."), CText::tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const CVehicleReport::Result result = report.Paint(printer, ProgressFor(progress));
    progress.reset();
    if (result == CVehicleReport::Result::Cancelled) {
        // Asks the printer to drop the run, so that the pages painted before the cancel do not go
        // out as a shortened report where the job can still be stopped.
        printer.abort();
        return false;
    }
    if (result == CVehicleReport::Result::Failed) {
        CMessagePrompt::Show(this, CText::tr("The report could not be printed."), CPrompt::Buttons::Ok,
                             CPrompt::Icon::Error);
        return false;
    }
    return true;
}
