#pragma once
// CEntryFigures: the numbers of the input dialog's five digit rows and the rules that tie
// them together, without a window. Each row keeps only as many digits as it shows, so what
// these figures hold is always what the rows show. The fuel figures follow the last-group
// rule: of cost, fuel and price, the one touched least recently is computed from the other
// two. The odometer is kept at or above the lowest reading the entry's date allows, and the
// distance row is the odometer less the previous entry's reading (the base). Owned by the
// input dialog, one per run.

#include <cstdint>

class CEntryFigures final {
public:
    enum Row { kOdometer, kDistance, kCost, kFuel, kPrice, kRowCount };
    // Codes of the fuel-figure rows in the last-group rule; 0 = none.
    enum Group { kNoGroup = 0, kFuelGroup = 3, kCostGroup = 4, kPriceGroup = 5 };
    // What the refuel picture shows; kHidden in first-entry mode and for a credit.
    enum Picture { kHidden = 0, kNoFuel = 145, kMissing = 146, kPartial = 148, kFull = 150 };
    enum class Mark { None, Partial, Missing };
    // Why a rule moved a row away from what was typed or tapped, so the dialog can say so.
    enum class Move {
        None,
        RaisedToMinimum, // the odometer went up to that of the entry before the date
        LoweredToLater,  // the odometer went down to that of a later entry
        PulledToNine,    // a computed price was moved to end in 9
        TooLarge,        // a computed value has more digits than the row; its lowest show
    };

    // Digits of a row, and a value cut to them (the lowest digits stay).
    static int Width(Row row);
    static uint32_t Fit(Row row, uint64_t value);

    uint32_t Value(Row row) const { return m_values[row]; }
    // Writes the row as it would show the value; no rule runs.
    void SetValue(Row row, uint64_t value) { m_values[row] = Fit(row, value); }

    // Odometer of the previous entry: the base of the distance row.
    uint32_t Base() const { return m_base; }
    void SetBase(uint32_t base) { m_base = base; }
    // Lowest odometer accepted for the date, in tenths.
    uint32_t Minimum() const { return m_minimum; }
    void SetMinimum(uint32_t minimum) { m_minimum = minimum; }

    int LastGroup() const { return m_lastGroup; }
    int GroupBefore() const { return m_groupBefore; }
    bool OwnDigit() const { return m_ownDigit; }

    // A digit chosen on a button (position 0 is the row's leftmost digit): the price's last
    // digit is preset to 9 when the price is still 0 and the user starts on another price
    // digit; then the digit is set and the row's rules run.
    void SetDigit(Row row, int position, int digit);
    // The rules that run after a row changed.
    void RowChanged(Row row);

    // A number typed on the keyboard into a row. The rules run as for a tap, except the
    // odometer's lower bound: a reading is typed digit by digit through smaller numbers, so
    // it is bounded once the typing ends (FinishTyping). A price typed whole is the user's own,
    // last digit included.
    void Type(Row row, uint32_t value);
    // The typing of the row ended: the odometer bound runs now.
    void FinishTyping(Row row);

    // What the rules of the last change did to each row; ClearMoves before a change.
    Move Moved(Row row) const { return m_moved[row]; }
    void ClearMoves();

    void ComputeFuel();
    void ComputeCost();
    void ComputePrice();
    // A computed price whose last digit is 0 or 8 is moved to 9 (1.250 and 1.248 to 1.249),
    // as pump prices end in 9.
    static uint32_t PulledToNine(uint32_t price);

    // After the date changed: minimum is the new lowest odometer; laterOdometer is that of
    // the first entry at least two days later (0 for none); newBase, when not null, the
    // odometer of the last entry up to the date (new entries only).
    void DateChanged(uint32_t minimum, uint32_t laterOdometer, const uint32_t* newBase);
    // The values of the big input dialog. A mileage below 1,500.0 typed over an odometer
    // above it is a distance driven since the odometer shown.
    void TakeBigInput(uint32_t mileage, uint32_t fuel, uint32_t cost);
    static uint32_t OdometerFromMileage(uint32_t mileage, uint32_t odometerRow);
    // Presets the last input of a category from its last entry's cost and fuel; false when
    // that entry gives nothing to preset.
    bool Preset(uint32_t lastCost, uint32_t lastFuel);

    static Picture RefuelPicture(bool hidden, Mark mark, uint32_t fuel);
    // A tap on the picture: with fuel it cycles none, missing, partial; without fuel it
    // switches between none and missing.
    static Mark ToggledMark(Mark mark, uint32_t fuel);

private:
    void NoteGroup(int group);
    // Sets a row to a value a rule computed, noting when it does not fit the row.
    void SetComputed(Row row, uint64_t value);
    void RaiseToMinimum();
    void UpdateDistance();

    uint32_t m_values[kRowCount] = {};
    uint32_t m_base = 0;
    uint32_t m_minimum = 1;
    int m_lastGroup = kNoGroup;
    int m_groupBefore = kNoGroup;
    bool m_ownDigit = false;
    Move m_moved[kRowCount] = {};
};
