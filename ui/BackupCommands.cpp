#include "ui/BackupCommands.h"

#include "core/BackupFile.h"
#include "core/CarStore.h"
#include "core/DataBackup.h"
#include "core/Options.h"
#include "core/SettingsStore.h"
#include "core/SnapshotFolder.h"
#include "core/StringTable.h"
#include "ui/BusyDlg.h"
#include "ui/FileDialog.h"
#include "ui/MessagePrompt.h"
#include "ui/WaitCursor.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>

CBackupCommands::CBackupCommands(CCarStore& store, COptions& options, QWidget* window)
    : QObject(window), m_store(store), m_options(options), m_window(window) {}

CBackupCommands::~CBackupCommands() {
    if (m_thread)
        m_thread->wait();
}

QString CBackupCommands::BackupFileFilter() {
    const QString pattern = QStringLiteral("*.") + QLatin1String(CBackupFile::kFileEnding);
    return CText::tr("Gravelynth Backup (%1)").arg(pattern) + QLatin1Char('|') + pattern + QStringLiteral("||");
}

QString CBackupCommands::BackupFolder() const {
    const QString last = ReadSettingString(QLatin1String(kSection), QLatin1String(kFolderValue), QString());
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QString();
}

QString CBackupCommands::RestoreFolder() const {
    const QString last = BackupFolder();
    if (!last.isEmpty())
        return last;
    const QString snapshots =
        CSnapshotFolder(QFileInfo(m_store.RecordStore().FilePath()).absolutePath()).Path();
    return QFileInfo(snapshots).isDir() ? snapshots : QString();
}

bool CBackupCommands::RunBusy(const QString& title, CDataBackup& backup, const std::function<bool()>& work) {
    CWaitCursor wait;
    CBusyDlg busy(title, m_window);
    // The snapshot of the start must not be written while the data is copied or changes.
    WaitForSnapshot(&busy);
    // The data's work on the busy window's worker thread.
    backup.SetWorker([&busy](const std::function<void()>& job) { busy.Run(job); });
    return work();
}

