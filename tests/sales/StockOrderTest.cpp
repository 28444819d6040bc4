// The warehouse order over a company database made from the template: orders typed as a user
// types them (a code entered in a cell, then the line rules that follow the edit), saved and
// opened again.
#include "stock/StockFixture.h"

#include "support/LineDateFormats.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "framework/QorCoreCardList.h"
#include "platform/ui/ModalRunner.h"
#include "sales/QorListItemOrder.h"
#include "sales/QorSalesLists.h"
#include "sales/QorStockOrder.h"
#include "util/SqlGuards.h"
#include "catalogs/vouchers/QorImportForm.h"
#include "catalogs/vouchers/QorVoucherSettingsFile.h"
#include "platform/office/Workbook.h"
#include "support/TemplateWorkbook.h"
#include "support/TickedListRows.h"
#include "support/VietnameseMarks.h"
#include "support/XlsFixture.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QDialog>

using namespace stocktest;

namespace {

enum : int { kVehicle = 601, kDriver = 601, kOtherEmployee = 602 };

class StockOrderTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        RegisterSalesLists();
        RegisterStockOrderForms();
        Exec(QStringLiteral(
            "INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (601, 'NV01', 'Văn An', 'Trần'),"
            " (602, 'NV02', 'Thị Bình', 'Lê');"
            "INSERT INTO tblvehicle (ID, CODE, NAME, EMPLOYEE_ID, CAPACITY) VALUES (601, '51C-12345', 'Xe bồn 12 khối', 601, 12000),"
            " (602, '51C-55555', 'Xe tải nhỏ', 602, 2500);"
            "INSERT INTO tblvehiclecapacity (VEHICLE_ID, NAME, CAPACITY) VALUES (601, 'Ngăn 1', 5000), (601, 'Ngăn 2', 4000),"
            " (601, 'Ngăn 3', 3000);"
            "UPDATE tblsupplier SET ADDRESS = '12 Lê Lợi, Quận 1' WHERE ID = 501;"
            "UPDATE tblcustomer SET ADDRESS = '5 Trần Phú' WHERE ID = 501;"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblorderdetails; DELETE FROM tblorderheader; DELETE FROM tblinvoicestatus;"
                            " DELETE FROM tblstockreceive; DELETE FROM tblinvoiceheader;"
                            " UPDATE tbltranstypecatcompany SET CODE_FIRSTSTR = 'LN', CODE_COUNTCHARS = 8, CODE_FROM = 0"
                            " WHERE TRANSTYPECAT_ID = 14 AND COMPANY_ID = 1"));
    }

    static TQorCardDetails orderDetails(int ACommand)
    {
        TQorCardDetails d = details(ACommand);
        d.TABLENAME = QStringLiteral("tblorderheader");
        return d;
    }
    static std::unique_ptr<TfrmStockOrder> order(int ACommand, qint64 AID = 0,
                                                 const TQorCardDetails *ADetails = nullptr)
    {
        auto form = std::make_unique<TfrmStockOrder>();
        form->construct(nullptr, &cnn(), nullptr, ADetails ? *ADetails : orderDetails(ACommand), AID > 0, AID);
        return form;
    }
    void header(TfrmStockOrder &AForm)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(2));
        AForm.ebtStock->SQLLookup()->SetID(kStore);
    }
    // A new receipt order shown on screen as a user has it, its goods cells opening the goods list.
    std::unique_ptr<TfrmStockOrder> receiptOnScreen()
    {
        RegisterCoreCardList();
        auto form = order(167);
        form->resize(1100, 640);
        form->show();
        QApplication::processEvents();
        header(*form);
        return form;
    }
    static void item(TfrmStockOrder &AForm, int ARow, qint64 AItem)
    {
        AForm.grdTK->GotoCell(ocItem, ARow);
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(ocItem, ARow, AForm.edlInventory, AItem);
        AForm.grdTK->EditCellDone(ocItem, ARow);
    }
    static void type(TfrmStockOrder &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->GotoCell(ACol, ARow);
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void card(TfrmStockOrder &AForm, int ACol, int ARow, TQorEditBtnEditLink *ALink, qint64 AID)
    {
        AForm.grdTK->GotoCell(ACol, ARow);
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(ACol, ARow, ALink, AID);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void save(TfrmStockOrder &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }
    static double number(TfrmStockOrder &AForm, int ACol, int ARow) { return AForm.grdTK->Floats(ACol, ARow); }
    static int cardID(TfrmStockOrder &AForm, int ACol, int ARow)
    {
        const TQorCardDetails *c = AForm.grdTK->GetCellCardDetails(ACol, ARow);
        return c ? c->ID : 0;
    }
    static qint64 lastOrder() { return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblorderheader")).toLongLong(); }
    static QString orderRows()
    {
        QStringList sums;
        auto rows = Admin().Query(QStringLiteral("CHECKSUM TABLE tblorderheader, tblorderdetails, tblinvoicestatus"));
        for (rows->First(); !rows->Eof(); rows->Next())
            sums << rows->Fields(0).AsString() + u'=' + rows->Fields(1).AsString();
        return sums.join(u' ');
    }
    // "ID:ITEM_ID:QTY" of an order's lines in their order.
    static QStringList lines(qint64 AOrder)
    {
        QStringList out;
        auto rows = Admin().Query(QStringLiteral("SELECT ID, ITEM_ID, QTY FROM tblorderdetails WHERE INVOICEHEADER_ID = %1"
                                                 " ORDER BY LINE")
                                      .arg(AOrder));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << QStringLiteral("%1:%2:%3").arg(rows->Fields(0).AsString(), rows->Fields(1).AsString())
                       .arg(rows->Fields(2).AsFloat());
        return out;
    }
    // An order stored without the form: header AID of type AType with lines (item, quantity).
    void storedOrder(int AID, int AType, const QList<std::pair<int, double>> &ALines, const QString &AShipAddress = {})
    {
        Exec(QStringLiteral("INSERT INTO tblorderheader (ID, CODE, NAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID,"
                            " COMPANY_ID, PERIOD_ID, STOCK_ID, STATUS_ID, SHIPADDRESS) VALUES (%1, 'DH%1', 'Đơn %1', '%2', '%2', %3,"
                            " %4, 1, %5, 501, 1, %6)")
                 .arg(AID)
                 .arg(periodStart.addDays(1).toString(Qt::ISODate))
                 .arg(AType)
                 .arg(AType == 26 ? 18 : 17)
                 .arg(CurrentPeriodID)
                 .arg(AShipAddress.isEmpty() ? QStringLiteral("NULL") : u'\'' + SqlEscape(AShipAddress) + u'\''));
        int line = 0;
        for (const auto &[goods, qty] : ALines)
            Exec(QStringLiteral("INSERT INTO tblorderdetails (INVOICEHEADER_ID, LINE, ITEM_ID, UNIT_ID, QTY, ITEMSAMOUNT, AMOUNT,"
                                " STOCK_ID) VALUES (%1, %2, %3, 501, %4, 1000, %4 * 1000, 501)")
                     .arg(AID)
                     .arg(++line)
                     .arg(goods)
                     .arg(qty));
    }
};

// ------------------------------------------------------------------------------------------------
// Saving

// A new receipt order numbered "#AutoCode" without a description takes the next number of the
// receipt orders and a description made from it; its dates, screen type and rate are those of an
// order.
TEST_F(StockOrderTest, ANewReceiptOrderTakesTheNextNumberAndItsDescription)
{
    storedOrder(701, 25, {{kFifo, 1}});
    Exec(QStringLiteral("UPDATE tblorderheader SET CODE = 'LN000001' WHERE ID = 701"));
    auto form = order(167);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("LỆNH NHẬP HÀNG TẠI KHO"));
    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("#AutoCode"));
    header(*form);
    form->memNAME->clear();
    item(*form, 1, kFifo);
    type(*form, ocQty, 1, QStringLiteral("3"));
    type(*form, ocPrice, 1, QStringLiteral("20000"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const qint64 id = lastOrder();
    ASSERT_GT(id, 701);
    auto row = Admin().Query(QStringLiteral("SELECT CODE, NAME, TRANSTYPE_ID, SCREENTYPE_ID, RATE, BILLDATE, POSTEDDATE,"
                                            " ITEMSAMOUNT, STOCK_ID FROM tblorderheader WHERE ID = %1")
                                 .arg(id));
    EXPECT_EQ(row->Fields(0).AsString(), QStringLiteral("LN000002"));
    EXPECT_EQ(row->Fields(1).AsString(), QStringLiteral("Lệnh nhập số: [LN000002]"));
    EXPECT_EQ(row->Fields(2).AsInteger(), 25);
    EXPECT_EQ(row->Fields(3).AsInteger(), 17);
    EXPECT_EQ(row->Fields(4).AsFloat(), 1.0);
    EXPECT_EQ(row->Fields(5).AsDateTime().date(), periodStart.addDays(2));
    EXPECT_EQ(row->Fields(6).AsDateTime().date(), periodStart.addDays(2));
    EXPECT_EQ(row->Fields(7).AsFloat(), 60000.0);
    EXPECT_EQ(row->Fields(8).AsInteger(), kStore);
    EXPECT_EQ(value(QStringLiteral("SELECT AMOUNT FROM tblorderdetails WHERE INVOICEHEADER_ID = %1").arg(id)), 60000.0);
    EXPECT_EQ(value(QStringLiteral("SELECT STATUS_ID FROM tblinvoicestatus WHERE ORDERHEADER_ID = %1").arg(id)), 1.0);
}

// A new order starts on the day its kind remembers from the last one saved, and on today's date
// when it remembers none, as the other vouchers do: never on an empty date.
// A line's expiry is shown in the program's date format and read back in it: an order opened and
// saved unchanged keeps 2027-03-14 under every format the settings card accepts.
TEST_F(StockOrderTest, AnExpiryOpenedAndSavedUnchangedStaysUnderEveryDateFormat)
{
    qortest::DateFormatScope dateFormat;
    storedOrder(701, 25, {{kFifo, 1}});
    Exec(QStringLiteral("UPDATE tblorderdetails SET EXPIREDDATE = '2027-03-14' WHERE INVOICEHEADER_ID = 701"));
    const QString stored =
        QStringLiteral("SELECT IFNULL(DATE(EXPIREDDATE), 'NULL') FROM tblorderdetails WHERE INVOICEHEADER_ID = 701");
    for (const auto &c : qortest::kLineDateFormats) {
        SCOPED_TRACE(c.format);
        dateFormat.Use(c.format);
        auto form = order(167, 701);
        EXPECT_EQ(form->grdTK->Cells(ocExpiredDate, 1), QString::fromLatin1(c.expiry));
        form->grdTK->SetIsDirty(true);
        save(*form);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(Scalar(stored).toString(), QStringLiteral("2027-03-14"));
    }
}

TEST_F(StockOrderTest, ANewOrderStartsOnTheRememberedDayOrElseToday)
{
    // A working period that holds today (a new voucher starts inside the working period).
    const QVariant periodEnd = SessionInfo[lrPeriodEnd];
    SessionInfo[lrPeriodEnd] = QDate::currentDate().addYears(1);
    const std::pair<int, const char *> kinds[] = {{167, "STOCKORDERRECEIVE"}, {168, "STOCKRECEIVE"}};
    for (const auto &[command, section] : kinds) {
        SCOPED_TRACE(command);
        EXPECT_EQ(order(command)->dedBILLDATE->Value(), QDate::currentDate());
        const QDate remembered = periodStart.addDays(3);
        TIniFile(SessionInfo[SettingsFilePath].toString())
            .WriteFloat(QLatin1String(section), QStringLiteral("BILLDATE"), SettingsDayNumber(remembered));
        EXPECT_EQ(order(command)->dedBILLDATE->Value(), remembered);
    }
    SessionInfo[lrPeriodEnd] = periodEnd;
}

// Saving a stored order writes its lines as a difference: a replaced item deletes the old row and
// inserts a new one, a changed quantity updates the same row, a removed line is deleted.
TEST_F(StockOrderTest, AStoredOrderSavesItsLinesAsADifference)
{
    storedOrder(711, 25, {{kFifo, 1}, {kFifo2, 2}, {kFifo3, 3}});
    const QStringList before = lines(711);
    ASSERT_EQ(before.size(), 3);
    auto form = order(167, 711);
    ASSERT_EQ(form->grdTK->Cells(ocItem, 1), QStringLiteral("SM01"));
    item(*form, 1, kNoStock);
    type(*form, ocQty, 2, QStringLiteral("5"));
    form->grdTK->GotoCell(ocItem, 3);
    form->RemoveRow->click();
    ASSERT_TRUE(texts().contains(QStringLiteral("Bạn có muốn xóa dòng không?")));
    sink.clear();
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QStringList after = lines(711);
    ASSERT_EQ(after.size(), 2);
    EXPECT_NE(after[0].section(u':', 0, 0), before[0].section(u':', 0, 0)) << "a new row for the new goods";
    EXPECT_EQ(after[0].section(u':', 1), QStringLiteral("%1:1").arg(kNoStock));
    EXPECT_EQ(after[1], before[1].section(u':', 0, 1) + QStringLiteral(":5")) << "the same row, its quantity changed";
}

// Lines taken from two purchase orders are inserted as lines of the new order; the purchase
// orders keep theirs.
TEST_F(StockOrderTest, LinesFromTwoPurchaseOrdersAreInsertedNew)
{
    storedOrder(721, 13, {{kFifo, 4}});
    storedOrder(722, 13, {{kFifo2, 6}, {kFifo3, 7}});
    const QStringList sources = lines(721) + lines(722);
    auto form = order(167);
    header(*form);
    form->LoadOrderLines(QStringLiteral("721,722"), false);
    EXPECT_EQ(form->grdTK->Cells(ocItem, 0), QStringLiteral("MÃ HÀNG[3]"));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QStringList copied = lines(lastOrder());
    ASSERT_EQ(copied.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copied[i].section(u':', 0, 0), sources[i].section(u':', 0, 0));
        EXPECT_EQ(copied[i].section(u':', 1), sources[i].section(u':', 1));
    }
    EXPECT_EQ(lines(721) + lines(722), sources);
}

// "Đơn hàng" lists the purchase orders; the one chosen brings its lines, after the lines already
// there when the user keeps them.
TEST_F(StockOrderTest, APurchaseOrderChosenInItsListBringsItsLines)
{
    RegisterCoreCardList();
    storedOrder(725, 13, {{kFifo2, 6}, {kFifo3, 7}});
    auto form = order(167);
    header(*form);
    item(*form, 1, kNoStock);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    int listed = 0;
    runner.then([&](QDialog &ADialog) {
        auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
        for (int r = list.grd->FixedRows(); r < list.grd->FixedRows() + list.grd->DataRowCount(); ++r) {
            ++listed;
            if (list.grd->CellValue(1, r).toInt() == 725)
                list.grd->SetRow(r);
        }
        bool useDefault = true;
        list.DoSelectCommand(nullptr, useDefault);
    });
    sink.answer(7);   // No: the line typed first stays
    form->cmdOrder->click();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_GE(listed, 1);
    ASSERT_EQ(form->grdTK->CountValues(), 3) << texts().join(u'|').toStdString();
    EXPECT_EQ(cardID(*form, ocItem, 1), kNoStock);
    EXPECT_EQ(cardID(*form, ocItem, 2), kFifo2);
    EXPECT_EQ(number(*form, ocQty, 3), 7.0);
}

// A save that cannot keep a line's goods is refused and writes nothing: a code that names no
// goods; a stored order whose grid holds no goods line any more loses all its lines.
TEST_F(StockOrderTest, ACodeWithoutGoodsIsRefusedAndAnEmptiedOrderLosesItsLines)
{
    auto fresh = order(167);
    header(*fresh);
    item(*fresh, 1, kFifo);
    fresh->grdTK->SetCellCardDetailsID(ocItem, 2, fresh->edlInventory, 0);
    type(*fresh, ocItem, 2, QStringLiteral("KHONG'CO"));
    const QString before = orderRows();
    save(*fresh);
    EXPECT_TRUE(texts().contains(QStringLiteral("Lỗi tại mã hàng \"KHONG'CO\". Bạn hãy kiểm tra lại."))) << texts().join(u'|').toStdString();
    EXPECT_EQ(orderRows(), before);

    sink.clear();
    storedOrder(731, 25, {{kFifo, 1}, {kFifo2, 2}});
    auto stored = order(167, 731);
    for (int row : {2, 1}) {
        stored->grdTK->GotoCell(ocItem, row);
        stored->RemoveRow->click();
    }
    save(*stored);
    EXPECT_EQ(lines(731), QStringList());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblorderheader WHERE ID = 731")).toInt(), 1);
}

// An approver who may not change the order saves its status alone and is told so; choosing the
// same status again writes nothing and says nothing.
TEST_F(StockOrderTest, AnApproverSavesTheStatusAloneAndOnlyWhenItChanges)
{
    SessionInfo[lrApproveTrans] = 1;
    storedOrder(741, 26, {{kFifo, 1}});
    TQorCardDetails approver = orderDetails(168);
    approver.RightDetails.EDIT = false;
    approver.RightDetails.NotCheckRights = true;
    {
        auto form = order(168, 741, &approver);
        form->cbInvoiceStatus->SQLLookup()->SetID(3);
        type(*form, ocQty, 1, QStringLiteral("9"));
        save(*form);
    }
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình không lưu những thay đổi của chứng từ mà chỉ lưu trạng thái"
                                                  " là \"Đã duyệt\".")});
    EXPECT_EQ(value(QStringLiteral("SELECT STATUS_ID FROM tblorderheader WHERE ID = 741")), 3.0);
    EXPECT_EQ(lines(741), QStringList{lines(741).value(0).section(u':', 0, 1) + QStringLiteral(":1")});

    sink.clear();
    const QString before = orderRows();
    auto again = order(168, 741, &approver);
    again->cbInvoiceStatus->SQLLookup()->SetID(3);
    again->SetIsDirty(true);
    save(*again);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(orderRows(), before);
}

