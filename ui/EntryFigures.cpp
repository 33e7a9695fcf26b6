/*
 * Keeps the five figures of an entry consistent when one of them changes. A change comes in
 * through SetDigit, Type, DateChanged, TakeBigInput or Preset and is cut to the width of its row.
 * Odometer and distance then follow each other through the base, while cost, fuel and price follow
 * the order in which they were touched. A rule that moves a row leaves its reason in m_moved,
 * which stays until ClearMoves. Values are integers with implied decimals: tenths for odometer and
 * distance, hundredths for cost, thousandths for fuel and price.
 */
#include "ui/EntryFigures.h"

#include "calc/FixedPoint.h"

namespace {

// In the order of Row. No row has more than 8 digits, so a value cut by Fit fits in 32 bits.
constexpr int kWidths[CEntryFigures::kRowCount] = {7, 5, 8, 6, 6};

uint64_t PowerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

int CEntryFigures::Width(Row row) {
    return kWidths[row];
}

uint32_t CEntryFigures::Fit(Row row, uint64_t value) {
    return uint32_t(value % PowerOfTen(kWidths[row]));
}

// With the price at 0, a 1 at position 2 first gives 000009 and then 001009, which is 1.009. Once
// the user has set the last digit, m_ownDigit stays true and the preset no longer happens.
void CEntryFigures::SetDigit(Row row, int position, int digit) {
    if (row == kPrice && position < Width(kPrice) - 1 && !m_ownDigit && Value(kPrice) == 0)
        SetValue(kPrice, 9);
    const uint64_t place = PowerOfTen(Width(row) - 1 - position);
    const uint64_t old = Value(row) / place % 10;
    SetValue(row, Value(row) - old * place + uint64_t(digit) * place);
    if (row == kPrice && position == Width(kPrice) - 1)
        m_ownDigit = true;
    RowChanged(row);
}

// Touching the same group again changes nothing, so tapping several digits of one row keeps the
// row touched before it in m_groupBefore.
void CEntryFigures::NoteGroup(int group) {
    if (m_lastGroup != group) {
        m_groupBefore = m_lastGroup;
        m_lastGroup = group;
    }
}

void CEntryFigures::ClearMoves() {
    for (Move& m : m_moved)
        m = Move::None;
}

// The row holds the cut value even when it is noted as too large.
void CEntryFigures::SetComputed(Row row, uint64_t value) {
    SetValue(row, value);
    if (Value(row) != value)
        m_moved[row] = Move::TooLarge;
}

void CEntryFigures::RaiseToMinimum() {
    if (Value(kOdometer) < m_minimum) {
        SetValue(kOdometer, m_minimum);
        m_moved[kOdometer] = Move::RaisedToMinimum;
    }
}

void CEntryFigures::UpdateDistance() {
    const uint32_t odometer = Value(kOdometer);
    SetValue(kDistance, odometer >= m_base ? odometer - m_base : 0);
}

void CEntryFigures::Type(Row row, uint32_t value) {
    switch (row) {
    case kOdometer:
        SetValue(kOdometer, value);
        UpdateDistance();
        break;
    case kDistance:
        SetValue(kDistance, value);
        SetComputed(kOdometer, uint64_t(m_base) + Value(kDistance));
        break;
    case kPrice:
        m_ownDigit = true;
        [[fallthrough]];
    default:
        SetValue(row, value);
        RowChanged(row);
        break;
    }
}

// Cost, fuel and price had their rules run in Type already.
void CEntryFigures::FinishTyping(Row row) {
    if (row != kOdometer && row != kDistance)
        return;
    RaiseToMinimum();
    UpdateDistance();
}

void CEntryFigures::RowChanged(Row row) {
    switch (row) {
    case kOdometer:
        RaiseToMinimum();
        UpdateDistance();
        break;
    case kDistance:
        SetComputed(kOdometer, uint64_t(m_base) + Value(kDistance));
        break;
    // Cost after price leaves the fuel to compute. In the other cases, also when no group was
    // touched before, the price follows.
    case kCost:
        NoteGroup(kCostGroup);
        if (m_groupBefore == kPriceGroup)
            ComputeFuel();
        else
            ComputePrice();
        break;
    case kFuel:
        NoteGroup(kFuelGroup);
        if (m_groupBefore == kPriceGroup)
            ComputeCost();
        else
            ComputePrice();
        break;
    case kPrice:
        NoteGroup(kPriceGroup);
        if (m_groupBefore == kCostGroup)
            ComputeFuel();
        else
            ComputeCost();
        break;
    case kRowCount:
        break;
    }
}

// With a price of 0 the fuel stays as it is, since there is nothing to divide by.
void CEntryFigures::ComputeFuel() {
    if (Value(kPrice) != 0)
        SetComputed(kFuel, DivideFixed(Value(kCost), 2, Value(kPrice), 3, 3));
}

// Fuel and price have three decimals each and the cost two, so four are dropped: 40000 * 1249 /
// 10000 = 4996, or 49.96. The rest is cut off, not rounded.
void CEntryFigures::ComputeCost() {
    const uint64_t fuel = Value(kFuel);
    const uint64_t price = Value(kPrice);
    // From 10.000 per unit on, price and fuel each drop their last digit before they are
    // multiplied (40.000 at 12.345 costs 493.60): the same typing gives the cost it always gave.
    if (price < 10000)
        SetComputed(kCost, fuel * price / 10000);
    else
        SetComputed(kCost, (price / 10) * (fuel / 10) / 100);
}

void CEntryFigures::ComputePrice() {
    if (Value(kFuel) == 0) {
        SetValue(kPrice, 0);
        return;
    }
    // 50.00 for 40.000 gives 1250, which becomes 1249 unless the user has set the last digit.
    const uint32_t exact = DivideFixed(Value(kCost), 2, Value(kFuel), 3, 3);
    const uint32_t price = m_ownDigit ? exact : PulledToNine(exact);
    SetComputed(kPrice, price);
    if (price != exact && m_moved[kPrice] == Move::None)
        m_moved[kPrice] = Move::PulledToNine;
}

uint32_t CEntryFigures::PulledToNine(uint32_t price) {
    // Zero also ends in 0, and subtracting 1 from it would wrap around.
    if (price == 0)
        return 0;
    switch (price % 10) {
    case 0:
        return price - 1;
    case 8:
        return price + 1;
    default:
        return price;
    }
}

void CEntryFigures::DateChanged(uint32_t minimum, uint32_t laterOdometer, const uint32_t* newBase) {
    m_minimum = minimum;
    RaiseToMinimum();
    // Lowering comes after raising, so the later entry wins when the two bounds contradict each
    // other.
    if (laterOdometer != 0 && laterOdometer < Value(kOdometer)) {
        SetValue(kOdometer, laterOdometer);
        m_moved[kOdometer] = Move::LoweredToLater;
    }
    if (newBase)
        m_base = *newBase;
    // Also when the base stays: a clamped odometer must not leave a stale distance beside it.
    const uint32_t odometer = Value(kOdometer);
    SetValue(kDistance, odometer >= m_base ? odometer - m_base : 0);
}

uint32_t CEntryFigures::OdometerFromMileage(uint32_t mileage, uint32_t odometerRow) {
    // In tenths: 5000 typed over 200000 gives 205000, while 15000 or more is taken as a reading.
    if (mileage < 15000 && odometerRow > 15000)
        return odometerRow + mileage;
    return mileage;
}

void CEntryFigures::TakeBigInput(uint32_t mileage, uint32_t fuel, uint32_t cost) {
    SetComputed(kOdometer, uint64_t(OdometerFromMileage(mileage, Value(kOdometer))));
    RowChanged(kOdometer);
    SetValue(kFuel, fuel);
    SetValue(kCost, cost);
    // Called directly and not through RowChanged, so the order of touched groups stays as it was.
    ComputePrice();
}

bool CEntryFigures::Preset(uint32_t lastCost, uint32_t lastFuel) {
    if (lastCost == 0)
        return false;
    if (lastFuel != 0) {
        SetValue(kPrice, DivideFixed(lastCost, 2, lastFuel, 3, 3));
        // With the price counted as touched last, a cost entered next gives the fuel, and a fuel
        // gives the cost.
        m_lastGroup = kPriceGroup;
        if (Value(kFuel) != 0)
            ComputeCost();
        return true;
    }
    if (Value(kFuel) != 0)
        return false;
    SetValue(kCost, lastCost);
    SetValue(kPrice, 0);
    m_lastGroup = kCostGroup;
    return true;
}

// A mark wins over the fuel figure, so a partial refuel keeps its picture even at zero fuel.
CEntryFigures::Picture CEntryFigures::RefuelPicture(bool hidden, Mark mark, uint32_t fuel) {
    if (hidden)
        return kHidden;
    if (mark == Mark::Partial)
        return kPartial;
    if (mark == Mark::Missing)
        return kMissing;
    return fuel != 0 ? kFull : kNoFuel;
}

CEntryFigures::Mark CEntryFigures::ToggledMark(Mark mark, uint32_t fuel) {
    if (fuel != 0) {
        switch (mark) {
        case Mark::Missing:
            return Mark::Partial;
        case Mark::Partial:
            return Mark::None;
        case Mark::None:
            return Mark::Missing;
        }
    }
    // Without fuel a partial mark turns into a missing one.
    return mark == Mark::Missing ? Mark::None : Mark::Missing;
}
