#include "ui/LogbookApp.h"

#include "core/CarStore.h"
#include "core/Options.h"
#include "core/ProgramData.h"
#include "core/Prompt.h"
#include "core/StringTable.h"
#include "ui/Clipboard.h"
#include "ui/MainDlg.h"
#include "ui/MessagePrompt.h"
#include "ui/StartPhases.h"
#include "ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void InitUiResources() {
    Q_INIT_RESOURCE(ui);
}

namespace {
CLogbookApp* g_instance = nullptr;
} // namespace

CLogbookApp::CLogbookApp(CCarStore& store, COptions& options) : m_store(store), m_options(options) {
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
    // The main dialog copes with no open car (it shows no data); the user hears why.
    if (!m_store.OpenCar(m_options.curcar))
        CMessagePrompt::Show(
            nullptr, CText::tr("The car %1 cannot be opened:\n%2").arg(m_options.curcar, m_store.LastError()),
            CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    CStartPhases::Mark("car");
    m_mainDlg = std::make_unique<CMainDlg>(m_store, m_options);
    CStartPhases::Mark("window");
    CWindowPlacement::Restore(*m_mainDlg, CMainDlg::kStandardSize);
    return *m_mainDlg;
}

void CLogbookApp::Finish() {
    // Options, currencies and the place of the window in one write; not worth a message at
    // the very end.
    (void)m_options.SaveOptions(m_mainDlg ? CWindowPlacement::SettingValues(*m_mainDlg)
                                          : std::vector<SettingValue>());
    m_mainDlg.reset();
}

int CLogbookApp::Run() {
    CMainDlg& dialog = Start();
    // Once the window runs, so the copy never holds up the start.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.StartDailySnapshot(); });
    const int code = dialog.exec();
    Finish();
    return code;
}

int CLogbookApp::ProgramMain(CPrompt& prompt) {
    // The standard locations of data and settings are named after these.
    QCoreApplication::setOrganizationName(QStringLiteral("Pendralux"));
    QCoreApplication::setApplicationName(QStringLiteral("Gravelynth"));
    CProgramData data;
    QString problem;
    switch (data.Open()) {
    case CProgramData::Status::Open:
        break;
    case CProgramData::Status::NoDataFolder:
        problem = CText::tr("The data folder %1 cannot be created.")
                      .arg(QDir::toNativeSeparators(data.DataDirectory()));
        break;
    case CProgramData::Status::InUse:
        // Only a running copy is "already running"; anything else has a reason of its own.
        problem = CText::tr("Gravelynth is already running.");
        break;
    case CProgramData::Status::LockFailed:
        problem = CText::tr("The data folder %1 cannot be locked:\n%2")
                      .arg(QDir::toNativeSeparators(data.DataDirectory()), data.LockError());
        break;
    case CProgramData::Status::NoCars: // only when reading, which the program never does alone
        problem =
            CText::tr("There is no car data in %1.").arg(QDir::toNativeSeparators(data.DataDirectory()));
        break;
    case CProgramData::Status::StoreFailed:
        problem = CText::tr("The car data cannot be opened:\n%1").arg(data.StoreError());
        break;
    }
    if (!problem.isEmpty()) {
        // Said on the terminal too, for starts from a shell or a desktop without a display.
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        prompt.Ask(problem, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
        return 1;
    }
    CStartPhases::Mark("data");
    {
        CLogbookApp app(data.Store(), data.Options());
        app.Run();
        // The store closes the car, writing its category placeholders, before the
        // application object goes.
        if (!data.Store().CloseCar()) {
            const QString text =
                CText::tr("The categories of the car cannot be kept:\n%1").arg(data.Store().LastError());
            std::fprintf(stderr, "%s\n", qPrintable(text));
            prompt.Ask(text, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
            return 1;
        }
    }
    return 0;
}