// ------------------------------------------------------------------------------------------------
// Loading

// An issue order shows under "CHƯA XUẤT" what stock issues linked to it have not yet delivered
// (10 - 4 = 6): an invoice's line set aside from the stock (FLAT) naming the order delivers
// nothing; a line without a note shows the order's shipping address.
TEST_F(StockOrderTest, TheUndeliveredQuantityIsTheOrderedLessTheDelivered)
{
    storedOrder(751, 26, {{kFifo, 10}, {kFifo2, 3}}, QStringLiteral("Kho 'B', 7 Hai Bà Trưng"));
    Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID, PERIOD_ID,"
                        " STOCK_ID, ORDERHEADER_ID) VALUES (9751, 'PX1', '%1', '%1', 5, 1, %2, 501, 751),"
                        " (9752, 'HD1', '%1', '%1', 4, 1, %2, 501, 751);"
                        "INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, FLAT) VALUES (9751, %3, 501, 4, NULL),"
                        " (9752, %3, 501, 10, 1)")
             .arg(periodStart.addDays(3).toString(Qt::ISODate))
             .arg(CurrentPeriodID)
             .arg(kFifo));
    auto form = order(168, 751);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("LỆNH XUẤT HÀNG TẠI KHO"));
    EXPECT_EQ(form->grdTK->Cells(ocUndelivered, 0), QStringLiteral("CHƯA XUẤT"));
    EXPECT_EQ(number(*form, ocUndelivered, 1), 6.0);
    EXPECT_EQ(number(*form, ocUndelivered, 2), 3.0);
    EXPECT_EQ(form->grdTK->Cells(ocNote, 1), QStringLiteral("Kho 'B', 7 Hai Bà Trưng"));
    EXPECT_EQ(form->edtTotalQty->FloatValue(), 13.0);
}

