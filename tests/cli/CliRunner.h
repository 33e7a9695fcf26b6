#pragma once
// Runs the built gravelynth-cli as a child process on a temporary data folder, the way the
// end-to-end command-line tests do, and the fixture they share: that folder and files in it.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#ifndef GRAVELYNTH_CLI
#error "GRAVELYNTH_CLI names the built gravelynth-cli"
#endif

// What a run of the tool left: its exit code (-1 when it did not end normally) and output.
struct CliResult {
    int code = -1;
    QString out;
    QString err;
};

// How the tool runs. lang sets every locale category; messages, when given, the language of
// the texts alone.
struct CliEnvironment {
    QString lang = QStringLiteral("en_US.UTF-8");
    QString messages;
    QString timeZone;   // TZ, when given
    QString xdgHome;    // XDG_DATA_HOME and XDG_CONFIG_HOME go below it, when given
    QString outputFile; // standard output goes there instead of into the result, when given
    bool diskFull = false; // no file of the child can grow by a byte; pipes still work
};

inline CliResult RunCli(const QStringList& args, const CliEnvironment& how = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), how.lang);
    if (how.messages.isEmpty()) {
        env.insert(QStringLiteral("LC_ALL"), how.lang);
    } else {
        env.remove(QStringLiteral("LC_ALL"));
        env.insert(QStringLiteral("LC_MESSAGES"), how.messages);
    }
    if (!how.timeZone.isEmpty())
        env.insert(QStringLiteral("TZ"), how.timeZone);
    if (!how.xdgHome.isEmpty()) {
        env.insert(QStringLiteral("XDG_DATA_HOME"), how.xdgHome + QStringLiteral("/xdg-data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), how.xdgHome + QStringLiteral("/xdg-config"));
    }
    process.setProcessEnvironment(env);
    if (how.diskFull) {
        process.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            setrlimit(RLIMIT_FSIZE, &none);
        });
    }
    if (!how.outputFile.isEmpty())
        process.setStandardOutputFile(how.outputFile);
    process.start(QStringLiteral(GRAVELYNTH_CLI), args);
    EXPECT_TRUE(process.waitForFinished(60000)) << args.join(' ').toStdString();
    CliResult r;
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// A temporary folder holding the data folder ("data", made by the tool) and the test's files.
class CCliFixture : public ::testing::Test {
protected:
    QString DataDir() const { return m_dir.filePath(QStringLiteral("data")); }
    QString File(const QString& name) const { return m_dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(File(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};
