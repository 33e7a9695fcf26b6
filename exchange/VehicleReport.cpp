/*
 * Builds a printable report on one car and a time span and draws it on a paged device, or into a
 * PDF file. MakeRequest turns a chosen span into dates. WritePdf shows the order the steps need:
 * Collect copies summary, charts, log rows and text lines out of the store, PreparePage sets the
 * paper, and Paint draws what was collected. Paint works out its page breaks before drawing, since
 * each footer states the total number of pages.
 */
#include "exchange/VehicleReport.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "calc/TimeSpan.h"
#include "charts/ChartPainter.h"
#include "charts/ChartSeries.h"
#include "core/CarStore.h"
#include "core/Mnemonics.h"
#include "core/StringTable.h"
#include "exchange/FileAccess.h"
#include "exchange/ReportLayout.h"
#include "items/RecurringCost.h"
#include "items/Reminder.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace {

// Points of each kind of text; the table is the smallest, so that a page holds many rows.
constexpr qreal kTitlePoints = 16;
constexpr qreal kHeadingPoints = 11;
constexpr qreal kBodyPoints = 9.5;
constexpr qreal kTablePoints = 8;
constexpr qreal kChartPoints = 7;
constexpr qreal kMarginMm = 15;
// The PDF's own resolution: fine enough for the charts' pens, small enough for fast numbers.
constexpr int kPdfResolution = 300;

// The table's columns and their shares of the width.
enum Column { kDate, kOdometer, kCategory, kFuel, kCost, kPrice, kMarks, kNote, kColumnCount };
// Indexed by Column, like the alignment below; the headings and the cell texts in Paint must keep
// the same order. The shares add up to 100.
constexpr int kColumnShares[kColumnCount] = {10, 13, 12, 14, 12, 8, 9, 22};
constexpr bool kRightAligned[kColumnCount] = {false, true, false, true, true, true, false, false};

QFont ReportFont(qreal points, bool bold = false) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    // Qt shapes no ligatures in spaced text: a reader searching the PDF for "fill" or "Kraftstoff"
    // must find it, not a glyph for "fi" or "ff". The spacing is far below a device pixel.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
    return font;
}

// The first due date of a recurring cost on or after today, invalid when none is left.
CDate NextDueDate(const CRecurringCost& cost, CDate today) {
    // Steps on from the start date by whole intervals. A cost starting on 10 January with an
    // interval of 3, seen on 1 June, passes 10 April and returns 10 July, provided that the end
    // date is not earlier.
    CDate due = cost.StartDate();
    if (!due.IsValid() || !cost.EndDate().IsValid())
        return CDate::Invalid();
    // Intervals below a month (files written elsewhere) book the start date only.
    const bool steps = cost.Interval() >= 1;
    while (due < today && due <= cost.EndDate()) {
        // Reached only when the start date has passed; a start date still to come is returned even
        // without a usable interval.
        if (!steps)
            return CDate::Invalid();
        const CDate before = due;
        AddMonths(due, cost.Interval());
        // Without this check, a date that AddMonths does not move forward would keep the loop
        // running forever.
        if (due <= before)
            return CDate::Invalid();
    }
    return due <= cost.EndDate() ? due : CDate::Invalid();
}

// Draws text left or right in a cell whose baseline is y, cut to the cell's width.
void DrawCell(QPainter& painter, const QFontMetrics& metrics, int x, int width, int y, const QString& text,
              bool right) {
    if (text.isEmpty())
        return;
    // Half an average character stays free on either side, so neighbouring columns do not touch: a
    // cell 200 wide with characters of 10 leaves room for 190.
    const int gap = metrics.averageCharWidth() / 2;
    const int room = width - 2 * gap;
    QString shown = text;
    int advance = metrics.horizontalAdvance(shown);
    if (advance > room) {
        shown = metrics.elidedText(text, Qt::ElideRight, room);
        // Measured again, because a right-aligned cell is placed by the width of the text really
        // drawn.
        advance = metrics.horizontalAdvance(shown);
    }
    painter.drawText(right ? x + width - gap - advance : x + gap, y, shown);
}

