// Entry point of the dialog tests: a QApplication on the offscreen platform (no display
// needed), a fixed locale, and a fixed "today" unless a test sets another.
#include "calc/Date.h"
#include "calc/FixedPoint.h"
#include "core/CarStore.h"
#include "ui/LogbookApp.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {
// The offscreen platform warns about window features it lacks; the tests do not use them.
QtMessageHandler g_defaultHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_defaultHandler(type, context, message);
}
} // namespace

int main(int argc, char** argv) {
    g_defaultHandler = qInstallMessageHandler(QuietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ResetLocaleSeparators();
    CCarStore::HandDownSchemaRewrites(); // as the program data does at every start
    CLogbookApp::InitResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
