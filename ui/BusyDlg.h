#pragma once
// CBusyDlg: the modal window that says what the program is doing while long work runs on a
// worker thread. The windows behind it keep painting but take no input, and the user cannot
// close it: it goes when its owner destroys it. So that quick work does not flash it, it shows
// only once the work has run for a moment; until then the user's input waits. Owned by the
// command that runs the work, for the time of the command.

#include <QDialog>
#include <functional>

class CBusyDlg final : public QDialog {
    Q_OBJECT
public:
    // The moment work may run before the window shows, in milliseconds.
    static constexpr int kShowDelay = 400;

    CBusyDlg(const QString& text, QWidget* parent);

    // Runs job on a worker thread and returns once it has ended, with the events of this
    // thread handled meanwhile. The job must touch no widget and nothing this thread uses.
    // Once shown, the window stays up over later jobs until it is destroyed.
    void Run(const std::function<void()>& job);

    // Tests: the delay before the window shows (kShowDelay by default, 0 at once).
    static void SetShowDelay(int milliseconds);

public slots:
    // The user cannot end it; the work would go on without a window.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};
