#pragma once
// FillSeries: what each of the seven chart types shows of the open car's whole log (every
// category, no span): the points of the line charts and the slices of the pies. The charts
// dialog calls it; it writes into the CChartData its chart canvas owns.

class CCarStore;
class CChartData;

// Empties the data, sets its type and store, and fills it from the store's open car. A type
// outside 0-6 leaves no points.
void FillSeries(CCarStore& store, int chartType, CChartData& data);