// An order linked to another voucher shows that voucher's lines in a grid that cannot be edited,
// and its save writes its header and never those lines.
TEST_F(StockOrderTest, ALinkedOrderShowsItsVouchersLinesAndSavesItsHeaderOnly)
{
    storedOrder(761, 13, {{kFifo, 4}, {kFifo2, 5}});
    storedOrder(762, 25, {});
    Exec(QStringLiteral("UPDATE tblorderheader SET INVOICELINK_ID = 761 WHERE ID = 762"));
    const QStringList linked = lines(761);
    auto form = order(167, 762);
    EXPECT_FALSE(form->grdTK->isEnabled());
    EXPECT_EQ(form->grdTK->CountValues(), 2);
    EXPECT_EQ(number(*form, ocQty, 2), 5.0);
    form->memNAME->setPlainText(QStringLiteral("Nhận theo đơn \"DH761\""));
    save(*form);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM tblorderheader WHERE ID = 762")).toString(),
              QStringLiteral("Nhận theo đơn \"DH761\""));
    EXPECT_EQ(lines(761), linked);
    EXPECT_TRUE(lines(762).isEmpty());
}

// ------------------------------------------------------------------------------------------------
// Line entry

// A vehicle with three compartments typed on a line without a quantity gives a line per
// compartment with its capacity and the driver as receiver; a fuel company fills the standard
// quantity as well.
TEST_F(StockOrderTest, AVehicleWithCompartmentsGivesALinePerCompartment)
{
    for (const bool petrol : {false, true}) {
        SCOPED_TRACE(petrol ? "petrol" : "goods");
        SessionInfo[lrPetrol] = petrol ? 1 : 0;
        auto form = order(168);
        header(*form);
        item(*form, 1, kFifo);
        type(*form, ocQty, 1, QStringLiteral("0"));
        type(*form, ocPrice, 1, QStringLiteral("20"));
        card(*form, ocVehicle, 1, form->edlVehicle, kVehicle);
        const double expected[] = {5000, 4000, 3000};
        for (int row = 1; row <= 3; ++row) {
            EXPECT_EQ(cardID(*form, ocItem, row), kFifo) << row;
            EXPECT_EQ(number(*form, ocQty, row), expected[row - 1]) << row;
            EXPECT_EQ(number(*form, ocActQty, row), petrol ? expected[row - 1] : 0.0) << row;
            EXPECT_EQ(cardID(*form, ocEmployee, row), kDriver) << row;
            EXPECT_EQ(form->grdTK->Cells(ocLine, row), QString::number(row));
        }
        EXPECT_TRUE(form->grdTK->Cells(ocItem, 4).isEmpty());
        EXPECT_EQ(form->edtTotal->FloatValue(), 12000.0 * 20);
        EXPECT_EQ(form->grdTK->Cells(ocQty, 0), petrol ? QStringLiteral("Slg TT") : QStringLiteral("SLG"));
    }
}

