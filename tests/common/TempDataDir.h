#pragma once
// A fresh data directory per test: the record store file and the settings file live in it
// and vanish with it.

#include "common/QtPrinters.h"

#include <QString>
#include <QTemporaryDir>

class TempDataDir {
public:
    TempDataDir();
    QString Path() const { return m_dir.path(); }
    QString StoreFile() const;
    QString SettingsFile() const;

private:
    QTemporaryDir m_dir;
};
