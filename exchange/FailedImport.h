#pragma once
// How an import that the store refuses to take ends. The CSV import and the Palm import share it.

#include <QString>

class CCarStore;
class CPrompt;
class CStoreTransaction;

// Rolls the import's transaction back, opens again the car that was open before (previous),
// tells the user the store's reason and answers false.
bool FailImport(CCarStore& store, CStoreTransaction& transaction, const QString& previous, CPrompt& prompt);
