// The program gravelynth: the window, the car data of the user and nothing else.
#include "ui/LogbookApp.h"
#include "ui/MessagePrompt.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("gravelynth"));
    CLogbookApp::InitResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/gravelynth/gravelynth.svg")));
    CMessagePrompt prompt;
    return CLogbookApp::ProgramMain(prompt);
}
