/*
 * Collects dated readings in whatever order they come and estimates one for a given day, sorting
 * only when a question follows an out-of-order Add.
 */
#include "exchange/foreign/OdometerReadings.h"

#include <algorithm>

void COdometerReadings::Add(CDate date, uint32_t odometer) {
    if (!date.IsValid() || odometer == 0)
        return;
    m_sorted = m_sorted && (m_readings.empty() || m_readings.back().day < date.Days() ||
                            (m_readings.back().day == date.Days() && m_readings.back().odometer <= odometer));
    m_readings.push_back({date.Days(), odometer});
}

std::optional<uint32_t> COdometerReadings::At(CDate date) {
    if (m_readings.empty() || !date.IsValid())
        return std::nullopt;
    if (!m_sorted) {
        std::sort(m_readings.begin(), m_readings.end(), [](const Reading& a, const Reading& b) {
            return a.day != b.day ? a.day < b.day : a.odometer < b.odometer;
        });
        m_sorted = true;
    }
    const int32_t day = date.Days();
    // The first reading of a later day; the one before it is the last of the day or before.
    const auto next = std::upper_bound(m_readings.begin(), m_readings.end(), day,
                                       [](int32_t d, const Reading& r) { return d < r.day; });
    if (next == m_readings.begin())
        return next->odometer;
    const Reading& before = *(next - 1);
    // A next reading lower than the one before would make the unsigned difference below wrap, so
    // the earlier one is used.
    if (next == m_readings.end() || before.day == day || next->odometer < before.odometer)
        return before.odometer;
    const uint64_t driven = next->odometer - before.odometer;
    // Readings of 1000 on day 10 and 1300 on day 40 give day 20 a share of 300 * 10 / 30 = 100, so
    // 1100. The product needs 64 bits; the division rounds down.
    const uint64_t share = driven * uint64_t(day - before.day) / uint64_t(next->day - before.day);
    return before.odometer + uint32_t(share);
}
