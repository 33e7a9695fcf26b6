// File > "Back Up All Data..." and "Restore All Data..." of the main window, and the daily
// snapshot written behind it: dialogs, the question, what the window shows afterwards.
#include "UiTestSupport.h"

#include "common/StoreDump.h"
#include "core/BackupFile.h"
#include "core/DataBackup.h"
#include "core/Options.h"
#include "core/SnapshotFolder.h"
#include "ui/BackupCommands.h"
#include "ui/BusyDlg.h"
#include "ui/DropDownLabel.h"
#include "ui/FileDialog.h"
#include "ui/MainDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// Triggers the backup and restore commands of a real main window and checks messages, store,
// settings and what the window shows. ChooseFile answers the file dialogs and keeps their
// requests, while a MessageBoxCloser answers the message boxes; both must be in place before a
// command is triggered. Several tests write a backup, change the data, restore, and compare dumps
// of the store. The daily snapshot runs on a worker and reports through SnapshotFinished, so its
// tests wait for that signal or call WaitForSnapshot.
const QDateTime kNow(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC);

// Calls back on every event of the application for as long as it lives.
class EventWatcher : public QObject {
public:
    // Installed on the application object, the filter sees events for all objects of the main
    // thread, also for windows created later inside a command.
    explicit EventWatcher(std::function<void(QObject*, QEvent*)> seen) : m_seen(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    // m_seen is destroyed before the QObject base class, so the filter has to be taken out here,
    // while the callback can still be called.
    ~EventWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        m_seen(watched, event);
        // False passes the event on; returning true would swallow it, and the watched windows
        // would no longer work.
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> m_seen;
};

class BackupCommandsTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
        Add(D(2024, 1, 10), 100000);
        Add(D(2024, 2, 10), 105000, 40000, 6000);
        ASSERT_TRUE(store->AddCar(QStringLiteral("Polo")));
        options.curcar = QStringLiteral("Golf");
        // Built last, since the window takes the store and the options by reference and should
        // find Golf open and named as the current car.
        dialog = std::make_unique<CMainDlg>(*store, options);
        // Answers due reminders in code, so that no reminder dialog waits for a person during a
        // test.
        dialog->SetDueReminderShower([](int) { return 2; });
    }
    void TearDown() override {
        // The chooser holds this fixture's pointer, so it must be gone before the fixture is. The
        // window goes before the store it refers to.
        CFileDialog::SetChooser({});
        dialog.reset();
        StoreFixture::TearDown();
    }
    // The file dialogs answer path; their requests are kept.
    void ChooseFile(const QString& path) {
        // The same answer serves the open and the save dialog; an empty path stands for a
        // cancelled dialog. Keeping the request lets a test check the folder, filters and proposed
        // name afterwards.
        CFileDialog::SetChooser([this, path](const CFileDialog::Request& r) {
            requests.push_back(r);
            return path;
        });
    }
    QString CarLabel() const { return ControlOf<CDropDownLabel>(dialog.get(), CMainDlg::kCarLabel)->Value(); }
    // The command on the file chosen, every message answered with OK; the messages' icons.
    QList<QMessageBox::Icon> Run(int command, const QString& path) {
        ChooseFile(path);
        // Must exist before the command is triggered: the boxes are modal, and TriggerCommand does
        // not return until they are answered.
        MessageBoxCloser closer;
        EXPECT_TRUE(TriggerCommand(dialog.get(), command));
        return closer.icons;
    }
    // A file that is missing or cannot be opened gives an empty array, just like an empty file.
    QByteArray SettingsBytes() const {
        QFile file(dir.SettingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the folder anew at each call, so it shows what is on disk and not what the window
    // believes.
    QStringList SnapshotNames() const {
        QStringList names;
        for (const CSnapshotFolder::Snapshot& s : CSnapshotFolder(dir.Path()).List())
            names << s.name;
        return names;
    }

    COptions options;
    std::unique_ptr<CMainDlg> dialog;
    // Collects over the whole test, so indices count all commands run so far, failed and cancelled
    // ones included.
    std::vector<CFileDialog::Request> requests;
    // The user's own place for backups, apart from the data folder in dir.
    QTemporaryDir files;
};

TEST_F(BackupCommandsTest, BackUpAllDataWritesOneFileAndSaysWhere) {
    const QString path = files.filePath(QStringLiteral("mine.gravelynth-backup"));
    ChooseFile(path);
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
        EXPECT_EQ(closer.texts, QStringList{"All data was backed up to " + path + "."});
        EXPECT_EQ(closer.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    }
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].filters, QStringList{"Gravelynth Backup (*.gravelynth-backup)"});
    EXPECT_EQ(requests[0].defaultExtension, "gravelynth-backup");
    EXPECT_TRUE(requests[0].proposedName.startsWith("Gravelynth-"));
    QByteArray settings;
    QString error;
    // Unpacking shows that the one file holds both parts: the store goes to check.sqlite3 and the
    // settings into the byte array.
    ASSERT_TRUE(CBackupFile::Unpack(path, files.filePath("check.sqlite3"), &settings, &error))
        << error.toStdString();
    EXPECT_TRUE(settings.contains("curcar=Golf")) << "the options of this run were saved into it";
    // Compares contents as dumps, so two files that store the same data in a different layout
    // still count as equal.
    EXPECT_EQ(DumpStore(files.filePath("check.sqlite3")), DumpStore(*records));

    // A target that cannot be written: said, and no file.
    ChooseFile(files.filePath(QStringLiteral("missing/x.gravelynth-backup")));
    MessageBoxCloser failure;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
    ASSERT_EQ(failure.texts.size(), 1);
    // Only the start is fixed, since a reason for the failure may follow the path.
    EXPECT_TRUE(failure.texts[0].startsWith("The backup could not be written:\n" +
                                            files.filePath(QStringLiteral("missing/x.gravelynth-backup"))))
        << failure.texts[0].toStdString();
    EXPECT_EQ(failure.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
}

