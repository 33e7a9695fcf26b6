#include "core/Options.h"

#include "calc/CurrencyTable.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

namespace {
const QString kOptions = QStringLiteral("Options");
}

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
    const int language = UserLanguageId();
    if (language == 1031 || language == 1036 || language == 2055 || language == 3079)
        chartviewtype = 1;
    if (language == 2057)
        impgal = 1;
}

void COptions::LoadOptions() {
    if (m_currencyTable)
        m_currencyTable->Load();
    presetinput = ReadSettingInt(kOptions, "presetinput", presetinput);
    impgal = ReadSettingInt(kOptions, "impgal", impgal);
    startwithinput = ReadSettingInt(kOptions, "startwithinput", startwithinput);
    usebigbuttonform = ReadSettingInt(kOptions, "usebigbuttonform", usebigbuttonform);
    currecid = ReadSettingInt(kOptions, "currecid", currecid);
    logviewtype = ReadSettingInt(kOptions, "logviewtype", logviewtype);
    chartviewtype = ReadSettingInt(kOptions, "chartviewtype", chartviewtype);
    curcat = ReadSettingString(kOptions, "curcat", curcat);
    inputcat = ReadSettingString(kOptions, "inputcat", inputcat);
    curcar = ReadSettingString(kOptions, "curcar", curcar);
}

bool COptions::SaveOptions() const {
    if (m_currencyTable)
        m_currencyTable->Save();
    bool saved = true;
    saved &= WriteSettingInt(kOptions, "presetinput", presetinput);
    saved &= WriteSettingInt(kOptions, "impgal", impgal);
    saved &= WriteSettingInt(kOptions, "startwithinput", startwithinput);
    saved &= WriteSettingInt(kOptions, "usebigbuttonform", usebigbuttonform);
    saved &= WriteSettingInt(kOptions, "currecid", currecid);
    saved &= WriteSettingInt(kOptions, "logviewtype", logviewtype);
    saved &= WriteSettingInt(kOptions, "chartviewtype", chartviewtype);
    saved &= WriteSettingString(kOptions, "curcat", curcat);
    saved &= WriteSettingString(kOptions, "inputcat", inputcat);
    saved &= WriteSettingString(kOptions, "curcar", curcar);
    return saved;
}
