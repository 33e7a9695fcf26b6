#pragma once
// CCommandLine: gravelynth-cli, the command-line companion of the program for scripted
// backups, migrations and checks. Parses the arguments (ParseCommandLine), starts on the data
// as the program does (CProgramData), opens the car and runs one command on the model; it
// shows no window. Results go to standard output, messages to standard error. One object per
// run.

#include <QString>
#include <QStringList>
#include <cstdio>

class CCarStore;
class COptions;
class CProgramData;
struct CommandLineArguments;

class CCommandLine final {
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsageError = 2;

    CCommandLine(FILE* out, FILE* err) : m_out(out), m_err(err) {}

    // The arguments without the program name; answers the exit status.
    int Run(const QStringList& arguments);
    // What a command that changes the data did, as it printed it: told again on standard error
    // when standard output cannot take it, so a done change is never taken for a failed one.
    const QStringList& Outcomes() const { return m_outcomes; }

private:
    int RunCommand(const CommandLineArguments& args, CCarStore& store, COptions& options);

    int Cars(CCarStore& store);
    int Summary(const CommandLineArguments& args, CCarStore& store);
    int Log(const CommandLineArguments& args, CCarStore& store, const COptions& options);
    int Chart(const CommandLineArguments& args, CCarStore& store);
    int Import(const CommandLineArguments& args, CCarStore& store, COptions& options);
    // Another program's export: --from names it (or auto), --units and --into decide what the
    // file does not say; the report goes to standard output.
    int ImportForeign(const CommandLineArguments& args, CCarStore& store, COptions& options);
    // After an import from path: the car imported into becomes the current car, as in the
    // program. A settings file that cannot be written fails the command, naming the car.
    int MakeImportedCarCurrent(const QString& path, const CCarStore& store, COptions& options);
    int Reminders(const CommandLineArguments& args, CCarStore& store);
    // The vehicle report of the open car as a PDF.
    int Report(const CommandLineArguments& args, CCarStore& store);
    // The commands on all data: backup and snapshots read without the lock, beside a running
    // program; restore needs the data opened (and so the lock) but no car.
    int Backup(const CommandLineArguments& args, const CProgramData& data);
    int Snapshots(const CProgramData& data);
    int Restore(const CommandLineArguments& args, CProgramData& data);
    // Restore when the car file cannot be used at all (damaged, other data, a newer version):
    // the backup is checked, the file kept aside under a name that says so, then restored.
    int RestoreOverUnusable(const CommandLineArguments& args, CProgramData& data);
    // The exit status of an export, with the message when the file was not written.
    // error: why the file could not be written, when the export said.
    int Written(bool written, const QString& path, const QString& error = QString());

    int Usage(const QString& problem);
    int Fail(const QString& message);
    void PrintLine(const QString& line);
    void Message(const QString& text);
    void Outcome(const QString& line);

    FILE* m_out;
    FILE* m_err;
    QStringList m_outcomes;
};
