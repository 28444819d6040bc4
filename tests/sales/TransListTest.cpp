// The voucher list over a company database made from the template: which vouchers each kind of
// user sees, which voucher types each command lists, the opening balances without dates, the
// delete that skips locked vouchers and recalculates the costs of what stays, and a voucher
// generated from another one.
#include "stock/StockFixture.h"

#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "sales/QorSalesLists.h"
#include "sales/QorTransList.h"
#include "shell/QorCommandDispatch.h"
#include "stock/QorSalePayment.h"

#include <QDialog>
#include <QMenu>

#include <set>

using namespace stocktest;

namespace {

class TransListTest : public StockFixture
{
public:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        RegisterSalesLists();
        RegisterStockForms();
        RegisterPaymentForms();
        // Three clerks: 801 and 802 share group 91, 802 is also in 92, 803 is in no group; a second
        // store.
        Exec(QStringLiteral(
            "INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (801, 'an', 'an', 0), (802, 'binh', 'binh', 0),"
            " (803, 'chi', 'chi', 0);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (91, 'Bán hàng', 0), (92, 'Kho', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (801, 91), (802, 91), (802, 92);"
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (502, 'KHO2', 'Kho Thủ Đức');"));
    }

protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        Exec(QStringLiteral("DELETE FROM tblinvoiceheader"));
        savedGroups = UserGroupIDList;
        savedStocks = UserStockIDList;
        savedCompanies = UserCompanyIDList;
    }
    void TearDown() override
    {
        UserGroupIDList = savedGroups;
        UserStockIDList = savedStocks;
        UserCompanyIDList = savedCompanies;
        StockFixture::TearDown();
    }

    // A voucher of the type written as a form writes its header, dated ADays into the period.
    void voucher(int AID, int AType, int ADays, int AUser = 0, int AStock = 0, int AStatus = 1, int ALocked = 0)
    {
        const QString date = QStringLiteral("'") + periodStart.addDays(ADays).toString(Qt::ISODate) + QStringLiteral(" 08:00:00'");
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, BILLDATE, POSTEDDATE, TRANSTYPE_ID, COMPANY_ID,"
                            " PERIOD_ID, USER_ID, STOCK_ID, ITEMSAMOUNT, TAXAMOUNT, ORTHEREXPENSES, STATUS_ID, ISLOCKED,"
                            " NAME, OBJECTNAME) VALUES (%1, 'CT%1', %2, %2, %3, 1, %4, %5, %6, 1000, 0, 0, %7, %8,"
                            " 'Phiếu %1', 'Đối tượng %1')")
                 .arg(AID)
                 .arg(date)
                 .arg(AType)
                 .arg(CurrentPeriodID)
                 .arg(AUser > 0 ? QString::number(AUser) : QStringLiteral("NULL"))
                 .arg(AStock > 0 ? QString::number(AStock) : QStringLiteral("NULL"))
                 .arg(AStatus)
                 .arg(ALocked));
    }

    // The list of the command over days 0 to 30 of the period.
    std::unique_ptr<TfrmTransList> list(int ACommand)
    {
        auto form = ACommand == 68 || ACommand == 74 ? std::make_unique<TfrmOpenInventoryList>()
                                                     : std::make_unique<TfrmTransList>();
        TQorCardDetails d = details(ACommand);
        d.TABLENAME.clear();
        form->construct(nullptr, d, &cnn());
        form->FilterBar->ChoiceDate()->SetBeginDate(periodStart);
        form->FilterBar->ChoiceDate()->SetEndDate(periodStart.addDays(30));
        form->DoFilter();
        return form;
    }

    static std::set<int> ids(TfrmTransList &AList)
    {
        std::set<int> out;
        dac::DataSet *data = AList.ClientDataSet1();
        const int id = data->FindFieldIndex(QStringLiteral("ID"));
        for (int r = 0; r < data->RecordCount(); ++r)
            out.insert(data->Cell(r, id).toInt());
        return out;
    }

    QString savedGroups, savedStocks, savedCompanies;
};

