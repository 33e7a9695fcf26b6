/*
 * Gathers the points or pie slices of one chart, keeps their value ranges as they arrive, and
 * turns the stored whole numbers into texts. Numbers stay fixed-point throughout; the chart type
 * alone decides how many decimals they carry and which units belong to them. A fill starts with
 * Clear and adds points or slices; sorting and rounding come last, since a later add would land
 * behind the sorted slices or widen the rounded range. Points and labels are parallel vectors, so
 * whatever moves one must move the other.
 */
#include "charts/ChartData.h"

#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"

void CChartData::Clear() {
    m_points.clear();
    m_labels.clear();
    m_xmin = m_xmax = m_ymin = m_ymax = 0;
    m_creditsLeftOut = 0;
}

// The first point sets all four ends; taking the minimum with the 0 left by Clear would pin the
// lower ends to 0.
void CChartData::AddPoint(uint32_t x, uint32_t y, CeOid reference) {
    if (m_points.empty()) {
        m_xmin = m_xmax = x;
        m_ymin = m_ymax = y;
    } else {
        m_xmin = std::min(m_xmin, x);
        m_xmax = std::max(m_xmax, x);
        m_ymin = std::min(m_ymin, y);
        m_ymax = std::max(m_ymax, y);
    }
    m_points.push_back(ChartPoint{x, y, reference});
}

void CChartData::AddSlice(const QString& label, uint32_t value) {
    if (m_points.empty()) {
        m_ymin = m_ymax = value;
    } else {
        m_ymin = std::min(m_ymin, value);
        m_ymax = std::max(m_ymax, value);
    }
    // Pads the labels for points that came through AddPoint, so that the new label gets the same
    // index as its point.
    m_labels.resize(m_points.size());
    m_points.push_back(ChartPoint{value, value, 0});
    m_labels.push_back(label);
}

// Both ends lose the same number of digits: 1234 to 5678 becomes 123 to 568, then 12 to 57, and
// ends as 1200 to 5700. A small ymin can drop to 0 on the way. An ymax of 5644 ends at 5600, below
// its own point, which is why MapPoint clamps.
void CChartData::RoundValueRange() {
    // 64 bits: ymax + 5 and the way back up would wrap for values near 2^32.
    uint64_t ymin = m_ymin;
    uint64_t ymax = m_ymax;
    int n = 0;
    while ((ymin >= 100 || ymax >= 100) && n < 10) {
        ymin /= 10;
        ymax = (ymax + 5) / 10;
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        ymin *= 10;
        ymax *= 10;
    }
    m_ymin = uint32_t(std::min<uint64_t>(ymin, UINT32_MAX));
    // The largest 32-bit value, 4294967295, rounds up to 4300000000 and has to be capped.
    m_ymax = uint32_t(std::min<uint64_t>(ymax, UINT32_MAX));
}

// Insertion sort over a gap of 3, then of 1; the second pass alone guarantees the order. Slices of
// equal value can change places in the gap-3 pass, so their order is not kept.
void CChartData::SortSlices() {
    m_labels.resize(m_points.size());
    for (const size_t gap : {size_t(3), size_t(1)}) {
        for (size_t i = gap; i < m_points.size(); ++i) {
            const ChartPoint point = m_points[i];
            QString label = std::move(m_labels[i]);
            size_t j = i;
            while (j >= gap && m_points[j - gap].y < point.y) {
                m_points[j] = m_points[j - gap];
                m_labels[j] = std::move(m_labels[j - gap]);
                j -= gap;
            }
            m_points[j] = point;
            m_labels[j] = std::move(label);
        }
    }
}

QString CChartData::LabelAt(int i) const {
    if (i < 0 || size_t(i) >= m_labels.size())
        return QString();
    return m_labels[size_t(i)];
}

uint64_t CChartData::Total() const {
    uint64_t total = 0;
    for (const ChartPoint& p : m_points)
        total += p.y;
    return total;
}

QString CChartData::XText(uint32_t x, bool full) const {
    switch (m_type) {
    case kFuelEconomy:
    case kFuelConsumption:
        return FormatFixed(x, 1, full ? -1 : 0);
    case kMonthlyCost:
    case kMonthlyMileage:
        // Undoes MonthIndex: 24293 is 2024 * 12 + 5 and reads "6/2024".
        return QStringLiteral("%1/%2").arg(x % 12 + 1).arg(x / 12);
    case kFuelPrice: {
        const CDate newYear = CDate::FromYmd(int(x / 365), 1, 1);
        if (!newYear.IsValid())
            return QString();
        // Undoes DayIndex by counting from 1 January. Day 365 of 2023 leaves remainder 0 in year
        // 2024, and the step of -1 leads back to 31 December 2023.
        return FormatDate(newYear.AddDays(int32_t(x % 365) - 1));
    }
    default:
        return QString();
    }
}

CChartData::ValueFormat CChartData::YFormat() const {
    switch (m_type) {
    case kFuelEconomy:
    case kMonthlyMileage:
    case kMileagePerCategory:
        return {1, 0, -1};
    case kFuelConsumption:
    case kMonthlyCost:
        return {2, 0, -1};
    case kFuelPrice:
        return {3, 2, 2};
    case kCostPerCategory:
        return {2, 0, 2};
    default:
        return {-1, 0, 0};
    }
}

QString CChartData::YText(uint32_t y, bool full) const {
    const ValueFormat format = YFormat();
    if (format.decimals < 0)
        return QString();
    return FormatFixed(y, format.decimals, full ? format.fullDigits : format.axisDigits);
}

// The digits depend on the two range ends and not on y, so both axis labels get the same number of
// them.
QString CChartData::YAxisText(uint32_t y) const {
    const ValueFormat format = YFormat();
    if (format.decimals < 0)
        return QString();
    return FormatFixed(y, format.decimals,
                       DistinctDigits(m_ymin, m_ymax, format.decimals, format.axisDigits));
}

// For prices 1451 and 1454 with 3 decimals and 2 shown, both round to 145, so the result is 3.
int CChartData::DistinctDigits(uint32_t low, uint32_t high, int decimals, int shownDigits) {
    if (shownDigits < 0 || shownDigits >= decimals || low == high)
        return shownDigits;
    // Rounded half up to d digits as the text shows it; d = decimals always tells them apart.
    const auto rounded = [decimals](uint32_t value, int digits) {
        uint64_t scale = 1;
        for (int i = digits; i < decimals; ++i)
            scale *= 10;
        return (uint64_t(value) + scale / 2) / scale;
    };
    int digits = shownDigits;
    while (digits < decimals && rounded(low, digits) == rounded(high, digits))
        ++digits;
    return digits;
}

QString CChartData::XUnitText() const {
    if (!m_store)
        return QString();
    switch (m_type) {
    case kFuelEconomy:
    case kFuelConsumption:
        return m_store->DistanceUnitText();
    default:
        return QString();
    }
}

QString CChartData::YUnitText() const {
    if (!m_store)
        return QString();
    switch (m_type) {
    case kFuelEconomy:
        return m_store->DistanceUnitText() + QLatin1Char('/') + m_store->VolumeUnitText();
    case kFuelConsumption:
        return m_store->VolumeUnitText() + QStringLiteral("/100") + m_store->DistanceUnitText();
    case kMonthlyCost:
    case kCostPerCategory:
        return m_store->Currency();
    case kFuelPrice:
        // The values are prices per volume unit, not amounts of money.
        return m_store->Currency() + QLatin1Char('/') + m_store->VolumeUnitText();
    case kMonthlyMileage:
    case kMileagePerCategory:
        return m_store->DistanceUnitText();
    default:
        return QString();
    }
}
