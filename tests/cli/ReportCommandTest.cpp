// gravelynth-cli report and chart --image: the arguments in-process, the commands end to end
// on a car imported from a CSV file; the PDF is read back with pdftotext.
#include "CliRunner.h"

#include "cli/CommandLineArguments.h"
#include "common/PdfText.h"

#include <QImage>
#include <QSvgRenderer>

namespace {

// Calls the parser directly, without starting the program or needing a car; the numbers after
// chart are only parsed here, not drawn.
TEST(ReportArguments, UsageErrors) {
    struct Case {
        QStringList args;
        // Compared as the whole message, not as a part of it, so a change of wording in the parser
        // must be made here too.
        const char* error; // "" when usable
    };
    // The rows come in pairs of allowed and refused use. out.PDF shows that the ending is matched
    // without regard to case. For --size, 800 lacks the height, 8x8 is below the minimum of 16,
    // and 20000x100 fails on the width alone, since 100 is within the range.
    const Case cases[] = {
        {{"report", "out.pdf"}, ""},
        {{"report", "out.PDF", "--span", "last-year", "--category", "Fuel"}, ""},
        {{"report", "out.pdf", "--from", "2024-01-01", "--to", "2024-06-30"}, ""},
        {{"report", "out.txt"}, "out.txt: the report's name must end in .pdf"},
        {{"report"}, "report needs one argument"},
        {{"report", "out.pdf", "--span", "weekly"}, "unknown span weekly"},
        {{"report", "out.pdf", "--from", "2024-01-01"}, "--from and --to go together"},
        {{"report", "out.pdf", "--image", "x.png"}, "report does not take --image"},
        {{"chart", "0", "--image", "c.png"}, ""},
        {{"chart", "5", "--image", "c.svg", "--size", "800x600"}, ""},
        {{"chart", "0", "--image", "c.bmp"}, "c.bmp: the picture's name must end in .png or .svg"},
        {{"chart", "0", "--size", "800x600"}, "--size goes with --image"},
        {{"chart", "0", "--image", "c.png", "--size", "800"},
         "--size takes WIDTHxHEIGHT, each from 16 to 10000"},
        {{"chart", "0", "--image", "c.png", "--size", "8x8"},
         "--size takes WIDTHxHEIGHT, each from 16 to 10000"},
        {{"chart", "0", "--image", "c.png", "--size", "20000x100"},
         "--size takes WIDTHxHEIGHT, each from 16 to 10000"},
    };
    for (const Case& c : cases) {
        const CommandLineArguments parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.usageError, QString::fromUtf8(c.error)) << c.args.join(' ').toStdString();
    }
    // The table checks only the error text, so one accepted size is parsed again to see that
    // 800x600 arrives as width 800 and height 600, not swapped.
    const CommandLineArguments sized =
        ParseCommandLine({"chart", "5", "--image", "c.svg", "--size", "800x600"});
    EXPECT_EQ(sized.imageWidth, 800);
    EXPECT_EQ(sized.imageHeight, 600);
    EXPECT_TRUE(CommandLineUsage().contains(QLatin1String("report FILE.pdf")));
}

class ReportCommandTest : public CCliFixture {
protected:
    // The locale is an argument because the report's words, dates and decimal signs follow it; the
    // tests' checks on English text rely on the default.
    CliResult Run(QStringList args, const QString& lang = QStringLiteral("en_US.UTF-8")) {
        args.prepend(DataDir());
        args.prepend(QStringLiteral("--data-dir"));
        CliEnvironment how;
        how.lang = lang;
        how.xdgHome = m_dir.path();
        return RunCli(args, how);
    }