// ------------------------------------------------------------------------------------------------
// Who sees what

TEST_F(TransListTest, EachVoucherViewTypeSeesExactlyItsVouchers)
{
    voucher(1, 1, 1, 801, kStore);
    voucher(2, 1, 1, 802, 502);
    voucher(3, 1, 1, 803, 0);
    voucher(4, 1, 1, 801, 0);
    // Every line is in store 501, which every clerk here may see: only the headers differ.
    Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, QTY, STOCK_ID, DEBITACCOUNT_ID,"
                        " CREDITACCOUNT_ID) SELECT ID, 502, 1, 501, 6, 4 FROM tblinvoiceheader"));
    const struct
    {
        const char *who;
        TQorTransViewType view;
        bool leader;
        QString groups, stocks;
        std::set<int> seen;
    } cases[] = {
        {"clerk seeing his own", tvtUser, false, QStringLiteral("91"), QStringLiteral("501"), {1, 4}},
        {"leader of group 91", tvtUser, true, QStringLiteral("91"), QStringLiteral("501"), {1, 2, 4}},
        {"store 501 and no store", tvtStock, false, QStringLiteral("91"), QStringLiteral("501"), {1, 3, 4}},
        {"group 92", tvtGroup, false, QStringLiteral("92"), QStringLiteral("501"), {2}},
        {"everything", tvtAll, false, QString(), QString(), {1, 2, 3, 4}},
        {"in no group", tvtGroup, false, QString(), QStringLiteral("501"), {}},
        {"leader in no group", tvtUser, true, QString(), QStringLiteral("501"), {}},
        {"with no store", tvtStock, false, QStringLiteral("91"), QString(), {3, 4}},
    };
    for (const auto &c : cases) {
        UserDetails.IsAdmin = false;
        UserDetails.UserID = 801;
        UserDetails.IsLeader = c.leader;
        UserDetails.RightDetails.TransViewType = c.view;
        UserGroupIDList = c.groups;
        UserStockIDList = c.stocks;
        UserCompanyIDList = QStringLiteral("1");
        sink.clear();
        auto form = list(48);
        EXPECT_EQ(ids(*form), c.seen) << c.who;
        EXPECT_TRUE(texts().isEmpty()) << c.who << ": " << texts().join(u'|').toStdString();
    }
}

// The receipt and payment lists take their payment vouchers, the internal lists their transfers;
// the opening balances ignore the dates; the list of every voucher takes every type and has no
// New button.
TEST_F(TransListTest, EachCommandListsItsVoucherTypes)
{
    int id = 0;
    for (int type : {7, 35, 8, 36, 2, 15, 5, 10, 1, 4, 11})
        voucher(++id, type, 2);
    voucher(20, 28, 60);   // an opening balance dated after the range
    voucher(21, 28, 2);
    voucher(22, 1, 60);    // a receipt after the range
    const struct
    {
        int command;
        std::set<int> seen;
    } cases[] = {
        {50, {1, 2}}, {51, {3, 4}}, {98, {5, 6}}, {100, {7, 8}}, {48, {9}}, {49, {10}}, {40, {11}},
        {70, {20, 21}}, {154, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21}},
    };
    for (const auto &c : cases) {
        auto form = list(c.command);
        EXPECT_EQ(ids(*form), c.seen) << "command " << c.command;
        EXPECT_TRUE(texts().isEmpty()) << c.command << ": " << texts().join(u'|').toStdString();
        EXPECT_EQ(form->QorCardButtons1->VisibleButtons().contains(cbtNew), c.command != 154) << c.command;
    }
    // The stock-count list has no dates either.
    voucher(30, 16, 60);
    auto counts = list(74);
    EXPECT_EQ(ids(*counts), (std::set<int>{30}));
}

