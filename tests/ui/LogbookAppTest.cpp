// CLogbookApp: the start-up and shutdown sequence with the main dialog, data and settings
// in the XDG folders, and the refusal of a second running instance.
#include "UiTestSupport.h"

#include "core/DataLocation.h"
#include "core/Options.h"
#include "core/Prompt.h"
#include "ui/DropDownLabel.h"
#include "ui/LogbookApp.h"
#include "ui/MainDlg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTimer>

namespace {

// Stands in for the real prompt: a question gets Ok at once, with no window to wait on. The texts
// pile up in order, so a test can tell no question from one or several, while the buttons and icon
// are those of the latest question only.
class ScriptedPrompt final : public CPrompt {
public:
    Answer Ask(const QString& text, Buttons buttons, Icon icon) override {
        texts << text;
        lastButtons = buttons;
        lastIcon = icon;
        return Answer::Ok;
    }
    QStringList texts;
    // The starting values differ from the Ok and Error that the refusal test expects, so those
    // checks can't pass on a prompt that was never asked.
    Buttons lastButtons = Buttons::OkCancel;
    Icon lastIcon = Icon::None;
};

// Points XDG_DATA_HOME and XDG_CONFIG_HOME into a temporary folder for one test.
class XdgHome {
public:
    // The old values are read in the initializer list, before the body overwrites both variables.
    // XdgHome therefore has to be constructed before anything asks for the data or settings
    // folder.
    XdgHome() : m_oldData(qgetenv("XDG_DATA_HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_DATA_HOME", (m_dir.Path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.Path() + "/config").toUtf8());
    }
    // This body runs before the members are destroyed, so the variables stop pointing into the
    // temporary folder while it still exists.
    ~XdgHome() {
        Restore("XDG_DATA_HOME", m_oldData);
        Restore("XDG_CONFIG_HOME", m_oldConfig);
        SetSettingsFilePath(QString());
    }
    QString DataDir() const { return m_dir.Path() + "/data/Pendralux/Gravelynth"; }
    QString SettingsFile() const { return m_dir.Path() + "/config/Pendralux/Gravelynth/Gravelynth.conf"; }

private:
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. Testing isNull keeps the two apart, so a variable that was absent is removed again,
    // not left behind as empty.
    static void Restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    TempDataDir m_dir;
    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

// The options as the program's data loads them at start, from the fixture's settings file.
class LogbookAppTest : public StoreFixture {
protected:
    // Loads afresh on each call into the one shared member. A setting written by a test counts
    // only if it is written before this call.
    COptions& LoadedOptions() {
        options.LoadOptions();
        return options;
    }
    COptions options;
};

} // namespace

TEST_F(LogbookAppTest, EmptyDataDirectoryStartsWithMyCarAndNoData) {
    CLogbookApp app(*store, LoadedOptions());
    EXPECT_EQ(CLogbookApp::Instance(), &app);
    CMainDlg& dialog = app.Start();
    EXPECT_EQ(app.ClipboardFormat(), "application/x-PendraluxGravelynth");
    EXPECT_EQ(store->CurrentCarName(), "My Car");
    EXPECT_EQ(ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCarLabel)->Value(), "My Car");
    EXPECT_FALSE(ControlOf<QLabel>(&dialog, CMainDlg::kNoDataText)->isHidden());
    EXPECT_EQ(dialog.size(), QSize(480, 640));
    // The shutdown gives up the main dialog, so the reference from Start is used only above this
    // line. The settings are read afterwards.
    app.Finish();
    EXPECT_EQ(app.MainDialog(), nullptr);
    EXPECT_EQ(ReadSettingString("Options", "curcar", ""), "My Car");
    // The fallback of -1 differs from the expected 0, so a key that was never written fails the
    // check.
    EXPECT_EQ(ReadSettingInt("Options", "currecid", -1), 0);
}

TEST_F(LogbookAppTest, OpensTheStoredCurrentCarOrCreatesIt) {
    EXPECT_TRUE(store->OpenCar("Golf"));
    EXPECT_TRUE(store->AddCar("Polo"));
    // Closing the car leaves the store with none open, so the "Polo" found later must have been
    // opened by Start from the curcar setting.
    EXPECT_TRUE(store->CloseCar());
    WriteSettingString("Options", "curcar", "Polo");
    {
        CLogbookApp app(*store, LoadedOptions());
        app.Start();
        EXPECT_EQ(store->CurrentCarName(), "Polo");
        app.Finish();
    }
    // No car has this name. Start is expected to create it and list it beside the other two, not
    // to fall back to one that exists.
    WriteSettingString("Options", "curcar", "Removed Car");
    CLogbookApp app(*store, LoadedOptions());
    CMainDlg& dialog = app.Start();
    EXPECT_EQ(store->CurrentCarName(), "Removed Car");
    EXPECT_EQ(MenuTexts(ControlOf<CDropDownLabel>(&dialog, CMainDlg::kCarLabel)->Menu()),
              (QStringList{"Golf", "Polo", "Removed Car", "-", "Edit Cars..."}));
    app.Finish();
}

