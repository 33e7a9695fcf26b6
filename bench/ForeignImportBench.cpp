// The import of another program's export against its floor: 100,000 Fuelly fuel-ups into an
// empty car, measured as the log CSV import is, next to the sqlite3 command-line tool's
// .import of the same file into a plain table of its seventeen columns.
#include "BenchCars.h"
#include "ImportFloor.h"

#include "core/Prompt.h"
#include "exchange/ForeignImport.h"

#include <QFile>
#include <map>

namespace {

class NoQuestions final : public CPrompt {
public:
    Answer Ask(const QString&, Buttons, Icon) override { return Answer::Ok; }
};

// Rows newest first, as Fuelly writes them: a fill-up every 600 km, some partial, with notes.
QString FuellyFileOf(int rows) {
    static std::map<int, QString> files;
    if (auto it = files.find(rows); it != files.end())
        return it->second;
    const QString path = BenchFileDir().filePath(QStringLiteral("fuelups%1.csv").arg(rows));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = "car_name, model, km/l,  odometer, km, litres, price, city_percentage, fuelup_date, "
                      "date_added, tags, notes, missed_fuelup, partial_fuelup, latitude, longitude, brand\n";
    const QDate first(1990, 1, 1);
    for (int i = rows - 1; i >= 0; --i) {
        const QByteArray date = first.addDays(i / 3).toString(Qt::ISODate).toLatin1();
        text += "\"Bench\",\"Bench Car\",15.2," + QByteArray::number(10000.0 + i * 600.5, 'f', 1) +
                ",600.5," + QByteArray::number(35 + (i % 17) * 0.731, 'f', 3) + ",1." +
                QByteArray::number(500 + i % 400) + ",40," + date + "," + date + " 17:06:41,\"\",\"" +
                (i % 10 == 0 ? "long trip" : "") + "\",0," + (i % 7 == 0 ? "1" : "0") + ",,,\"Aral\"\n";
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    files[rows] = path;
    return path;
}

void BM_ImportFuellyIntoEmptyCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = FuellyFileOf(n);
    const double floor = SqliteImportFloorMs(csv, QStringLiteral("fuelups"),
                                             QStringLiteral("c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17"),
                                             QStringLiteral(","));
    TimeImportIntoEmptyCar(state, floor, uint32_t(n), [&csv](CCarStore& store) {
        NoQuestions prompt;
        ForeignImportSettings settings;
        settings.target = ForeignTarget::Current;
        settings.askUnits = false;
        CForeignImport import(store, prompt, settings);
        return import.Import(csv) == ForeignImportResult::Imported;
    });
}

} // namespace

BENCHMARK(BM_ImportFuellyIntoEmptyCar)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