// The cells of the log table. A long log has hundreds of thousands of cells: measuring each
// text by shaping it would cost as much as drawing it, so widths are summed from the advances
// of single characters, kept once per character. Only a text that may be too wide is measured
// and cut properly.
class TableCells {
public:
    // Painter and metrics are held by reference and must outlive this object; Paint makes one for
    // each page of the log.
    TableCells(QPainter& painter, const QFontMetrics& metrics)
        : m_painter(painter), m_metrics(metrics), m_gap(metrics.averageCharWidth() / 2) {}

    void Draw(int x, int width, int y, const QString& text, bool right) {
        if (text.isEmpty())
            return;
        const int room = width - 2 * m_gap;
        int advance = Width(text);
        // The sum may differ from the shaped width, so it only decides whether to look closer:
        // elidedText returns the text whole if it fits after all.
        if (advance > room) {
            const QString shown = m_metrics.elidedText(text, Qt::ElideRight, room);
            advance = m_metrics.horizontalAdvance(shown);
            m_painter.drawText(right ? x + width - m_gap - advance : x + m_gap, y, shown);
            return;
        }
        m_painter.drawText(right ? x + width - m_gap - advance : x + m_gap, y, text);
    }

private:
    int Width(const QString& text) {
        int width = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < kCached) {
                // The character code is the index, and a negative value means not measured yet.
                // From kCached upwards a character is measured each time it occurs.
                int& a = m_advances[u];
                if (a < 0)
                    a = m_metrics.horizontalAdvance(c);
                width += a;
            } else {
                width += m_metrics.horizontalAdvance(c);
            }
        }
        return width;
    }

    static constexpr char16_t kCached = 0x250; // Latin and its extensions
    QPainter& m_painter;
    const QFontMetrics& m_metrics;
    int m_gap;
    // Filled with -1 rather than 0, since 0 is a valid advance, for instance of a combining mark.
    std::array<int, kCached> m_advances = MakeUnknown();

    static std::array<int, kCached> MakeUnknown() {
        std::array<int, kCached> a{};
        a.fill(-1);
        return a;
    }
};

} // namespace

// The dates from and to matter only for a custom span, and today only for the quarters and years;
// for all entries the store supplies its first and last dates.
ReportRequest CVehicleReport::MakeRequest(CCarStore& store, ReportSpan span, CDate today, CDate from,
                                          CDate to, const QString& category) {
    ReportRequest request;
    request.category = category;
    request.spanText = SpanName(span);
    switch (span) {
    case ReportSpan::AllEntries:
        request.start = store.FirstEntryDate();
        request.end = store.LastEntryDate();
        break;
    case ReportSpan::ThisQuarter:
        std::tie(request.start, request.end) = FixedSpanDates(CTimeSpan::ThisQuarter, today);
        break;
    case ReportSpan::LastQuarter:
        std::tie(request.start, request.end) = FixedSpanDates(CTimeSpan::LastQuarter, today);
        break;
    case ReportSpan::ThisYear:
        std::tie(request.start, request.end) = FixedSpanDates(CTimeSpan::ThisYear, today);
        break;
    case ReportSpan::LastYear:
        std::tie(request.start, request.end) = FixedSpanDates(CTimeSpan::LastYear, today);
        break;
    case ReportSpan::Custom:
        request.start = from;
        request.end = to;
        // Replaces the empty text that SpanName returns for a custom span.
        request.spanText = FormatDate(from) + QStringLiteral(" \u2013 ") + FormatDate(to);
        break;
    }
    return request;
}

QString CVehicleReport::SpanName(ReportSpan span) {
    switch (span) {
    case ReportSpan::AllEntries:
        return CText::tr("All Entries");
    case ReportSpan::ThisQuarter:
        return CText::tr("This Quarter");
    case ReportSpan::LastQuarter:
        return CText::tr("Last Quarter");
    case ReportSpan::ThisYear:
        return CText::tr("This Year");
    case ReportSpan::LastYear:
        return CText::tr("Last Year");
    case ReportSpan::Custom:
        break;
    }
    return QString();
}

