// The vehicle card's compartments: their total raises the capacity, they are stored in grid order
// and replaced as a whole, loaded in name order, and only rows with a name and a capacity count.
#include "CatalogFixture.h"

#include "catalogs/QorVehicle.h"
#include "controls/QorEdit.h"
#include "controls/QorItemsGrid.h"
#include "support/VietnameseMarks.h"

#include <QCoreApplication>
#include <QDir>

namespace catalogtest {
namespace {

// Drives the vehicle card against a real database: a test opens a card, fills its boxes and the
// compartment grid, saves, then reads the rows back with SQL rather than trusting what the card
// shows. Rows inserted directly beforehand stand for vehicles stored earlier. Grid cells are set
// from code, so a test that changes them calls UpdateTotal before it checks the total and the
// capacity. Column 1 of the grid holds a compartment's name and column 2 its capacity, with the
// first compartment in row 1.
class VehicleCardTest : public CatalogFixture
{
protected:
    // An ID of 0 opens a card for a new vehicle, any other ID the stored one.
    std::unique_ptr<TfrmVehicle> vehicle(qint64 AID = 0) { return open<TfrmVehicle>("TfrmVehicle", details(ctVehicle), AID); }

    static QStringList compartments(qint64 AVehicle)
    {
        QStringList out;
        // A NULL name comes out as \N, so it cannot pass for an empty one; C++ and then SQL each
        // halve the backslashes. Ordering by ID shows the order in which the rows were inserted,
        // which the storage checks depend on.
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT IFNULL(NAME,'\\\\N') AS N, CAPACITY FROM tblvehiclecapacity "
                                                         "WHERE VEHICLE_ID = %1 ORDER BY ID")
                                              .arg(AVehicle));
        // QString::number ignores the locale, so 10.5 reads "10.5" here even under the Vietnamese
        // marks.
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("N")).AsString() + u'=' +
                       QString::number(rows->FieldByName(QStringLiteral("CAPACITY")).AsFloat());
        return out;
    }

    qint64 unit()
    {
        // Inserted on the first call and shared by the later ones in the same run, so the row must
        // outlive the test that created it.
        static qint64 id = insert(QStringLiteral("INSERT INTO tblunit SET NAME='Tấn'"));
        return id;
    }
};

TEST_F(VehicleCardTest, CompartmentsRaiseTheCapacityAndAreStoredInGridOrder)
{
    const qint64 tons = unit();
    auto card = vehicle();
    TQorItemsGrid *grid = card->grdCapacity;
    // A new card offers the first compartment by name.
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("Khoang 1"));
    EXPECT_EQ(grid->Cells(2, 1), QString());

    card->ControlAs<TQorEdit>(QStringLiteral("edtCODE"))->setText(QStringLiteral("XE01"));
    card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Xe bồn 12 khối"));
    card->ControlAs<TQorEdit>(QStringLiteral("ebtUnit_ID"))->SQLLookup()->SetID(tons);
    // Starts below the compartments' total, so that a raise can be seen.
    card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->setText(QStringLiteral("10"));
    // Typed as the cell editor would leave it.
    grid->HideInplaceEdit();
    grid->SetCells(2, 1, QStringLiteral("5"));
    // Moving down from a compartment names the empty row below it.
    grid->FocusCell(2, 2);
    EXPECT_EQ(grid->Cells(1, 2), QStringLiteral("Khoang 2"));
    grid->HideInplaceEdit();
    grid->SetCells(2, 2, QStringLiteral("7"));
    // Rows that are not compartments: a name without capacity, a capacity without name.
    grid->SetCells(1, 3, QStringLiteral("Khoang rỗng"));
    grid->SetCells(2, 3, QStringLiteral("0"));
    grid->SetCells(2, 4, QStringLiteral("3"));
    card->UpdateTotal();
    // The total also takes the 3 from the row without a name: 5 + 7 + 0 + 3 = 15, which lifts the
    // capacity from 10.
    EXPECT_DOUBLE_EQ(card->edtTotalPayment->text().toDouble(), 15);
    EXPECT_DOUBLE_EQ(card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->text().toDouble(), 15);
    // Without the 3 the total is 5 + 7 = 12. The nameless row is also gone before the save,
    // leaving the zero row as the one to be skipped.
    grid->SetCells(2, 4, QString());
    card->UpdateTotal();
    EXPECT_DOUBLE_EQ(card->edtTotalPayment->text().toDouble(), 12);
    // The capacity is raised, never lowered.
    EXPECT_DOUBLE_EQ(card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->text().toDouble(), 15);

    save(*card);
    // Stops here and prints the collected messages, since the lookups below need the saved row.
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblvehicle WHERE CODE='XE01'")).toLongLong();
    ASSERT_GT(id, 0);
    // The card and the list take the vehicle's ID, not a compartment's.
    EXPECT_EQ(card->CardDetails().ID, id);
    // The third row has a name but a capacity of 0, so it is not stored.
    EXPECT_EQ(compartments(id), (QStringList{QStringLiteral("Khoang 1=5"), QStringLiteral("Khoang 2=7")}));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CAPACITY FROM tblvehicle WHERE ID=%1").arg(id)).toDouble(), 15);
}

