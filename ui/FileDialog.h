#pragma once
// CFileDialog: the open and save dialogs of import and export. Filters come as the
// program's filter texts, name and pattern pairs each followed by "|" and a final "|"
// ("Comma Separated (*.csv)|*.csv|Gravelynth Palm (*.pdb)|*.pdb||"). Tests replace the
// dialog with a scripted chooser.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class CFileDialog final {
public:
    struct Request {
        bool save = false;
        QStringList filters; // Qt form: "Comma Separated (*.csv)"
        QString defaultExtension;
        QString proposedName;
        QString folder; // where it opens; "" for the documents folder (StartFolder)
    };
    // Answers the chosen path, "" for Cancel.
    using Chooser = std::function<QString(const Request&)>;

    // An existing file; "" when cancelled. The dialog opens in folder; without one in the folder
    // of the last file chosen so (LastFolder), else in the documents folder.
    static QString OpenFileName(QWidget* parent, const QString& filterText,
                                const QString& folder = QString());
    // A path to write; the dialog adds the default extension to a bare name and asks before
    // replacing an existing file. "" when cancelled. Opens where OpenFileName opens.
    static QString SaveFileName(QWidget* parent, const QString& filterText, const QString& defaultExtension,
                                const QString& proposedName, const QString& folder = QString());

    // The folder of the last file chosen in a dialog given no folder, kept in the settings;
    // "" when there is none or it is gone.
    static QString LastFolder();

    // The filter of log import and export: CSV files and Palm car files.
    static QString LogFileFilter();
    // The filter of Import: the log files, then "Other programs' exports" (CSV and zip files of
    // Fuelly, Fuelio, LubeLogger and Spritmonitor).
    static QString ImportFileFilter();
    // The folder a dialog opens in: folder when it is there, else the documents folder when
    // that is there, else the home folder.
    static QString StartFolder(const QString& folder);
    // The filter text as Qt filters; pairs without a pattern are dropped.
    static QStringList QtFilters(const QString& filterText);

    // Replaces the dialogs (tests); an empty chooser brings them back.
    static void SetChooser(Chooser chooser);

private:
    static QString ChooseAndRemember(QWidget* parent, Request request);
};
