// Pictures of the input and big input dialogs: at the handheld's 240 x 320, the standard
// 480 x 640, a large 1280 x 1000 window, and 480 x 640 at twice the pixel density.
#include "ScreenshotFixture.h"

#include "calc/CurrencyTable.h"
#include "ui/BigInputDlg.h"
#include "ui/DigitButton.h"
#include "ui/InputDlg.h"

#include <QTest>
#include <functional>

namespace {

// Each picture is taken from a live window driven as a user would: the dialog is built on the
// fixture's store and options, prepared, shown, typed into, then resized and saved once per size.
class InputScreenshots : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // again here before the set-up goes on.
        if (IsSkipped())
            return;
        options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::ParseFactor("0.92")}});
    }
    void ShootSmallAndLarge(QWidget& window, const QString& name) {
        for (const QSize size : {QSize(240, 320), QSize(480, 640), QSize(1280, 1000)})
            Shoot(window, size, QString("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        ShootDense(window, QSize(480, 640), name + "-480x640@2x");
    }
    // As a screen of two device pixels per pixel shows the window.
    void ShootDense(QWidget& window, const QSize& size, const QString& name) {
        window.resize(size);
        QApplication::processEvents();
        // For 480 x 640 this allocates 960 x 1280 device pixels. The ratio must be set before
        // rendering, so that the window still paints in its own 480 x 640 coordinates and fills
        // the whole pixmap.
        QPixmap dense(size * 2);
        dense.setDevicePixelRatio(2);
        // A new pixmap starts with undefined contents, so it is filled before anything is drawn on
        // it.
        dense.fill(window.palette().window().color());
        window.render(&dense);
        ASSERT_TRUE(dense.save(folder + "/" + name + ".png"));
    }
    // `before` runs on the hidden dialog, to set its mode; `after` runs once it is shown and
    // events are handled, since typing needs a focused control. An empty `after` is skipped.
    void Input(const QString& name, const std::function<void(CInputDlg&)>& before,
               const std::function<void(CInputDlg&)>& after = nullptr) {
        CInputDlg dialog(*store, options);
        before(dialog);
        dialog.show();
        QApplication::processEvents();
        if (after)
            after(dialog);
        ShootSmallAndLarge(dialog, name);
    }
    static void Type(CInputDlg& d, int first, const char* digits) {
        ControlOf<CDigitButton>(&d, first)->setFocus();
        // The focus widget is asked for anew at each key, so the digits follow the focus wherever
        // the dialog moves it.
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
};

} // namespace

TEST_F(InputScreenshots, InputDialog) {
    EXPECT_TRUE(store->OpenCar(QString()));
    Input(
        "input-first-entry", [](CInputDlg&) {}, [](CInputDlg& d) { Type(d, 1002, "0452310"); });
    // Added only after the first-entry pictures, which need a store without entries; the dialogs
    // below open with this one present.
    Add(D(2024, 12, 1), 452310, 41000, 7339);
    options.inputcat = "Fuel";
    Input(
        "input-new", [](CInputDlg&) {},
        [](CInputDlg& d) {
            Type(d, 1009, "612");
            Type(d, 1014, "73.39");
            Type(d, 1022, "41");
        });
    Input(
        "input-credit", [](CInputDlg& d) { d.SetCredit(true); }, [](CInputDlg& d) { Type(d, 1014, "150"); });
    // A reading below the last entry, raised when the typing ends, with its note.
    Input(
        "input-note", [](CInputDlg&) {},
        [](CInputDlg& d) {
            Type(d, 1002, "45000");
            Type(d, 1014, "73.39");
            Type(d, 1022, "41");
        });
    CLogEntry e;
    ASSERT_TRUE(store->LastEntryUpTo(D(2024, 12, 20), e));
    // The id is captured by value and handed over before the dialog is shown.
    const CeOid id = e.RecordId();
    Input("input-edit", [id](CInputDlg& d) { d.EditEntry(id); });
}

TEST_F(InputScreenshots, BigInput) {
    CBigInputDlg big;
    big.SetMileage(452310);
    big.SetCost(7339);
    big.resize(240, 320);
    big.show();
    // Lets the pending resize and layout events run before the grab; the same step follows each
    // resize below.
    QApplication::processEvents();
    ASSERT_TRUE(big.grab().save(folder + "/big-portrait-240x320.png"));
    big.resize(480, 640);
    QApplication::processEvents();
    ASSERT_TRUE(big.grab().save(folder + "/big-portrait-480x640.png"));
    big.resize(320, 240);
    QApplication::processEvents();
    ASSERT_TRUE(big.grab().save(folder + "/big-landscape-320x240.png"));
    big.resize(640, 480);
    QApplication::processEvents();
    ASSERT_TRUE(big.grab().save(folder + "/big-landscape-640x480.png"));
    big.resize(1280, 1000);
    QApplication::processEvents();
    ASSERT_TRUE(big.grab().save(folder + "/big-1280x1000.png"));
    // The pictures at twice the density, as a high-density screen shows them.
    ShootDense(big, QSize(480, 640), "big-portrait-480x640@2x");
}
