/*
 * Edits the current car's settings and three options, and writes nothing until OK. The constructor
 * loads the controls from the store and the options; UnitsChanged then keeps the calculate list
 * and the hidden display list in step with the units of entry. On OK, accept compares the new
 * values with the stored ones and collects a ScaleStep for each change the user wants scaled. It
 * passes the steps and the settings to the store in one call, and touches the options only after
 * that call succeeded.
 */
#include "ui/SettingsDlg.h"

#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Unit.h"
#include "ui/MessagePrompt.h"
#include "ui/ScaleDlg.h"
#include "ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <tuple>

namespace {

// The order is the numbering that UnitsToIndex and IndexToUnits use. An item moved here alone
// would make the dialog store other units than the ones shown.
QStringList UnitItems() {
    return {CText::tr("mi and gal"), CText::tr("km and l"), CText::tr("mi and l"), CText::tr("km and gal")};
}

} // namespace

// The inverse of IndexToUnits; the two must change together. Kilometres with gallons give 3, and
// position 3 gives {true, false} again.
int CSettingsDlg::UnitsToIndex(bool km, bool litres) {
    if (km)
        return litres ? 1 : 3;
    return litres ? 2 : 0;
}

std::pair<bool, bool> CSettingsDlg::IndexToUnits(int index) {
    switch (index) {
    case 1:
        return {true, true};
    case 2:
        return {false, true};
    case 3:
        return {true, false};
    default:
        return {false, false};
    }
}

// The position carries the meaning: accept stores consumption when the chosen item is not the
// first, so the two must keep this order for every pair of units.
QStringList CSettingsDlg::CalculateItems(bool km, bool litres) {
    const QString d = UnitText(DistanceUnit(km));
    const QString v = UnitText(VolumeUnit(litres));
    return {d + QLatin1Char('/') + v, v + QLatin1String("/100") + d};
}

CSettingsDlg::CSettingsDlg(CCarStore& store, COptions& options, QWidget* parent)
    : CPlainDialog(kTemplate, parent), m_store(store), m_options(options) {
    setWindowTitle(CText::tr("Settings"));

    m_currency = new QLineEdit(this);
    SetControlNumber(m_currency, kCurrency);
    m_currency->setMaxLength(kMaxCurrencyLength);

    m_units = new QComboBox(this);
    SetControlNumber(m_units, kUnits);
    m_units->addItems(UnitItems());

    m_calculate = new QComboBox(this);
    SetControlNumber(m_calculate, kCalculate);
    // These items only hold the place until FillCalculateList, called below, replaces them with
    // ones naming the units.
    m_calculate->addItems({CText::tr("Fuel Economy"), CText::tr("Consumption")});

    m_presetInput = new QCheckBox(CText::tr("Preset last input (per category)"), this);
    SetControlNumber(m_presetInput, kPresetInput);
    m_startWithInput = new QCheckBox(CText::tr("Start with input"), this);
    SetControlNumber(m_startWithInput, kStartWithInput);
    m_bigButtonForm = new QCheckBox(CText::tr("Use big button input form"), this);
    SetControlNumber(m_bigButtonForm, kBigButtonForm);

    // The display units are not offered to the user; the list only follows the units of
    // entry, so that the header keeps both in step.
    m_displayLabel = new QLabel(CText::tr("Display:"), this);
    m_displayLabel->hide();
    m_displayUnits = new QComboBox(this);
    SetControlNumber(m_displayUnits, kDisplayUnits);
    m_displayUnits->addItems(UnitItems());
    m_displayUnits->hide();

    QDialogButtonBox* buttons = AddOkCancel();

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(CText::tr("Home Currency:"), m_currency);
    form->addRow(CText::tr("Enter:"), m_units);
    form->addRow(CText::tr("Calculate:"), m_calculate);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(16, 16, 16, 16);
    frame->addLayout(form);
    frame->addSpacing(8);
    frame->addWidget(m_presetInput);
    frame->addWidget(m_startWithInput);
    frame->addWidget(m_bigButtonForm);
    frame->addStretch(1);
    frame->addWidget(buttons);

    m_currency->setText(m_store.Currency());
    bool km = false, litres = false, consumption = false;
    m_store.GetUnits(&km, &litres, &consumption);
    m_units->setCurrentIndex(UnitsToIndex(km, litres));
    FillCalculateList(km, litres);
    // Comes after the list was filled, because filling it clears the items and restores the
    // earlier position, not the stored mode.
    m_calculate->setCurrentIndex(consumption ? 1 : 0);
    bool displayKm = false, displayLitres = false;
    m_store.GetDisplayUnits(&displayKm, &displayLitres);
    // The stored display units may differ from the units of entry. They are shown as stored here
    // and go back unchanged on OK unless the user picks other units of entry.
    m_displayUnits->setCurrentIndex(UnitsToIndex(displayKm, displayLitres));
    m_presetInput->setChecked(m_options.presetinput != 0);
    m_startWithInput->setChecked(m_options.startwithinput != 0);
    m_bigButtonForm->setChecked(m_options.usebigbuttonform != 0);

    // Connected after loading, so that filling the controls does not count as a change by the
    // user.
    connect(m_units, &QComboBox::currentIndexChanged, this, &CSettingsDlg::UnitsChanged);
    m_currency->setFocus();
}

