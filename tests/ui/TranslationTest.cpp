// The German catalogue: every text of the sources is in it with a finished translation that
// keeps its placeholders, the catalogue built into the program says the same, and the dialogs
// show it under de_DE (labels by control number, Qt's own buttons). A text someone adds later
// fails here by name until `lupdate` (README.md) has brought it in and it is translated.
#include "UiTestSupport.h"

#include "core/Options.h"
#include "core/StringTable.h"
#include "core/Translation.h"
#include "ui/CarsDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/MainDlg.h"
#include "ui/SettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace {

// Comes from the build, so the tests find the sources from any working directory. The constants
// below are built from it and must stay after it, since they are initialised in the order they are
// written.
const QString kSourceDir = QStringLiteral(GRAVELYNTH_SOURCE_DIR);
const QString kCatalogue = kSourceDir + QStringLiteral("/ui/resources/translations/gravelynth_de.ts");
const QString kEnglishPlurals = kSourceDir + QStringLiteral("/ui/resources/translations/gravelynth_en.ts");
// Both the lupdate scan and the search for plain Tr calls walk this list. A source folder that is
// not named here is not covered by either test.
const QStringList kSourceFolders = {"app", "calc", "charts", "cli", "core", "exchange", "items", "ui"};

// One message element of a catalogue file, reduced to what the tests compare.
struct Message {
    QString source;
    QString type;             // "" when finished
    QStringList translations; // one, or one per plural form
    // Set for texts with a count, whose translation is split into plural forms.
    bool numerus = false;
};

// Reads the messages of the program's own context from a catalogue file, in file order. A file
// that cannot be opened or parsed gives an empty list and no error, so a test that would pass on
// an empty list has to check for one.
std::vector<Message> ReadCatalogue(const QString& path) {
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QDomDocument document;
    if (!document.setContent(&file))
        return messages;
    const QDomNodeList nodes = document.elementsByTagName(QStringLiteral("message"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        // Messages sit inside a context element, and the search above finds those of every
        // context. The name beside the message tells which one it belongs to.
        if (element.parentNode().firstChildElement(QStringLiteral("name")).text() != "Gravelynth")
            continue;
        Message m;
        m.source = element.firstChildElement(QStringLiteral("source")).text();
        m.numerus = element.attribute(QStringLiteral("numerus")) == "yes";
        const QDomElement translation = element.firstChildElement(QStringLiteral("translation"));
        // A missing attribute reads as an empty text, which is how a finished translation looks.
        // An open one carries a word such as "unfinished".
        m.type = translation.attribute(QStringLiteral("type"));
        // A text with a count has one child per plural form, in the order of the language's forms:
        // for German and English the singular comes first. So translations[0] is for a count of
        // one and translations[1] for the rest.
        if (m.numerus) {
            for (QDomElement form = translation.firstChildElement(QStringLiteral("numerusform"));
                 !form.isNull(); form = form.nextSiblingElement(QStringLiteral("numerusform")))
                m.translations << form.text();
        } else {
            // Adds one text even if the element is missing or empty. The list then still has one
            // member, and the test for empty translations reports it.
            m.translations << translation.text();
        }
        messages.push_back(m);
    }
    return messages;
}

// %1 to %99, %n and the handheld's %s and %d, each as often as it stands.
QStringList Placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d{1,2}|n|s|d)"));
    QStringList found;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // A translation may put the arguments in another order, so "%2 of %1" has to equal "%1 of %2".
    // Repeats stay in the list, so using %1 twice instead of once is a difference.
    found.sort();
    return found;
}

// Runs a test with the German catalogue installed and a store of its own. The language applies to
// the whole program, so it is installed and removed around each test.
class GermanTranslation : public StoreFixture {
protected:
    COptions options;
    void SetUp() override {
        StoreFixture::SetUp();
        // Has to come before a test opens a car or builds a dialog, because those take their texts
        // at that moment.
        ASSERT_TRUE(CTranslation::Install(QLocale(QStringLiteral("de_DE"))));
    }
    void TearDown() override {
        // Without this the tests that run later and expect English texts would get German ones.
        CTranslation::Remove();
        StoreFixture::TearDown();
    }
};

} // namespace

