// The import of another program's export against its floor: 100,000 Fuelly fuel-ups, German
// Spritmonitor fuelings and Fuelio refuels into an empty car, measured as the log CSV import
// is, next to the sqlite3 command-line tool's .import of the same file into a plain table of
// its columns.
#include "BenchCars.h"
#include "ImportFloor.h"

#include "core/Prompt.h"
#include "exchange/foreign/ForeignImport.h"

#include <QFile>
#include <functional>
#include <map>

namespace {

class NoQuestions final : public CPrompt {
public:
    Answer Ask(const QString&, Buttons, Icon) override { return Answer::Ok; }
};

// The file named name in the bench folder, written once a process: the header, then row(i) for
// every i the order gives, in chunks so a 100,000-row file never sits in memory whole. The
// order is the program's own: some write their rows newest first.
enum class RowOrder { OldestFirst, NewestFirst };
QString BenchFile(const QString& name, const QByteArray& header, int rows, RowOrder order,
                  const std::function<QByteArray(int)>& row) {
    static std::map<QString, QString> files;
    if (auto it = files.find(name); it != files.end())
        return it->second;
    const QString path = BenchFileDir().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = header;
    for (int n = 0; n < rows; ++n) {
        text += row(order == RowOrder::NewestFirst ? rows - 1 - n : n);
        if (text.size() > (1 << 20)) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    files[name] = path;
    return path;
}

// Rows newest first, as Fuelly writes them: a fill-up every 600 km, some partial, with notes.
QString FuellyFileOf(int rows) {
    const QByteArray header =
        "car_name, model, km/l,  odometer, km, litres, price, city_percentage, fuelup_date, "
        "date_added, tags, notes, missed_fuelup, partial_fuelup, latitude, longitude, brand\n";
    const QDate first(1990, 1, 1);
    return BenchFile(QStringLiteral("fuelups%1.csv").arg(rows), header, rows, RowOrder::NewestFirst,
                     [&first](int i) -> QByteArray {
                         const QByteArray date = first.addDays(i / 3).toString(Qt::ISODate).toLatin1();
                         return "\"Bench\",\"Bench Car\",15.2," +
                                QByteArray::number(10000.0 + i * 600.5, 'f', 1) + ",600.5," +
                                QByteArray::number(35 + (i % 17) * 0.731, 'f', 3) + ",1." +
                                QByteArray::number(500 + i % 400) + ",40," + date + "," + date +
                                " 17:06:41,\"\",\"" + (i % 10 == 0 ? "long trip" : "") + "\",0," +
                                (i % 7 == 0 ? "1" : "0") + ",,,\"Aral\"\n";
                     });
}

// Spritmonitor's German fuelings, newest first, a fueling every 600 km with its fuel sort; in
// dollars, the currency of the empty car they go into.
QString SpritmonitorFileOf(int rows) {
    const QByteArray header =
        "Datum;Km-Stand;Teil-Km;Spritmenge;Kosten;W\xC3\xA4hrung;Tankart;Reifen;Strecken;Fahrweise;"
        "Kraftstoff;Bemerkung;Verbrauch;BC-Verbrauch;BC-Spritmenge;BC-Geschwindigkeit;Tankstelle;"
        "Land;Gro\xC3\x9Fraum;Ort;Breitengrad;L\xC3\xA4ngengrad\r\n";
    const QDate first(1990, 1, 1);
    return BenchFile(QStringLiteral("%1_fuelings.csv").arg(rows), header, rows, RowOrder::NewestFirst,
                     [&first](int i) -> QByteArray {
                         const QByteArray date =
                             first.addDays(i / 3).toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
                         return date + ";" + QByteArray::number(10000 + i * 600) + ",50;600,50;" +
                                QByteArray::number(35 + i % 17) + "," + QByteArray::number(100 + i % 800) +
                                ";" + QByteArray::number(60 + i % 30) + "," +
                                QByteArray::number(10 + i % 89) + ";\"USD\";" + (i % 7 == 0 ? "2" : "1") +
                                ";2;14;2;7;\"" + (i % 10 == 0 ? "lange Fahrt" : "") +
                                "\";6,76;0,00;0,00;0,00;\"Aral\";\"D\";\"\";\"Kassel\";;\r\n";
                     });
}

// A Fuelio backup: its vehicle, then the refuels of its log.
QString FuelioFileOf(int rows) {
    const QByteArray header =
        "\"## Vehicle\"\n\"Name\",\"DistUnit\",\"FuelUnit\",\"ConsumptionUnit\"\n"
        "\"Bench\",\"0\",\"0\",\"0\"\n\"## Log\"\n"
        "\"Data\",\"Odo (km)\",\"Fuel (litres)\",\"Full\",\"Price (optional)\",\"l/100km "
        "(optional)\",\"latitude (optional)\",\"longitude (optional)\",\"City (optional)\",\"Notes "
        "(optional)\",\"Missed\",\"TankNumber\",\"FuelType\",\"VolumePrice\",\"StationID "
        "(optional)\",\"ExcludeDistance\",\"UniqueId\",\"TankCalc\"\n";
    const QDate first(1990, 1, 1);
    return BenchFile(QStringLiteral("vehicle-%1-sync.csv").arg(rows), header, rows, RowOrder::OldestFirst,
                     [&first](int i) -> QByteArray {
                         const QByteArray date = first.addDays(i / 3).toString(Qt::ISODate).toLatin1();
                         return "\"" + date + " 17:05\",\"" + QByteArray::number(10000 + i * 600) +
                                ".0\",\"" + QByteArray::number(35 + i % 17) + ".37\",\"" +
                                (i % 7 == 0 ? "0" : "1") + "\",\"" + QByteArray::number(60 + i % 30) +
                                ".35\",\"6.8\",\"0\",\"0\",\"\",\"" + (i % 10 == 0 ? "long trip" : "") +
                                "\",\"0\",\"1\",\"110\",\"1.749\",\"0\",\"0.0\",\"" +
                                QByteArray::number(i + 1) + "\",\"0.0\"\n";
                     });
}

bool ImportForeign(CCarStore& store, const QString& path) {
    NoQuestions prompt;
    ForeignImportSettings settings;
    settings.target = ForeignTarget::Current;
    settings.units = ForeignUnits::KmLitres;
    settings.askUnits = false;
    CForeignImport import(store, prompt, settings);
    return import.Import(path) == ForeignImportResult::Imported;
}

void BM_ImportSpritmonitorIntoEmptyCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = SpritmonitorFileOf(n);
    const double floor = SqliteImportFloorMs(
        csv, QStringLiteral("fuelings"),
        QStringLiteral("c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,"
                       "c20,c21,c22"),
        QStringLiteral(";"));
    TimeImportIntoEmptyCar(state, floor, uint32_t(n),
                           [&csv](CCarStore& store) { return ImportForeign(store, csv); });
}

void BM_ImportFuelioIntoEmptyCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = FuelioFileOf(n);
    // The floor reads the log's rows; the section lines above them are few.
    const double floor =
        SqliteImportFloorMs(csv, QStringLiteral("log"),
                            QStringLiteral("c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18"),
                            QStringLiteral(","));
    TimeImportIntoEmptyCar(state, floor, uint32_t(n),
                           [&csv](CCarStore& store) { return ImportForeign(store, csv); });
}

void BM_ImportFuellyIntoEmptyCar(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString csv = FuellyFileOf(n);
    const double floor = SqliteImportFloorMs(
        csv, QStringLiteral("fuelups"),
        QStringLiteral("c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17"), QStringLiteral(","));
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
BENCHMARK(BM_ImportSpritmonitorIntoEmptyCar)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportFuelioIntoEmptyCar)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
