#include "ui/LogbookApp.h"

#include "core/CarStore.h"
#include "core/DataLocation.h"
#include "core/Prompt.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"
#include "core/StringTable.h"
#include "ui/Clipboard.h"
#include "ui/MainDlg.h"
#include "ui/MessagePrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace {
CLogbookApp* g_instance = nullptr;
} // namespace

CLogbookApp::CLogbookApp(CCarStore& store) : m_store(store) {
    InitResources();
    g_instance = this;
}

CLogbookApp::~CLogbookApp() {
    m_mainDlg.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

CLogbookApp* CLogbookApp::Instance() {
    return g_instance;
}

void CLogbookApp::InitResources() {
    static bool done = false;
    if (!done) {
        InitUiResources();
        done = true;
    }
}

CMainDlg& CLogbookApp::Start() {
    m_clipboardFormat = CClipboard::RegisterFormat(QLatin1String(CClipboard::kPrivateFormatName));
    m_options.LoadOptions();
    // The main dialog copes with no open car (it shows no data); the user hears why.
    if (!m_store.OpenCar(m_options.curcar))
        CMessagePrompt::Show(
            nullptr, Tr("The car %1 cannot be opened:\n%2").arg(m_options.curcar, m_store.LastError()),
            CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    m_mainDlg = std::make_unique<CMainDlg>(m_store, m_options);
    return *m_mainDlg;
}

void CLogbookApp::Finish() {
    m_options.SaveOptions();
    m_mainDlg.reset();
}

int CLogbookApp::Run() {
    CMainDlg& dialog = Start();
    const int code = dialog.exec();
    Finish();
    return code;
}

int CLogbookApp::ProgramMain(CPrompt& prompt) {
    // The standard locations of data and settings are named after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Pendralux"));
    QCoreApplication::setApplicationName(QStringLiteral("Gravelynth"));
    const QString dataDirectory = DefaultDataDirectory();
    if (!EnsurePrivateDirectory(dataDirectory)) {
        const QString text =
            Tr("The data folder %1 cannot be created.").arg(QDir::toNativeSeparators(dataDirectory));
        std::fprintf(stderr, "%s\n", qPrintable(text));
        prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return 1;
    }
    CDataLock lock(dataDirectory);
    const CDataLock::Result locked = lock.Lock();
    if (locked != CDataLock::Result::Locked) {
        // Only a running copy is "already running"; anything else has a reason of its own.
        const QString text = locked == CDataLock::Result::InUse
                                 ? Tr("Gravelynth is already running.")
                                 : Tr("The data folder %1 cannot be locked:\n%2")
                                       .arg(QDir::toNativeSeparators(dataDirectory), lock.ErrorString());
        // Said on the terminal too, for starts from a shell or a desktop without a display.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return 1;
    }

    const QString settingsFile = DefaultSettingsFile();
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    SetSettingsFilePath(settingsFile);

    CRecordStore records(QDir(dataDirectory).filePath(QLatin1String(kStoreFileName)));
    if (!records.IsOpen()) {
        const QString text = Tr("The car data cannot be opened:\n%1").arg(records.LastError());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return 1;
    }
    CCarStore store(records);
    {
        CLogbookApp app(store);
        app.Run();
        // The store closes the car, writing its category placeholders, before the
        // application object goes.
        if (!store.CloseCar()) {
            const QString text = Tr("The categories of the car cannot be kept:\n%1").arg(store.LastError());
            std::fprintf(stderr, "%s\n", qPrintable(text));
            prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
            return 1;
        }
    }
    return 0;
}
