// gravelynth-cli: the command-line companion of the program (see CCommandLine).
#include "cli/CommandLine.h"
#include "core/Translation.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CTranslation::Install(CTranslation::MessagesLocale());
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    CCommandLine commandLine(stdout, stderr);
    return commandLine.Run(arguments);
}
