#pragma once
// CTripOdometers: odometer readings for refuels that were logged with the distance driven
// since the refuel before them instead of a reading. The readings are counted along the refuels
// in the order of their dates: forward from the last refuel before that has a reading, adding
// the trips; where there is none, back from the next refuel with a reading, taking away the
// trips between. A refuel that no reading reaches that way is given back to be refused.
// Pure: works on the rows a reader made, no store.

#include "exchange/foreign/ForeignLog.h"

#include <QString>
#include <cstdint>
#include <vector>

class CTripOdometers final {
public:
    struct Unresolved {
        size_t entry; // index into the entries
        QString reason;
    };

    // entries: in the file's order (newest first or oldest first); trips: parallel to them,
    // each the distance since the refuel before in hundredths of the file's distance unit, 0
    // when not given. An entry's odometer 0 means it has none; it is filled where it can be.
    static std::vector<Unresolved> Derive(std::vector<ForeignEntry>& entries,
                                          const std::vector<uint32_t>& trips);
    // Derive for the vehicle's entries; those no reading reaches are refused in the log and
    // dropped.
    static void Apply(ForeignVehicle& vehicle, const std::vector<uint32_t>& trips, ForeignLog& log);

private:
    // The entries' indices from the oldest to the newest; entries of one day in the order
    // the file gives them, read in the file's direction.
    static std::vector<size_t> Chronological(const std::vector<ForeignEntry>& entries);
};
