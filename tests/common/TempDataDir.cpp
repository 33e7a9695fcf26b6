/*
 * Names the store and settings files inside the test's temporary directory.
 */
#include "common/TempDataDir.h"

TempDataDir::TempDataDir() = default;

QString TempDataDir::StoreFile() const { return m_dir.filePath("gravelynth.sqlite3"); }

QString TempDataDir::SettingsFile() const { return m_dir.filePath("Gravelynth.conf"); }
