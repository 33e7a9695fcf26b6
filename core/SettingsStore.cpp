/*
 * Reads and writes settings in an INI file through a QSettings object that lives only for the one
 * call. Each reader and writer asks SettingsFilePath for the file and Key for the entry, so a
 * changed g_settingsPath, the only shared state, takes effect from the next call on. Readers fall
 * back to the caller's default; writers sync and report the resulting status.
 */
#include "core/SettingsStore.h"

#include "core/DataLocation.h"

#include <QSettings>

namespace {
QString g_settingsPath;

// QSettings takes the slash as a group separator, so the value lands in the group named by
// section.
QString Key(const QString& section, const QString& name) {
    return section + '/' + name;
}
} // namespace

void SetSettingsFilePath(const QString& path) {
    g_settingsPath = path;
}

QString SettingsFilePath() {
    return g_settingsPath.isEmpty() ? DefaultSettingsFile() : g_settingsPath;
}

QString SettingsKeyPath(const QString& section) {
    return QStringLiteral("Software\\\\\\") + section;
}

int32_t ReadSettingInt(const QString& section, const QString& name, int32_t defaultValue) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(Key(section, name));
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!value.isValid() || !ok)
        return defaultValue;
    // Keeps the low 32 bits, so a stored 4294967295 comes back as -1, not as the default.
    return int32_t(uint32_t(quint64(number))); // stored as four bytes
}

QString ReadSettingString(const QString& section, const QString& name, const QString& defaultValue) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    const QVariant value = settings.value(Key(section, name));
    if (!value.isValid())
        return defaultValue;
    const QString text = value.toString();
    return text.size() > kLongestSettingText ? defaultValue : text;
}

bool WriteSettingInt(const QString& section, const QString& name, int32_t value) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(Key(section, name), value);
    // setValue only changes memory; status can report a failed write only after sync has tried it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteSettingString(const QString& section, const QString& name, const QString& value) {
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(Key(section, name), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool WriteSettings(const std::vector<SettingValue>& values) {
    // QSettings writes its file through QSaveFile: one sync is one atomic replacement.
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    for (const SettingValue& v : values)
        settings.setValue(Key(v.section, v.name), v.value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
