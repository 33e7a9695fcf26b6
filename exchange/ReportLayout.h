#pragma once
// CReportLayout: the arithmetic of the vehicle report's pages, apart from any painter so it can
// be tested on its own: how many table rows fit a page, which rows and lines go on which page,
// the table's column widths and the paper of a locale. Lengths are in device pixels.

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <vector>

class CReportLayout final {
public:
    // A run of rows or lines on one page: the first one and how many.
    struct PageRun {
        int first = 0;
        int count = 0;
        bool operator==(const PageRun&) const = default;
    };

    // Table rows of rowHeight that fit below a header of headerHeight in a body of bodyHeight;
    // at least 1, so a page too small for any row still moves on.
    static int RowsPerPage(int bodyHeight, int headerHeight, int rowHeight);
    // rowsPerPage rows on every page, the last page the rest; one empty page for no rows.
    static std::vector<PageRun> PaginateRows(int rowCount, int rowsPerPage);
    // Lines of the given heights, as many on each page as fit in bodyHeight (a line taller
    // than a page gets a page of its own); one empty page for no lines.
    static std::vector<PageRun> PaginateLines(const std::vector<int>& heights, int bodyHeight);
    // The widths of columns sharing width by their shares (any unit); the rounding goes to the
    // last column, so they add up to width exactly.
    static std::vector<int> ColumnWidths(int width, const std::vector<int>& shares);
    // Letter where the locale measures in US units, A4 everywhere else.
    static QPageSize::PageSizeId PaperFor(const QLocale& locale);
    // "Page 3 of 12".
    static QString PageNumberText(int page, int pageCount);
};