// Status names are coloured by status, the status ID column is hidden and the approval items
// are only there while vouchers need approval.
TEST_F(TransListTest, StatusColoursAndApprovalItems)
{
    SessionInfo[lrApproveTrans] = 1;
    voucher(1, 1, 1, 0, kStore, 1);
    voucher(2, 1, 2, 0, kStore, 2);
    voucher(3, 1, 3, 0, kStore, 3);
    auto form = list(48);
    ASSERT_EQ(form->FColStatus, 10);
    EXPECT_EQ(form->ColWidths[10], 0);
    EXPECT_GT(form->ColWidths[9], 0);
    const QColor expected[] = {Qt::red, QColor(0x80, 0x80, 0x00), QColor(0x00, 0x80, 0x00)};
    for (int r = 0; r < 3; ++r) {
        QColor brush, font;
        const int row = form->grd->FixedRows() + r;
        form->grdGetCellColor(row, 9, false, brush, font);
        EXPECT_EQ(font, expected[form->grd->CellValue(10, row).toInt() - 1]) << r;
    }
    QStringList items;
    for (QAction *a : form->mpExport->actions())
        if (!a->isSeparator() && a->data().toInt() >= 1 && a->data().toInt() <= 3)
            items << a->text();
    EXPECT_EQ(items, (QStringList{QStringLiteral("Trạng thái đã duyệt (lên báo cáo)"), QStringLiteral("Trạng thái chờ duyệt"),
                                  QStringLiteral("Trạng thái đang duyệt")}));

    // Approving two of them sets their status and counts both.
    form->SetShowCheckCol(true);
    for (int r : {0, 1})
        form->grd->SetCheckBoxState(0, form->grd->RealRowIndex(form->grd->FixedRows() + r), true);
    for (QAction *a : form->mpExport->actions())
        if (a->data().toInt() == 3 && !a->isSeparator())
            a->trigger();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Có 2 phiếu đã được thực hiện.")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(STATUS_ID ORDER BY ID) FROM tblinvoiceheader")).toString(),
              QStringLiteral("3,3,3"));

    SessionInfo[lrApproveTrans] = 0;
    auto plain = list(48);
    EXPECT_EQ(plain->ColWidths[9], 0) << "without approval the status name is hidden too";
    for (QAction *a : plain->mpExport->actions())
        EXPECT_FALSE(!a->isSeparator() && a->text().startsWith(QStringLiteral("Trạng thái")));
}

// A status is a write: a voucher locked itself, and every voucher of a locked period, keeps its
// status; the others change.
TEST_F(TransListTest, ApprovalItemsLeaveLockedVouchersAndALockedPeriodAsTheyWere)
{
    SessionInfo[lrApproveTrans] = 1;
    voucher(1, 1, 1, 0, kStore, 1);
    voucher(2, 1, 2, 0, kStore, 1, 1);
    auto form = list(48);
    const auto approve = [&] {
        form->SetShowCheckCol(true);
        for (int r = 0; r < form->grd->DataRowCount(); ++r)
            form->grd->SetCheckBoxState(0, form->grd->RealRowIndex(form->grd->FixedRows() + r), true);
        for (QAction *a : form->mpExport->actions())
            if (a->data().toInt() == 3 && !a->isSeparator())
                a->trigger();
    };
    approve();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Có 1 phiếu đã được thực hiện.")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(STATUS_ID ORDER BY ID) FROM tblinvoiceheader")).toString(),
              QStringLiteral("3,1"));

    Exec(QStringLiteral("UPDATE tblinvoiceheader SET STATUS_ID = 1; UPDATE tblperiod SET ISLOCKED = 1 WHERE ID = %1")
             .arg(CurrentPeriodID));
    form = list(48);
    sink.clear();
    approve();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Kỳ làm việc đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được.")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(STATUS_ID ORDER BY ID) FROM tblinvoiceheader")).toString(),
              QStringLiteral("1,1"));
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
    SessionInfo[lrApproveTrans] = 0;
}

// ------------------------------------------------------------------------------------------------
// Deleting

