#pragma once
// How an import that cannot be completed ends. The CSV import and the Palm import share it.

#include <QString>

class CCarStore;
class CPrompt;
class CStoreTransaction;

// Rolls the import's transaction back, opens again the car that was open before (previous),
// so the store's memory holds what the file holds, shows the message and answers false.
bool AbandonImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt,
                   const QString& message);
// AbandonImport with the car store's reason for refusing a write.
bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt);
// Commits the import's transaction; when that fails, AbandonImport with the record store's reason.
bool CommitImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt);