TEST_F(BackupCommandsTest, RestoreAllDataAsksThenShowsTheRestoredCurrentCar) {
    const QString path = files.filePath(QStringLiteral("mine.gravelynth-backup"));
    ChooseFile(path);
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
    }
    // Taken before the data is changed, as the state the restore has to bring back.
    const QString backedUp = DumpStore(*records);
    // Afterwards Golf goes and the window moves on to a new car.
    ASSERT_TRUE(store->DeleteCurrentCar());
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Passat")));
    options.curcar = QStringLiteral("Passat");
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kAllEntries));

    // Cancel at the question: nothing happens.
    {
        // Answers Cancel where the other closers answer OK, so the command ends at its question
        // and one box is all that appears.
        MessageBoxCloser cancel(QMessageBox::Cancel);
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
        ASSERT_EQ(cancel.texts.size(), 1);
        EXPECT_EQ(cancel.texts[0],
                  "Replace all cars, entries, settings and currencies with those of the backup " + path +
                      "?\n\nThe data you have now is kept as a snapshot first.");
        EXPECT_EQ(cancel.icons, QList<QMessageBox::Icon>{QMessageBox::Question});
    }
    // The snapshot is made only after the question is accepted; cancelling must leave no trace on
    // disk.
    EXPECT_TRUE(SnapshotNames().isEmpty());
    EXPECT_EQ(store->CurrentCarName(), "Passat");

    MessageBoxCloser ok;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    // The first box is the question, the second the result, which is why the later tests look at
    // index 1.
    ASSERT_EQ(ok.texts.size(), 2) << ok.texts.join('|').toStdString();
    const QStringList snapshots = SnapshotNames();
    // One snapshot from this restore, and its full path must be the one the message names, so that
    // the user can find the replaced data.
    ASSERT_EQ(snapshots.size(), 1);
    EXPECT_EQ(ok.texts[1], "All data was restored from " + path +
                               ".\n\nThe data it replaced is kept as the snapshot " +
                               QDir(CSnapshotFolder(dir.Path()).Path()).filePath(snapshots[0]) + ".");
    EXPECT_EQ(requests.back().save, false);
    EXPECT_EQ(CarLabel(), "Golf");
    EXPECT_EQ(store->CurrentCarName(), "Golf");
    // The menu has to be rebuilt from the restored store: Passat is gone and the deleted Golf is
    // back. The dash stands for the separator.
    EXPECT_EQ(MenuTexts(ControlOf<CDropDownLabel>(dialog.get(), CMainDlg::kCarLabel)->Menu()),
              (QStringList{"Golf", "Polo", "-", "Edit Cars..."}));
    EXPECT_FALSE(ControlOf<QWidget>(dialog.get(), CMainDlg::kSummaryList)->isHidden())
        << "Golf's entries are shown";
    EXPECT_EQ(DumpStore(*records), backedUp);
}