TEST(Catalogue, EverySourceTextIsInTheCatalogue) {
    // What lupdate finds in the sources today, against the catalogue in the repository.
    QTemporaryDir dir;
    // A new file in an empty folder, so it holds exactly what the sources contain today and the
    // catalogue in the repository is not touched.
    const QString scanned = dir.filePath(QStringLiteral("scan_de.ts"));
    QProcess lupdate;
    // The folder names passed below are relative and are resolved from here.
    lupdate.setWorkingDirectory(kSourceDir);
    lupdate.start(QStringLiteral(GRAVELYNTH_LUPDATE),
                  QStringList{"-silent", "-recursive"} + kSourceFolders +
                      QStringList{"-I", kSourceDir, "-locations", "none", "-ts", scanned});
    // Waits up to two minutes. It is also false if the program could not be started, so the exit
    // code below is that of a real run.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    // Texts are compared as a set: order, translations and entries that have left the sources play
    // no part here.
    std::set<QString> inCatalogue;
    for (const Message& m : ReadCatalogue(kCatalogue))
        inCatalogue.insert(m.source);
    const std::vector<Message> inSources = ReadCatalogue(scanned);
    // If the scan came back empty, nothing would be missing and the test would pass without having
    // compared anything.
    ASSERT_FALSE(inSources.empty());
    QStringList missing;
    for (const Message& m : inSources)
        if (!inCatalogue.count(m.source))
            missing << m.source;
    EXPECT_TRUE(missing.isEmpty()) << "texts of the sources not yet in " << kCatalogue.toStdString()
                                   << " (run the lupdate command of README.md, then translate them):\n  \""
                                   << missing.join("\"\n  \"").toStdString() << "\"";
}

TEST(Catalogue, EveryTextWithACountHasItsEnglishSingular) {
    // Texts with %n are written in the plural; without the English catalogue's singular a
    // count of one would read "1 entries".
    std::map<QString, QStringList> english;
    // Keeps just the finished texts with a count. An unfinished one is then not found below and is
    // reported as missing.
    for (const Message& m : ReadCatalogue(kEnglishPlurals))
        if (m.numerus && m.type.isEmpty())
            english[m.source] = m.translations;
    QStringList missing;
    for (const Message& m : ReadCatalogue(kCatalogue)) {
        if (!m.numerus)
            continue;
        const auto forms = english.find(m.source);
        // Four things must hold: the text is known, it has two forms, the plural is the source
        // text itself, and the singular still shows the number. For "%n more lines were skipped."
        // the first form is "%n more line was skipped.".
        if (forms == english.end() || forms->second.size() != 2 || forms->second[1] != m.source ||
            !forms->second[0].contains(QLatin1String("%n")))
            missing << m.source;
    }
    EXPECT_TRUE(missing.isEmpty()) << "texts with a count whose singular is not finished in "
                                   << kEnglishPlurals.toStdString() << " (README.md):\n  \""
                                   << missing.join("\"\n  \"").toStdString() << "\"";
}

