#pragma once
// COptions: the user options kept between runs in the section "Options" of the settings
// store, plus the currency table in "Currencies". One object, owned by the application,
// read once at start and written at shutdown, after the dialogs that change it and when
// minimised.

#include "calc/CurrencyTable.h"
#include "core/SettingsStore.h"

#include <QString>
#include <cstdint>
#include <vector>

class COptions final {
public:
    COptions(); // defaults, including the language-dependent ones
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    int32_t currecid = 0;
    QString curcat;
    QString curcar;
    int32_t logviewtype = 0;
    int32_t chartviewtype = 0;
    QString inputcat;
    int32_t presetinput = 0;
    int32_t startwithinput = 0;
    int32_t usebigbuttonform = 0;
    int32_t impgal = 0;

    // The currency table loads and saves with the options. The options own one; another
    // may be put in its place (null: none).
    void SetCurrencyTable(CCurrencyTable* table) { m_currencyTable = table; }
    CCurrencyTable* CurrencyTable() const { return m_currencyTable; }

    // Every value back to its default, the language-dependent ones included (after the
    // settings file was replaced, before it is loaded again).
    void ResetToDefaults();
    // Values found in the store replace the ones in memory; missing ones stay.
    void LoadOptions();
    // Writes the options, the currency table and the extra values (the window's place) in
    // one replacement of the settings file: all of them or, on false, none.
    bool SaveOptions(const std::vector<SettingValue>& extra = {}) const;
    // What SaveOptions writes, the extra values aside.
    std::vector<SettingValue> SettingValues() const;
    // Makes name the current car and writes it alone, leaving every other value of the
    // settings file as it is (the command line changes nothing else). False when the file
    // cannot be written; curcar holds the name either way.
    bool SaveCurrentCar(const QString& name);

    static constexpr const char* kSection = "Options";

private:
    CCurrencyTable m_ownedTable;
    CCurrencyTable* m_currencyTable = &m_ownedTable;
};