CVehicleReport::CVehicleReport(CCarStore& store, const ReportRequest& request)
    : m_store(store), m_request(request) {}

CVehicleReport::~CVehicleReport() = default;

// The texts and units come first and CollectLines last, because the lines are put together from
// m_printed, m_currency, m_distanceUnit and m_summary.
void CVehicleReport::Collect() {
    m_printed = FormatDate(TodayDate());
    m_currency = m_store.Currency();
    m_distanceUnit = m_store.DistanceUnitText();
    m_volumeUnit = m_store.VolumeUnitText();

    // The very rows of the main window's summary list.
    CStatistics statistics(&m_store);
    m_summary = statistics.SummaryRows(m_request.start, m_request.end, m_request.category);

    // The pies split the span by category; the lines show the whole car over the span.
    const int types[4] = {
        CChartData::kCostPerCategory, CChartData::kMileagePerCategory, CChartData::kMonthlyCost,
        m_store.Header().IsConsumption() ? CChartData::kFuelConsumption : CChartData::kFuelEconomy};
    // The titles match the types above index by index, so the choice between consumption and
    // economy has to be made alike in both. The macro only marks the texts for translation; Tr
    // looks them up when the charts are filled.
    const char* titles[4] = {QT_TRANSLATE_NOOP("Gravelynth", "Cost Per Category"),
                             QT_TRANSLATE_NOOP("Gravelynth", "Mileage Per Category"),
                             QT_TRANSLATE_NOOP("Gravelynth", "Monthly Cost"),
                             m_store.Header().IsConsumption()
                                 ? QT_TRANSLATE_NOOP("Gravelynth", "Fuel Consumption")
                                 : QT_TRANSLATE_NOOP("Gravelynth", "Fuel Economy")};
    // Both arrays hold four elements, so m_charts must not be longer than that.
    for (size_t i = 0; i < m_charts.size(); ++i) {
        m_charts[i] = std::make_unique<CChartData>();
        FillSeries(m_store, types[i], *m_charts[i], m_request.start, m_request.end);
        m_chartTitles[i] = Tr(titles[i]);
    }

    m_rows.clear();
    CLogEntry e;
    for (bool more = m_store.FirstEntry(e, m_request.category); more;
         more = m_store.NextEntry(e, m_request.category)) {
        // Both ends of the span are included: an entry dated exactly on start or end is kept.
        if (e.Date() < m_request.start)
            continue;
        if (e.Date() > m_request.end)
            break; // the log is in date order
        LogRow row;
        row.date = e.Date();
        row.odometer = e.Odometer();
        row.fuel = e.Fuel();
        row.cost = e.Cost();
        row.partial = e.IsPartialRefuel();
        row.missing = e.IsMissingRefuel();
        row.credit = e.IsCredit();
        row.category = e.Category();
        row.note = e.Note();
        m_rows.push_back(std::move(row));
    }
    CollectLines();
}

