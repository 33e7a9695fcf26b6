#pragma once
// CCategoryList: the category names of the open car, unique with letter case ignored and
// kept in alphabetical order (compared as lower case). Owned by the car store, which fills
// it when a car opens and keeps its names alive through placeholder records.

#include <QString>
#include <QStringList>
#include <cstdint>

class CRecordStore;

class CCategoryList final {
public:
    // Deletes the legacy category database of older versions when the store has one and it
    // is not a car (a database of carDatabaseType). False when it could not be deleted.
    [[nodiscard]] static bool DeleteLegacyDatabase(CRecordStore& store, uint32_t carDatabaseType);

    // Trims blanks; false for an empty name or one already listed.
    bool AddCategory(const QString& name);
    bool RemoveCategoryName(const QString& name);
    void ClearCategories();
    // The first name; an empty list gets the default categories first.
    QString FirstCategory();
    // The next name, "" after the last one (and on every further call).
    QString NextCategory();
    void AddDefaultCategories();

    bool Contains(const QString& name) const;
    const QStringList& Names() const { return m_names; }
    int Count() const { return int(m_names.size()); }

private:
    QStringList m_names;
    qsizetype m_cursor = -1; // -1: before the first FirstCategory, or after the last name
};

// Orders category names as the list does: lower case, by code.
int CompareCategoryNames(const QString& a, const QString& b);