// A vehicle on a line that has a quantity only fills an empty receiver; a compartment picked in
// the vehicle list sets the quantity to its capacity, and one whose capacity is no number
// changes nothing.
TEST_F(StockOrderTest, AVehicleOnALineWithAQuantityOrAPickedCompartment)
{
    auto form = order(168);
    header(*form);
    item(*form, 1, kFifo);
    type(*form, ocQty, 1, QStringLiteral("7"));
    card(*form, ocVehicle, 1, form->edlVehicle, kVehicle);
    EXPECT_EQ(number(*form, ocQty, 1), 7.0);
    EXPECT_EQ(cardID(*form, ocEmployee, 1), kDriver);
    EXPECT_TRUE(form->grdTK->Cells(ocItem, 2).isEmpty());

    const auto pick = [&](const QStringList &APairs) {
        form->grdTK->SetCellCardDetailsID(ocVehicle, 1, form->edlVehicle, kVehicle);
        TQorCardDetails *vehicle = form->grdTK->GetCellCardDetails(ocVehicle, 1);
        vehicle->HasArrayResult = true;
        vehicle->ArrayResult = APairs;
        form->grdTK->GotoCell(ocVehicle, 1);
        form->grdTK->EditCellDone(ocVehicle, 1);
    };
    pick({QStringLiteral("CAPACITY=abc"), QStringLiteral("EMPLOYEE_ID=602")});
    EXPECT_EQ(number(*form, ocQty, 1), 7.0);
    pick({QStringLiteral("CAPACITY=4000"), QStringLiteral("EMPLOYEE_ID=602")});
    EXPECT_EQ(number(*form, ocQty, 1), 4000.0);
    EXPECT_EQ(cardID(*form, ocEmployee, 1), kOtherEmployee);
    EXPECT_FALSE(form->grdTK->GetCellCardDetails(ocVehicle, 1)->HasArrayResult);
    // The list gives a capacity as its data set holds it: under ',' for decimals and '.' for
    // thousands "4500.5" is still 4,500.5 (read with the user's marks it would be 45,005).
    const qortest::VietnameseMarks marks(true);
    pick({QStringLiteral("CAPACITY=4500.5"), QStringLiteral("EMPLOYEE_ID=602")});
    EXPECT_EQ(number(*form, ocQty, 1), 4500.5);
}

