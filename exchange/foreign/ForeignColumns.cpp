/*
 * Turns a header line into parallel lists of trimmed and lower-cased names, through which the
 * other lookups resolve a column and Field then reads a record.
 */
#include "exchange/foreign/ForeignColumns.h"

CForeignColumns::CForeignColumns(const QStringList& header) {
    for (const QString& name : header) {
        m_names << name.trimmed();
        m_keys << name.trimmed().toLower();
        if (!m_exact.contains(m_names.last())) // the first of two equal names counts
            m_exact.insert(m_names.last(), int(m_names.size() - 1));
    }
}

// The exact spelling wins over the case-blind search: with "Date" and "date" in the header, "date"
// gives 1 but "DATE" gives 0. The name asked for is not trimmed.
int CForeignColumns::Index(const QString& name) const {
    if (const auto it = m_exact.constFind(name); it != m_exact.constEnd())
        return it.value();
    return int(m_keys.indexOf(name.toLower()));
}

QString CForeignColumns::FirstOf(const QStringList& names) const {
    for (const QString& name : names)
        if (Has(name))
            return name;
    return QString();
}

QString CForeignColumns::StartingWith(const QString& prefix) const {
    const QString key = prefix.toLower();
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).startsWith(key))
            return m_names.at(i);
    return QString();
}

QStringList CForeignColumns::Missing(const QStringList& required) const {
    QStringList missing;
    for (const QString& name : required)
        if (!Has(name))
            missing << name;
    return missing;
}

QString CForeignColumns::Field(const QStringList& record, const QString& name) const {
    const int i = Index(name);
    // A record may be shorter than the header, so the position is checked against the record too.
    return i >= 0 && i < record.size() ? record.at(i).trimmed() : QString();
}
