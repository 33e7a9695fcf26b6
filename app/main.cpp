// gravelynth: until the main window arrives, the program runs its start-up and shutdown
// sequence on the user's data (open or create the current car, save the options) and
// prints the current car with its categories.
#include "core/CarStore.h"
#include "core/DataLocation.h"
#include "core/Options.h"
#include "core/RecordStore.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);

    const QString dataDir = DefaultDataDirectory();
    if (!EnsurePrivateDirectory(dataDir)) {
        err << "Cannot create the data folder " << dataDir << "\n";
        return 1;
    }
    CDataLock lock(dataDir);
    if (!lock.TryLock()) {
        err << "Gravelynth is already running.\n";
        return 1;
    }
    CRecordStore records(dataDir + '/' + QLatin1String(kStoreFileName));
    if (!records.IsOpen()) {
        err << "Cannot open the car data: " << records.LastError() << "\n";
        return 1;
    }
    CCarStore store(records);
    COptions options;
    options.LoadOptions();
    store.OpenCar(options.curcar);

    out << store.CurrentCarName() << "\n";
    for (QString name = store.FirstCategory(); !name.isEmpty(); name = store.NextCategory())
        out << "  " << name << "\n";

    options.SaveOptions();
    store.CloseCar();
    return 0;
}