// Describes the pages before the charts as a flat list of lines, which Paint first measures and
// then draws. The list is cleared first, so that collecting again does not double it.
void CVehicleReport::CollectLines() {
    m_lines.clear();
    const auto add = [this](Line::Kind kind, QStringList cells) {
        m_lines.push_back(Line{kind, std::move(cells)});
    };
    add(Line::Title, {CText::tr("Vehicle Report")});
    add(Line::Text, {CText::tr("Car: %1").arg(m_store.CurrentCarName())});
    add(Line::Text, {CText::tr("Time span: %1").arg(m_request.spanText)});
    add(Line::Text,
        {CText::tr("Category: %1")
             .arg(m_request.category.isEmpty() ? CMnemonics::Plain(LoadStringRes(Str::AllCategories)) : m_request.category)});
    add(Line::Text, {CText::tr("Printed on: %1").arg(m_printed)});

    add(Line::Heading, {CText::tr("Summary")});
    for (const CSummaryRow& row : m_summary)
        add(Line::Pair, {row.title, row.value});

    const CDate today = TodayDate();
    add(Line::Heading, {CText::tr("Recurring Costs")});
    // The column titles are a line like the rows below them: five cells, matching the five widths
    // in itemColumns.
    add(Line::Columns, {CText::tr("Title"), LoadStringRes(Str::Category),
                        LoadStringRes(Str::CostWithCurrency).arg(m_currency), CText::tr("Interval (months)"),
                        CText::tr("Next due")});
    // Counts the costs actually listed, because the store's own count includes those the category
    // filter skips; with nothing listed, the word "None" stands under the titles.
    int listed = 0;
    for (int i = 0; i < m_store.RecurringCostCount(); ++i) {
        const CRecurringCost* cost = m_store.RecurringCostAt(i);
        if (!cost || !cost->MatchesCategory(m_request.category))
            continue;
        // An en dash stands in for the date when the cost has run out or has no valid dates.
        const CDate next = NextDueDate(*cost, today);
        add(Line::Columns, {cost->Title(), cost->Category(), FormatFixed(cost->Amount(), 2, -1),
                            QString::number(cost->Interval()),
                            next.IsValid() ? FormatDate(next) : QStringLiteral("\u2013")});
        ++listed;
    }
    if (listed == 0)
        add(Line::Text, {CText::tr("None")});

    add(Line::Heading, {CText::tr("Reminders")});
    // Padded to five cells so that reminders share the columns of the recurring costs. The empty
    // fourth cell also tells Paint to set the third one to the left, as it holds text here and not
    // an amount.
    add(Line::Columns,
        {CText::tr("Title"), LoadStringRes(Str::Category), CText::tr("Next due"), QString(), QString()});
    listed = 0;
    for (int i = 0; i < m_store.ReminderCount(); ++i) {
        const CReminder* reminder = m_store.ReminderAt(i);
        if (!reminder || !(m_request.category.isEmpty() ||
                           reminder->Category().compare(m_request.category, Qt::CaseInsensitive) == 0))
            continue;
        // A reminder can be due by date, by odometer or by both; with both, the two are joined by
        // "or" in one cell.
        QStringList due;
        if (reminder->IsDateBased())
            due << FormatDate(reminder->DueDate());
        if (reminder->IsMileageBased())
            due << FormatFixed(reminder->DueOdometer(), 1, 0) + QLatin1Char(' ') + m_distanceUnit;
        add(Line::Columns,
            {reminder->Title(), reminder->Category(), due.join(CText::tr(" or ")), QString(), QString()});
        ++listed;
    }
    if (listed == 0)
        add(Line::Text, {CText::tr("None")});
}

// Has to run before Paint, which takes the page size from the device. Width and height there are
// those of the area inside these margins.
void CVehicleReport::PreparePage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(CReportLayout::PaperFor(QLocale())), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

