// Test entry point: a QCoreApplication for Qt's services, and a fixed locale so that no
// test depends on the machine's settings.
#include "calc/FixedPoint.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
