/*
 * Finds, removes, doubles and assigns the "&" marks of menu texts. Key decides whether a text
 * already has a mark, and Assigned relies on it twice: first to collect the keys in use, then to
 * pick the texts that still need one, whose possible positions come from Candidates. Keys are
 * compared in upper case.
 */
#include "core/Mnemonics.h"

#include <QSet>

namespace {

// Positions of the characters a mark may stand before, word starts first; "&&" pairs skipped.
QList<qsizetype> Candidates(const QString& text) {
    QList<qsizetype> starts;
    QList<qsizetype> rest;
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A literal "&" separates words, so in "R&&D" both R and D count as word starts.
        if (c == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            wordStart = true;
            continue;
        }
        if (c.isLetterOrNumber())
            (wordStart ? starts : rest).append(i);
        wordStart = !c.isLetterOrNumber();
    }
    // For "Fuel cost" this gives 0, 5 and then 1, 2, 3, 6, 7, 8.
    return starts + rest;
}

} // namespace

QChar CMnemonics::Key(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

QString CMnemonics::Plain(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 >= text.size())
                break; // a lone mark at the end shows nothing
            // Skips the mark and takes the next character as it is, so "&&" yields one "&".
            ++i;
        }
        plain.append(text.at(i));
    }
    return plain;
}

QString CMnemonics::Escaped(const QString& name) {
    return QString(name).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// With "&File" and "Fuel" the key F is taken, so the second becomes "F&uel".
QStringList CMnemonics::Assigned(const QStringList& texts) {
    QSet<QChar> taken;
    for (const QString& text : texts)
        if (const QChar key = Key(text); !key.isNull())
            taken.insert(key);
    QStringList result = texts;
    for (QString& text : result) {
        if (!Key(text).isNull())
            continue;
        for (const qsizetype i : Candidates(text)) {
            const QChar key = text.at(i).toUpper();
            if (taken.contains(key))
                continue;
            taken.insert(key);
            text.insert(i, QLatin1Char('&'));
            // The insertion has shifted the later positions, so the remaining candidates no longer
            // fit the text.
            break;
        }
    }
    return result;
}
