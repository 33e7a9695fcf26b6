#pragma once
// CReportDlg: File > "Report..." of the main window. Chooses the span (the summary's spans,
// "All Entries" or the user's own dates) and the category, then saves the vehicle report as a
// PDF or prints it through the printer dialog; both lay the pages out with CVehicleReport and
// show a progress dialog that can cancel a long report. Borrows the car store for its life.

#include "exchange/VehicleReport.h"

#include <QDialog>
#include <functional>

class CCarStore;
class QComboBox;
class QDateEdit;
class QPushButton;

class CReportDlg final : public QDialog {
    Q_OBJECT
public:
    // The span, category and buttons, by the control numbers tests find them by.
    static constexpr int kSpanChoice = 2601;
    static constexpr int kFromDate = 2602;
    static constexpr int kToDate = 2603;
    static constexpr int kCategoryChoice = 2604;
    static constexpr int kSavePdf = 2605;
    static constexpr int kPrint = 2606;

    // category: the main window's choice, "" for all; span: the one it shows, from and to the
    // dates the own span starts with.
    CReportDlg(CCarStore& store, const QString& category, ReportSpan span, CDate from, CDate to,
               QWidget* parent = nullptr);

    // The request the controls describe now.
    ReportRequest Request() const;
    // "Save as PDF...": asks for the file, writes it; false when nothing was written.
    bool SavePdf();
    // "Print...": the printer dialog, then the pages.
    bool Print();

private:
    void SpanChanged();
    // The progress of one report over its pages; answers false once the user cancelled.
    CVehicleReport::Progress ProgressFor(class QProgressDialog& dialog);

    CCarStore& m_store;
    QComboBox* m_span = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_category = nullptr;
};
