#pragma once
// COdometerReadings: the odometer readings of a car by date, to give an entry that has none
// (a tax record, a cost logged without a reading) the reading of its day: between the readings
// before and after its date in proportion to the days, else the nearest one. Without such a
// reading the entry would sit at 0 and, as the newest entry, wrap the mileage. Pure: a value
// the import fills and asks.

#include "calc/Date.h"

#include <cstdint>
#include <optional>
#include <vector>

class COdometerReadings final {
public:
    void Add(CDate date, uint32_t odometer);
    bool IsEmpty() const { return m_readings.empty(); }
    // The reading of the day, in the readings' unit; nothing when there are no readings.
    std::optional<uint32_t> At(CDate date);

private:
    struct Reading {
        int32_t day;
        uint32_t odometer;
    };
    std::vector<Reading> m_readings;
    bool m_sorted = true;
};
