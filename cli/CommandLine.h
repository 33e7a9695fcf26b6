#pragma once
// CCommandLine: gravelynth-cli, the command-line companion of the program for scripted
// backups, migrations and checks. Parses the arguments, takes the data lock, opens the car
// as the program does at start and runs one command on the model; it shows no window.
// Results go to standard output, messages to standard error. One object per run.

#include <QString>
#include <QStringList>
#include <cstdio>

class CCarStore;
class COptions;

class CCommandLine final {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsageError = 2;

    CCommandLine(FILE* out, FILE* err) : m_out(out), m_err(err) {}

    // The arguments without the program name; answers the exit status.
    int Run(const QStringList& arguments);

    static QString UsageText();

private:
    struct Arguments;
    bool Parse(const QStringList& arguments, Arguments& parsed);
    int RunCommand(const Arguments& args, CCarStore& store, COptions& options);

    int Cars(CCarStore& store);
    int Summary(const Arguments& args, CCarStore& store);
    int Log(const Arguments& args, CCarStore& store, const COptions& options);
    int Chart(const Arguments& args, CCarStore& store);
    int Import(const Arguments& args, CCarStore& store, COptions& options);
    int Export(const Arguments& args, CCarStore& store);
    int ItemFile(const Arguments& args, CCarStore& store);
    int Reminders(const Arguments& args, CCarStore& store);

    int Usage(const QString& problem);
    int Fail(const QString& message);
    void PrintLine(const QString& line);
    void Message(const QString& text);

    FILE* m_out;
    FILE* m_err;
};
