#include "exchange/FailedImport.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"

bool AbandonImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt,
                   const QString& message) {
    transaction.Rollback();
    // Reopened also when it stayed open: the categories the import brought along are in the
    // list in memory, and the rollback took them out of the file.
    if (!store.OpenExistingCar(previous) && !previous.isEmpty())
        (void)store.OpenCar(QString()); // the car that was open is gone: any car, as at start
    prompt.Ask(message, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return false;
}

// A write the store refused undoes the whole import: the car that was open before is open
// again, as it was, and the user hears why.
bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt) {
    const QString reason = store.LastError();
    return AbandonImport(store, transaction, previous, prompt,
                         CText::tr("The data cannot be stored. Nothing was imported.\n%1").arg(reason));
}
