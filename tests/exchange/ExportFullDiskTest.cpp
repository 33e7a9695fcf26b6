// Every export on a full disk: it answers false with the system's reason, and a file of that
// name written before is still there as it was, not replaced by a cut or empty one.
#include "common/ScopedDiskFull.h"
#include "exchange/foreign/CarExchange.h"
#include "items/ItemCsv.h"

#include "common/StoreFixture.h"

#include <functional>

namespace {

class ExportFullDiskTest : public StoreFixture {};

TEST_F(ExportFullDiskTest, AnOlderFileStaysAndTheReasonIsTold) {
    ASSERT_TRUE(store->OpenCar(QStringLiteral("Golf")));
    Add(D(2006, 3, 1), 123456, 45670, 5990, QStringLiteral("Fuel"));
    ASSERT_TRUE(store->AddRecurringCost(
        MakeRecurringCost(D(2006, 1, 1), D(2010, 1, 1), 12, 30000, QStringLiteral("Fees"), QStringLiteral("Tax"))));
    ASSERT_TRUE(store->AddReminder(std::make_unique<CReminder>()));
    const struct {
        const char* file;
        std::function<bool(const QString&, QString*)> run;
    } cases[] = {
        {"log.csv", [this](const QString& path, QString* error) { return ExportFile(*store, path, error); }},
        {"car.pdb", [this](const QString& path, QString* error) { return ExportFile(*store, path, error); }},
        {"costs.csv",
         [this](const QString& path, QString* error) { return ExportRecurringCosts(*store, path, error); }},
        {"reminders.csv",
         [this](const QString& path, QString* error) { return ExportReminders(*store, path, error); }},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.file);
        WriteFile(name, "the backup of last week");
        QString error;
        bool written = true;
        {
            ScopedDiskFull full;
            ASSERT_TRUE(full.IsActive());
            written = c.run(Path(name), &error);
        }
        EXPECT_FALSE(written) << c.file;
        EXPECT_FALSE(error.isEmpty()) << c.file;
        EXPECT_EQ(ReadFile(name), QByteArray("the backup of last week")) << c.file;
        // Once there is room again, the same export goes through.
        EXPECT_TRUE(c.run(Path(name), &error)) << c.file << ": " << error.toStdString();
        EXPECT_NE(ReadFile(name), QByteArray("the backup of last week")) << c.file;
    }
}

} // namespace
