// The report variables record: a value that each routine changes on its own copy.
#include "reports/engine/QorTypesApp.h"

#include <gtest/gtest.h>

TEST(QorReportVars, ACardFilterOfOneIdFiltersAsItsListAndCopiesStayApart)
{
    // The three records cover an ID alone, a list alone and both. A list wins over the ID: 3 with
    // "1,2" gives "1,2", and neither gives an empty text.
    TQorCardDetails one;
    one.ID = 7;
    TQorCardDetails listed;
    listed.ListIDs = QStringLiteral("7");
    TQorCardDetails both;
    both.ID = 3;
    both.ListIDs = QStringLiteral("1,2");
    EXPECT_EQ(CardDetailsIDs(one), CardDetailsIDs(listed));
    EXPECT_EQ(CardDetailsIDs(both), "1,2");
    EXPECT_EQ(CardDetailsIDs(TQorCardDetails()), "");

    TQorReportVars caller;
    caller.Stock.ListIDs = QStringLiteral("4");
    caller.Title = QStringLiteral("Thẻ kho");
    TQorReportVars copy = caller;
    // Appending, clearing and assigning each touch the copy alone, nested Stock included, so a
    // routine may change its record without the caller seeing it.
    copy.Stock.ListIDs += QStringLiteral(",5");
    copy.Title.clear();
    copy.Date1 = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    EXPECT_EQ(caller.Stock.ListIDs, "4");
    EXPECT_EQ(caller.Title, "Thẻ kho");
    EXPECT_TRUE(caller.Date1.isNull());
}

TEST(QorReportVars, ActionSetsKeepEveryActionInItsBit)
{
    TQorActionPrints actions{apDesign, apPrint};
    // Two actions set two bits; taking out apDesign leaves 0b010, so apPrint is bit 1 and apDesign
    // bit 2.
    EXPECT_EQ(actions.Bits, 0b110);
    EXPECT_TRUE(actions.Contains(apDesign));
    EXPECT_TRUE(actions.Contains(apPrint));
    EXPECT_FALSE(actions.Contains(apPrintPreview));
    actions.Exclude(apDesign);
    EXPECT_EQ(actions.Bits, 0b010);
    EXPECT_TRUE(TQorReportVars().ActionPrint.IsEmpty());
}
