/*
 * Keeps the options in memory and moves them to and from the settings store. The constructor sets
 * the defaults, LoadOptions lays the stored values over them, and SettingValues gathers the
 * current ones for SaveOptions. A new option needs its key in both LoadOptions and SettingValues,
 * and its default in ResetToDefaults. The currency table takes part in loading and saving only
 * while one is set.
 */
#include "core/Options.h"

#include "calc/CurrencyTable.h"
#include "core/CurrencySettings.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

namespace {
const QString kOptions = QStringLiteral("Options");
// Shared by loading, full saving and SaveCurrentCar, so that they address the same entry.
const QString kCurCar = QStringLiteral("curcar");
} // namespace

COptions::COptions() {
    ResetToDefaults();
}

void COptions::ResetToDefaults() {
    currecid = 0;
    curcat.clear();
    curcar.clear();
    logviewtype = 0;
    chartviewtype = 0;
    inputcat.clear();
    presetinput = 0;
    startwithinput = 0;
    usebigbuttonform = 0;
    impgal = 0;
    // Decided after the zeros above, so the language has the last word: 1031 gives chart type 1
    // and impgal 0, 2057 gives chart type 0 and impgal 1, and a language not listed keeps both at
    // 0.
    const int language = UserLanguageId();
    if (language == 1031 || language == 1036 || language == 2055 || language == 3079)
        chartviewtype = 1;
    if (language == 2057)
        impgal = 1;
}

void COptions::LoadOptions() {
    if (m_currencyTable)
        LoadCurrencyTable(*m_currencyTable);
    // Each read passes the present value as the fallback, which is why a missing entry changes
    // nothing.
    presetinput = ReadSettingInt(kOptions, "presetinput", presetinput);
    impgal = ReadSettingInt(kOptions, "impgal", impgal);
    startwithinput = ReadSettingInt(kOptions, "startwithinput", startwithinput);
    usebigbuttonform = ReadSettingInt(kOptions, "usebigbuttonform", usebigbuttonform);
    currecid = ReadSettingInt(kOptions, "currecid", currecid);
    logviewtype = ReadSettingInt(kOptions, "logviewtype", logviewtype);
    chartviewtype = ReadSettingInt(kOptions, "chartviewtype", chartviewtype);
    curcat = ReadSettingString(kOptions, "curcat", curcat);
    inputcat = ReadSettingString(kOptions, "inputcat", inputcat);
    curcar = ReadSettingString(kOptions, kCurCar, curcar);
}

std::vector<SettingValue> COptions::SettingValues() const {
    std::vector<SettingValue> values = {
        {kOptions, "presetinput", presetinput},
        {kOptions, "impgal", impgal},
        {kOptions, "startwithinput", startwithinput},
        {kOptions, "usebigbuttonform", usebigbuttonform},
        {kOptions, "currecid", currecid},
        {kOptions, "logviewtype", logviewtype},
        {kOptions, "chartviewtype", chartviewtype},
        {kOptions, "curcat", curcat},
        {kOptions, "inputcat", inputcat},
        {kOptions, kCurCar, curcar},
    };
    if (m_currencyTable)
        AppendCurrencySettingValues(*m_currencyTable, values);
    return values;
}

bool COptions::SaveOptions(const std::vector<SettingValue>& extra) const {
    std::vector<SettingValue> values = SettingValues();
    // The extra values go into the same list, so that a single WriteSettings call covers
    // everything.
    values.insert(values.end(), extra.begin(), extra.end());
    return WriteSettings(values);
}

bool COptions::SaveCurrentCar(const QString& name) {
    curcar = name;
    return WriteSettingString(kOptions, kCurCar, curcar);
}