    // Makes the car the tests call golf, after the file's name. It holds three fuel records and
    // one of maintenance, each with its own note by which a test can find it in the report. Dates
    // are month first: 3/1/2024 is 1 March, on which the March span below depends.
    void ImportGolf() {
        Write(QStringLiteral("golf.csv"),
              "\"Date\",\"Mileage (km)\",\"Cost (EUR)\",\"Fuel (l)\",\"Partial/Missing "
              "Refuel\",\"Note\",\"Category\"\r\n"
              "\"1/5/2024\",\"10,000.0\",\"60.00\",\"40.000\",\"\",\"first fill\",\"Fuel\"\r\n"
              "\"2/10/2024\",\"10,500.0\",\"31.00\",\"20.000\",\"p\",\"half tank\",\"Fuel\"\r\n"
              "\"3/1/2024\",\"10,800.0\",\"250.00\",\"0.000\",\"\",\"brake pads\",\"Maintenance\"\r\n"
              "\"3/15/2024\",\"11,000.0\",\"52.50\",\"35.000\",\"\",\"motorway\",\"Fuel\"\r\n");
        const CliResult r = Run({QStringLiteral("import"), File(QStringLiteral("golf.csv")),
                                 QStringLiteral("--into"), QStringLiteral("new")});
        // A failed ASSERT leaves only this helper, which must return void for it; the calling test
        // goes on to its next line.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
};

TEST_F(ReportCommandTest, WritesTheReportInTheUsersLanguage) {
    ImportGolf();
    const QString path = File(QStringLiteral("golf.pdf"));
    CliResult r = Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("report"), path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList pages = PdfPages(path);
    // Must stop the test on a mismatch, because pages[0] and pages[2] are read next.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Car: golf")));
    // With no span or category given, the records of all three months and both categories must be
    // on the last page.
    for (const char* note : {"first fill", "half tank", "brake pads", "motorway"})
        EXPECT_TRUE(pages[2].contains(QString::fromUtf8(note))) << note;
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Page 3 of 3")));

    // Writes over the first report at the same path. The span holds two records, the brake pads of
    // 1 March and the motorway fill of 15 March, so the missing motorway note further down shows
    // the work of --category and not of the dates.
    r = Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("report"), path,
             QStringLiteral("--from"), QStringLiteral("2024-03-01"), QStringLiteral("--to"),
             QStringLiteral("2024-03-31"), QStringLiteral("--category"), QStringLiteral("Maintenance")},
            QStringLiteral("de_DE.UTF-8"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Fahrzeugbericht")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("01.03.2024 \u2013 31.03.2024")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("brake pads")));
    // The imported 250.00 appears with a decimal comma under the German locale.
    EXPECT_TRUE(pages[2].contains(QStringLiteral("250,00")));
    EXPECT_FALSE(pages[2].contains(QStringLiteral("motorway")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Seite 3 von 3")));
}

TEST_F(ReportCommandTest, FailuresAreReportedWithExitOne) {
    ImportGolf();
    // The folder "missing" is never created, so the file cannot be opened for writing, while the
    // name itself passes the check for .pdf.
    const QString nowhere = File(QStringLiteral("missing/golf.pdf"));
    const CliResult r =
        Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("report"), nowhere});
    EXPECT_EQ(r.code, 1);
    // The message must carry the full path, so that the user sees which file failed.
    EXPECT_TRUE(r.err.contains(nowhere)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));

    const CliResult image =
        Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("chart"), QStringLiteral("0"),
             QStringLiteral("--image"), File(QStringLiteral("missing/c.png"))});
    EXPECT_EQ(image.code, 1);
    EXPECT_TRUE(image.err.contains(QStringLiteral("missing/c.png"))) << image.err.toStdString();
}

TEST_F(ReportCommandTest, ChartPicturesOfTheGivenSize) {
    ImportGolf();
    const QString png = File(QStringLiteral("cost.png"));
    CliResult r =
        Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("chart"), QStringLiteral("5"),
             QStringLiteral("--image"), png, QStringLiteral("--size"), QStringLiteral("800x500")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << "the picture replaces the points on standard output";
    // An image that cannot be loaded has size 0x0, so this also fails when the file is absent or
    // is no picture.
    EXPECT_EQ(QImage(png).size(), QSize(800, 500));

    const QString svg = File(QStringLiteral("cost.svg"));
    // No --size here: the view box checked below pins the default of 640 by 480.
    r = Run({QStringLiteral("--car"), QStringLiteral("golf"), QStringLiteral("chart"), QStringLiteral("2"),
             QStringLiteral("--image"), svg});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 640, 480));
}

} // namespace
