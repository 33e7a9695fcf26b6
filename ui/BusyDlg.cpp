#include "ui/BusyDlg.h"

#include "core/StringTable.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

int g_showDelay = CBusyDlg::kShowDelay;

} // namespace

CBusyDlg::CBusyDlg(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(LoadStringRes(Str::ProgramName));
    setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("text"));
    auto* bar = new QProgressBar(this);
    // No end known: the bar moves to show that the work goes on.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    setMinimumWidth(300);
}

void CBusyDlg::SetShowDelay(int milliseconds) {
    g_showDelay = milliseconds;
}

void CBusyDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void CBusyDlg::Run(const std::function<void()>& job) {
    std::unique_ptr<QThread> thread(QThread::create(job));
    QEventLoop loop;
    // Set by the end signal, which only this thread's loop delivers: a quit that comes while no
    // loop runs would be lost.
    bool ended = false;
    connect(thread.get(), &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    if (!isVisible() && g_showDelay <= 0)
        show();
    thread->start();
    if (!isVisible()) {
        // Painting goes on; clicks and keys wait, so nothing else starts under the work.
        QTimer::singleShot(g_showDelay, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!ended)
            show();
    }
    if (!ended)
        loop.exec();
    thread->wait();
}
