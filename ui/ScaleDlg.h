#pragma once
// CScaleDlg: the question asked after the currency, distance unit or fuel unit of a car
// changed: scale every entry, with a factor the user may edit? Shows one row "1 old unit =
// factor new unit"; "Scale" ends with 1, "Don't Scale" with 2. Opened modally by the
// settings dialog, once per changed unit; the caller applies the factor.

#include "core/Unit.h"
#include "ui/PlainDialog.h"

#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

class CScaleDlg final : public CPlainDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 160;
    static constexpr int kScale = 1;
    static constexpr int kDontScale = 2;
    static constexpr int kFactor = 1101;
    static constexpr int kOldUnit = 1102;
    static constexpr int kOne = 1103;
    static constexpr int kNewUnit = 1104;

    explicit CScaleDlg(QWidget* parent = nullptr);

    // Texts without a usual factor between them (the currencies): the factor stays 1.
    void SetUnitTexts(const QString& oldUnit, const QString& newUnit);
    // Two units by their texts, with ProposeFactor able to fill in their usual factor.
    void SetUnits(Unit oldUnit, Unit newUnit);
    // Puts the usual factor of the units in the factor field; texts set alone, or a pair
    // without one, keep the factor 1.
    void ProposeFactor(bool imperialGallons);
    QString FactorText() const;
    // Typed as the user would; "Scale" follows the text.
    void SetFactorText(const QString& text);

private:
    void UpdateScaleButton();

    std::optional<std::pair<Unit, Unit>> m_units; // set by SetUnits only
    QLabel* m_oldUnit = nullptr;
    QLabel* m_newUnit = nullptr;
    QLineEdit* m_factor = nullptr;
    QPushButton* m_scale = nullptr;
};
