#pragma once
// The user's language identifier in the numbering of the handheld's platform (1031 German
// in Germany, 2057 English in the United Kingdom, ...), taken from the locale. The few
// language-dependent defaults (units, chart type, imperial gallons) are decided by it.

#include <QLocale>

int LanguageIdForLocale(const QLocale& locale);
// Of QLocale(), the user's locale (tests set QLocale::setDefault).
int UserLanguageId();
// German in Germany, Switzerland or Austria: metric units and consumption by default.
bool IsGermanSpeakingLanguage(int languageId);