TEST_F(BackupCommandsTest, ARefusedRestoreSaysWhyAndKeepsTheWindowAsItWas) {
    const QString path = files.filePath(QStringLiteral("notes.txt"));
    {
        QFile text(path);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a backup at all, just some words");
    }
    ChooseFile(path);
    const QString before = DumpStore(*records);
    MessageBoxCloser closer;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    // The question comes even for a file that is no backup, and the refusal follows once it is
    // accepted.
    ASSERT_EQ(closer.texts.size(), 2);
    EXPECT_EQ(closer.texts[1], "The data could not be restored:\n" + path +
                                   " is not a Gravelynth backup; the data is unchanged");
    EXPECT_EQ(closer.icons[1], QMessageBox::Critical);
    EXPECT_EQ(CarLabel(), "Golf");
    EXPECT_EQ(store->CurrentCarName(), "Golf");
    EXPECT_EQ(DumpStore(*records), before);
    // A refused file replaces nothing, so no snapshot may be left over from it either.
    EXPECT_TRUE(SnapshotNames().isEmpty());
}

// A backup changed inside, whole to integrity_check, is refused with what happened to the data;
// one of an earlier version without a checksum is restored with a remark that says so.
TEST_F(BackupCommandsTest, ADamagedBackupIsRefusedAndAnOldOneRestoredWithARemark) {
    const QString path = files.filePath(QStringLiteral("mine.gravelynth-backup"));
    ChooseFile(path);
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
    }
    // The handle is closed also when opening fails, because SQLite can hand one out even then.
    // Closing it before the command runs keeps this connection from holding the file.
    auto sql = [&](const char* statement) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    };
    const QString before = DumpStore(*records);
    // Adding 1 to one key leaves a well-formed database with the same number of rows, so only the
    // comparison with the checksum can notice the change.
    ASSERT_TRUE(sql("UPDATE records SET key1 = key1 + 1 WHERE id = (SELECT max(id) FROM records)"));
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
        ASSERT_EQ(closer.texts.size(), 2);
        EXPECT_EQ(closer.texts[1],
                  "The data could not be restored:\n" + path +
                      " is damaged: its content does not match its checksum; the data is unchanged");
        EXPECT_EQ(closer.icons[1], QMessageBox::Critical);
    }
    EXPECT_EQ(DumpStore(*records), before);
    // The first statement undoes the change, so the backup holds its old content again. Without
    // the checksum row there is nothing to compare with, and the restore goes ahead with a remark.
    ASSERT_TRUE(sql("UPDATE records SET key1 = key1 - 1 WHERE id = (SELECT max(id) FROM records);"
                    "DELETE FROM meta WHERE key = 'backup_checksum'"));
    MessageBoxCloser closer;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    ASSERT_EQ(closer.texts.size(), 2);
    EXPECT_TRUE(closer.texts[1].startsWith("All data was restored from ")) << closer.texts[1].toStdString();
    EXPECT_TRUE(closer.texts[1].contains(path + " was written by an earlier version without a checksum"))
        << closer.texts[1].toStdString();
}

