// CAboutDlg: version, the date of the program file, the picture and the OK button.
#include "UiTestSupport.h"

#include "ui/AboutDlg.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// Checks the dialog's texts, picture and OK button through control numbers, and calls FileDateText
// directly for a known date, a missing file and an empty path.
TEST(AboutDlg, ShowsVersionAndProgramFileDate) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About Gravelyne");
    auto* version = ControlOf<QLabel>(&about, 1061);
    auto* date = ControlOf<QLabel>(&about, 1092);
    ASSERT_NE(version, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(version->text(), "1.2.1");
    EXPECT_EQ(date->text(), CAboutDlg::FileDateText(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(date->text().isEmpty());

    bool hasPicture = false;
    for (const QLabel* label : about.findChildren<QLabel*>())
        hasPicture = hasPicture || !label->pixmap().isNull();
    EXPECT_TRUE(hasPicture);
}

TEST(AboutDlg, DateIsTheFilesNotToday) {
    TempDataDir dir;
    const QString path = dir.Path() + "/program";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // setFileTime needs the file open, so the date is set before close. The fixed date in 2006
    // tells the file's date from today's.
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2006, 3, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(CAboutDlg::FileDateText(path), "3/1/2006");
    EXPECT_EQ(CAboutDlg::FileDateText(dir.Path() + "/missing"), "");
    EXPECT_EQ(CAboutDlg::FileDateText(""), "");
}

TEST(AboutDlg, OkEndsWithOne) {
    CAboutDlg about;
    auto* ok = ControlOf<QPushButton>(&about, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    // Queued before exec, which blocks until the dialog ends; the click is delivered once its
    // event loop runs.
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(about.exec(), 1);
}
