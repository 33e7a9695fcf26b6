/*
 * Fills missing odometer readings in two passes over a date-ordered index, so the entries
 * themselves keep the file's order. Apply calls Derive, which works on a parallel list of readings
 * in hundredths and writes back tenths, then refuses and erases what Derive could not fill. Both
 * passes share that list: the backward one also builds on readings the forward one counted.
 */
#include "exchange/foreign/TripOdometers.h"

#include "core/StringTable.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

constexpr int64_t kUnknown = -1;

} // namespace

std::vector<size_t> CTripOdometers::Chronological(const std::vector<ForeignEntry>& entries) {
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A file written newest first keeps that order within a day too: read it from its end.
    const auto firstDated =
        std::find_if(entries.begin(), entries.end(), [](const ForeignEntry& e) { return e.date.IsValid(); });
    const auto lastDated = std::find_if(entries.rbegin(), entries.rend(),
                                        [](const ForeignEntry& e) { return e.date.IsValid(); });
    // One valid date makes both searches succeed, so lastDated may be dereferenced once firstDated
    // is found. The reversal must come before the stable sort, which would otherwise leave the
    // entries of one day newest first.
    if (firstDated != entries.end() && lastDated->date < firstDated->date)
        std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(),
                     [&entries](size_t a, size_t b) { return entries[a].date < entries[b].date; });
    return order;
}

void CTripOdometers::Apply(ForeignVehicle& vehicle, const std::vector<uint32_t>& trips, ForeignLog& log) {
    const std::vector<Unresolved> unresolved = Derive(vehicle.entries, trips);
    if (unresolved.empty())
        return;
    std::vector<bool> refused(vehicle.entries.size(), false);
    // Refusals come before the erasing, because u.entry indexes the vector as Derive saw it.
    for (const Unresolved& u : unresolved) {
        log.Refuse(vehicle.entries[u.entry].line, u.reason);
        refused[u.entry] = true;
    }
    size_t i = 0;
    // The counter is captured by reference, so copies of the predicate share it and refused stays
    // in step with the elements.
    std::erase_if(vehicle.entries, [&refused, &i](const ForeignEntry&) { return refused[i++]; });
    log.OrderLines();
}

std::vector<CTripOdometers::Unresolved> CTripOdometers::Derive(std::vector<ForeignEntry>& entries,
                                                               const std::vector<uint32_t>& trips) {
    // Readings in hundredths, so that the trips add up without rounding each one to tenths.
    std::vector<int64_t> at(entries.size(), kUnknown);
    bool anyMissing = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].odometer != 0)
            at[i] = int64_t(entries[i].odometer) * 10;
        else
            anyMissing = true;
    }
    if (!anyMissing)
        return {};
    const std::vector<size_t> order = Chronological(entries);

    int64_t reading = kUnknown;
    // From a reading of 1000.0 (100000 here), a trip of 45.55 (4555) gives 104555, and the next
    // trip counts on from there.
    for (size_t i : order) {
        if (at[i] != kUnknown)
            reading = at[i];
        else if (reading != kUnknown && trips[i] != 0)
            at[i] = reading += trips[i];
        else
            reading = kUnknown; // a refuel without either breaks the chain
    }
    // Before the first reading: the next reading less the trip that led to it.
    reading = kUnknown;
    uint32_t tripToNext = 0;
    // tripToNext is the trip of the later entry, visited just before, so an entry without a trip
    // of its own can still be filled. A later trip of 0, or one larger than the reading, stops the
    // count; an unknown at[i] is carried on so that no gap is bridged.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const size_t i = *it;
        if (at[i] == kUnknown && reading != kUnknown && tripToNext != 0 && reading >= tripToNext)
            at[i] = reading - tripToNext;
        reading = at[i];
        tripToNext = trips[i];
    }

    std::vector<Unresolved> unresolved;
    constexpr int64_t kLargest = int64_t(std::numeric_limits<uint32_t>::max());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].odometer != 0)
            continue;
        if (at[i] == kUnknown) {
            unresolved.push_back(
                {i,
                 trips[i] == 0
                     ? CText::tr("the line has neither an odometer reading nor a trip distance")
                     : CText::tr("the line has no odometer reading, and no fueling with one is linked to it "
                                 "by trip distances")});
        } else if ((at[i] + 5) / 10 > kLargest) {
            unresolved.push_back(
                {i, CText::tr("the odometer reading counted from the trip distances is too large")});
        } else {
            // Rounds half up to tenths: 104555 becomes 10456.
            entries[i].odometer = uint32_t((at[i] + 5) / 10);
        }
    }
    return unresolved;
}
