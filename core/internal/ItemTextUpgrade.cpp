/*
 * Converts the item texts in stored car records in two passes: the first reads and converts in
 * memory, the second writes back only records whose blobs changed. Either returns false on a
 * database error. No transaction is opened here, so undoing rows already updated is up to the
 * caller.
 */
#include "core/internal/ItemTextUpgrade.h"

#include "core/CarHeader.h"
#include "core/CarStore.h"
#include "core/internal/PropertyCodec.h"
#include "core/internal/StoreConnection.h"

#include <utility>
#include <vector>

bool UpgradeItemTextsToUtf8(CStoreConnection& d) {
    // Collected in full, with the select closed, before any update touches the table it reads.
    std::vector<std::pair<int64_t, QByteArray>> changed;
    {
        CPropertyDecoder decoder(false);
        CStoreQuery headers(d, "SELECT r.id, r.props FROM records r JOIN databases b ON r.db = b.id"
                               " WHERE b.type = ?");
        headers.Bind(1, int64_t(CCarStore::kCarDatabaseType));
        while (headers.Next()) {
            CePropertyList props = headers.Props(1, decoder);
            bool touched = false;
            for (CeProperty& p : props) {
                if (p.id == CCarHeader::kPropReminders || p.id == CCarHeader::kPropRecurringCosts) {
                    const QByteArray converted = ItemListBlobTextsToUtf8(p.blob);
                    touched = touched || converted != p.blob;
                    p.blob = converted;
                }
            }
            if (touched)
                changed.emplace_back(headers.Int(0), EncodeProps(props));
        }
        // Next also ends the loop on an error.
        if (headers.Failed())
            return false;
    }
    for (const auto& [id, props] : changed) {
        CStoreQuery update(d, "UPDATE records SET props = ? WHERE id = ?");
        if (!update.BindBlob(1, props).Bind(2, id).Run())
            return false;
    }
    return true;
}
