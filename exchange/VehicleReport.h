#pragma once
// CVehicleReport: the report of the open car for a span and a category, on paper or as a PDF:
// a title block, the summary rows as the main window shows them, four charts drawn by the
// chart painter as paths, the recurring costs and reminders with their next due dates, and the
// log of the span as a table whose header comes again on every page. Collect reads the car
// once; Paint lays the pages out on any paged device (a PDF writer, a printer) and can be
// cancelled between pages. The main window's report dialog and gravelynth-cli report share it.

#include "calc/Date.h"
#include "calc/Statistics.h"
#include "charts/ChartData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class CCarStore;
class QPagedPaintDevice;
class QPainter;

// What a report covers; the texts are those the title block names.
struct ReportRequest {
    CDate start; // both included
    CDate end;
    QString spanText; // "All Entries", "This Year", "1/1/2024 – 3/31/2024"
    QString category; // "" for every category
};

// The spans of the main window's menu, and one of the user's own.
enum class ReportSpan { AllEntries, ThisQuarter, LastQuarter, ThisYear, LastYear, Custom };

class CVehicleReport final {
public:
    enum class Result { Written, Cancelled, Failed };
    // Called after every page painted with the pages done and the page count; false cancels.
    using Progress = std::function<bool(int pagesDone, int pageCount)>;

    // The request for a span of the open car seen from today (from and to only for Custom);
    // "All Entries" follows the log, as in the main window.
    static ReportRequest MakeRequest(CCarStore& store, ReportSpan span, CDate today, CDate from, CDate to,
                                     const QString& category);
    // The name of a span as the title block gives it.
    static QString SpanName(ReportSpan span);

    CVehicleReport(CCarStore& store, const ReportRequest& request);
    ~CVehicleReport();
    CVehicleReport(const CVehicleReport&) = delete;
    CVehicleReport& operator=(const CVehicleReport&) = delete;

    // Reads what the report shows from the store's open car.
    void Collect();
    int EntryCount() const { return int(m_rows.size()); }
    const std::vector<CSummaryRow>& SummaryRows() const { return m_summary; }

    // Sets a device's paper (A4 or Letter after the locale) and margins.
    static void PreparePage(QPagedPaintDevice& device);
    // Paints the collected report from its first page. Failed when the device cannot be painted on.
    Result Paint(QPagedPaintDevice& device, const Progress& progress = Progress());

    // Collects and writes a PDF, replacing the file only when the whole report was written;
    // the message for the user when it failed.
    static Result WritePdf(CCarStore& store, const ReportRequest& request, const QString& path,
                           QString* error, const Progress& progress = Progress());

private:
    struct LogRow {
        CDate date;
        uint32_t odometer = 0; // tenths
        uint32_t fuel = 0;     // thousandths
        uint32_t cost = 0;     // hundredths
        bool partial = false;
        bool missing = false;
        bool credit = false;
        QString category;
        QString note;
    };
    // A line of the pages before the charts.
    struct Line {
        enum Kind { Title, Heading, Text, Pair, Columns };
        Kind kind = Text;
        QStringList cells;
    };

    void CollectLines();

    CCarStore& m_store;
    ReportRequest m_request;
    QString m_printed;
    QString m_currency;
    QString m_distanceUnit;
    QString m_volumeUnit;
    std::vector<CSummaryRow> m_summary;
    std::vector<Line> m_lines;
    std::array<std::unique_ptr<CChartData>, 4> m_charts;
    std::array<QString, 4> m_chartTitles;
    std::vector<LogRow> m_rows;
};