void CSettingsDlg::FillCalculateList(bool km, bool litres) {
    // Clearing the list loses the selection, so the position is taken first. A user on
    // consumption, position 1, stays on consumption when the units change from km and l to mi and
    // gal; only the wording differs.
    const int selected = m_calculate->currentIndex();
    m_calculate->clear();
    m_calculate->addItems(CalculateItems(km, litres));
    m_calculate->setCurrentIndex(selected < 0 ? 0 : selected);
}

void CSettingsDlg::UnitsChanged(int index) {
    const auto [km, litres] = IndexToUnits(index);
    FillCalculateList(km, litres);
    m_displayUnits->setCurrentIndex(index);
}

int CSettingsDlg::Ask(CScaleDlg& question) {
    // Whoever answers in place of exec() must return the dialog's end codes: AskScaleFactor takes
    // only kScale as consent.
    return m_askScale ? m_askScale(question) : question.exec();
}

bool CSettingsDlg::AskCostScale(const QString& oldCurrency, const QString& newCurrency,
                                std::vector<ScaleStep>& scales) {
    CScaleDlg question(this);
    // Texts alone leave no pair of units behind, so the factor stays at its first value until the
    // user edits it.
    question.SetUnitTexts(oldCurrency, newCurrency);
    return AskScaleFactor(question, ScaleField::Costs, scales);
}

bool CSettingsDlg::AskUnitScale(Unit oldUnit, Unit newUnit, ScaleField field,
                                std::vector<ScaleStep>& scales) {
    CScaleDlg question(this);
    question.SetUnits(oldUnit, newUnit);
    question.ProposeFactor(m_options.impgal != 0);
    return AskScaleFactor(question, field, scales);
}

bool CSettingsDlg::AskScaleFactor(CScaleDlg& question, ScaleField field, std::vector<ScaleStep>& scales) {
    // Declining is a valid answer: true lets OK go on, the new unit is stored and the numbers stay
    // as they are. False is kept for a factor that cannot be used and stops OK.
    if (Ask(question) != CScaleDlg::kScale)
        return true;
    const ScaleFactor factor = ParseScaleFactor(question.FactorText());
    if (!factor.valid) {
        CMessagePrompt::Show(this,
                             CText::tr("The factor %1 cannot scale the records.").arg(question.FactorText()),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return false;
    }
    // The step is only noted here; the entries change later, when accept hands all the steps to
    // the store together.
    scales.push_back({field, factor.value, factor.digits});
    return true;
}

void CSettingsDlg::accept() {
    // Every question is answered before anything is written; then the rescales and the new
    // settings land together or not at all. A failure keeps the dialog open with everything
    // the user chose, and a second OK asks again about values that were never scaled.
    CarSettings settings;
    settings.currency = m_currency->text();
    std::tie(settings.km, settings.litres) = IndexToUnits(m_units->currentIndex());
    settings.consumption = m_calculate->currentIndex() != 0;
    std::tie(settings.displayKm, settings.displayLitres) = IndexToUnits(m_displayUnits->currentIndex());
    bool oldKm = false, oldLitres = false;
    // The old units must be read before ChangeSettings replaces them. The calculation mode is not
    // asked for, since no scale question depends on it.
    m_store.GetUnits(&oldKm, &oldLitres, nullptr);

    std::vector<ScaleStep> scales;
    // A change of case alone, such as "eur" to "EUR", asks nothing, yet the new spelling is still
    // stored. The conditions run from left to right, so the question opens only when the currency
    // differs and the car has costs.
    if (settings.currency.compare(m_store.Currency(), Qt::CaseInsensitive) != 0 && m_store.HasCostEntries() &&
        !AskCostScale(m_store.Currency(), settings.currency, scales))
        return;
    // Distance and fuel are asked about separately. Going from km and l to mi and gal on a car
    // with fuel entries asks twice, first about the odometers and then about the fuel, and each
    // answer stands alone.
    if (oldKm != settings.km && m_store.HasEntries() &&
        !AskUnitScale(DistanceUnit(oldKm), DistanceUnit(settings.km), ScaleField::Odometers, scales))
        return;
    if (oldLitres != settings.litres && m_store.HasFuelEntries() &&
        !AskUnitScale(VolumeUnit(oldLitres), VolumeUnit(settings.litres), ScaleField::Fuel, scales))
        return;

    bool changed = false;
    {
        // A rescale rewrites every entry: on a long log this takes a moment.
        CWaitCursor wait;
        // Called even when nothing needs scaling; an empty list of steps then just stores the
        // settings. The block around it ends the wait cursor before a message can open.
        changed = m_store.ChangeSettings(scales, settings);
    }
    if (!changed) {
        const QString reason = m_store.LastError();
        CMessagePrompt::Show(
            this,
            CText::tr("The settings could not be saved, so nothing was changed: no record was "
                      "scaled and the car keeps its units and currency.\n%1")
                .arg(reason.isEmpty() ? CText::tr("The car data could not be written.") : reason),
            CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return;
    }

    // Reached only when the car's settings are stored, so a failure above leaves the options in
    // memory as they were.
    m_options.presetinput = m_presetInput->isChecked() ? 1 : 0;
    m_options.startwithinput = m_startWithInput->isChecked() ? 1 : 0;
    m_options.usebigbuttonform = m_bigButtonForm->isChecked() ? 1 : 0;
    // A failure here only warns and the dialog still closes with OK, because the car's settings
    // have already been written and the options already hold the new values.
    if (!m_options.SaveOptions())
        CMessagePrompt::Show(this,
                             CText::tr("The options could not be saved; they apply until the program ends."),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    done(kOk);
}
