#pragma once
// Internal to the record store: the schema steps that rewrite stored property blobs.
//
// The file's layout is the store's own, but what a blob holds only the layers above know. They
// hand such a rewrite down (CRecordStore::HandDownSchemaRewrite) before the first store opens,
// and the schema upgrade applies it inside its transaction. A file with records is never taken
// to the new version without the rewrite it needs.

#include "core/RecordStore.h"

class CStoreConnection;

// Applies the rewrite handed down for the step to schema version toVersion. Without one, a file
// that holds no record passes (a new file); one with records fails with lastError set.
bool ApplySchemaRewrite(CStoreConnection& d, int toVersion);
// Registers the rewrite for the step to toVersion, replacing an earlier one.
void SetSchemaRewrite(int toVersion, CeSchemaRewrite rewrite);
