#pragma once
// The currency table in the settings store: the section "Currencies" holds four positions,
// each a name ("Name0" ...) and a packed factor ("Factor0" ...). COptions loads and saves
// the table with the other options; the table itself only converts.

#include "core/SettingsStore.h"

#include <vector>

class CCurrencyTable;

// Replaces the table with the one in the settings store; positions whose factor is 0
// (or whose mantissa is 0) hold no currency.
void LoadCurrencyTable(CCurrencyTable& table);
// Writes all four positions; the unused ones get an empty name and the factor 0.
bool SaveCurrencyTable(const CCurrencyTable& table);
// The values SaveCurrencyTable writes, for a write together with others.
void AppendCurrencySettingValues(const CCurrencyTable& table, std::vector<SettingValue>& values);
