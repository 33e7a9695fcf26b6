/*
 * Exercises the category list's editing rules and its built-in cursor. AddCategory and
 * RemoveCategoryName report success as a bool, Names shows the resulting order, and FirstCategory
 * and NextCategory step through the names. The cursor belongs to the list, so one walk disturbs
 * another, and a walk has to begin with FirstCategory.
 */
#include "core/CategoryList.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// An empty string can mark the end because AddCategory refuses blank names. Walking an empty list
// fills it with the defaults.
QStringList Walk(CCategoryList& list) {
    QStringList names;
    for (QString n = list.FirstCategory(); !n.isEmpty(); n = list.NextCategory())
        names << n;
    return names;
}
} // namespace

TEST(CategoryList, TrimsAndRefusesCaseDuplicates) {
    CCategoryList list;
    EXPECT_TRUE(list.AddCategory(" Tyres "));
    EXPECT_FALSE(list.AddCategory("tyres"));
    EXPECT_FALSE(list.AddCategory("   "));
    EXPECT_EQ(list.Names(), QStringList{"Tyres"});
}

TEST(CategoryList, KeepsAlphabeticalOrderIgnoringCase) {
    CCategoryList list;
    list.AddDefaultCategories();
    list.AddCategory("tolls");
    EXPECT_EQ(list.Names(), (QStringList{"Fuel", "Maintenance", "tolls"}));
    list.AddCategory("Insurance");
    EXPECT_EQ(list.Names(), (QStringList{"Fuel", "Insurance", "Maintenance", "tolls"}));
    EXPECT_TRUE(list.RemoveCategoryName("INSURANCE"));
    EXPECT_FALSE(list.RemoveCategoryName("Insurance"));
}

TEST(CategoryList, FirstCategoryOnEmptyListAddsDefaults) {
    CCategoryList list;
    // This call must leave the list empty, or the next line would not show FirstCategory adding
    // the defaults.
    EXPECT_EQ(list.NextCategory(), "") << "no cursor before the first FirstCategory";
    EXPECT_EQ(list.FirstCategory(), "Fuel");
    EXPECT_EQ(list.Names(), (QStringList{"Fuel", "Maintenance"}));
    EXPECT_EQ(list.NextCategory(), "Maintenance");
    EXPECT_EQ(list.NextCategory(), "");
    EXPECT_EQ(list.NextCategory(), "");
    EXPECT_EQ(Walk(list), (QStringList{"Fuel", "Maintenance"}));
}

TEST(CategoryList, ExhaustedWalkStaysExhaustedUntilFirstCategory) {
    CCategoryList list;
    EXPECT_EQ(Walk(list), (QStringList{"Fuel", "Maintenance"}));
    // A name added after the end of a walk does not restart it.
    EXPECT_TRUE(list.AddCategory("Tolls"));
    EXPECT_EQ(list.NextCategory(), "");
    EXPECT_EQ(Walk(list), (QStringList{"Fuel", "Maintenance", "Tolls"}));
    // Nor does one added right after the last name was handed out.
    EXPECT_EQ(list.FirstCategory(), "Fuel");
    EXPECT_EQ(list.NextCategory(), "Maintenance");
    EXPECT_EQ(list.NextCategory(), "Tolls");
    // "Wipers" sorts after "Tolls", so a cursor that merely looked for a following name would
    // return it here.
    EXPECT_TRUE(list.AddCategory("Wipers"));
    EXPECT_EQ(list.NextCategory(), "");
}