TEST_F(TransListTest, DeletingSkipsALockedVoucherAndReportsIt)
{
    voucher(1, 1, 1, 0, kStore);
    voucher(2, 1, 2, 0, kStore, 1, 1);
    voucher(3, 1, 3, 0, kStore);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET ISLOCKED = NULL WHERE ID = 3"));
    auto form = list(48);
    ASSERT_EQ(ids(*form), (std::set<int>{1, 2, 3}));
    form->SetShowCheckCol(true);
    for (int r = 0; r < 3; ++r)
        form->grd->SetCheckBoxState(0, form->grd->RealRowIndex(form->grd->FixedRows() + r), true);
    sink.clear();
    sink.answer(win::IDYES);
    bool def = true, deleted = false;
    form->DoDeleteCommand(nullptr, def, deleted);
    EXPECT_TRUE(deleted);
    ASSERT_EQ(texts().size(), 2);
    EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("Có 2 đối tượng đã bị xóa khỏi CSDL.\r\n1 đối tượng không xóa được")))
        << texts()[1].toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM tblinvoiceheader")).toString(), QStringLiteral("2"));

    // A locked period deletes nothing.
    Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 1"));
    SessionInfo[lrPeriodLocked] = 1;
    form = list(48);
    sink.clear();
    sink.answer(win::IDYES);
    def = true;
    form->DoDeleteCommand(nullptr, def, deleted);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader")).toInt(), 1);
    EXPECT_TRUE(texts().join(u'|').contains(QStringLiteral("đã bị khóa vì vậy bạn không thể thêm/sửa/xóa")))
        << texts().join(u'|').toStdString();
}

// A receipt of 10 at 100 before a receipt of 10 at 200, and a moving-average issue of 10 (1 500):
// once the first receipt is deleted from the list the issue costs 2 000.
TEST_F(TransListTest, DeletingAReceiptRecalculatesTheIssueAfterIt)
{
    const auto receipt = [&](int ADay, const char *APrice) {
        auto form = open(48);
        header(*form, ADay, kSupplier);
        item(*form, 1, kAverage);
        unit(*form, 1, kPiece);
        type(*form, scQty, 1, QStringLiteral("10"));
        type(*form, scPrice, 1, QString::fromLatin1(APrice));
        save(*form);
        return lastVoucher();
    };
    const qint64 first = receipt(1, "100");
    receipt(2, "200");
    auto issue = open(49);
    header(*issue, 3, kCustomer);
    item(*issue, 1, kAverage);
    unit(*issue, 1, kPiece);
    type(*issue, scQty, 1, QStringLiteral("10"));
    save(*issue);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    const QString issued = QStringLiteral("SELECT AMOUNT FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(lastVoucher());
    ASSERT_DOUBLE_EQ(value(issued), 1500);

    auto form = list(48);
    ASSERT_TRUE(form->FindRecord(int(first)));
    sink.answer(win::IDYES);
    bool def = true, deleted = false;
    form->DoDeleteCommand(nullptr, def, deleted);
    EXPECT_TRUE(deleted) << texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(value(issued), 2000);
}

// ------------------------------------------------------------------------------------------------
// Opening a voucher

// A stock voucher generated from an invoice: the list names the invoice and, answered No, opens
// the stock voucher itself in its form.
TEST_F(TransListTest, AGeneratedVoucherAsksAboutTheVoucherItCameFrom)
{
    voucher(1, 11, 1, 0, kStore);
    voucher(2, 1, 1, 0, kStore);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET INVOICELINK_ID = 1 WHERE ID = 2"));
    auto form = list(48);
    ASSERT_TRUE(form->FindRecord(2));
    TQorCustomCardDetailsForm launcher;
    form->CardDetailsForm = &launcher;
    QString opened;
    qint64 openedID = 0;
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &ADialog) {
        opened = QString::fromLatin1(ADialog.metaObject()->className());
        if (auto *f = qobject_cast<TfrmQorForm *>(&ADialog))
            openedID = f->CardDetails().ID;
        ADialog.reject();
    });
    sink.answer(win::IDNO);
    bool def = true;
    form->TransCardEdit(def);
    EXPECT_FALSE(def);
    ASSERT_EQ(texts(), QStringList{QStringLiteral("Chứng từ có hóa đơn liên kết gốc mã số: CT1\r\n"
                                                  "Bạn có muốn mở chứng từ liên kết không?")});
    EXPECT_EQ(opened, QStringLiteral("TfrmStockReceive"));
    EXPECT_EQ(openedID, 2);

    // A voucher that is gone meanwhile is not found.
    Exec(QStringLiteral("DELETE FROM tblinvoiceheader"));
    sink.clear();
    form->TransCardEdit(def);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Chương trình không tìm được đối tượng.")});
}

