#include "core/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace {
std::unique_ptr<QTranslator> g_program;
std::unique_ptr<QTranslator> g_qt;

bool InstallProgramCatalogue(const QLocale& locale) {
    auto program = std::make_unique<QTranslator>();
    if (!program->load(locale, QStringLiteral("gravelynth"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(program.get());
    g_program = std::move(program);
    return true;
}
} // namespace

QLocale CTranslation::MessagesLocale(const QString& lcAll, const QString& lcMessages, const QString& lang) {
    for (const QString& name : {lcAll, lcMessages, lang})
        if (!name.isEmpty())
            return QLocale(name); // "de_DE.UTF-8@euro": QLocale ignores code set and modifier
    return QLocale::c();
}

QLocale CTranslation::MessagesLocale() {
    return MessagesLocale(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                          qEnvironmentVariable("LANG"));
}

bool CTranslation::Install(const QLocale& locale) {
    Remove();
    const bool english = locale.language() == QLocale::C || locale.language() == QLocale::English;
    // Tries gravelynth_de_DE, then gravelynth_de.
    if (english || !InstallProgramCatalogue(locale)) {
        // Every other language reads English, whose catalogue knows only the plural forms, so
        // a count of one reads "1 entry".
        (void)InstallProgramCatalogue(QLocale(QLocale::English));
        return false;
    }
    // Without Qt's own catalogue (a package not installed) the standard buttons stay English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        g_qt = std::move(qt);
    }
    return true;
}

void CTranslation::Remove() {
    if (g_program)
        QCoreApplication::removeTranslator(g_program.get());
    if (g_qt)
        QCoreApplication::removeTranslator(g_qt.get());
    g_program.reset();
    g_qt.reset();
}
