#pragma once
// CForeignColumns: the header line of another program's export, looked up by name. Names
// are matched trimmed and with letter case ignored, never by position, since those programs
// add, drop and reorder columns between versions. A value of the reader that owns it.

#include <QHash>
#include <QString>
#include <QStringList>

class CForeignColumns final {
public:
    CForeignColumns() = default;
    explicit CForeignColumns(const QStringList& header);

    // The column's position, -1 when the header has no such column.
    int Index(const QString& name) const;
    bool Has(const QString& name) const { return Index(name) >= 0; }
    // The first of the names the header has, or "".
    QString FirstOf(const QStringList& names) const;
    // The first header name that starts with the prefix, or "".
    QString StartingWith(const QString& prefix) const;
    // The names among `required` that the header lacks.
    QStringList Missing(const QStringList& required) const;
    // The trimmed field of the column; "" when the column or the field is missing.
    QString Field(const QStringList& record, const QString& name) const;
    // The header names as written (trimmed), in file order.
    const QStringList& Names() const { return m_names; }
    int Count() const { return int(m_names.size()); }

private:
    QStringList m_names;
    QStringList m_keys;          // lower case
    QHash<QString, int> m_exact; // by the name as written, so most lookups need no lower-casing
};
