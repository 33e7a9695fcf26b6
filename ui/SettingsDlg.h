#pragma once
// CSettingsDlg: the current car's home currency, units of entry and calculation mode, and
// three input options. When the currency or a unit changes while the car holds values in
// it, OK asks once per change whether to scale every entry (CScaleDlg). Opened modally by
// the main dialog's "Settings..."; borrows the car store and the options. Cancel stores
// nothing; OK stores everything, the options in the settings file too.

#include "calc/UnitScaling.h"
#include "core/CarStore.h"
#include "core/Unit.h"
#include "ui/PlainDialog.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class CCarStore;
class COptions;
class CScaleDlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CSettingsDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 134;
    static constexpr int kCurrency = 1048;
    static constexpr int kUnits = 1053;
    static constexpr int kDisplayUnits = 1054;
    static constexpr int kCalculate = 1056;
    static constexpr int kPresetInput = 1101;
    static constexpr int kStartWithInput = 1107;
    static constexpr int kBigButtonForm = 1108;
    static constexpr int kMaxCurrencyLength = 3;

    // Position in the two units lists: 0 "mi and gal", 1 "km and l", 2 "mi and l", 3 "km and gal".
    static int UnitsToIndex(bool km, bool litres);
    // {km, litres} of a position; an unknown position counts as 0.
    static std::pair<bool, bool> IndexToUnits(int index);
    // The two items of the calculate list: economy ("km/l") first, consumption ("l/100km") second.
    static QStringList CalculateItems(bool km, bool litres);

    CSettingsDlg(CCarStore& store, COptions& options, QWidget* parent = nullptr);

    // Runs one scale question and answers its end code; by default the dialog's own exec().
    // Tests answer in its place.
    using AskScale = std::function<int(CScaleDlg& question)>;
    void SetScaleAsker(AskScale asker) { m_askScale = std::move(asker); }

public slots:
    void accept() override;

private:
    void UnitsChanged(int index);
    void FillCalculateList(bool km, bool litres);
    // The scale question about a changed currency (factor 1 to start from) or a changed unit
    // (its usual factor proposed); on "Scale" the factor joins the rescales that OK makes.
    // False (the user has been told) when the factor cannot scale.
    bool AskCostScale(const QString& oldCurrency, const QString& newCurrency, std::vector<ScaleStep>& scales);
    bool AskUnitScale(Unit oldUnit, Unit newUnit, ScaleField field, std::vector<ScaleStep>& scales);
    bool AskScaleFactor(CScaleDlg& question, ScaleField field, std::vector<ScaleStep>& scales);
    int Ask(CScaleDlg& question);

    CCarStore& m_store;
    COptions& m_options;
    AskScale m_askScale;

    QLineEdit* m_currency = nullptr;
    QComboBox* m_units = nullptr;
    QComboBox* m_calculate = nullptr;
    QComboBox* m_displayUnits = nullptr;
    QLabel* m_displayLabel = nullptr;
    QCheckBox* m_presetInput = nullptr;
    QCheckBox* m_startWithInput = nullptr;
    QCheckBox* m_bigButtonForm = nullptr;
};