// The amount follows the price and the quantity, or the converted price and the converted
// quantity; each price clears the other. A quantity typed while the rate is 0 makes the rate 1.
TEST_F(StockOrderTest, TheAmountFollowsEitherPrice)
{
    auto form = order(167);
    header(*form);
    item(*form, 1, kFifo);
    type(*form, ocQty, 1, QStringLiteral("3"));
    EXPECT_EQ(number(*form, ocRateQty, 1), 1.0);
    EXPECT_EQ(number(*form, ocActQty, 1), 3.0);
    type(*form, ocPrice2, 1, QStringLiteral("5"));
    type(*form, ocPrice, 1, QStringLiteral("20000"));
    EXPECT_EQ(number(*form, ocPrice2, 1), 0.0);
    EXPECT_EQ(number(*form, ocAmount, 1), 60000.0);
    type(*form, ocRateQty, 1, QStringLiteral("0.25"));
    type(*form, ocActQty, 1, QStringLiteral("0.25"));
    type(*form, ocPrice2, 1, QStringLiteral("240000"));
    EXPECT_EQ(number(*form, ocPrice, 1), 0.0);
    EXPECT_EQ(number(*form, ocAmount, 1), 60000.0);
    EXPECT_EQ(form->edtTotal->FloatValue(), 60000.0);
}

