#pragma once
// Test helper: makes a locale the default for one scope and forgets the cached number
// separators on the way in and out, so the next test starts from en_US again.

#include "calc/FixedPoint.h"

#include "common/QtPrinters.h"

#include <QLocale>

class ScopedLocale final {
public:
    explicit ScopedLocale(const QString& name) {
        QLocale::setDefault(QLocale(name));
        ResetLocaleSeparators();
    }
    ~ScopedLocale() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ResetLocaleSeparators();
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
};
