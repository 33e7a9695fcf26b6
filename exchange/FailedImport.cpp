#include "exchange/FailedImport.h"

#include "core/CarStore.h"
#include "core/Prompt.h"
#include "core/StringTable.h"

bool AbandonImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt,
                   const QString& message) {
    transaction.Rollback();
    CeDatabaseInfo info;
    const bool stillOpen = store.IsCarOpen() && store.CurrentCarName() == previous &&
                           store.RecordStore().DatabaseInfo(store.DatabaseId(), &info);
    if (stillOpen) {
        // The rollback took the imported records out of the file, but the categories they
        // brought are still listed in memory, and closing the car would keep each of them as a
        // placeholder. Not reopened: closing writes, and on a full disk that would fail.
        store.RebuildCategoryList();
    } else if (!store.OpenExistingCar(previous) && !previous.isEmpty()) {
        // A car made for the import went with the rollback; the car that was open is gone too.
        (void)store.OpenCar(QString()); // any car, as at start; the message below is the news
    }
    prompt.Ask(message, CPrompt::Buttons::Ok, CPrompt::Icon::Error);
    return false;
}

// A write the store refused undoes the whole import: the car that was open before is open
// again, as it was, and the user hears why.
namespace {

bool RefusedImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt,
                   const QString& reason) {
    return AbandonImport(store, transaction, previous, prompt,
                         CText::tr("The data cannot be stored. Nothing was imported.\n%1").arg(reason));
}

} // namespace

bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt) {
    return RefusedImport(store, transaction, previous, prompt, store.LastError());
}

bool CommitImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous,
                  CPrompt& prompt) {
    // A commit is no car store operation: its reason is the record store's alone.
    return transaction.Commit() ||
           RefusedImport(store, transaction, previous, prompt, store.RecordStore().LastError());
}