CVehicleReport::Result CVehicleReport::Paint(QPagedPaintDevice& device, const Progress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        return Result::Failed;
    const int dpi = device.logicalDpiY();
    const QSize page(device.width(), device.height());
    // Millimetres to whole device pixels, rounded down: at 300 dots per inch, 4 mm are 4 * 300 /
    // 25.4 = 47 pixels.
    const auto mm = [dpi](qreal v) { return int(v * dpi / 25.4); };

    const QFont titleFont = ReportFont(kTitlePoints, true);
    const QFont headingFont = ReportFont(kHeadingPoints, true);
    const QFont bodyFont = ReportFont(kBodyPoints);
    const QFont tableFont = ReportFont(kTablePoints);
    const QFont tableHeadFont = ReportFont(kTablePoints);
    // The metrics are made for the device, so that they count in its pixels and not in those of
    // the screen.
    const QFontMetrics titleMetrics(titleFont, &device);
    const QFontMetrics headingMetrics(headingFont, &device);
    const QFontMetrics bodyMetrics(bodyFont, &device);
    const QFontMetrics tableMetrics(tableFont, &device);
    const QFontMetrics tableHeadMetrics(tableHeadFont, &device);

    // The strip at the bottom kept for the page number; the body is what remains above it.
    const int footer = tableMetrics.height() + mm(4);
    const int body = std::max(page.height() - footer, 1);

    // The pages before the charts: lines of three heights.
    std::vector<int> heights;
    heights.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        // These heights must cover what the drawing code below uses. A heading, for instance, has
        // 2 mm above its text, a rule under it and another 2 mm before the next line.
        switch (line.kind) {
        case Line::Title:
            heights.push_back(titleMetrics.height() + mm(3));
            break;
        case Line::Heading:
            heights.push_back(headingMetrics.height() + mm(4));
            break;
        default:
            heights.push_back(bodyMetrics.lineSpacing());
            break;
        }
    }
    const std::vector<CReportLayout::PageRun> linePages = CReportLayout::PaginateLines(heights, body);

    // The log: a heading and the column header on every page.
    const int rowHeight = tableMetrics.lineSpacing() + mm(0.8);
    // Repeats the steps that y takes before the first row of a log page: heading, 3 mm, the column
    // titles, 1 mm. If only one of the two places changes, rows can run into the footer.
    const int tableHeader = headingMetrics.height() + mm(3) + rowHeight + mm(1);
    const std::vector<CReportLayout::PageRun> tablePages =
        CReportLayout::PaginateRows(EntryCount(), CReportLayout::RowsPerPage(body, tableHeader, rowHeight));
    // The 1 is the chart page. Two pages of lines and 130 rows at 60 per page make 2 + 1 + 3 = 6.
    const int pageCount = int(linePages.size()) + 1 + int(tablePages.size());
    int pageNumber = 0;
    Result stop = Result::Written;

    // The page number, the progress, the next page; false when the report stops here.
    const auto finishPage = [&]() -> bool {
        ++pageNumber;
        painter.setFont(tableFont);
        painter.setPen(Qt::black);
        const QString text = CReportLayout::PageNumberText(pageNumber, pageCount);
        painter.drawText((page.width() - tableMetrics.horizontalAdvance(text)) / 2,
                         page.height() - tableMetrics.descent(), text);
        // A wish to stop after the last page is ignored, since the report is complete by then.
        if (progress && !progress(pageNumber, pageCount) && pageNumber < pageCount) {
            stop = Result::Cancelled;
            return false;
        }
        // A new page is begun only while more are to come, so no blank page trails the report.
        if (pageNumber < pageCount && !device.newPage()) {
            stop = Result::Failed;
            return false;
        }
        return true;
    };
    const auto cancelled = [&]() {
        // Serves both ways of stopping early: finishPage has set stop to Cancelled or Failed
        // before returning false.
        painter.end();
        return stop;
    };

    painter.setPen(Qt::black);
    // Title, summary, recurring costs, reminders.
    const std::vector<int> pairColumns = CReportLayout::ColumnWidths(page.width(), {60, 40});
    const std::vector<int> itemColumns = CReportLayout::ColumnWidths(page.width(), {28, 18, 14, 17, 23});
    for (const CReportLayout::PageRun& run : linePages) {
        int y = 0;
        for (int i = run.first; i < run.first + run.count; ++i) {
            const Line& line = m_lines[size_t(i)];
            // Each case sets its own font, because the line before, or the footer of the last
            // page, may have left another. Text is placed by its baseline, so the ascent is added
            // to the top of the line.
            switch (line.kind) {
            case Line::Title:
                painter.setFont(titleFont);
                painter.drawText(0, y + titleMetrics.ascent(), line.cells.value(0));
                break;
            case Line::Heading:
                painter.setFont(headingFont);
                painter.drawText(0, y + mm(2) + headingMetrics.ascent(), line.cells.value(0));
                painter.drawLine(0, y + mm(2) + headingMetrics.height(), page.width(),
                                 y + mm(2) + headingMetrics.height());
                break;
            case Line::Text:
                painter.setFont(bodyFont);
                painter.drawText(0, y + bodyMetrics.ascent(), line.cells.value(0));
                break;
            case Line::Pair:
                painter.setFont(bodyFont);
                DrawCell(painter, bodyMetrics, 0, pairColumns[0], y + bodyMetrics.ascent(),
                         line.cells.value(0), false);
                DrawCell(painter, bodyMetrics, pairColumns[0], pairColumns[1], y + bodyMetrics.ascent(),
                         line.cells.value(1), true);
                break;
            case Line::Columns: {
                painter.setFont(bodyFont);
                int x = 0;
                for (size_t c = 0; c < itemColumns.size(); ++c) {
                    // The third column is right-aligned only when the fourth has text. That is so
                    // for recurring costs, where it holds the amount, and not for reminders.
                    DrawCell(painter, bodyMetrics, x, itemColumns[c], y + bodyMetrics.ascent(),
                             line.cells.value(int(c)), c == 2 && line.cells.value(3).size() > 0);
                    x += itemColumns[c];
                }
                break;
            }
            }
            // Advances by the same height the page breaks were computed from, which keeps the
            // lines within the body.
            y += heights[size_t(i)];
        }
        if (!finishPage())
            return cancelled();
    }

    // The charts, two by two, each under its name, as paths.
    {
        painter.setFont(headingFont);
        painter.drawText(0, mm(2) + headingMetrics.ascent(), CText::tr("Charts"));
        const int top = headingMetrics.height() + mm(6);
        const int gap = mm(6);
        const int cellWidth = (page.width() - gap) / 2;
        // Two rows of charts share the body below the heading, with one gap between them; the
        // minimum of 1 keeps the size valid on a tiny page.
        const int cellHeight = std::max((body - top - gap) / 2, 1);
        ChartView view;
        view.colours = ChartColours::ForPaper();
        view.vector = true;
        // Scales from 96 dots per inch: at 300 the unit is 3 device pixels, and it never falls
        // below 1.
        view.unit = std::max(1, dpi / 96);
        view.font = ReportFont(kChartPoints);
        // The pixel size takes the place of the point size: 7 points at 300 dots per inch are 7 *
        // 300 / 72 = 29 pixels.
        view.font.setPixelSize(std::max(1, int(kChartPoints * dpi / 72)));
        const int caption = headingMetrics.height() + mm(1);
        view.client = QSize(cellWidth, std::max(cellHeight - caption, 1));
        for (size_t i = 0; i < m_charts.size(); ++i) {
            // The remainder picks the column and the quotient the row, so the charts run left to
            // right: index 1 is at the top right, index 2 at the bottom left.
            const int x = int(i % 2) * (cellWidth + gap);
            const int y = top + int(i / 2) * (cellHeight + gap);
            painter.setFont(bodyFont);
            painter.setPen(Qt::black);
            painter.drawText(x, y + bodyMetrics.ascent(), m_chartTitles[i]);
            // The translation and the clip must be undone after each chart; otherwise the next one
            // would be shifted from this chart's corner and cut by its frame.
            painter.save();
            painter.translate(x, y + caption);
            painter.setClipRect(QRect(QPoint(0, 0), view.client));
            CChartPainter::Draw(painter, *m_charts[i], view);
            painter.restore();
        }
        if (!finishPage())
            return cancelled();
    }

    // The log.
    const std::vector<int> widths = CReportLayout::ColumnWidths(
        page.width(), std::vector<int>(std::begin(kColumnShares), std::end(kColumnShares)));
    std::array<int, kColumnCount> lefts{};
    // Each column starts where the one before ends: widths of 100, 130 and 120 give left edges of
    // 0, 100 and 230.
    for (int c = 1; c < kColumnCount; ++c)
        lefts[size_t(c)] = lefts[size_t(c - 1)] + widths[size_t(c - 1)];
    const QStringList headings = {LoadStringRes(Str::Date),
                                  LoadStringRes(Str::Mileage),
                                  LoadStringRes(Str::Category),
                                  LoadStringRes(Str::FuelWithUnit).arg(m_volumeUnit),
                                  LoadStringRes(Str::CostWithCurrency).arg(m_currency),
                                  CText::tr("Price"),
                                  CText::tr("Marks"),
                                  LoadStringRes(Str::Note)};
    const QString partial = CText::tr("partial");
    const QString missing = CText::tr("missing");
    const QString logHeading = CText::tr("Log");
    const int ascent = tableMetrics.ascent();
    for (const CReportLayout::PageRun& run : tablePages) {
        painter.setFont(headingFont);
        painter.drawText(0, mm(2) + headingMetrics.ascent(), logHeading);
        int y = headingMetrics.height() + mm(3);
        painter.setFont(tableHeadFont);
        for (int c = 0; c < kColumnCount; ++c)
            DrawCell(painter, tableHeadMetrics, lefts[size_t(c)], widths[size_t(c)],
                     y + tableHeadMetrics.ascent(), headings[c], kRightAligned[c]);
        y += rowHeight;
        painter.drawLine(0, y, page.width(), y);
        y += mm(1);
        painter.setFont(tableFont);
        TableCells cells(painter, tableMetrics);
        for (int r = run.first; r < run.first + run.count; ++r) {
            const LogRow& row = m_rows[size_t(r)];
            const int baseline = y + ascent;
            // One mark fits the cell, so partial takes precedence when both flags are set.
            QString marks = row.partial ? partial : row.missing ? missing : QString();
            // Amounts of zero leave their cells blank. The price needs both fuel and cost, which
            // also rules out a division by zero: 60.00 for 40.000 units is stored as 6000 and
            // 40000 and gives 1.500.
            const QString texts[kColumnCount] = {
                FormatDate(row.date),
                FormatFixed(row.odometer, 1, 0),
                row.category,
                row.fuel ? FormatFixed(row.fuel, 3, -1) : QString(),
                row.cost == 0 ? QString()
                : row.credit  ? FormatNegativeFixed(row.cost, 2, -1)
                              : FormatFixed(row.cost, 2, -1),
                row.fuel && row.cost ? FormatFixed(DivideFixed(row.cost, 2, row.fuel, 3, 3), 3, -1)
                                     : QString(),
                marks,
                row.note};
            for (int c = 0; c < kColumnCount; ++c)
                cells.Draw(lefts[size_t(c)], widths[size_t(c)], baseline, texts[c], kRightAligned[c]);
            y += rowHeight;
        }
        if (!finishPage())
            return cancelled();
    }
    painter.end();
    return Result::Written;
}

