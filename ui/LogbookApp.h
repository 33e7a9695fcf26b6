#pragma once
// CLogbookApp: the program's frame from start to end. Registers the private clipboard
// format, opens the current car (or creates "My Car"), runs the main dialog modally and saves
// the options when it returns. One object for the whole run; it borrows the car store and the
// options (loaded) from the program's data (CProgramData), which outlive it.

#include <QString>
#include <memory>

class CCarStore;
class CMainDlg;
class COptions;
class CPrompt;

class CLogbookApp final {
public:
    CLogbookApp(CCarStore& store, COptions& options);
    ~CLogbookApp();
    CLogbookApp(const CLogbookApp&) = delete;
    CLogbookApp& operator=(const CLogbookApp&) = delete;

    // The application object of this run; null before one is built.
    static CLogbookApp* Instance();

    COptions& Options() { return m_options; }
    // MIME type of the private clipboard format, known after Start.
    const QString& ClipboardFormat() const { return m_clipboardFormat; }
    CMainDlg* MainDialog() const { return m_mainDlg.get(); }

    // Start-up up to the main dialog: clipboard format, current car, and the main dialog built
    // (not yet shown).
    CMainDlg& Start();
    // Shutdown: the options are saved and the main dialog destroyed.
    void Finish();
    // Start, the main dialog run modally, Finish; answers the dialog's end code.
    int Run();

    // The whole program once QApplication exists: the program's data opened (CProgramData),
    // the run. Answers the exit status; a data folder that cannot be opened, or one held by a
    // second instance, is reported through prompt and answers 1 without touching the data.
    static int ProgramMain(CPrompt& prompt);

    // Makes the pictures of the ui library available (a static library's resources are not
    // registered by themselves).
    static void InitResources();

private:
    CCarStore& m_store;
    COptions& m_options;
    QString m_clipboardFormat;
    std::unique_ptr<CMainDlg> m_mainDlg;
};