TEST(Catalogue, LiteralsReachLupdate) {
    // Tr("...") translates at run time but lupdate cannot see it: such a text would never be
    // offered for translation.
    static const QRegularExpression plainTr(QStringLiteral("(?<![\\w:])Tr\\(\\s*\""));
    QStringList found;
    for (const QString& folder : kSourceFolders) {
        QDirIterator it(kSourceDir + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Searched line by line so that a find can be reported with its place. The index
            // starts at 0, hence the i + 1 in the message.
            const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
            for (int i = 0; i < lines.size(); ++i)
                if (plainTr.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3")
                                 .arg(it.filePath().mid(kSourceDir.size() + 1))
                                 .arg(i + 1)
                                 .arg(lines[i].trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty()) << "write CText::tr(\"...\") instead of Tr(\"...\"):\n  "
                                 << found.join("\n  ").toStdString();
}

TEST(Catalogue, EveryTranslationIsFinishedAndKeepsItsPlaceholders) {
    const std::vector<Message> messages = ReadCatalogue(kCatalogue);
    // A catalogue that could not be read is an empty list, and the loop would then check nothing.
    // The lower bound catches that and a badly shortened file.
    ASSERT_GT(messages.size(), 100u) << kCatalogue.toStdString();
    for (const Message& m : messages) {
        const std::string what = "\"" + m.source.toStdString() + "\"";
        EXPECT_TRUE(m.type.isEmpty()) << what << " is " << m.type.toStdString();
        // Fatal because a count text without any form would leave the inner loop with nothing to
        // check.
        ASSERT_FALSE(m.translations.isEmpty()) << what;
        EXPECT_EQ(m.translations.size(), m.numerus ? 2 : 1) << what << ": German has two plural forms";
        for (const QString& translation : m.translations) {
            EXPECT_FALSE(translation.trimmed().isEmpty()) << what << " has an empty translation";
            // Each plural form is compared with the source, so the German singular has to keep %n
            // as well and may not spell out "1" or "eine".
            QStringList expected = Placeholders(m.source);
            QStringList actual = Placeholders(translation);
            EXPECT_EQ(actual, expected) << what << " -> \"" << translation.toStdString() << "\"";
        }
    }
}

TEST(Catalogue, TextsTakeNumberedArguments) {
    // Arguments go in through QString::arg; a "%s" or "%d" would reach the user as it stands,
    // or need a hand-written replace that also rewrites the argument's own text.
    static const QRegularExpression printfStyle(QStringLiteral("%[sd]"));
    QStringList found;
    for (const Message& m : ReadCatalogue(kCatalogue))
        if (printfStyle.match(m.source).hasMatch())
            found << m.source;
    EXPECT_TRUE(found.isEmpty()) << "write %1, %2 ... and .arg():\n  \""
                                 << found.join("\"\n  \"").toStdString() << "\"";
}

TEST(Catalogue, TheBuiltInCatalogueSaysWhatTheSourceSays) {
    const std::vector<Message> messages = ReadCatalogue(kCatalogue);
    // From here on the translations come from the catalogue inside the program, while `messages`
    // holds the file. A build that still carries an older catalogue shows up as a difference.
    ASSERT_TRUE(CTranslation::Install(QLocale(QStringLiteral("de_DE"))));
    for (const Message& m : messages) {
        // translate takes a plain UTF-8 pointer. The named byte array keeps that memory alive for
        // all the calls below.
        const QByteArray source = m.source.toUtf8();
        if (m.numerus) {
            // Qt picks the form by the count and puts the number in place of %n. The expected text
            // does the same by hand on a copy: 1 must select the first form and 7 the second.
            EXPECT_EQ(QCoreApplication::translate("Gravelynth", source.constData(), nullptr, 1),
                      QString(m.translations[0]).replace("%n", "1"));
            EXPECT_EQ(QCoreApplication::translate("Gravelynth", source.constData(), nullptr, 7),
                      QString(m.translations[1]).replace("%n", "7"));
        } else {
            EXPECT_EQ(QCoreApplication::translate("Gravelynth", source.constData()), m.translations[0])
                << "the program's catalogue is older than " << kCatalogue.toStdString();
        }
    }
    CTranslation::Remove();
    // Shows that Remove really took effect, which the English tests after this one depend on.
    EXPECT_EQ(LoadStringRes(Str::AllCategories), "&All Categories") << "English again";
}

TEST(Translation, LanguageOfTheMessagesLocale) {
    // The three settings are tried in the order LC_ALL, LC_MESSAGES, LANG, and the first that is
    // not empty decides. In the fourth row LC_ALL says English and wins over German in both
    // others. The country plays no part: de_CH and de_AT get the same catalogue as de_DE.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        QLocale::Language language;
        bool catalogue;
    } cases[] = {
        {"", "", "de_DE.UTF-8", QLocale::German, true},
        {"", "", "de_CH.UTF-8", QLocale::German, true},
        {"", "de_AT.UTF-8", "en_US.UTF-8", QLocale::German, true},
        {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", QLocale::English, false},
        {"", "", "fr_FR.UTF-8", QLocale::French, false},
        {"", "", "", QLocale::C, false},
        {"", "", "C.UTF-8", QLocale::C, false},
    };
    for (const auto& c : cases) {
        const QLocale locale = CTranslation::MessagesLocale(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(locale.language(), c.language) << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
        // False means that there is no translation for the language, and the texts stay English.
        // The rows follow each other without Remove, so installing English after German must also
        // take the German texts away.
        EXPECT_EQ(CTranslation::Install(locale), c.catalogue)
            << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
        EXPECT_EQ(LoadStringRes(Str::New), c.catalogue ? "&Neu" : "&New");
        // Checked for the untranslated languages too: the English singular has to work even where
        // Install returns false, or a count of one would read "1 more lines".
        EXPECT_EQ(CText::tr("%n more lines were skipped.", nullptr, 1),
                  c.catalogue ? "1 weitere Zeile wurde übersprungen." : "1 more line was skipped.");
        EXPECT_EQ(CText::tr("%n more lines were skipped.", nullptr, 2),
                  c.catalogue ? "2 weitere Zeilen wurden übersprungen." : "2 more lines were skipped.");
    }
    CTranslation::Remove();
}

TEST_F(GermanTranslation, MainWindowSpeaksGerman) {
    // An empty name on a fresh store makes the first car. Its name is taken from the catalogue at
    // that moment, which the last check relies on.
    ASSERT_TRUE(store->OpenCar(QString()));
    CMainDlg dialog(*store, options);
    // Replaces the display of due reminders, so no further window can open and hold up the test.
    dialog.SetDueReminderShower([](int) { return 2; });
    QStringList menus;
    // The texts are compared with their & signs, which mark the menus' shortcut letters, so a
    // translation that loses one fails too.
    for (QAction* action : dialog.findChild<QMenuBar*>()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&Neu", "&Datei", "&Ansicht", "&Optionen"}));
    EXPECT_EQ(CMenuTable::FindCommand(&dialog, CMainDlg::kEnterCredit)->text(), "&Gutschrift eingeben...");
    EXPECT_EQ(ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCategoryLabel)->Value(), "Alle Kategorien");
    EXPECT_EQ(ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCategoryLabel)->Prompt(), "Kategorie anzeigen");
    EXPECT_EQ(ControlOf<CDropDownLabel>(&dialog, CMainDlg::kSpanLabel)->Value(), "Alle Einträge");
    EXPECT_EQ(ControlOf<QLabel>(&dialog, CMainDlg::kNoDataText)->text(),
              "Keine Daten. Bitte geben Sie einige Einträge ein.");
    EXPECT_EQ(store->CurrentCarName(), "Mein Auto") << "the car made at the first start";
}

TEST_F(GermanTranslation, SettingsAndCarsDialogsSpeakGerman) {
    ASSERT_TRUE(store->OpenCar(QString()));
    {
        // In a block of its own so that this dialog is gone before the next one is built on the
        // same store and options.
        CSettingsDlg settings(*store, options);
        EXPECT_EQ(ControlOf<QCheckBox>(&settings, CSettingsDlg::kPresetInput)->text(),
                  "Letzte Eingabe vorbelegen (je Kategorie)");
        EXPECT_EQ(ControlOf<QCheckBox>(&settings, CSettingsDlg::kStartWithInput)->text(),
                  "Mit Eingabe starten");
        EXPECT_EQ(settings.windowTitle(), "Einstellungen");
    }
    CCarsDlg cars(*store, options);
    // The button numbers belong to the name list dialog, which the cars dialog shares.
    EXPECT_EQ(ControlOf<QPushButton>(&cars, CNameListDlg::kAdd)->text(), "Hinzufügen");
    EXPECT_EQ(ControlOf<QPushButton>(&cars, CNameListDlg::kRename)->text(), "Umbenennen");
    EXPECT_EQ(ControlOf<QPushButton>(&cars, CNameListDlg::kRemove)->text(), "Entfernen");
}

TEST_F(GermanTranslation, QtsOwnButtonsToo) {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // This text is Qt's own and not in the program's catalogue, so Install must bring in Qt's
    // German texts as well. The shortcut mark is removed because its place is up to Qt's
    // translation.
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
}

TEST_F(GermanTranslation, PluralsFollowTheCount) {
    EXPECT_EQ(CText::tr("%n more lines were skipped.", nullptr, 1), "1 weitere Zeile wurde übersprungen.");
    // A count of two digits takes the plural form and appears in full in place of %n.
    EXPECT_EQ(CText::tr("%n more lines were skipped.", nullptr, 12),
              "12 weitere Zeilen wurden übersprungen.");
}
