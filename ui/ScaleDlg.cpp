/*
 * Builds an equation with a fixed 1 on the left and an editable factor on the right, and ends with
 * the code of the button pressed. SetUnits must come before ProposeFactor, which works on the pair
 * of units remembered there. The factor stays text throughout: a change to it, typed or set, runs
 * UpdateScaleButton, and the caller reads FactorText once the dialog has ended.
 */
#include "ui/ScaleDlg.h"

#include "calc/UnitScaling.h"
#include "core/StringTable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CScaleDlg::CScaleDlg(QWidget* parent) : CPlainDialog(kTemplate, parent) {
    // The handheld's placeholder "Dialog" told nothing; the title says what happened.
    setWindowTitle(CText::tr("Unit Changed"));

    auto* question = new QLabel(CText::tr("You've changed a unit.\nDo you want to scale all records?"), this);
    auto* caption = new QLabel(CText::tr("Scale Factor:"), this);

    auto* one = new QLineEdit(QStringLiteral("1"), this);
    SetControlNumber(one, kOne);
    one->setReadOnly(true);
    one->setFocusPolicy(Qt::NoFocus);
    one->setAlignment(Qt::AlignRight);
    // The width of four digits is measured in the field's own font, so it grows with the font.
    one->setFixedWidth(one->fontMetrics().horizontalAdvance(QStringLiteral("0000")));

    m_oldUnit = new QLabel(this);
    SetControlNumber(m_oldUnit, kOldUnit);
    m_factor = new QLineEdit(InitialScaleFactorText(), this);
    SetControlNumber(m_factor, kFactor);
    m_factor->setAlignment(Qt::AlignRight);
    m_factor->setMinimumWidth(m_factor->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    m_newUnit = new QLabel(this);
    SetControlNumber(m_newUnit, kNewUnit);

    m_scale = new QPushButton(CText::tr("Scale"), this);
    SetControlNumber(m_scale, kScale);
    m_scale->setDefault(true);
    m_scale->setAutoDefault(true);
    auto* dontScale = new QPushButton(CText::tr("Don't Scale"), this);
    SetControlNumber(dontScale, kDontScale);
    // Without auto-default this button does not take over the default role when it gets the focus,
    // so Enter stays with "Scale".
    dontScale->setAutoDefault(false);
    connect(m_scale, &QPushButton::clicked, this, [this] { done(kScale); });
    // The code 2 is also the default close code of CPlainDialog, so Escape and the window's close
    // button count as "Don't Scale".
    connect(dontScale, &QPushButton::clicked, this, [this] { done(kDontScale); });
    connect(m_factor, &QLineEdit::textChanged, this, &CScaleDlg::UpdateScaleButton);

    auto* row = new QHBoxLayout;
    row->addWidget(one);
    row->addWidget(m_oldUnit);
    // Read aloud the row is an equation: 1 l = 0.2642 gal.
    row->addSpacing(6);
    row->addWidget(new QLabel(QStringLiteral("="), this));
    row->addSpacing(6);
    row->addWidget(m_factor, 1);
    row->addWidget(m_newUnit);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_scale);
    buttons->addWidget(dontScale);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(10);
    grid->addWidget(question, 0, 0);
    grid->addWidget(caption, 1, 0);
    grid->addLayout(row, 2, 0);
    grid->setRowStretch(3, 1);
    grid->addLayout(buttons, 4, 0);

    // The first factor text was set before textChanged was connected, so the button gets its first
    // state here.
    UpdateScaleButton();
    m_factor->setFocus();
}

void CScaleDlg::SetUnitTexts(const QString& oldUnit, const QString& newUnit) {
    m_units.reset();
    m_oldUnit->setText(oldUnit);
    m_newUnit->setText(newUnit);
}

void CScaleDlg::SetUnits(Unit oldUnit, Unit newUnit) {
    // SetUnitTexts forgets the remembered pair, so the new pair has to be stored after this call;
    // the other way round ProposeFactor would find nothing to work on.
    SetUnitTexts(UnitText(oldUnit), UnitText(newUnit));
    m_units = std::make_pair(oldUnit, newUnit);
}

void CScaleDlg::ProposeFactor(bool imperialGallons) {
    if (!m_units)
        return;
    const QString proposed = DefaultScaleFactorText(m_units->first, m_units->second, imperialGallons);
    // An empty proposal must not reach the field: it would wipe the factor already there.
    if (!proposed.isEmpty())
        m_factor->setText(proposed);
}

QString CScaleDlg::FactorText() const {
    return m_factor->text();
}

void CScaleDlg::SetFactorText(const QString& text) {
    m_factor->setText(text);
}

void CScaleDlg::UpdateScaleButton() {
    m_scale->setEnabled(IsScaleEnabled(m_factor->text()));
}
