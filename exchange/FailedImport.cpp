#include "exchange/FailedImport.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"

// A write the store refused undoes the whole import: the car that was open before is open
// again, as it was, and the user hears why.
bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt) {
    const QString reason = store.LastError();
    transaction.Rollback();
    if (!store.OpenExistingCar(previous) && !previous.isEmpty())
        (void)store.OpenCar(QString());
    prompt.Ask(Tr("The data cannot be stored. Nothing was imported.\n%1").arg(reason), CPrompt::Buttons::Ok,
               CPrompt::Icon::Error);
    return false;
}