// Under the busy window, shown at once here, the commands do and say what they do without it.
TEST_F(BackupCommandsTest, BackUpAndRestoreRunUnderAModalBusyWindow) {
    // The delay is shared by all busy windows. At its usual value a quick command could end before
    // the window shows; it is set back below for the tests that follow.
    CBusyDlg::SetShowDelay(0);
    struct Shown {
        QString text;
        bool applicationModal;
        bool windowBehind; // its parent is the main window
    };
    std::vector<Shown> shown;
    EventWatcher watcher([&](QObject* object, QEvent* event) {
        // Read at the moment of the Show event, because the busy window is gone again by the time
        // TriggerCommand returns.
        if (auto* busy = qobject_cast<CBusyDlg*>(object); busy && event->type() == QEvent::Show)
            shown.push_back({busy->findChild<QLabel*>("text")->text(),
                             busy->windowModality() == Qt::ApplicationModal,
                             busy->parentWidget() == dialog.get()});
    });
    dialog->show();
    QApplication::processEvents(); // the checks at start
    const QString path = files.filePath(QStringLiteral("mine.gravelynth-backup"));
    ChooseFile(path);
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
        EXPECT_EQ(closer.texts, QStringList{"All data was backed up to " + path + "."});
    }
    const QString backedUp = DumpStore(*records);
    // Makes the store differ from the backup, so that the equal dumps at the end show a restore
    // that really did something.
    ASSERT_TRUE(store->DeleteCurrentCar());
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kAllEntries));
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
        ASSERT_EQ(closer.texts.size(), 2);
        EXPECT_TRUE(closer.texts[1].startsWith("All data was restored from " + path + "."));
    }
    CBusyDlg::SetShowDelay(CBusyDlg::kShowDelay);
    EXPECT_EQ(DumpStore(*records), backedUp);
    EXPECT_EQ(CarLabel(), "Golf");
    // One entry for the backup and one for the restore. A window that was closed and shown again
    // between two steps of a command would add a third.
    ASSERT_EQ(shown.size(), 2u) << "one window a command, up over all its work";
    EXPECT_EQ(shown[0].text, "Backing up all data...");
    EXPECT_EQ(shown[1].text, "Restoring all data...");
    for (const Shown& s : shown) {
        EXPECT_TRUE(s.applicationModal);
        EXPECT_TRUE(s.windowBehind);
    }
    EXPECT_EQ(qobject_cast<CBusyDlg*>(QApplication::activeModalWidget()), nullptr) << "gone with the command";
}

// The settings file refuses the backup's contents once the cars were replaced: the cars go
// back, the settings stay, and the window says so and shows the car it showed.
TEST_F(BackupCommandsTest, ARestoreWhoseSettingsCannotBeWrittenPutsEverythingBack) {
    const QString path = files.filePath(QStringLiteral("mine.gravelynth-backup"));
    ChooseFile(path);
    {
        MessageBoxCloser closer;
        ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
    }
    // The window shows a car the backup does not hold.
    ASSERT_TRUE(store->AddCar(QStringLiteral("Passat")));
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Passat")));
    options.curcar = QStringLiteral("Passat");
    // Assigning builds the new window before the old one is destroyed. The new one takes up Passat
    // from the store and the options.
    dialog = std::make_unique<CMainDlg>(*store, options);
    ASSERT_EQ(CarLabel(), "Passat");
    // Puts Passat into the settings file too, so that the bytes compared at the end differ from
    // those in the backup, which names Golf.
    ASSERT_TRUE(options.SaveOptions());
    // The dump is taken with the car closed, here and at the end, so that both show the store in
    // the same condition.
    ASSERT_TRUE(store->CloseCar());
    const QString before = DumpStore(*records);
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Passat")));
    const QByteArray settings = SettingsBytes();
    int faults = 0;
    // Fails the first commit of the settings and would let later ones pass. The count of 1 below
    // shows that putting things back needed no second commit.
    CDataBackup::SetSettingsCommitFaultForTests([&] { return ++faults == 1; });
    MessageBoxCloser closer;
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    // The hook refers to the local faults, so it must be removed before the test ends.
    CDataBackup::SetSettingsCommitFaultForTests({});
    EXPECT_EQ(faults, 1);
    ASSERT_EQ(closer.texts.size(), 2);
    EXPECT_TRUE(closer.texts[1].startsWith("The data could not be restored:\nthe settings file " +
                                           dir.SettingsFile() + " cannot be written: "))
        << closer.texts[1].toStdString();
    EXPECT_TRUE(closer.texts[1].endsWith("; nothing was restored")) << closer.texts[1].toStdString();
    EXPECT_EQ(closer.icons[1], QMessageBox::Critical);
    EXPECT_EQ(CarLabel(), "Passat");
    EXPECT_EQ(store->CurrentCarName(), "Passat");
    ASSERT_TRUE(store->CloseCar());
    EXPECT_EQ(DumpStore(*records), before);
    // Byte for byte the file from before the restore, still naming Passat.
    EXPECT_EQ(SettingsBytes(), settings);
}

