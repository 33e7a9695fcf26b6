#pragma once
// FillSeries: what each of the seven chart types shows of the open car's log (every
// category): the points of the line charts and the slices of the pies. The charts dialog
// calls it on the whole log; the vehicle report on the span it covers. It writes into the
// CChartData its caller owns.

#include "calc/Date.h"

class CCarStore;
class CChartData;

// Empties the data, sets its type and store, and fills it from the store's open car. A type
// outside 0-6 leaves no points. With valid dates only the entries dated first to last (both
// included) count, and the recurring costs due then.
void FillSeries(CCarStore& store, int chartType, CChartData& data, CDate first = CDate::Invalid(),
                CDate last = CDate::Invalid());
