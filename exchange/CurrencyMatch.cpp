/*
 * Compares two currency texts, first directly and then through a table of codes and signs, which
 * is built from Qt's locale data when first needed and kept for the rest of the run.
 */
#include "exchange/CurrencyMatch.h"

#include <QLocale>
#include <map>
#include <set>

namespace {

// Every ISO code with the signs its locales write, gathered once.
const std::map<QString, std::set<QString>>& SignsByCode() {
    static const std::map<QString, std::set<QString>> signs = [] {
        std::map<QString, std::set<QString>> result;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            const QString code = locale.currencySymbol(QLocale::CurrencyIsoCode).toUpper();
            const QString sign = locale.currencySymbol(QLocale::CurrencySymbol);
            // An empty sign stored under a code would make a blank text match that code.
            if (!code.isEmpty() && !sign.isEmpty())
                result[code].insert(sign);
        }
        return result;
    }();
    return signs;
}

bool IsSignOf(const QString& sign, const QString& code) {
    const auto& signs = SignsByCode();
    const auto it = signs.find(code.toUpper());
    return it != signs.end() && it->second.count(sign) > 0;
}

} // namespace

bool IsSameCurrency(const QString& a, const QString& b) {
    const QString x = a.trimmed();
    const QString y = b.trimmed();
    if (x.compare(y, Qt::CaseInsensitive) == 0)
        return true;
    // Either text may be the code, so both orders are tried; "$" and "US$" do not match, as
    // neither is a key.
    return IsSignOf(x, y) || IsSignOf(y, x);
}
