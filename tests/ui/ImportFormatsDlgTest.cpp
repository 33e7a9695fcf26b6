// The main window's import of files that need a word from the user or cannot be read: a CSV of
// no format read shows a message, undecided dates are asked about in a window, and our own file
// in other units is converted only after a question.
#include "MainDlgFixture.h"

#include "ui/FileDialog.h"

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

struct Case {
    const char* fault;
    QString file;
    QByteArray bytes;
    QMessageBox::StandardButton answer;
    QString firstMessage; // the start of the first message shown
    QMessageBox::Icon firstIcon;
    bool changes; // the car's entries change
};

using ImportFormatsDlgTest = CMainDlgFixture;

TEST_F(ImportFormatsDlgTest, WhatAFileDoesNotSayIsAskedAndWhatNoReaderKnowsIsTold) {
    const Case cases[] = {
        {"3 a CSV of no format read", "tank.csv", "Tankdatum;Liter\n01.02.2024;40\n", QMessageBox::Ok,
         "The file ", QMessageBox::Critical, false},
        {"7 LubeLogger dates that read both ways", "oil-service.csv",
         "Date,Description,Cost,Notes,Odometer,Tags\n1/5/2024,Oil,¤10.00,,100,\n", QMessageBox::Yes,
         "The dates of the file oil-service.csv can be read day first or month first", QMessageBox::Question,
         true},
        {"12 our own file in km/l into a mi/gal car", "metric.csv",
         "\"Date\",\"Mileage (km)\",\"Cost ($)\",\"Fuel (l)\",\"Partial/Missing "
         "Refuel\",\"Note\",\"Category\"\r\n"
         "\"3/4/2024\",\"1,000.0\",\"50.00\",\"40.000\",\"\",\"\",\"Fuel\"\r\n",
         QMessageBox::No, "Do you want to create a new car for the data?", QMessageBox::Question, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_TRUE(store->OpenCar(QStringLiteral("My Car")));
        Add(D(2024, 1, 2), 5000);
        const size_t before = store->EntryCount();
        auto dialog = Open(QStringLiteral("My Car"));
        QTemporaryDir files;
        const QString path = files.filePath(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        CFileDialog::SetChooser([&path](const CFileDialog::Request&) { return path; });
        MessageBoxCloser closer(c.answer);
        TriggerCommand(dialog.get(), CMainDlg::kImport);
        CFileDialog::SetChooser({});
        ASSERT_FALSE(closer.texts.isEmpty());
        EXPECT_TRUE(closer.texts[0].startsWith(c.firstMessage)) << closer.texts[0].toStdString();
        EXPECT_EQ(closer.icons[0], c.firstIcon);
        if (!c.changes) {
            EXPECT_TRUE(closer.texts[0].contains("none of the formats Gravelynth reads"));
            EXPECT_EQ(store->EntryCount(), before);
        } else if (c.file == QLatin1String("metric.csv")) {
            ASSERT_EQ(closer.texts.size(), 2);
            EXPECT_TRUE(closer.texts[1].contains("They are converted into the car's units and currency."));
            EXPECT_EQ(store->CurrentCarName(), "My Car");
            EXPECT_EQ(store->EntryCount(), before + 1);
        } else {
            EXPECT_EQ(store->CurrentCarName(), "oil-service");
            CLogEntry entry;
            ASSERT_TRUE(store->FirstEntry(entry));
            EXPECT_EQ(entry.Date(), D(2024, 5, 1));
        }
    }
}

} // namespace
