#include "core/Options.h"

#include "calc/CurrencyTable.h"
#include "core/Language.h"
#include "core/SettingsStore.h"

namespace {
const QString kOptions = QStringLiteral("Options");
}

COptions::COptions() {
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

void COptions::SaveOptions() const {
    if (m_currencyTable)
        m_currencyTable->Save();
    WriteSettingInt(kOptions, "presetinput", presetinput);
    WriteSettingInt(kOptions, "impgal", impgal);
    WriteSettingInt(kOptions, "startwithinput", startwithinput);
    WriteSettingInt(kOptions, "usebigbuttonform", usebigbuttonform);
    WriteSettingInt(kOptions, "currecid", currecid);
    WriteSettingInt(kOptions, "logviewtype", logviewtype);
    WriteSettingInt(kOptions, "chartviewtype", chartviewtype);
    WriteSettingString(kOptions, "curcat", curcat);
    WriteSettingString(kOptions, "inputcat", inputcat);
    WriteSettingString(kOptions, "curcar", curcar);
}