// A second line takes what it leaves empty from the line above; an object chosen on a receipt
// order puts the supplier's own address into an empty note, and the count of lines follows.
TEST_F(StockOrderTest, ASecondLineTakesTheDefaultsOfTheLineAbove)
{
    auto form = order(167);
    header(*form);
    item(*form, 1, kFifo);
    card(*form, ocObject, 1, form->edlOBJECT, kSupplier);
    EXPECT_EQ(form->grdTK->Cells(ocNote, 1), QStringLiteral("12 Lê Lợi, Quận 1"));
    card(*form, ocEmployee, 1, form->edlEmployee, kOtherEmployee);
    card(*form, ocVehicle, 1, form->edlVehicle, 602);
    item(*form, 2, kFifo2);
    EXPECT_EQ(cardID(*form, ocObject, 2), kSupplier);
    EXPECT_EQ(cardID(*form, ocEmployee, 2), kOtherEmployee);
    EXPECT_EQ(cardID(*form, ocVehicle, 2), 602);
    EXPECT_EQ(cardID(*form, ocStock, 2), kStore);
    EXPECT_EQ(form->grdTK->Cells(ocNote, 2), QStringLiteral("12 Lê Lợi, Quận 1"));
    item(*form, 3, kFifo3);
    EXPECT_EQ(form->grdTK->Cells(ocItem, 0), QStringLiteral("MÃ HÀNG[3]"));
}

// "Hàng cần mua" with four rows ticked in the reorder list adds four lines, each with the list's
// supplier, quantity, cost and amount; closing the list with Cancel changes nothing.
TEST_F(StockOrderTest, FourTickedGoodsToBuyBecomeFourLines)
{
    RegisterCoreCardList();
    Exec(QStringLiteral("UPDATE tblinventory SET MIN_IN_STOCK = 10, MAXRECEIVE = 20, SUPPLIER_ID = 501, PURCHASEUNIT_ID = 501"
                        " WHERE ID IN (502, 503, 504, 505)"));
    auto form = order(167);
    header(*form);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    runner.then([](QDialog &ADialog) { ADialog.reject(); });
    form->cmdRequire->click();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(form->grdTK->CountValues(), 0);

    runner.then([](QDialog &ADialog) {
        auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("DANH SÁCH HÀNG CẦN MUA"));
        for (int r = list.grd->FixedRows(); r < list.grd->FixedRows() + list.grd->DataRowCount(); ++r)
            if (list.grd->CellValue(1, r).toInt() >= 502 && list.grd->CellValue(1, r).toInt() <= 505)
                list.grd->SetCheckBoxState(0, list.grd->RealRowIndex(r), true);
        bool useDefault = true;
        list.DoSelectCommand(nullptr, useDefault);
    });
    form->cmdRequire->click();
    ASSERT_EQ(form->grdTK->CountValues(), 4);
    QSet<int> goods;
    for (int row = 1; row <= 4; ++row) {
        goods.insert(cardID(*form, ocItem, row));
        EXPECT_EQ(cardID(*form, ocObject, row), kSupplier) << row;
        EXPECT_EQ(number(*form, ocQty, row), 20.0) << row;
        const double cost = value(QStringLiteral("SELECT PURCHASEPRICE FROM tblinventory WHERE ID = %1")
                                      .arg(cardID(*form, ocItem, row)));
        EXPECT_EQ(number(*form, ocPrice, row), cost) << row;
        EXPECT_EQ(number(*form, ocAmount, row), 20 * cost) << row;
    }
    EXPECT_EQ(goods, (QSet<int>{502, 503, 504, 505}));
    Exec(QStringLiteral("UPDATE tblinventory SET MIN_IN_STOCK = 0, MAXRECEIVE = 0 WHERE ID IN (502, 503, 504, 505)"));
}

// Three goods ticked in the list the goods cell's editor opens on a receipt order: each becomes a
// line of its own with its code and name, and the editor closing on the last of them writes nothing
// of the list's joined choice over it.
TEST_F(StockOrderTest, GoodsTickedThroughTheCellEditorEachKeepTheirLine)
{
    auto form = receiptOnScreen();
    item(*form, 1, kAverage);
    type(*form, ocQty, 1, QStringLiteral("1"));
    testsupport::ChooseTickedThroughCellEditor(*form->grdTK, *form->edlInventory, ocItem, 2, {kFifo, kFifo2, kFifo3});

    // The list gives its rows by code: CF01, SM01, TR01.
    QStringList got;
    for (int r = 1; r <= 4; ++r)
        got << QStringLiteral("%1 %2 %3 %4 =%5")
                   .arg(form->grdTK->Cells(ocLine, r), form->grdTK->Cells(ocItem, r), form->grdTK->Cells(ocName, r))
                   .arg(cardID(*form, ocItem, r))
                   .arg(number(*form, ocQty, r));
    EXPECT_EQ(got, (QStringList{"1 BB01 Bánh bông lan 501 =1", "2 CF01 Cà phê Buôn Ma Thuột 504 =1",
                                "3 SM01 Sữa Mộc Châu 502 =1", "4 TR01 Trà Thái Nguyên 503 =1"}));
    EXPECT_EQ(form->grdTK->Cells(ocItem, 0), QStringLiteral("MÃ HÀNG[4]"));
}

