#pragma once
// CLogCsvTitle: what the title line of a log CSV file says: whether the file is one of ours at
// all, and the units and currency its figures are in ("Mileage (km)", "Cost (EUR)", "Fuel (l)").
// A file exported from a car in other units must not be read as if it were in the car's.
// A value read once before the import.

#include <QString>
#include <QStringList>
#include <optional>

class CLogCsvTitle final {
public:
    // From the fields of the file's first line; IsTitle() false when its first field is not "Date".
    explicit CLogCsvTitle(const QStringList& fields);

    bool IsTitle() const { return m_title; }
    // Each part that the title names in a form this program writes; nothing when it does not.
    std::optional<bool> Km() const { return m_km; }
    std::optional<bool> Litres() const { return m_litres; }
    const QString& Currency() const { return m_currency; }
    // "km, l, EUR": the units and currency named, for messages.
    QString UnitsText() const;

private:
    bool m_title = false;
    std::optional<bool> m_km;
    std::optional<bool> m_litres;
    QString m_currency;
};
