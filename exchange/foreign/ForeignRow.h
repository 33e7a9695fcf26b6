#pragma once
// CForeignRow: one record of another program's export, read field by field through its
// header. The first field that breaks the format's rules (a number with letters, a date that
// names no day, a line too short for its columns) is kept as the reason the line is refused;
// later reads give 0 or an invalid date. A short-lived value of the reader.

#include "calc/Date.h"
#include "exchange/foreign/ForeignColumns.h"
#include "exchange/foreign/ForeignValues.h"

#include <QString>
#include <QStringList>
#include <functional>

class CForeignRow final {
public:
    CForeignRow(const CForeignColumns& columns, const QStringList& record, int line)
        : m_columns(columns), m_record(record), m_line(line) {}

    int Line() const { return m_line; }
    // False, with the reason, when the record ends before one of the columns.
    bool HasFields(const QStringList& names);
    // The trimmed field; "" when missing.
    QString Text(const QString& name) const { return m_columns.Field(m_record, name); }
    // An empty field is 0; negative, when given, takes the sign (else a sign is refused).
    uint32_t Number(const QString& name, int decimals, QChar decimal, QChar thousands = QChar(),
                    bool* negative = nullptr);
    uint32_t Money(const QString& name, QChar decimal, QChar thousands, bool* negative);
    // An empty field is refused unless optional, and then gives an invalid date.
    CDate Date(const QString& name, const std::function<CDate(QStringView)>& parse, bool optional = false);
    // 1 or "true" (letter case ignored) true; 0, "false" or empty false; anything else refused.
    bool Flag(const QString& name);

    bool Failed() const { return !m_reason.isEmpty(); }
    QString Reason() const { return m_reason; }
    void Fail(const QString& reason) {
        if (m_reason.isEmpty())
            m_reason = reason;
    }

private:
    uint32_t Checked(const ForeignNumber& number, const QString& name, const QString& text, bool* negative);

    const CForeignColumns& m_columns;
    const QStringList& m_record;
    int m_line;
    QString m_reason;
};
