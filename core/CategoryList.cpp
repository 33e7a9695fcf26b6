#include "core/CategoryList.h"

#include "core/RecordStore.h"
#include "core/StringTable.h"

#include <algorithm>

namespace {

// QChar::toLower, without a call into Qt for the plain letters nearly every name is made of:
// each entry an import saves looks its category up in the list.
char16_t LowerCase(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
    return c.toLower().unicode();
}

} // namespace

int CompareCategoryNames(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = LowerCase(a[i]);
        const char16_t cb = LowerCase(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool CCategoryList::DeleteLegacyDatabase(CRecordStore& store, uint32_t carDatabaseType) {
    CeOid legacy = 0;
    {
        auto db = store.OpenDatabase(QStringLiteral("PendraluxGravelynthCategoryDB"), CeSortOrder(), false);
        if (db)
            legacy = db->DatabaseId();
    }
    CeDatabaseInfo info;
    if (legacy == 0 || !store.DatabaseInfo(legacy, &info))
        return true;
    // Older versions gave a car whose name begins with "CategoryDB" this very database name.
    if (info.type == carDatabaseType)
        return true;
    return store.DeleteDatabase(legacy);
}

bool CCategoryList::AddCategory(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const int order = CompareCategoryNames(m_names[i], trimmed);
        if (order == 0)
            return false;
        if (order > 0) {
            m_names.insert(i, trimmed);
            if (m_cursor > i)
                ++m_cursor;
            return true;
        }
    }
    m_names.append(trimmed);
    return true;
}

bool CCategoryList::RemoveCategoryName(const QString& name) {
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m_names.removeAt(i);
            if (m_cursor > i)
                --m_cursor;
            return true;
        }
    }
    return false;
}

void CCategoryList::ClearCategories() {
    m_names.clear();
    m_cursor = -1;
}

QString CCategoryList::FirstCategory() {
    if (m_names.isEmpty())
        AddDefaultCategories();
    m_cursor = 0;
    return NextCategory();
}

QString CCategoryList::NextCategory() {
    if (m_cursor < 0 || m_cursor >= m_names.size())
        return QString();
    const QString name = m_names[m_cursor++];
    // A walk that has handed out the last name is over: a name added later must not
    // restart it.
    if (m_cursor >= m_names.size())
        m_cursor = -1;
    return name;
}

void CCategoryList::AddDefaultCategories() {
    AddCategory(LoadStringRes(Str::Fuel));
    AddCategory(LoadStringRes(Str::Maintenance));
}

bool CCategoryList::Contains(const QString& name) const {
    return std::any_of(m_names.begin(), m_names.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}
