/*
 * Maps a locale's language, and for some languages its script, to the name of a Windows code page.
 * CodePageNameForLocale is a pure lookup that does not ask whether Qt can convert that code page.
 * AnsiCodePageName runs it on the default QLocale, checks the result against QStringEncoder and
 * keeps the answer in g_codePage. A later change of the default locale therefore shows only after
 * ResetAnsiCodePage.
 */
#include "calc/CodePage.h"

#include <QStringEncoder>

namespace {

// Null means not chosen yet. It only ever points to string literals, so nothing is freed and names
// handed out earlier outlive a reset.
const char* g_codePage = nullptr;

// Where a language is written in more than one script, the script decides.
const char* ByScript(const QLocale& locale, const char* latin, const char* cyrillic) {
    // Every script but Latin counts as Cyrillic, AnyScript included, so a caller whose language
    // defaults to Latin has to handle AnyScript first.
    return locale.script() == QLocale::LatinScript ? latin : cyrillic;
}

} // namespace

const char* CodePageNameForLocale(const QLocale& locale) {
    switch (locale.language()) {
    case QLocale::Albanian:
    case QLocale::Croatian:
    case QLocale::Czech:
    case QLocale::Hungarian:
    case QLocale::Polish:
    case QLocale::Romanian:
    case QLocale::Slovak:
    case QLocale::Slovenian:
        return "windows-1250";
    case QLocale::Serbian:
    case QLocale::Bosnian:
        // Serbian defaults to Cyrillic, Bosnian to Latin.
        if (locale.script() == QLocale::AnyScript)
            return locale.language() == QLocale::Serbian ? "windows-1251" : "windows-1250";
        return ByScript(locale, "windows-1250", "windows-1251");
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Bashkir:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Macedonian:
    case QLocale::Mongolian:
    case QLocale::Russian:
    case QLocale::Tajik:
    case QLocale::Tatar:
    case QLocale::Ukrainian:
        return "windows-1251";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
        return "windows-1254";
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return ByScript(locale, "windows-1254", "windows-1251");
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return "windows-1255";
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
    case QLocale::Pashto:
    case QLocale::Uyghur:
        return "windows-1256";
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return "windows-1257";
    case QLocale::Vietnamese:
        return "windows-1258";
    case QLocale::Thai:
        return "windows-874";
    case QLocale::Japanese:
        return "windows-31j";
    case QLocale::Korean:
        return "windows-949";
    case QLocale::Chinese:
        // Only an explicit Traditional script gives windows-950; Simplified or an unspecified
        // script gives windows-936.
        return locale.script() == QLocale::TraditionalChineseScript ? "windows-950" : "windows-936";
    default:
        return "windows-1252";
    }
}

const char* AnsiCodePageName() {
    if (!g_codePage) {
        // The fallback below is cached too, so the converter is tried once per choice, not on
        // every call.
        g_codePage = CodePageNameForLocale(QLocale());
        // Without the converter (a Qt built without ICU lacks the East Asian ones) the
        // Western code page is the next best.
        if (!QStringEncoder(g_codePage).isValid())
            g_codePage = "windows-1252";
    }
    return g_codePage;
}

void ResetAnsiCodePage() {
    g_codePage = nullptr;
}