// The restore opens where backups are: the folder of the last one written while it is there,
// else the snapshots; the save dialog opens in that last folder too.
TEST_F(BackupCommandsTest, TheFileDialogsOpenWhereBackupsAre) {
    CBackupCommands& commands = dialog->BackupCommands();
    const QString snapshots = CSnapshotFolder(dir.Path()).Path();
    const QString mine = files.filePath(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(mine));
    using Icons = QList<QMessageBox::Icon>;
    constexpr QMessageBox::Icon Info = QMessageBox::Information;
    struct Case {
        const char* what;
        std::function<void()> before;
        QString backupFolder;
        QString restoreFolder;
    };
    // The steps build on each other and must run in this order. An empty folder means that none is
    // remembered; the restore folder then falls back to the snapshots, if their folder exists.
    const Case cases[] = {
        {"nothing yet", [] {}, "", ""},
        {"a snapshot taken", [&] { ASSERT_TRUE(QDir().mkpath(snapshots)); }, "", snapshots},
        {"a backup written",
         [&] { EXPECT_EQ(Run(CMainDlg::kBackUpAllData, mine + "/one.gravelynth-backup"), Icons{Info}); },
         mine, mine},
        {"a backup that failed",
         [&] {
             // The missing folder must not be remembered: both dialogs go on pointing at the last
             // backup that was really written.
             EXPECT_EQ(Run(CMainDlg::kBackUpAllData, files.filePath("missing/two.gravelynth-backup")),
                       Icons{QMessageBox::Critical});
         },
         mine, mine},
        {"a restore whose settings are older than that backup",
         [&] {
             // The restored settings come from a backup made before its folder could be
             // remembered, yet the remembered folder has to survive their return.
             EXPECT_EQ(Run(CMainDlg::kRestoreAllData, mine + "/one.gravelynth-backup"),
                       (Icons{QMessageBox::Question, Info}));
         },
         mine, mine},
        {"its folder gone", [&] { ASSERT_TRUE(QDir(mine).removeRecursively()); }, "", snapshots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        EXPECT_EQ(commands.BackupFolder(), c.backupFolder);
        EXPECT_EQ(commands.RestoreFolder(), c.restoreFolder);
    }
    // What the dialogs are asked for.
    ASSERT_TRUE(QDir().mkpath(mine));
    // An empty answer cancels both dialogs, so the two commands do nothing beyond making their
    // requests.
    ChooseFile(QString());
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kBackUpAllData));
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    // Three requests come from the table, for the backup, the failed backup and the restore;
    // indices 3 and 4 are the two just made.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].folder, mine);
    EXPECT_EQ(requests[4].folder, mine);
}

// The warning boxes shown without blocking the window.
QList<QMessageBox*> OpenWarnings() {
    // Searches the top-level windows because a box that does not block is not the active modal
    // widget. Boxes already closed but not yet destroyed are left out by the visibility check.
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    return boxes;
}

TEST_F(BackupCommandsTest, TheDailySnapshotIsWrittenBehindTheWindowOncePerDay) {
    CBackupCommands& backup = dialog->BackupCommands();
    // The spy must listen before the snapshot starts, or a quick worker could report unheard. It
    // records two arguments, the snapshot's name and the error.
    QSignalSpy finished(&backup, &CBackupCommands::SnapshotFinished);
    backup.StartDailySnapshot(kNow);
    ASSERT_TRUE(finished.wait(20000));
    // The name follows from kNow: 1 May 2024, 08:00:00 UTC gives 2024-05-01-080000-000, and the
    // empty error below means success.
    EXPECT_EQ(finished.at(0).at(0).toString(), "2024-05-01-080000-000-daily.gravelynth-backup");
    EXPECT_EQ(finished.at(0).at(1).toString(), QString());
    EXPECT_EQ(SnapshotNames(), QStringList{"2024-05-01-080000-000-daily.gravelynth-backup"});

    // One hour later, still the same day. The end is reported here too, with an empty name because
    // nothing was written.
    backup.StartDailySnapshot(kNow.addSecs(3600));
    // Blocks until the worker is done and reports the end itself, so the count can be checked at
    // once without running the event loop.
    backup.WaitForSnapshot();
    ASSERT_EQ(finished.size(), 2);
    EXPECT_EQ(finished.at(1).at(0).toString(), QString()) << "not due within the day";
    backup.StartDailySnapshot(kNow.addDays(1));
    backup.WaitForSnapshot();
    EXPECT_EQ(SnapshotNames().size(), 2);
    QTest::qWait(20); // the worker's queued end must not report a second time
    // Three starts, three reports: written, not due, written.
    EXPECT_EQ(finished.size(), 3);
    EXPECT_TRUE(OpenWarnings().isEmpty());
}

