// gravelynth-cli: the command-line companion of the program (see CCommandLine).
#include "cli/CommandLine.h"
#include "core/Translation.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CTranslation::Install(CTranslation::MessagesLocale());
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    CCommandLine commandLine(stdout, stderr);
    const int code = commandLine.Run(arguments);
    // A result that did not reach its reader (a full disk, a closed pipe) is no success.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        // The change was made: that comes first, and the exit status keeps saying so.
        for (const QString& line : commandLine.Outcomes())
            std::fprintf(stderr, "gravelynth-cli: %s\n", line.toLocal8Bit().constData());
        std::fprintf(stderr, "gravelynth-cli: cannot write the output: %s\n",
                     error != 0 ? std::strerror(error) : "write error");
        return commandLine.Outcomes().isEmpty() ? CCommandLine::kFailed : code;
    }
    return code;
}