TEST_F(VehicleCardTest, StoredCompartmentsLoadInNameOrderAndAreReplacedOnSave)
{
    // CAPACITY is not set here, so the 105 expected below must come from the compartments.
    const qint64 id = insert(QStringLiteral("INSERT INTO tblvehicle SET CODE='XE02', NAME='Xe tải', UNIT_ID=%1").arg(unit()));
    // More compartments than the grid's designed rows, stored out of name order.
    for (int i = 14; i >= 1; --i)
        insert(QStringLiteral("INSERT INTO tblvehiclecapacity SET VEHICLE_ID=%1, NAME='K%2', CAPACITY=%3")
                   .arg(id)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i));
    // Kept to compare after the save: rows updated in place would leave this lowest ID unchanged.
    const qint64 firstBefore = Scalar(QStringLiteral("SELECT MIN(ID) FROM tblvehiclecapacity WHERE VEHICLE_ID=%1").arg(id)).toLongLong();
    auto card = vehicle(id);
    TQorItemsGrid *grid = card->grdCapacity;
    ASSERT_GE(grid->LastDataRow(), 14);
    // K14 was inserted first, so K01 in row 1 shows that the names decide the order, not the IDs.
    // The zero padding matters: as text, K10 would sort before K2.
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("K01"));
    EXPECT_EQ(grid->Cells(1, 14), QStringLiteral("K14"));
    EXPECT_DOUBLE_EQ(card->edtTotalPayment->text().toDouble(), 105); // 1 + 2 + ... + 14
    EXPECT_DOUBLE_EQ(card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->text().toDouble(), 105);

    // Only the header changes; the untouched compartments must still be written again.
    card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Xe tải lớn"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QStringList stored = compartments(id);
    ASSERT_EQ(stored.size(), 14);
    // Before the save K14 had the lowest ID; now K01 has it, because the rows were rewritten in
    // grid order.
    EXPECT_EQ(stored.first(), QStringLiteral("K01=1"));
    EXPECT_EQ(stored.last(), QStringLiteral("K14=14"));
    EXPECT_GT(Scalar(QStringLiteral("SELECT MIN(ID) FROM tblvehiclecapacity WHERE VEHICLE_ID=%1").arg(id)).toLongLong(),
              firstBefore);
}

TEST_F(VehicleCardTest, AVehicleWithoutCompartmentsOffersTheFirstAndStoresNone)
{
    const qint64 id = insert(QStringLiteral("INSERT INTO tblvehicle SET CODE='XE03', NAME='Xe máy', UNIT_ID=%1").arg(unit()));
    auto card = vehicle(id);
    EXPECT_EQ(card->grdCapacity->Cells(1, 1), QStringLiteral("Khoang 1"));
    EXPECT_EQ(card->grdCapacity->Cells(2, 1), QString());
    card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Xe máy 2"));
    // The offered row still has its name but no capacity, so it must not become a compartment.
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tblvehiclecapacity"), QStringLiteral("VEHICLE_ID=%1").arg(id)), 0);
}

