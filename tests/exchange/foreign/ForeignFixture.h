#pragma once
// Test helper: a car store, a scripted prompt and a way to import a file of another program
// written from the test's own bytes, with the settings of the command line or the program.

#include "common/ScriptedPrompt.h"
#include "common/StoreFixture.h"
#include "common/QtPrinters.h"
#include "core/StringTable.h"
#include "exchange/foreign/ForeignImport.h"

class ForeignFixture : public StoreFixture {
protected:
    void SetUp() override { ASSERT_TRUE(store->OpenCar(QStringLiteral("My Car"))); }

    ForeignImportResult Import(const QString& name, const QByteArray& bytes, ScriptedPrompt& prompt,
                               ForeignImportSettings settings = {}) {
        WriteFile(name, bytes);
        CForeignImport import(*store, prompt, settings);
        const ForeignImportResult result = import.Import(Path(name));
        report = import.Report();
        reportText = import.ReportText();
        return result;
    }
    ForeignImportResult Import(const QString& name, const QByteArray& bytes,
                               ForeignImportSettings settings = {}) {
        return Import(name, bytes, prompt, settings);
    }

    static ForeignImportSettings Into(ForeignTarget target, ForeignUnits units = ForeignUnits::Unknown) {
        ForeignImportSettings settings;
        settings.target = target;
        settings.units = units;
        settings.askUnits = false;
        return settings;
    }

    std::vector<EntryRow> EntriesOf(const QString& car) {
        EXPECT_TRUE(store->OpenCar(car));
        return Entries();
    }

    QString LastMessage() const { return prompt.asked.empty() ? QString() : prompt.asked.back().text; }

    ScriptedPrompt prompt;
    ForeignImportReport report;
    QString reportText;
    const QString fuel = QStringLiteral("Fuel");
};
