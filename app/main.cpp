// The program gravelynth: the window, the car data of the user and nothing else.
#include "app/FirstPaintLog.h"
#include "core/Translation.h"
#include "ui/LogbookApp.h"
#include "ui/MessagePrompt.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CTranslation::Install(CTranslation::MessagesLocale());
    QGuiApplication::setDesktopFileName(QStringLiteral("gravelynth"));
    CLogbookApp::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/gravelynth/gravelynth.svg")));
    CFirstPaintLog::InstallWhenAsked();
    CMessagePrompt prompt;
    return CLogbookApp::ProgramMain(prompt);
}
