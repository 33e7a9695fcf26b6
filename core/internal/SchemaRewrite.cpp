/*
 * Keeps a process-wide table of blob conversions, keyed by the schema version they lead to, and
 * runs one over the stored records during an upgrade. Registration and lookup share a mutex, while
 * the conversion works on a copy outside it. An upgrade reads and converts every matching record
 * before it writes the first one back. It opens no transaction, so undoing a half-done run is up
 * to the caller.
 */
#include "core/internal/SchemaRewrite.h"

#include "core/internal/PropertyCodec.h"
#include "core/internal/StoreConnection.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::map<int, CeSchemaRewrite>& Rewrites() {
    static std::map<int, CeSchemaRewrite> rewrites;
    return rewrites;
}

// A backup's check hands the rewrites down again on its worker thread while the window's
// thread may open a store.
std::mutex& RewritesMutex() {
    static std::mutex mutex;
    return mutex;
}

bool HoldsRecords(CStoreConnection& d, bool* any) {
    CStoreQuery q(d, "SELECT EXISTS(SELECT 1 FROM records)");
    if (!q.Next())
        return false;
    *any = q.Int(0) != 0;
    return true;
}

} // namespace

void SetSchemaRewrite(int toVersion, CeSchemaRewrite rewrite) {
    const std::lock_guard<std::mutex> lock(RewritesMutex());
    Rewrites()[toVersion] = std::move(rewrite);
}

bool ApplySchemaRewrite(CStoreConnection& d, int toVersion) {
    // Copied out so that the lock is free again before the conversion runs over the whole file.
    CeSchemaRewrite rewrite;
    {
        const std::lock_guard<std::mutex> lock(RewritesMutex());
        const auto found = Rewrites().find(toVersion);
        if (found != Rewrites().end())
            rewrite = found->second;
    }
    if (!rewrite.convert) {
        bool any = false;
        if (!HoldsRecords(d, &any))
            return false;
        if (any)
            d.lastError = QStringLiteral("the store file needs an upgrade to version %1 that this program "
                                         "was not given; nothing was changed")
                              .arg(toVersion);
        return !any;
    }
    // Updates wait until the SELECT has ended: SQLite leaves open whether a running query meets a
    // row changed under it, and a row met twice would be converted twice.
    std::vector<std::pair<int64_t, QByteArray>> changed;
    {
        CPropertyDecoder decoder(false);
        CStoreQuery records(d, "SELECT r.id, r.props FROM records r JOIN databases b ON r.db = b.id"
                               " WHERE b.type = ?");
        records.Bind(1, int64_t(rewrite.databaseType));
        while (records.Next()) {
            CePropertyList props = records.Props(1, decoder);
            bool touched = false;
            for (CeProperty& p : props) {
                if (std::find(rewrite.properties.begin(), rewrite.properties.end(), p.id) ==
                    rewrite.properties.end())
                    continue;
                const QByteArray converted = rewrite.convert(p.blob);
                touched = touched || converted != p.blob;
                p.blob = converted;
            }
            if (touched)
                changed.emplace_back(records.Int(0), EncodeProps(props));
        }
        // Next() is false at the end and on an error alike; unasked, a broken read would pass for
        // a finished conversion.
        if (records.Failed())
            return false;
    }
    for (const auto& [id, props] : changed) {
        CStoreQuery update(d, "UPDATE records SET props = ? WHERE id = ?");
        // BindBlob makes no copy; changed keeps the bytes alive until Run has returned.
        if (!update.BindBlob(1, props).Bind(2, id).Run())
            return false;
    }
    return true;
}
