#include "ui/FileDialog.h"

#include "core/SettingsStore.h"
#include "core/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>

namespace {

// The folder of the last file chosen in a dialog that was given none (import and export).
constexpr const char* kSection = "Files";
constexpr const char* kFolderValue = "folder";

CFileDialog::Chooser& ScriptedChooser() {
    static CFileDialog::Chooser chooser;
    return chooser;
}

QString Choose(QWidget* parent, const CFileDialog::Request& request) {
    if (ScriptedChooser())
        return ScriptedChooser()(request);

    QFileDialog dialog(parent);
    dialog.setNameFilters(request.filters);
    dialog.setDirectory(CFileDialog::StartFolder(request.folder));
    // Room for whole names: backups and snapshots differ only at the end of long names
    // ("...-143005-123-daily.gravelynth-backup"), which an elided column hides; and for the
    // whole size and time, which tell them apart too.
    if (auto* details = dialog.findChild<QTreeView*>())
        details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 440)));
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultExtension);
        dialog.selectFile(request.proposedName);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

} // namespace

QString CFileDialog::StartFolder(const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there would leave the dialog where the last one was, which may be
    // anywhere (the snapshots, say).
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString CFileDialog::LogFileFilter() {
    return LoadStringRes(Str::CsvFilter) + LoadStringRes(Str::PalmFilter) + QLatin1Char('|');
}

QString CFileDialog::ImportFileFilter() {
    return LoadStringRes(Str::CsvFilter) + LoadStringRes(Str::PalmFilter) +
           CText::tr("Other programs' exports") + QStringLiteral("|*.csv;*.zip||");
}

QStringList CFileDialog::QtFilters(const QString& filterText) {
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        if (name.isEmpty() || pattern.isEmpty())
            break; // the final "|" ends the list
        // Qt takes the patterns from the parentheses of the name.
        const QString qtPatterns = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (name.contains(QLatin1Char('(') + qtPatterns + QLatin1Char(')')))
            filters << name;
        else
            filters << name + QLatin1String(" (") + qtPatterns + QLatin1Char(')');
    }
    return filters;
}

QString CFileDialog::LastFolder() {
    const QString folder = ReadSettingString(QLatin1String(kSection), QLatin1String(kFolderValue), QString());
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString CFileDialog::ChooseAndRemember(QWidget* parent, Request request) {
    const bool remember = request.folder.isEmpty();
    if (remember)
        request.folder = LastFolder();
    const QString path = Choose(parent, request);
    // Only a convenience: when the settings cannot be written the next dialog opens in the
    // documents folder, as it did before; nothing the user made is lost.
    if (remember && !path.isEmpty())
        (void)WriteSettingString(QLatin1String(kSection), QLatin1String(kFolderValue),
                                 QFileInfo(path).absolutePath());
    return path;
}

QString CFileDialog::OpenFileName(QWidget* parent, const QString& filterText, const QString& folder) {
    Request request;
    request.filters = QtFilters(filterText);
    request.folder = folder;
    return ChooseAndRemember(parent, request);
}

QString CFileDialog::SaveFileName(QWidget* parent, const QString& filterText, const QString& defaultExtension,
                                  const QString& proposedName, const QString& folder) {
    Request request;
    request.save = true;
    request.filters = QtFilters(filterText);
    request.defaultExtension = defaultExtension;
    request.proposedName = proposedName;
    request.folder = folder;
    return ChooseAndRemember(parent, request);
}

void CFileDialog::SetChooser(Chooser chooser) {
    ScriptedChooser() = std::move(chooser);
}
