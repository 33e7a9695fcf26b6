#pragma once
// CTranslation: the language of the program's texts. The program and gravelynth-cli install,
// right after their application object exists, the German catalogue built into them
// (":/i18n/gravelynth_de.qm", compiled from ui/resources/translations by lrelease) and Qt's
// own catalogue of the same language, so standard buttons match. The language follows the
// user's messages locale; English, the language the texts are written in, is what any
// language without a catalogue falls back to. Its own small catalogue
// (":/i18n/gravelynth_en.qm") holds only the plural forms, since a text with a count is
// written in the plural.

#include <QLocale>
#include <QString>

class CTranslation final {
public:
    // The locale that decides the language of messages, by the POSIX order of precedence: the
    // first set one of LC_ALL, LC_MESSAGES and LANG; "C" when none is.
    static QLocale MessagesLocale(const QString& lcAll, const QString& lcMessages, const QString& lang);
    // The same from this process's environment.
    static QLocale MessagesLocale();

    // Installs the catalogues of locale's language into the application, replacing those
    // installed before. Answers whether the program has a catalogue for it; false leaves the
    // English texts with their plural forms (and is no failure for English itself).
    static bool Install(const QLocale& locale);
    // Back to the texts as written, without even the English plural forms.
    static void Remove();
};
