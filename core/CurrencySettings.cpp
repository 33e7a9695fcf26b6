#include "core/CurrencySettings.h"

#include "calc/CurrencyTable.h"

namespace {

const QString kCurrencySection = QStringLiteral("Currencies");

QString NameKey(int i) {
    return QStringLiteral("Name%1").arg(i);
}
QString FactorKey(int i) {
    return QStringLiteral("Factor%1").arg(i);
}

} // namespace

void LoadCurrencyTable(CCurrencyTable& table) {
    std::vector<CCurrencyRow> rows;
    for (int i = 0; i < CCurrencyTable::kMaxCurrencies; ++i) {
        const QString name = ReadSettingString(kCurrencySection, NameKey(i), QString());
        if (name.isEmpty())
            continue;
        const uint32_t factor = uint32_t(ReadSettingInt(kCurrencySection, FactorKey(i), 0));
        // A mantissa of 0 with some decimals is still the factor 0: it would turn every
        // converted amount into 0.
        if (CCurrencyTable::Mantissa(factor) == 0)
            continue;
        rows.push_back({name, factor});
    }
    table.Rebuild(rows);
}

bool SaveCurrencyTable(const CCurrencyTable& table) {
    std::vector<SettingValue> values;
    AppendCurrencySettingValues(table, values);
    return WriteSettings(values);
}

void AppendCurrencySettingValues(const CCurrencyTable& table, std::vector<SettingValue>& values) {
    for (int i = 0; i < CCurrencyTable::kMaxCurrencies; ++i) {
        const bool used = i < table.Count();
        const QString name = used ? table.GetAt(i).name : QString();
        values.push_back({kCurrencySection, NameKey(i), name});
        // The settings store keeps signed values; factors with 8 or more decimals have
        // the sign bit set and come back unchanged through the same cast.
        values.push_back({kCurrencySection, FactorKey(i), used ? int32_t(table.FactorOf(name)) : int32_t(0)});
    }
}
