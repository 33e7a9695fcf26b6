#pragma once
// The fixed time spans of the summary (this or last quarter, this or last year) for a given
// today, shared by the main window's span menu and the command-line tool.

#include "calc/Date.h"

#include <utility>

enum class CTimeSpan { ThisQuarter, LastQuarter, ThisYear, LastYear };

// First and last day of the span; the current quarter and year end today.
std::pair<CDate, CDate> FixedSpanDates(CTimeSpan span, CDate today);