// On a Vietnamese desktop (decimal ",", thousands "."): a compartment of 12,5 raises the capacity
// to 12,5, not 1250, also on a stored vehicle whose compartments outgrow its capacity.
TEST_F(VehicleCardTest, UnderTheVietnameseMarksTheCapacityKeepsItsDecimals)
{
    // Declared before the cards, so it is destroyed after them.
    const qortest::VietnameseMarks desktop;
    auto card = vehicle();
    card->ControlAs<TQorEdit>(QStringLiteral("edtCODE"))->setText(QStringLiteral("XE-VN"));
    card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Xe bồn"));
    card->ControlAs<TQorEdit>(QStringLiteral("ebtUnit_ID"))->SQLLookup()->SetID(unit());
    card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->setText(QStringLiteral("10"));
    card->grdCapacity->HideInplaceEdit();
    card->grdCapacity->SetCells(2, 1, QStringLiteral("12.5"));   // as the cell editor stores "12,5"
    card->UpdateTotal();
    EXPECT_EQ(card->edtTotalPayment->text(), QStringLiteral("12,50"));
    EXPECT_EQ(card->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->text(), QStringLiteral("12,50"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const qint64 id = Scalar(QStringLiteral("SELECT ID FROM tblvehicle WHERE CODE='XE-VN'")).toLongLong();
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CAPACITY FROM tblvehicle WHERE ID=%1").arg(id)).toDouble(), 12.5);

    // Stored 16 over compartments of 10,5 and 6: raised to their 16,5 when opened, and saved so.
    Exec(QStringLiteral("UPDATE tblvehicle SET CAPACITY=16 WHERE ID=%1").arg(id));
    // Changes every compartment the vehicle has, so it must run before the insert below; otherwise
    // both would be 10.5 and the total 21.
    Exec(QStringLiteral("UPDATE tblvehiclecapacity SET CAPACITY=10.5 WHERE VEHICLE_ID=%1").arg(id));
    insert(QStringLiteral("INSERT INTO tblvehiclecapacity SET VEHICLE_ID=%1, NAME='Khoang 2', CAPACITY=6").arg(id));
    auto stored = vehicle(id);
    EXPECT_EQ(stored->edtTotalPayment->text(), QStringLiteral("16,50"));   // 10.5 + 6
    // No UpdateTotal call comes first: loading alone must raise 16 to 16,50.
    EXPECT_EQ(stored->ControlAs<TQorEdit>(QStringLiteral("edtCapacity"))->text(), QStringLiteral("16,50"));
    stored->ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(QStringLiteral("Xe bồn 2"));
    save(*stored);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT CAPACITY FROM tblvehicle WHERE ID=%1").arg(id)).toDouble(), 16.5);
    EXPECT_EQ(compartments(id), (QStringList{QStringLiteral("Khoang 1=10.5"), QStringLiteral("Khoang 2=6")}));
}

TEST_F(VehicleCardTest, Screenshot)
{
    // The capacity of 16 equals the compartments' 6 + 10, so opening the card has nothing to
    // raise.
    const qint64 id = insert(QStringLiteral("INSERT INTO tblvehicle SET CODE='51C-12345', NAME='Xe bồn chở xăng dầu', "
                                            "UNIT_ID=%1, CAPACITY=16, NOTE='Giao hàng tuyến Thủ Đức'")
                                 .arg(unit()));
    insert(QStringLiteral("INSERT INTO tblvehiclecapacity SET VEHICLE_ID=%1, NAME='Khoang 1', CAPACITY=6").arg(id));
    insert(QStringLiteral("INSERT INTO tblvehiclecapacity SET VEHICLE_ID=%1, NAME='Khoang 2', CAPACITY=10").arg(id));
    auto card = vehicle(id);
    card->show();
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
    // Saving an image does not create missing folders; mkpath does, and also succeeds when the
    // folder already exists.
    QDir().mkpath(folder.path());
    EXPECT_TRUE(card->grab().save(folder.filePath(QStringLiteral("vehicle-card.png"))));
}

} // namespace
} // namespace catalogtest
