// gravelynth-cli: the command-line companion of the program (see CCommandLine).
#include "cli/CommandLine.h"
#include "core/Translation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A report or a chart picture draws text, and only a QGuiApplication reaches the fonts; the
// offscreen platform needs no display. Every other command stays on the plain core.
bool Draws(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "report") == 0 || std::strncmp(argv[i], "--image", 7) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QCoreApplication> app;
    if (Draws(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
