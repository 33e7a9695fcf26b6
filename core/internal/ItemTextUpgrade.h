#pragma once
// Internal to the record store: one of its schema steps.
//
// Before schema version 2 the item blobs of the car headers (reminders, recurring costs) held
// their titles and categories in Windows-1252, which loses every character that code page
// lacks; from version 2 on they hold UTF-8. This step rewrites the stored blobs once, inside
// the schema upgrade's transaction.

class CStoreConnection;

bool UpgradeItemTextsToUtf8(CStoreConnection& d);