// Goods ticked on the first of two lines: the first goods take that line, the others come between
// it and the line below, which keeps its goods.
TEST_F(StockOrderTest, GoodsTickedAboveAFilledLineLeaveItBe)
{
    auto form = receiptOnScreen();
    item(*form, 1, kAverage);
    item(*form, 2, kNoStock);
    testsupport::ChooseTickedThroughCellEditor(*form->grdTK, *form->edlInventory, ocItem, 1, {kFifo, kFifo2, kFifo3});

    QStringList got;
    for (int r = 1; r <= 5; ++r)
        got << QStringLiteral("%1 %2 %3")
                   .arg(form->grdTK->Cells(ocLine, r), form->grdTK->Cells(ocItem, r))
                   .arg(cardID(*form, ocItem, r));
    EXPECT_EQ(got, (QStringList{"1 CF01 504", "2 SM01 502", "3 TR01 503", "4 NM01 505", "  0"}));
}

// ------------------------------------------------------------------------------------------------
// Workbook templates

// A sheet serves the screen types its own SCREENTYPE lists: one "=" and the quotes dropped, the
// rest split at the commas; a list that is not all numbers serves none.
TEST_F(StockOrderTest, ASheetServesTheScreenTypesItsOwnNameLists)
{
    QTemporaryDir dir;
    const QString any = dir.filePath(QStringLiteral("any.xlsx"));
    testsupport::WriteTemplateWorkbook(any, {{QStringLiteral("A"), {}, {}}});
    const struct
    {
        const char *formula;   // nullptr: the sheet declares nothing
        int screenType;
        bool serves;
    } cases[] = {{"=\"2,6\"", 2, true}, {"=\"2,6\"", 6, true}, {"=\"6\"", 2, false}, {"=\"6\"", 6, true},
                 {nullptr, 2, false},  {"=\"x,2\"", 2, false}, {"=\" 2 , 6\"", 6, true}};
    for (const auto &c : cases) {
        office::Workbook book;
        const office::Worksheet *sheet = book.addSheet(QStringLiteral("Mẫu"));
        book.addSheet(QStringLiteral("Khác"));
        book.setName({QStringLiteral("SCREENTYPE"), QStringLiteral("=\"2,6\""), QStringLiteral("Khác")});
        if (c.formula)
            book.setName({QStringLiteral("SCREENTYPE"), QString::fromUtf8(c.formula), QStringLiteral("Mẫu")});
        const TQorImportForm importer(nullptr, any, c.screenType);
        EXPECT_EQ(importer.IsImportSheet(book, *sheet), c.serves) << (c.formula ? c.formula : "none") << " " << c.screenType;
    }
}