CVehicleReport::Result CVehicleReport::WritePdf(CCarStore& store, const ReportRequest& request,
                                                const QString& path, QString* error,
                                                const Progress& progress) {
    QSaveFile file;
    QString reason;
    // Opened before anything is collected, so a path that cannot be written fails at once.
    if (!OpenOutputFile(file, path, &reason)) {
        if (error)
            *error = WriteFailureText(path, reason);
        return Result::Failed;
    }
    CVehicleReport report(store, request);
    report.Collect();
    Result result = Result::Failed;
    {
        // The writer lives only in this block, so that it is gone before the file beneath it is
        // committed or cancelled.
        QPdfWriter writer(&file);
        // Set before Paint, which derives fonts, spacing and page breaks from the device's
        // resolution.
        writer.setResolution(kPdfResolution);
        writer.setCreator(LoadStringRes(Str::ProgramName));
        writer.setTitle(CText::tr("Vehicle Report") + QStringLiteral(" \u2013 ") + store.CurrentCarName());
        PreparePage(writer);
        result = report.Paint(writer, progress);
    }
    if (result != Result::Written) {
        // Discards the unfinished file, and one already at the path remains. After a cancel, error
        // is left untouched; the result alone tells the caller.
        file.cancelWriting();
        if (result == Result::Failed && error)
            *error = WriteFailureText(path, CText::tr("the pages could not be drawn"));
        return result;
    }
    // Only here does the new file take the place of an old one, so a failure up to this point
    // costs the user nothing already saved.
    if (!CommitOutputFile(file, &reason)) {
        if (error)
            *error = WriteFailureText(path, reason);
        return Result::Failed;
    }
    return Result::Written;
}
