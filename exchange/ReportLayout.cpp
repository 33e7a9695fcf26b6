/*
 * Splits rows, lines and widths by integer arithmetic alone; the functions keep no state, and the
 * page runs they return follow each other without gaps, so a caller can walk them in order.
 */
#include "exchange/ReportLayout.h"

#include "core/StringTable.h"

#include <algorithm>

int CReportLayout::RowsPerPage(int bodyHeight, int headerHeight, int rowHeight) {
    if (rowHeight <= 0)
        return 1;
    // A body of 3000 with a header of 200 and rows of 50 holds 2800 / 50 = 56 rows.
    return std::max(1, (bodyHeight - headerHeight) / rowHeight);
}

std::vector<CReportLayout::PageRun> CReportLayout::PaginateRows(int rowCount, int rowsPerPage) {
    rowsPerPage = std::max(rowsPerPage, 1);
    std::vector<PageRun> pages;
    if (rowCount <= 0) {
        pages.push_back(PageRun{0, 0});
        return pages;
    }
    pages.reserve(size_t(rowCount / rowsPerPage + 1));
    // Ten rows at four per page give the runs {0, 4}, {4, 4} and {8, 2}.
    for (int first = 0; first < rowCount; first += rowsPerPage)
        pages.push_back(PageRun{first, std::min(rowsPerPage, rowCount - first)});
    return pages;
}

std::vector<CReportLayout::PageRun> CReportLayout::PaginateLines(const std::vector<int>& heights,
                                                                 int bodyHeight) {
    std::vector<PageRun> pages;
    PageRun page;
    int used = 0;
    for (int i = 0; i < int(heights.size()); ++i) {
        const int h = heights[size_t(i)];
        // The count check keeps an oversized line from leaving an empty page before it. Heights
        // 40, 40, 40 in a body of 100 give {0, 2} and {2, 1}.
        if (page.count > 0 && used + h > bodyHeight) {
            pages.push_back(page);
            page = PageRun{i, 0};
            used = 0;
        }
        ++page.count;
        used += h;
    }
    if (page.count > 0 || pages.empty())
        pages.push_back(page);
    return pages;
}

std::vector<int> CReportLayout::ColumnWidths(int width, const std::vector<int>& shares) {
    std::vector<int> widths(shares.size(), 0);
    int total = 0;
    for (const int share : shares)
        total += std::max(share, 0);
    if (total == 0 || shares.empty())
        return widths;
    int given = 0;
    for (size_t i = 0; i + 1 < shares.size(); ++i) {
        // Multiplied in 64 bits to avoid overflow, then rounded down: width 100 in three equal
        // shares gives 33, 33 and 34.
        widths[i] = int(int64_t(width) * std::max(shares[i], 0) / total);
        given += widths[i];
    }
    widths.back() = width - given;
    return widths;
}

QPageSize::PageSizeId CReportLayout::PaperFor(const QLocale& locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
}

QString CReportLayout::PageNumberText(int page, int pageCount) {
    return CText::tr("Page %1 of %2").arg(page).arg(pageCount);
}
