// Test entry point: a QGuiApplication on the offscreen platform for Qt's services (the report
// and the chart pictures draw text, which needs the fonts), and a fixed locale so that no test
// depends on the machine's settings or display.
#include "calc/FixedPoint.h"
#include "core/CarStore.h"

#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
    CCarStore::HandDownSchemaRewrites(); // as the program data does at every start
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
