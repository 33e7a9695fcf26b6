#pragma once
// The per-user settings store: named sections of named integer or text values, kept in
// an INI file (QSettings) with one group per section ("Options", "Currencies"). Every call
// opens the file, does its one read or write and closes it again, so a failed write never
// leaves half a state in memory.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

// The longest text a setting keeps: the handheld read texts into 1,000 code units with the
// terminating zero. A longer one is written but never read back.
inline constexpr qsizetype kLongestSettingText = 999;

// Where the settings file lives; by default AppConfigLocation/Gravelynth.conf.
void SetSettingsFilePath(const QString& path);
QString SettingsFilePath();

// The key path of a section as the handheld edition named it ("Software\\\\\\Options").
QString SettingsKeyPath(const QString& section);

// The stored value, or the default when it is missing or not a number.
int32_t ReadSettingInt(const QString& section, const QString& name, int32_t defaultValue);
// The stored text, or the default when it is missing or 1,000 code units or longer.
QString ReadSettingString(const QString& section, const QString& name, const QString& defaultValue);
bool WriteSettingInt(const QString& section, const QString& name, int32_t value);
bool WriteSettingString(const QString& section, const QString& name, const QString& value);

// One value for WriteSettings: an integer (int32_t) or a text.
struct SettingValue {
    QString section;
    QString name;
    QVariant value;
    bool operator==(const SettingValue& other) const {
        return section == other.section && name == other.name && value == other.value;
    }
};

// Writes every value with one replacement of the file (a new file renamed over the old one):
// after a crash the file holds all of them or none. False when the file could not be written.
bool WriteSettings(const std::vector<SettingValue>& values);