TEST(ProgramMain, SecondInstanceIsRefusedWithoutTouchingTheData) {
    XdgHome home;
    // Stops the test unless the program resolves to the temporary folder. Otherwise the run below
    // would work on the real data of whoever runs the tests.
    ASSERT_EQ(DefaultDataDirectory(), home.DataDir());
    ASSERT_TRUE(EnsurePrivateDirectory(home.DataDir()));
    // This lock is held until the test ends and plays the part of the other running instance.
    CDataLock running(home.DataDir());
    ASSERT_TRUE(running.TryLock());

    ScriptedPrompt prompt;
    testing::internal::CaptureStderr();
    const int status = CLogbookApp::ProgramMain(prompt);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Gravelynth is already running.\n");
    EXPECT_EQ(prompt.texts, QStringList{"Gravelynth is already running."});
    EXPECT_EQ(prompt.lastButtons, CPrompt::Buttons::Ok);
    EXPECT_EQ(prompt.lastIcon, CPrompt::Icon::Error);
    // Neither file may exist, which shows that the refusal comes before the database or the
    // settings are created.
    EXPECT_FALSE(QFile::exists(home.DataDir() + "/gravelynth.sqlite3"));
    EXPECT_FALSE(QFile::exists(home.SettingsFile()));
}

TEST(ProgramMain, ALockThatCannotBeTakenIsNotCalledARunningCopy) {
    XdgHome home;
    ASSERT_TRUE(EnsurePrivateDirectory(home.DataDir()));
    // A folder under the lock file's name can't be opened for writing as a file, so locking fails
    // although no one holds the lock.
    ASSERT_TRUE(QDir().mkdir(home.DataDir() + "/gravelynth.lock"));

    ScriptedPrompt prompt;
    testing::internal::CaptureStderr();
    const int status = CLogbookApp::ProgramMain(prompt);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    ASSERT_EQ(prompt.texts.size(), 1);
    EXPECT_TRUE(prompt.texts[0].contains("cannot be locked")) << prompt.texts[0].toStdString();
    EXPECT_TRUE(prompt.texts[0].contains("is a folder")) << prompt.texts[0].toStdString();
    EXPECT_EQ(err.find("already running"), std::string::npos) << err;
    EXPECT_FALSE(QFile::exists(home.DataDir() + "/gravelynth.sqlite3"));
}

TEST(ProgramMain, WholeRunKeepsDataAndSettingsInTheXdgFolders) {
    XdgHome home;
    ScriptedPrompt prompt;
    // Closes the main window as soon as it runs, as the user would.
    QTimer closer;
    CMainDlg* seen = nullptr;
    // ProgramMain blocks while the window is open, so the closing has to come from a timer inside
    // its event loop. The cast gives null while there is no modal window or it is of another type,
    // and the repeating timer simply tries again 10 ms later.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CMainDlg*>(QApplication::activeModalWidget())) {
            seen = dialog;
            dialog->close();
        }
    });
    closer.start(10);
    EXPECT_EQ(CLogbookApp::ProgramMain(prompt), 0);
    // The pointer is only compared with null, since the run that owned the dialog is over.
    EXPECT_NE(seen, nullptr);
    EXPECT_TRUE(prompt.texts.isEmpty());
    EXPECT_TRUE(QFile::exists(home.DataDir() + "/gravelynth.sqlite3"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Only group and other bits are masked in: mode 0700 leaves nothing, while 0750 would leave
    // group read and execute and fail.
    EXPECT_EQ(QFile::permissions(home.DataDir()) & others, QFile::Permissions()) << "private data folder";
    QSettings settings(home.SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("Options/curcar").toString(), "My Car");
    // The day's snapshot was taken behind the window and finished before the run ended.
    const QString snapshots = home.DataDir() + "/snapshots";
    const QStringList taken = QDir(snapshots).entryList(QDir::Files);
    ASSERT_EQ(taken.size(), 1);
    EXPECT_TRUE(taken[0].endsWith("-daily.gravelynth-backup")) << taken[0].toStdString();
    EXPECT_EQ(QFile::permissions(snapshots) & others, QFile::Permissions()) << "private snapshots folder";

    // The lock went with the run: a next start is not refused.
    CDataLock next(home.DataDir());
    EXPECT_TRUE(next.TryLock());
}