TEST_F(BackupCommandsTest, AFailedDailySnapshotIsReportedOnceWithoutBlocking) {
    // A file where the snapshots folder belongs.
    QFile blocker(CSnapshotFolder(dir.Path()).Path());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialog->show();
    CBackupCommands& backup = dialog->BackupCommands();
    QSignalSpy finished(&backup, &CBackupCommands::SnapshotFinished);
    backup.StartDailySnapshot(kNow);
    ASSERT_TRUE(finished.wait(20000));
    // Gives a second report the time to arrive; without the wait the count of 1 could be checked
    // too early.
    QTest::qWait(20);
    EXPECT_EQ(finished.size(), 1);
    const QList<QMessageBox*> boxes = OpenWarnings();
    ASSERT_EQ(boxes.size(), 1);
    // A modal box would stop the user's work for a failure in the background, and the command
    // below would find the window blocked.
    EXPECT_FALSE(boxes[0]->isModal());
    EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
    EXPECT_EQ(boxes[0]->icon(), QMessageBox::Warning);
    EXPECT_EQ(boxes[0]->text(), "The daily snapshot of your data could not be written:\nthe folder " +
                                    CSnapshotFolder(dir.Path()).Path() + " cannot be made");
    // The window goes on working meanwhile.
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kFirstCar + 1));
    EXPECT_EQ(CarLabel(), "Polo");
    // Closed here so that no visible warning is left over for a later test that looks for open
    // ones.
    boxes[0]->close();
    QApplication::processEvents();
}

} // namespace

namespace {

// Pictures for a person to look at, when GRAVELYNTH_SCREENSHOTS names a folder: the File menu
// and the question before a restore.
TEST_F(BackupCommandsTest, Screenshots) {
    const QString folder = qEnvironmentVariable("GRAVELYNTH_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set GRAVELYNTH_SCREENSHOTS to a folder to get the pictures";
    QDir().mkpath(folder);
    dialog->show();
    QApplication::processEvents();
    QAction* backUp = CMenuTable::FindCommand(dialog.get(), CMainDlg::kBackUpAllData);
    ASSERT_NE(backUp, nullptr);
    // The menu is reached through the action, as the first object it belongs to. With an empty
    // list value(0) gives null, which the check below reports.
    auto* file = qobject_cast<QMenu*>(backUp->associatedObjects().value(0));
    ASSERT_NE(file, nullptr);
    // popup returns at once, unlike exec, so the menu can be grabbed while it is open.
    file->popup(dialog->mapToGlobal(QPoint(40, 20)));
    QApplication::processEvents();
    EXPECT_TRUE(file->grab().save(folder + "/backup-file-menu.png"));
    file->close();

    ChooseFile(files.filePath(QStringLiteral("Gravelynth-2024-05-01.gravelynth-backup")));
    bool shot = false;
    QTimer grabber;
    // TriggerCommand stays inside the question until it is answered, so the picture has to be
    // taken from a timer that the box's own event loop serves.
    QObject::connect(&grabber, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shot = box->grab().save(folder + "/backup-restore-question.png");
            // Cancel ends the question without a restore; the chosen file need not exist for this
            // picture.
            box->button(QMessageBox::Cancel)->click();
        }
    });
    // Repeats every 5 ms until the box is up, since a single shot could come before it.
    grabber.start(5);
    ASSERT_TRUE(TriggerCommand(dialog.get(), CMainDlg::kRestoreAllData));
    EXPECT_TRUE(shot);
}

} // namespace
