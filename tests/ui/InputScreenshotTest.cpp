// Pictures of the input and big input dialogs.
#include "ScreenshotFixture.h"

#include "calc/CurrencyTable.h"
#include "ui/BigInputDlg.h"
#include "ui/DigitButton.h"
#include "ui/InputDlg.h"

#include <QTest>
#include <functional>

namespace {

class InputScreenshots : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        if (IsSkipped())
            return;
        options.CurrencyTable()->Rebuild({{"USD", CCurrencyTable::ParseFactor("0.92")}});
    }
    void ShootSmallAndLarge(QWidget& window, const QString& name) {
        for (const QSize size : {QSize(240, 320), QSize(480, 640)})
            Shoot(window, size, QString("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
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
        for (const char* c = digits; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
};

} // namespace

TEST_F(InputScreenshots, InputDialog) {
    EXPECT_TRUE(store->OpenCar(QString()));
    Input(
        "input-first-entry", [](CInputDlg&) {}, [](CInputDlg& d) { Type(d, 1002, "0452310"); });
    Add(D(2024, 12, 1), 452310, 41000, 7339);
    options.inputcat = "Fuel";
    Input(
        "input-new", [](CInputDlg&) {},
        [](CInputDlg& d) {
            Type(d, 1009, "06120");
            Type(d, 1014, "00007339");
            Type(d, 1022, "041000");
        });
    Input(
        "input-credit", [](CInputDlg& d) { d.SetCredit(true); },
        [](CInputDlg& d) { Type(d, 1014, "00015000"); });
    CLogEntry e;
    ASSERT_TRUE(store->LastEntryUpTo(D(2024, 12, 20), e));
    const CeOid id = e.RecordId();
    Input("input-edit", [id](CInputDlg& d) { d.EditEntry(id); });
}

TEST_F(InputScreenshots, BigInput) {
    CBigInputDlg big;
    big.SetMileage(452310);
    big.SetCost(7339);
    big.resize(240, 320);
    big.show();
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
    // The pictures at twice the density, as a high-density screen shows them.
    QPixmap dense(QSize(480, 640) * 2);
    dense.setDevicePixelRatio(2);
    dense.fill(Qt::white);
    big.resize(480, 640);
    QApplication::processEvents();
    big.render(&dense);
    ASSERT_TRUE(dense.save(folder + "/big-portrait-480x640@2x.png"));
}