void CBackupCommands::BackUp() {
    const QString proposed =
        QStringLiteral("Gravelynth-%1.%2")
            .arg(QDate::currentDate().toString(Qt::ISODate), QLatin1String(CBackupFile::kFileEnding));
    const QString path = CFileDialog::SaveFileName(
        m_window, BackupFileFilter(), QLatin1String(CBackupFile::kFileEnding), proposed, BackupFolder());
    if (path.isEmpty() || !SaveOptions())
        return;
    CDataBackup backup(m_store, m_options);
    const bool written =
        RunBusy(CText::tr("Backing up all data..."), backup, [&] { return backup.Backup(path); });
    if (!written) {
        CMessagePrompt::Show(m_window, CText::tr("The backup could not be written:\n%1").arg(backup.LastError()),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return;
    }
    // Remembered only once the backup is there: the restore opens where backups are.
    CMessagePrompt::Show(m_window,
                         CText::tr("All data was backed up to %1.").arg(QDir::toNativeSeparators(path)) +
                             RememberBackupFolder(QFileInfo(path).absolutePath()),
                         CPrompt::Buttons::Ok, CPrompt::Icon::Information);
}

QString CBackupCommands::RememberBackupFolder(const QString& folder) {
    if (folder.isEmpty() || WriteSettingString(QLatin1String(kSection), QLatin1String(kFolderValue), folder))
        return QString();
    return QStringLiteral("\n\n") +
           CText::tr(
               "The settings file %1 cannot be written, so the next restore does not open in the folder %2.")
               .arg(QDir::toNativeSeparators(SettingsFilePath()), QDir::toNativeSeparators(folder));
}

bool CBackupCommands::SaveOptions() {
    if (m_options.SaveOptions())
        return true;
    CMessagePrompt::Show(m_window,
                         CText::tr("The settings cannot be saved to %1, so they would be missing; nothing was done.")
                             .arg(QDir::toNativeSeparators(SettingsFilePath())),
                         CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return false;
}

CBackupCommands::RestoreResult CBackupCommands::Restore() {
    const QString path = CFileDialog::OpenFileName(m_window, BackupFileFilter(), RestoreFolder());
    if (path.isEmpty())
        return RestoreResult::Cancelled;
    const QString question =
        CText::tr("Replace all cars, entries, settings and currencies with those of the backup %1?\n\n"
           "The data you have now is kept as a snapshot first.")
            .arg(QDir::toNativeSeparators(path));
    if (CMessagePrompt::Show(m_window, question, CPrompt::Buttons::OkCancel, CPrompt::Icon::Question) !=
        CPrompt::Answer::Ok)
        return RestoreResult::Cancelled;
    // The snapshot of the data replaced holds this run's options.
    if (!SaveOptions())
        return RestoreResult::Cancelled;
    // Where backups are stays so: the settings the restore brings hold the folder of their time.
    const QString backupFolder = BackupFolder();
    CDataBackup backup(m_store, m_options);
    // Checking the file and keeping the data as it is run on the worker; closing the car and
    // replacing the store's contents stay here, on the store's own connection.
    const bool restored =
        RunBusy(CText::tr("Restoring all data..."), backup, [&] { return backup.Restore(path); });
    if (!restored) {
        CMessagePrompt::Show(m_window, CText::tr("The data could not be restored:\n%1").arg(backup.LastError()),
                             CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return RestoreResult::Failed;
    }
    const QString kept = QDir(CSnapshotFolder(backup.DataDirectory()).Path()).filePath(backup.KeptSnapshot());
    CMessagePrompt::Show(
        m_window,
        CText::tr("All data was restored from %1.\n\nThe data it replaced is kept as the snapshot %2.")
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)) +
            (backup.Remark().isEmpty() ? QString() : QStringLiteral("\n\n") + backup.Remark()) +
            RememberBackupFolder(backupFolder),
        CPrompt::Buttons::Ok, CPrompt::Icon::Information);
    return RestoreResult::Restored;
}

void CBackupCommands::StartDailySnapshot(const QDateTime& now) {
    if (m_thread)
        return;
    const QString storeFile = m_store.RecordStore().FilePath();
    const QString settingsFile = SettingsFilePath();
    const QString dataDirectory = QFileInfo(storeFile).absolutePath();
    m_snapshotName.clear();
    m_snapshotError.clear();
    // Only paths cross over: the worker opens its own connections, and the window's stays
    // free to write while the copy is read.
    m_thread.reset(QThread::create([this, storeFile, settingsFile, dataDirectory, now] {
        CSnapshotFolder snapshots(dataDirectory);
        if (snapshots.IsDailyDue(now) &&
            !snapshots.Take(storeFile, settingsFile, CSnapshotFolder::Kind::Daily, now, &m_snapshotName,
                            &m_snapshotError))
            m_snapshotName.clear();
    }));
    QThread* thread = m_thread.get();
    connect(thread, &QThread::finished, this, [this, thread] {
        // Not when WaitForSnapshot sees (or has seen) this one to its end.
        if (m_thread.get() == thread && !m_waitingForSnapshot)
            SnapshotDone();
    });
    m_thread->start(QThread::LowPriority);
}

void CBackupCommands::WaitForSnapshot(CBusyDlg* busy) {
    if (!m_thread)
        return;
    if (busy) {
        QThread* thread = m_thread.get();
        m_waitingForSnapshot = true;
        busy->Run([thread] { thread->wait(); });
        m_waitingForSnapshot = false;
    }
    m_thread->wait();
    SnapshotDone();
}

void CBackupCommands::SnapshotDone() {
    // The end signal comes just before the thread has quite ended.
    m_thread->wait();
    m_thread.reset();
    if (!m_snapshotError.isEmpty()) {
        // Said once and out of the way: the program goes on as if nothing happened.
        auto* box = new QMessageBox(
            QMessageBox::Warning, LoadStringRes(Str::ProgramName),
            CText::tr("The daily snapshot of your data could not be written:\n%1").arg(m_snapshotError),
            QMessageBox::Ok, m_window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }
    emit SnapshotFinished(m_snapshotName, m_snapshotError);
}
