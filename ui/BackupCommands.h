#pragma once
// CBackupCommands: the main window's "Back Up All Data..." and "Restore All Data..." (the
// file dialogs, the question before a restore, the messages), and the daily snapshot. The
// copies of whole files run on worker threads with their own SQLite connections, so that a
// large store never holds up the window: the snapshot behind the window, a backup or restore
// under a modal busy window. A child of the main window; borrows its car store and options.

#include <QDateTime>
#include <functional>
#include <QObject>
#include <QString>
#include <memory>

class CBusyDlg;
class CCarStore;
class COptions;
class QThread;
class QWidget;

class CDataBackup;
class CBackupCommands final : public QObject {
    Q_OBJECT
public:
    enum class RestoreResult {
        Cancelled, // nothing was touched
        Failed,    // said why; the data is as it was, but the open car was closed
        Restored,
    };

    CBackupCommands(CCarStore& store, COptions& options, QWidget* window);
    ~CBackupCommands() override; // waits for a snapshot still being written

    // The save dialog, then the backup; its outcome is shown.
    void BackUp();
    // The open dialog, the question, then the restore; its outcome is shown. Unless it was
    // cancelled the caller opens the car named by curcar and shows it anew.
    RestoreResult Restore();

    // Starts the daily snapshot on a worker thread when none was taken in the day up to now.
    // A failure is shown once, in a box that does not block the window.
    void StartDailySnapshot(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Waits until a snapshot being written is done (and a failure shown), under the busy
    // window when there is one, else holding up this thread.
    void WaitForSnapshot(CBusyDlg* busy = nullptr);

    // The filter of the file dialogs: backups and snapshots.
    static QString BackupFileFilter();

    // Where the file dialogs open: the folder of the last backup written, when it is still
    // there; for a restore else the snapshots folder, when there is one; else "" (the
    // dialog's own choice).
    QString BackupFolder() const;
    QString RestoreFolder() const;

    // The settings section and value that remember the folder of the last backup.
    static constexpr const char* kSection = "Backup";
    static constexpr const char* kFolderValue = "folder";

signals:
    // The daily snapshot's end: its name, or "" when it failed (error says why).
    void SnapshotFinished(const QString& name, const QString& error);

private:
    // The options of memory into the settings file, which backups and snapshots hold; a
    // failure is shown.
    bool SaveOptions();
    // work() under a modal busy window, with the backup's copying on its worker thread, once
    // the daily snapshot has ended.
    bool RunBusy(const QString& title, CDataBackup& backup, const std::function<bool()>& work);
    // Writes the folder of the last backup into the settings file; "" when it was written (or
    // there is none), else a paragraph for the message that says it was not.
    QString RememberBackupFolder(const QString& folder);
    void SnapshotDone();

    CCarStore& m_store;
    COptions& m_options;
    QWidget* m_window;
    std::unique_ptr<QThread> m_thread;
    // While a busy window waits for the snapshot, which it then sees to its end itself.
    bool m_waitingForSnapshot = false;
    // Written by the worker, read once it has ended.
    QString m_snapshotName;
    QString m_snapshotError;
};
