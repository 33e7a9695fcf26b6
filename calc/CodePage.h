#pragma once
// The 8-bit code page of the files exchanged with others (CSV files, Palm files): the Windows
// code page of the user's locale, as those programs use it. Chosen once per run from QLocale()
// (ResetLocaleSeparators forgets the choice, for tests that switch locales).

#include <QByteArray>
#include <QLocale>

// The code page's name as QStringEncoder and QStringDecoder know it ("windows-1250", ...,
// "windows-1252" for every language without a code page of its own).
const char* AnsiCodePageName();
// The code page Windows gives the locale's language (and script, where it decides).
const char* CodePageNameForLocale(const QLocale& locale);
// Forgets the cached choice (ResetLocaleSeparators calls it).
void ResetAnsiCodePage();
