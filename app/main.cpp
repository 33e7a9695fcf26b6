// The program gravelynth: the window, the car data of the user and nothing else.
#include "app/FirstPaintLog.h"
#include "core/Translation.h"
#include "core/Version.h"
#include "ui/LogbookApp.h"
#include "ui/MessagePrompt.h"
#include "ui/StartPhases.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before any window system is needed, so a package check or a shell without a
    // display can ask which version is installed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("gravelynth %s\n", FormatVersion().toUtf8().constData());
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    CStartPhases::Mark("main");
    QApplication app(argc, argv);
    CStartPhases::Mark("toolkit");
    CTranslation::Install(CTranslation::MessagesLocale());
    QGuiApplication::setDesktopFileName(QStringLiteral("gravelynth"));
    CLogbookApp::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/gravelynth/gravelynth.svg")));
    CFirstPaintLog::InstallWhenAsked();
    CMessagePrompt prompt;
    return CLogbookApp::ProgramMain(prompt);
}
