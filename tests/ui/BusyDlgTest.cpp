// The busy window over work on a worker thread: the work runs elsewhere while this thread
// goes on handling events, the window is modal and cannot be closed by the user, and quick
// work never shows it.
#include "UiTestSupport.h"

#include "ui/BusyDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

TEST(BusyDlg, RunsTheWorkElsewhereUnderAWindowTheUserCannotClose) {
    struct Case {
        const char* what;
        int showDelay;
        bool shown;
    };
    const Case cases[] = {
        {"work that outlasts the delay", 0, true},
        {"work that ends before it", 600000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBusyDlg::SetShowDelay(c.showDelay);
        QWidget window;
        window.show();
        CBusyDlg busy("Backing up all data...", &window);
        QSemaphore release;
        QThread* ranOn = nullptr;
        bool handled = false;
        // Comes through this thread's events while the work waits to be let go.
        QTimer::singleShot(0, [&] {
            handled = true;
            EXPECT_EQ(busy.isVisible(), c.shown);
            if (c.shown) {
                EXPECT_EQ(QApplication::activeModalWidget(), &busy);
                EXPECT_EQ(busy.windowModality(), Qt::ApplicationModal);
            }
            QTest::keyClick(&busy, Qt::Key_Escape);
            busy.close();
            EXPECT_EQ(busy.isVisible(), c.shown) << "the user cannot end it";
            release.release();
        });
        busy.Run([&] {
            ranOn = QThread::currentThread();
            release.acquire();
        });
        EXPECT_TRUE(handled);
        EXPECT_NE(ranOn, nullptr);
        EXPECT_NE(ranOn, QThread::currentThread());
        EXPECT_EQ(busy.isVisible(), c.shown) << "up until it is destroyed";
        EXPECT_EQ(busy.findChild<QLabel*>("text")->text(), "Backing up all data...");
    }
    CBusyDlg::SetShowDelay(CBusyDlg::kShowDelay);
}