// An opening balance in the posted vouchers' list opens on its own form, under the command it is
// entered under, which tells the form its kind: customers (28) under 70, accounts (34) under 73.
TEST_F(TransListTest, AnOpeningBalanceOpensFromThePostedListOnItsOwnForm)
{
    voucher(1, 28, 2);
    voucher(2, 34, 2);
    auto form = list(154);
    TQorCustomCardDetailsForm launcher;
    form->CardDetailsForm = &launcher;
    const struct
    {
        int id;
        const char *form;
        int command;
        const char *caption;
    } cases[] = {{1, "TfrmOpeningObjects", 70, "TỒN ĐẦU KHÁCH HÀNG"},
                 {2, "TfrmOpeningAccounts", 73, "TỒN ĐẦU TÀI KHOẢN - CÂN ĐỐI ĐẦU KỲ"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(form->FindRecord(c.id)) << c.id;
        QString opened;
        qint64 openedID = 0;
        int command = 0;
        QString caption;
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            opened = QString::fromLatin1(ADialog.metaObject()->className());
            if (auto *f = qobject_cast<TfrmQorForm *>(&ADialog)) {
                openedID = f->CardDetails().ID;
                command = f->CardDetails().CommandInfo.COMMAND_ID;
                caption = f->windowTitle();
            }
            ADialog.reject();
        });
        bool def = true;
        form->TransCardEdit(def);
        EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
        EXPECT_EQ(opened, QString::fromLatin1(c.form));
        EXPECT_EQ(openedID, c.id);
        EXPECT_EQ(command, c.command);
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        // The list itself stays the posted vouchers' list.
        EXPECT_EQ(form->CardDetails().CommandInfo.COMMAND_ID, 154);
    }
}

} // namespace

// A sale of 1,000 with 100 of discount: the list shows the discount between the amounts and the
// total, so that 1,000 + 0 + 0 − 100 = 900 reads on the row.
TEST_F(TransListTest, TheSaleListShowsItsDiscountSoTheRowAddsUp)
{
    voucher(9501, 14, 1);
    Exec(QStringLiteral("UPDATE tblinvoiceheader SET DISCOUNTING = 100 WHERE ID = 9501"));
    auto sales = list(45);
    const auto column = [&](const char16_t *ACaption) {
        for (int c = 0; c < sales->grd->ColCount(); ++c)
            if (sales->grd->Cells(c, 0) == QString::fromUtf16(ACaption) && sales->ColWidths[size_t(c)] > 0)
                return c;
        return -1;
    };
    const int discount = column(u"CHIẾT KHẤU");
    const int total = column(u"TỔNG TIỀN");
    ASSERT_GT(discount, 0) << "the discount column is shown";
    ASSERT_EQ(total, discount + 1);
    ASSERT_EQ(ids(*sales), std::set<int>{9501});
    const int row = sales->grd->FixedRows();
    EXPECT_EQ(sales->grd->CellValue(discount, row).toDouble(), 100);
    EXPECT_EQ(sales->grd->CellValue(total, row).toDouble(), 900);
}
