/*
 * Turns a Qt locale into the handheld platform's numeric language identifier by searching a
 * constant table, and tests such identifiers for German. The search prefers a row for the exact
 * territory, then the language's main form, then United States English, so a caller gets a usable
 * identifier for whatever locale it passes.
 */
#include "core/Language.h"

namespace {
// Rows of one language share the low 10 bits of the id: 1031 is 1 * 1024 + 7 and 2055 is 2 * 1024
// + 7.
struct LanguageRow {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's main form
    int id;
};

// Identifiers of the handheld platform: primary language in the low 10 bits, the
// territory's sub-language above them.
constexpr LanguageRow kLanguages[] = {
    {QLocale::German, QLocale::Germany, 1031},
    {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},
    {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127},
    {QLocale::German, QLocale::AnyTerritory, 1031},
    {QLocale::English, QLocale::UnitedStates, 1033},
    {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},
    {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},
    {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::AnyTerritory, 1033},
    {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},
    {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},
    {QLocale::French, QLocale::Luxembourg, 5132},
    {QLocale::French, QLocale::AnyTerritory, 1036},
    {QLocale::Italian, QLocale::Switzerland, 2064},
    {QLocale::Italian, QLocale::AnyTerritory, 1040},
    {QLocale::Spanish, QLocale::Mexico, 2058},
    {QLocale::Spanish, QLocale::AnyTerritory, 3082},
    {QLocale::Dutch, QLocale::Belgium, 2067},
    {QLocale::Dutch, QLocale::AnyTerritory, 1043},
    {QLocale::Portuguese, QLocale::Portugal, 2070},
    {QLocale::Portuguese, QLocale::AnyTerritory, 1046},
    {QLocale::Swedish, QLocale::AnyTerritory, 1053},
    {QLocale::Danish, QLocale::AnyTerritory, 1030},
    {QLocale::NorwegianBokmal, QLocale::AnyTerritory, 1044},
    {QLocale::Finnish, QLocale::AnyTerritory, 1035},
    {QLocale::Polish, QLocale::AnyTerritory, 1045},
    {QLocale::Czech, QLocale::AnyTerritory, 1029},
    {QLocale::Hungarian, QLocale::AnyTerritory, 1038},
    {QLocale::Russian, QLocale::AnyTerritory, 1049},
    {QLocale::Greek, QLocale::AnyTerritory, 1032},
    {QLocale::Turkish, QLocale::AnyTerritory, 1055},
    {QLocale::Japanese, QLocale::AnyTerritory, 1041},
    {QLocale::Korean, QLocale::AnyTerritory, 1042},
    {QLocale::Chinese, QLocale::Taiwan, 1028},
    {QLocale::Chinese, QLocale::AnyTerritory, 2052},
};

constexpr int kEnglishUnitedStates = 1033;
} // namespace

// An exact territory returns at once, even after a main form was noted, so row order within a
// language does not matter. German in Belgium has no row and gets 1031.
int LanguageIdForLocale(const QLocale& locale) {
    int fallback = 0;
    for (const LanguageRow& row : kLanguages) {
        if (row.language != locale.language())
            continue;
        if (row.territory == locale.territory())
            return row.id;
        // 0 can mean "none found yet" because no row uses it as an id.
        if (row.territory == QLocale::AnyTerritory && fallback == 0)
            fallback = row.id;
    }
    // A language listed without an AnyTerritory row would end up here as English for its unlisted
    // territories.
    return fallback != 0 ? fallback : kEnglishUnitedStates;
}

// A default-constructed QLocale follows QLocale::setDefault, and the system locale when that was
// not called.
int UserLanguageId() {
    return LanguageIdForLocale(QLocale());
}

// Compares whole identifiers; a German locale without its own row arrives as 1031 and so counts.
bool IsGermanSpeakingLanguage(int languageId) {
    return languageId == 1031 || languageId == 2055 || languageId == 3079;
}