// An issue order read from a workbook whose third sheet alone declares issue orders: the header
// from B3 to B6; one line per row with a code in column B, numbered without the empty row; units
// and objects found by their names in another letter case; amounts from column G except the last
// line's, which becomes price times quantity. The lines the order held before are replaced.
TEST_F(StockOrderTest, AnIssueOrderIsReadFromTheSheetThatServesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lenh-xuat.xlsx"));
    const QDate day = periodStart.addDays(6);
    testsupport::WriteTemplateWorkbook(
        path, {{QStringLiteral("HuongDan"), {{QStringLiteral("A1"), QStringLiteral("Mẫu lệnh nhập, lệnh xuất")}}, {}},
               {QStringLiteral("Nhap"), {{QStringLiteral("B4"), QStringLiteral("SAI")}},
                {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"2\"")},
                 {QStringLiteral("DETAILS_STARTROW"), QStringLiteral("=Nhap!$A$11")}}},
               {QStringLiteral("Xuat"),
                {{QStringLiteral("B3"), day},
                 {QStringLiteral("B4"), QStringLiteral("LX-0007")},
                 {QStringLiteral("B5"), QStringLiteral("KHO1")},
                 {QStringLiteral("B6"), QStringLiteral("Xuất cho cửa hàng \"Đức Thành\"")},
                 {QStringLiteral("B11"), QStringLiteral("TR01")}, {QStringLiteral("D11"), QStringLiteral("cái")},
                 {QStringLiteral("E11"), 1.0}, {QStringLiteral("F11"), 1000.0}, {QStringLiteral("G11"), 1000.0},
                 {QStringLiteral("H11"), QStringLiteral("cửa hàng đức thành")},
                 {QStringLiteral("I11"), QStringLiteral("51C-12345")},
                 {QStringLiteral("C12"), QStringLiteral("dòng trống")},
                 {QStringLiteral("B13"), QStringLiteral("SM01")}, {QStringLiteral("E13"), 3.0},
                 {QStringLiteral("F13"), 10000.0}, {QStringLiteral("G13"), 60000.0},
                 {QStringLiteral("N13"), QStringLiteral("Giao trước 9 giờ")},
                 {QStringLiteral("B14"), QStringLiteral("CF01")}, {QStringLiteral("E14"), 2.0},
                 {QStringLiteral("F14"), 2500.0}, {QStringLiteral("G14"), 1.0}},
                {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"6\"")},
                 {QStringLiteral("DETAILS_STARTROW"), QStringLiteral("=Xuat!$A$11")}}}});
    auto form = order(168);
    header(*form);
    item(*form, 1, kNoStock);
    item(*form, 2, kNoStock);
    form->ImportFromExcel(path);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    EXPECT_EQ(form->edtCODE->text(), QStringLiteral("LX-0007"));
    EXPECT_EQ(form->dedBILLDATE->Value(), day);
    EXPECT_EQ(form->ebtStock->SQLLookup()->ID(), kStore);
    EXPECT_EQ(form->memNAME->toPlainText(), QStringLiteral("Xuất cho cửa hàng \"Đức Thành\""));
    const struct
    {
        const char *code;
        int item;
        double qty, amount;
    } expected[] = {{"TR01", kFifo2, 1, 1000}, {"SM01", kFifo, 3, 60000}, {"CF01", kFifo3, 2, 5000}};
    for (int row = 1; row <= 3; ++row) {
        const auto &e = expected[row - 1];
        EXPECT_EQ(form->grdTK->Cells(ocLine, row), QString::number(row));
        EXPECT_EQ(form->grdTK->Cells(ocItem, row), QString::fromUtf8(e.code));
        EXPECT_EQ(cardID(*form, ocItem, row), e.item) << row;
        EXPECT_EQ(number(*form, ocQty, row), e.qty) << row;
        EXPECT_EQ(number(*form, ocAmount, row), e.amount) << row;
        EXPECT_TRUE(form->LineInfo(row)) << row;
    }
    EXPECT_TRUE(form->grdTK->Cells(ocItem, 4).isEmpty());
    EXPECT_EQ(cardID(*form, ocUnit, 1), kPiece);
    EXPECT_EQ(cardID(*form, ocObject, 1), kCustomer);
    EXPECT_EQ(cardID(*form, ocVehicle, 1), kVehicle);
    EXPECT_EQ(form->grdTK->Cells(ocNote, 2), QStringLiteral("Giao trước 9 giờ"));
    EXPECT_EQ(form->grdTK->Cells(ocItem, 0), QStringLiteral("MÃ HÀNG[3]"));
    EXPECT_EQ(form->edtTotal->FloatValue(), 66000.0);
    EXPECT_TRUE(form->grdTK->IsDirty());
}

// A template the import cannot use says so with the stage it reached and, where there is one, the
// cause; nothing is saved.
TEST_F(StockOrderTest, ATemplateThatCannotBeReadSaysWhy)
{
    QTemporaryDir dir;
    const QString noStart = dir.filePath(QStringLiteral("khong-dong-dau.xlsx"));
    testsupport::WriteTemplateWorkbook(
        noStart, {{QStringLiteral("Xuat"), {{QStringLiteral("B4"), QStringLiteral("LX-0008")}},
                   {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"6\"")}}}});
    const QString wrongType = dir.filePath(QStringLiteral("sai-loai.xlsx"));
    testsupport::WriteTemplateWorkbook(wrongType, {{QStringLiteral("Xuat"), {}, {{QStringLiteral("SCREENTYPE"), QStringLiteral("=\"x,6\"")}}}});
    const QString old = dir.filePath(QStringLiteral("mau-cu.xls"));
    testsupport::WriteXlsFile(old, {{QStringLiteral("Xuat"), {{QStringLiteral("LX-0009")}}}});
    const QString damaged = dir.filePath(QStringLiteral("hong.xlsx"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 not a workbook");
    }
    const struct
    {
        QString path;
        QString start;   // how the message begins
        bool whole;      // the message is that and no more
    } cases[] = {{noStart, QStringLiteral("Error when \"Importing.\"\r\n"), false},
                 {wrongType, QStringLiteral("Error when \"Open the source sheet.\""), true},
                 {old, QStringLiteral("Error when \"Open the source sheet.\"\r\nMẫu nhập phiếu phải là tập tin .xlsx hoặc .xlsm."),
                  true},
                 {damaged, QStringLiteral("Error when \"Open Excel File.\"\r\n"), false}};
    const QString before = orderRows();
    for (const auto &c : cases) {
        sink.clear();
        auto form = order(168);
        form->ImportFromExcel(c.path);
        ASSERT_EQ(texts().size(), 1) << c.path.toStdString();
        EXPECT_TRUE(texts()[0].startsWith(c.start)) << texts()[0].toStdString();
        EXPECT_EQ(texts()[0] == c.start, c.whole) << "the cause follows where there is one: " << texts()[0].toStdString();
    }
    EXPECT_EQ(orderRows(), before);
}

// Without a file the importer asks for one; closing the dialog says there is none to read.
TEST_F(StockOrderTest, AnImportWithoutAFileSaysSo)
{
    auto form = order(167);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse{runner};
    runner.then([](QDialog &ADialog) { ADialog.reject(); });
    form->ImportFromExcel();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Không có tập tin Excel để nhập.")});
}

} // namespace
