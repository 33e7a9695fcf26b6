#include "ui/SettingsDlg.h"

#include "core/CarStore.h"
#include "core/Options.h"
#include "core/StringTable.h"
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

namespace {

QStringList UnitItems() {
    return {CText::tr("mi and gal"), CText::tr("km and l"), CText::tr("mi and l"), CText::tr("km and gal")};
}

QString DistanceText(bool km) {
    return LoadStringRes(km ? Str::Kilometres : Str::Miles);
}

QString VolumeText(bool litres) {
    return LoadStringRes(litres ? Str::Litres : Str::Gallons);
}

} // namespace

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

QStringList CSettingsDlg::CalculateItems(bool km, bool litres) {
    const QString d = DistanceText(km);
    const QString v = VolumeText(litres);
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
    m_calculate->setCurrentIndex(consumption ? 1 : 0);
    bool displayKm = false, displayLitres = false;
    m_store.GetDisplayUnits(&displayKm, &displayLitres);
    m_displayUnits->setCurrentIndex(UnitsToIndex(displayKm, displayLitres));
    m_presetInput->setChecked(m_options.presetinput != 0);
    m_startWithInput->setChecked(m_options.startwithinput != 0);
    m_bigButtonForm->setChecked(m_options.usebigbuttonform != 0);

    connect(m_units, &QComboBox::currentIndexChanged, this, &CSettingsDlg::UnitsChanged);
    m_currency->setFocus();
}

void CSettingsDlg::FillCalculateList(bool km, bool litres) {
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
    return m_askScale ? m_askScale(question) : question.exec();
}

bool CSettingsDlg::AskAndScale(const QString& oldUnit, const QString& newUnit, bool propose,
                               ScaleField field) {
    CScaleDlg question(this);
    question.SetUnitTexts(oldUnit, newUnit);
    if (propose)
        question.ProposeFactor(m_options.impgal != 0);
    if (Ask(question) != CScaleDlg::kScale)
        return true;
    bool scaled = false;
    {
        // Every entry is rewritten: on a long log this takes a moment.
        CWaitCursor wait;
        scaled = ApplyScaleFactor(m_store, field, question.FactorText());
    }
    if (!scaled) {
        const QString reason = m_store.RecordStore().LastError();
        CMessagePrompt::Show(this,
                             CText::tr("The records could not be scaled, so none of them was changed.\n%1")
                                 .arg(reason.isEmpty() ? CText::tr("The car data could not be written.") : reason),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    }
    return scaled;
}

void CSettingsDlg::TellNotSaved() {
    CMessagePrompt::Show(this, CText::tr("The settings of the car could not be saved.\n%1").arg(m_store.LastError()),
                         CPrompt::Buttons::Ok, CPrompt::Icon::Error);
}

void CSettingsDlg::accept() {
    // A failed rescale keeps the dialog open with everything the user chose, and stores no
    // unit that the entries are not in.
    const QString currency = m_currency->text();
    if (currency.compare(m_store.Currency(), Qt::CaseInsensitive) != 0 && m_store.HasCostEntries() &&
        !AskAndScale(m_store.Currency(), currency, false, ScaleField::Costs))
        return;
    // Written only when it changed: an unchanged text must not stop a rescale of the units on a
    // disk that cannot take the header.
    if (currency != m_store.Currency() && !m_store.SetCurrency(currency)) {
        TellNotSaved();
        return;
    }

    bool oldKm = false, oldLitres = false;
    m_store.GetUnits(&oldKm, &oldLitres, nullptr);
    const auto [km, litres] = IndexToUnits(m_units->currentIndex());
    const bool consumption = m_calculate->currentIndex() != 0;
    if (oldKm != km && m_store.HasEntries() &&
        !AskAndScale(DistanceText(oldKm), DistanceText(km), true, ScaleField::Odometers))
        return;
    if (oldLitres != litres && m_store.HasFuelEntries() &&
        !AskAndScale(VolumeText(oldLitres), VolumeText(litres), true, ScaleField::Fuel))
        return;

    const auto [displayKm, displayLitres] = IndexToUnits(m_displayUnits->currentIndex());
    // Each setter writes the header and answers whether it could; the dialog stays open.
    if (!m_store.SetUnits(&km, &litres, &consumption) ||
        !m_store.SetDisplayUnits(&displayKm, &displayLitres)) {
        TellNotSaved();
        return;
    }

    m_options.presetinput = m_presetInput->isChecked() ? 1 : 0;
    m_options.startwithinput = m_startWithInput->isChecked() ? 1 : 0;
    m_options.usebigbuttonform = m_bigButtonForm->isChecked() ? 1 : 0;
    if (!m_options.SaveOptions())
        CMessagePrompt::Show(this, CText::tr("The options could not be saved; they apply until the program ends."),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Warning);
    done(kOk);
}
