#pragma once
// CChartData: the points (or pie slices) of one chart with their value ranges, and the
// texts the chart canvas shows for axes, legend and tap read-out. The chart canvas owns
// one; FillSeries refills it whenever the chart type changes or the charts dialog opens.

#include "core/RecordStore.h"

#include <QString>
#include <cstdint>
#include <vector>

class CCarStore;

struct ChartPoint {
    uint32_t x = 0;
    uint32_t y = 0;
    CeOid reference = 0; // the entry the point comes from, 0 for sums
};

class CChartData final {
public:
    // The chart types, as the option "chartviewtype" numbers them.
    enum Type : int {
        kFuelEconomy = 0,
        kFuelConsumption = 1,
        kMonthlyCost = 2,
        kMonthlyMileage = 3,
        kFuelPrice = 4,
        kCostPerCategory = 5,
        kMileagePerCategory = 6,
    };
    static constexpr int kTypeCount = 7;

    CChartData() = default;
    CChartData(const CChartData&) = delete;
    CChartData& operator=(const CChartData&) = delete;

    // Removes points, labels and the credits left out; the four range ends become 0.
    void Clear();
    void SetChartType(int type) { m_type = type; }
    int ChartType() const { return m_type; }
    // The store whose unit and currency texts the unit texts use; without one they are "".
    // Borrowed; it must outlive the data or be reset.
    void SetCarStore(CCarStore* store) { m_store = store; }
    CCarStore* CarStore() const { return m_store; }

    // Appends a point and widens all four range ends to include it.
    void AddPoint(uint32_t x, uint32_t y, CeOid reference);
    // Appends (value, value, 0) with its label; only the y range is widened.
    void AddSlice(const QString& label, uint32_t value);
    // Cuts the y range to two significant digits: ymin down, ymax rounded half up one
    // digit at a time (it may end below the largest value).
    void RoundValueRange();
    // Orders points and labels by y, largest first.
    void SortSlices();

    int PointCount() const { return int(m_points.size()); }
    const ChartPoint& PointAt(int i) const { return m_points[size_t(i)]; }
    // "" for a position without label (the line charts have none).
    QString LabelAt(int i) const;
    const std::vector<ChartPoint>& Points() const { return m_points; }
    // Sum of all y values; 64 bits so that a pie's share never divides by a wrapped sum.
    uint64_t Total() const;
    bool IsPie() const { return m_type == kCostPerCategory || m_type == kMileagePerCategory; }

    uint32_t XMin() const { return m_xmin; }
    uint32_t XMax() const { return m_xmax; }
    uint32_t YMin() const { return m_ymin; }
    uint32_t YMax() const { return m_ymax; }

    // The axis form (full = false) serves axis labels and the legend, the full form the
    // tap read-out. "" for a chart type outside 0-6.
    QString XText(uint32_t x, bool full) const;
    QString YText(uint32_t y, bool full) const;
    QString XUnitText() const;
    QString YUnitText() const;
    // The axis form of y with as many more digits as the two ends of the y range need to read
    // differently: a range of 8.9 to 9.2 is labelled "8.9" and "9.2", not "9" twice.
    QString YAxisText(uint32_t y) const;
    // The digits after the separator, from shownDigits up to decimals, that the texts of low
    // and high need to differ (rounded half up as FormatFixed rounds); shownDigits when the
    // values are equal or already differ.
    static int DistinctDigits(uint32_t low, uint32_t high, int decimals, int shownDigits);

    // The cost pie leaves credits out (money back is no cost); their sum, for the legend.
    void SetCreditsLeftOut(uint64_t credits) { m_creditsLeftOut = credits; }
    uint64_t CreditsLeftOut() const { return m_creditsLeftOut; }

    // Month index (year * 12 + month - 1) and day index (year * 365 + day of the year) of a
    // date, the x values of the monthly and the fuel price charts.
    static uint32_t MonthIndex(int year, int month) { return uint32_t(year * 12 + month - 1); }
    static uint32_t DayIndex(int year, int dayOfYear) { return uint32_t(year * 365 + dayOfYear); }

private:
    struct ValueFormat {
        int decimals;   // stored; -1 for a type without y texts
        int axisDigits; // shown on axes and in the legend
        int fullDigits; // shown in the read-out (-1: all)
    };
    ValueFormat YFormat() const;

    int m_type = 0;
    CCarStore* m_store = nullptr;
    std::vector<ChartPoint> m_points;
    std::vector<QString> m_labels;
    uint32_t m_xmin = 0;
    uint32_t m_xmax = 0;
    uint32_t m_ymin = 0;
    uint32_t m_ymax = 0;
    uint64_t m_creditsLeftOut = 0;
};
