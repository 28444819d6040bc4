/*
 * Holds the fixed tables that lead from a command number to a form class, a catalog type or a
 * voucher list, and from a voucher kind to its form class. Command numbers and voucher kinds are
 * separate series that share values: 14 is the asset category catalog as a command, but the kind
 * of command 45's vouchers. GetTransTypeOfCommand leads from the first series to the second, and
 * OpeningCommandOfTransType leads back for the opening kinds. Most lookups go through
 * findInRanges, while TransListOfCommand is a switch because its rows carry SQL built from the
 * arguments. A number without a row gives an empty name, false, 0 or a null class.
 */
#include "shell/QorCommandTables.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

// One row of a table keyed by ranges of numbers (both ends included).
template <typename Value>
struct TRangeRow
{
    // A single number is written as a range with equal ends, such as 104 to 104.
    int From;
    int To;
    Value Result;
};

// The rows live in a temporary array that ends with the call, so the match is returned by value.
template <typename Value>
std::optional<Value> findInRanges(std::initializer_list<TRangeRow<Value>> ARows, int AKey)
{
    // The first matching row wins. The rows need no sorting, but a new range must not overlap an
    // older one, or the later of the two is ignored for the shared numbers.
    const auto row = std::find_if(ARows.begin(), ARows.end(),
                                  [AKey](const TRangeRow<Value> &r) { return AKey >= r.From && AKey <= r.To; });
    // Where Value is a const char pointer only the pointer is copied. That is enough, because
    // string literals live as long as the program.
    return row == ARows.end() ? std::nullopt : std::optional<Value>(row->Result);
}

using TNameRow = TRangeRow<const char *>;

// One name for the many rows that open the same options form, so that they cannot drift apart in
// spelling.
const char *const ReportOptions = "TfrmReportOptions";

struct TTransKindRow
{
    int Kind;
    // UTF-16 text, as the captions are Vietnamese; GetTransTypeOfCommand turns it into a QString
    // only for the row that matched.
    const char16_t *Caption;
};

QString textA(const QString &ATable, int AScreen, int AKind)
{
    // Each arg call fills the lowest marker left, so the calls must follow the order table,
    // screen, kind. For command 38 the text ends in FROM tblorderheader WHERE SCREENTYPE_ID = 1
    // AND TRANSTYPE_ID = 13. TOTAL adds the amounts and takes off the discount: 100 + 5 + 10 + 2 -
    // 7 gives 110. In SQL one NULL amount makes the whole TOTAL NULL.
    return QStringLiteral("SELECT ID, CODE, BILLDATE, NAME, OBJECTNAME, ITEMSAMOUNT, TAXAMOUNT, ORTHEREXPENSES, "
                          "(ITEMSAMOUNT + IMPORTTAXAMOUNT+ TAXAMOUNT + ORTHEREXPENSES -DISCOUNTING) AS TOTAL FROM %1 "
                          "WHERE SCREENTYPE_ID = %2 AND TRANSTYPE_ID = %3")
        .arg(ATable)
        .arg(AScreen)
        .arg(AKind);
}

QString textB(int AScreen)
{
    // Filters by screen alone, so vouchers of every kind on that screen appear together. The parts
    // of the sum are not shown as columns, only TOTAL.
    return QStringLiteral("SELECT ID, tblinvoiceheader.CODE, tblinvoiceheader.BILLDATE, tblinvoiceheader.NAME, "
                          "tblinvoiceheader.OBJECTNAME, tblinvoiceheader.REF_BILL_TEXT, (tblinvoiceheader.ITEMSAMOUNT + "
                          "tblinvoiceheader.IMPORTTAXAMOUNT+ tblinvoiceheader.TAXAMOUNT + "
                          "tblinvoiceheader.ORTHEREXPENSES -tblinvoiceheader.DISCOUNTING) AS TOTAL FROM tblinvoiceheader "
                          "WHERE tblinvoiceheader.SCREENTYPE_ID = ")
        + QString::number(AScreen);
}

QString textC(int AScreen)
{
    // The short form without amounts, again filtered by screen alone.
    return QStringLiteral("SELECT ID, tblinvoiceheader.CODE, tblinvoiceheader.BILLDATE, tblinvoiceheader.NAME, "
                          "tblinvoiceheader.OBJECTNAME FROM tblinvoiceheader WHERE tblinvoiceheader.SCREENTYPE_ID = ")
        + QString::number(AScreen);
}

QString textD(int APeriodID, int AKind)
{
    // The list texts that depend on the period come from here. The left join keeps vouchers
    // without a stock, with STOCK empty. The column prefixes are needed because tblstock has an ID
    // and a NAME too.
    return QStringLiteral("SELECT tblinvoiceheader.ID, tblinvoiceheader.CODE, tblinvoiceheader.BILLDATE, "
                          "tblinvoiceheader.NAME, tblstock.NAME AS STOCK , tblinvoiceheader.ITEMSAMOUNT FROM "
                          "tblinvoiceheader LEFT JOIN tblstock ON tblinvoiceheader.STOCK_ID = tblstock.ID WHERE ")
        + QStringLiteral("tblinvoiceheader.PERIOD_ID=%1 AND tblinvoiceheader.TRANSTYPE_ID = %2").arg(APeriodID).arg(AKind);
}

QString textE(int AScreen)
{
    // The same total and screen filter as textB, but with the item, tax and expense amounts as
    // columns of their own in place of REF_BILL_TEXT.
    return QStringLiteral("SELECT ID, tblinvoiceheader.CODE, tblinvoiceheader.BILLDATE, tblinvoiceheader.NAME, "
                          "tblinvoiceheader.OBJECTNAME, tblinvoiceheader.ITEMSAMOUNT, tblinvoiceheader.TAXAMOUNT, "
                          "tblinvoiceheader.ORTHEREXPENSES, (tblinvoiceheader.ITEMSAMOUNT + "
                          "tblinvoiceheader.IMPORTTAXAMOUNT+ tblinvoiceheader.TAXAMOUNT + "
                          "tblinvoiceheader.ORTHEREXPENSES -tblinvoiceheader.DISCOUNTING) AS TOTAL FROM tblinvoiceheader "
                          "WHERE tblinvoiceheader.SCREENTYPE_ID = ")
        + QString::number(AScreen);
}

QString textF(const QString &ATable, int AKind)
{
    // The first arg call replaces every %1, so the table name lands in all its places at once.
    // Unlike the left join of textD, the inner join drops a voucher whose stock is not found. The
    // last column joins the stock's code and name, as in K1 - Main.
    return QStringLiteral("SELECT %1.ID, %1.CODE, %1.BILLDATE, %1.NAME, concat(K.CODE,' - ',K.NAME) FROM %1 "
                          "INNER JOIN tblstock K ON %1.STOCK_ID=K.ID WHERE %1.TRANSTYPE_ID = %2")
        .arg(ATable)
        .arg(AKind);
}

} // namespace

QString CommandFormClassName(int ACommandID)
{
    // Command 141 lies in 139 to 144 and gives TfrmReportOptions; 145 lies in no range and gives
    // an empty name. DoCmdForms reads an empty name as a command for the list stages, so adding a
    // number here takes it away from them.
    const std::optional<const char *> name = findInRanges<const char *>(
        {{111, 112, "TQorJobMonthPurchaseChartReportForm"},
         {113, 114, "TQorJobDepPurchaseChartReportForm"},
         {131, 132, "TQorInvCatWithJobPurchaseChartReportForm"},
         {133, 134, "TQorInvCatWithDepPurchaseChartReportForm"},
         {244, 245, "TQorPurchaseByTimeChartReportForm"},
         {246, 247, "TQorPurchaseObjectByTimeChartReportForm"},
         {248, 249, "TQorPurchaseItemsByTimeChartReportForm"},
         {258, 258, "TQorPurchaseEmployeeByTimeChartReportForm"},
         {104, 104, ReportOptions},
         {107, 108, ReportOptions},
         {118, 119, ReportOptions},
         {136, 136, ReportOptions},
         {139, 144, ReportOptions},
         {150, 151, ReportOptions},
         {159, 164, ReportOptions},
         {170, 171, ReportOptions},
         {177, 182, ReportOptions},
         {186, 190, ReportOptions},
         {195, 200, ReportOptions},
         {202, 204, ReportOptions},
         {207, 212, ReportOptions},
         {214, 214, ReportOptions},
         {227, 229, ReportOptions},
         {115, 115, "TfrmImportData"},
         {128, 128, "TfrmReportOrder"},
         {130, 130, "TfrmReportOrder"},
         {138, 138, "TfrmReportJournalOptions"},
         {219, 220, "TfrmReportOptions2"},
         {5001, 5001, "TfrmCenter"},
         {5002, 5002, "TfrmCenterSales"},
         {5003, 5003, "TfrmCenterDAXD"}},
        ACommandID);
    return name ? QString::fromLatin1(*name) : QString();
}

bool CardTypeOfCommand(int ACommandID, TQorCardType &ACardType)
{
    // Two commands may open the same catalog: 6 and 215 give ctContract, 19 and 93 give ctCompany.
    // A card type therefore does not lead back to one command.
    const std::optional<TQorCardType> kind = findInRanges<TQorCardType>(
        {{1, 1, ctProject},         {2, 2, ctExpense},         {3, 3, ctBankAccount},
         {4, 4, ctSupplier},        {5, 5, ctBank},            {6, 6, ctContract},
         {215, 215, ctContract},    {216, 216, ctContractCat}, {7, 7, ctCapitalPayment},  {8, 8, ctAccountCat},
         {9, 9, ctAccount},         {10, 10, ctTax},           {11, 11, ctInventoryCat},
         {12, 12, ctInventory},     {13, 13, ctExpenseCat},    {14, 14, ctAssetCat},
         {15, 15, ctAsset},         {16, 16, ctCurrency},      {17, 17, ctCountry},
         {18, 18, ctProvince},      {19, 19, ctCompany},       {20, 20, ctCOS},
         {21, 21, ctCustomerCat},   {22, 22, ctCustomer},      {23, 23, ctCustomerTrade},
         {24, 24, ctDeliveryMethod}, {25, 25, ctPaymentMethod}, {26, 26, ctDepartment},
         {27, 27, ctEmployee},      {28, 28, ctJobCat},        {29, 29, ctJob},
         {30, 30, ctProjectCat},    {31, 31, ctUnit},          {32, 32, ctStock},
         {36, 36, ctTerms},         {37, 37, ctTaxCat},        {93, 93, ctCompany},
         {157, 157, ctVehicle},     {194, 194, ctLocation},    {230, 230, ctPlanDepartment},
         {231, 231, ctPlanProccess}, {232, 232, ctPlanExcelTemplate}, {233, 233, ctPlanExcelUserEdit},
         {234, 234, ctPlanDepartmentProccess}, {235, 235, ctPlanProduct}, {236, 236, ctPlanProductDepartment},
         {237, 237, ctPlanData}},
        ACommandID);
    // On a miss ACardType keeps the caller's value, so it means something only after the answer
    // true.
    if (!kind)
        return false;
    ACardType = *kind;
    return true;
}

bool TransListOfCommand(int ACommandID, int APeriodID, TQorTransList &AList)
{
    // The table name goes into the result as well as into the SQL of textA and textF, so both must
    // be given the same one.
    const QString invoices = QStringLiteral("tblinvoiceheader");
    const QString orders = QStringLiteral("tblorderheader");
    switch (ACommandID) {
    case 38:
        AList = {QStringLiteral("ĐẶT HÀNG NHÀ CUNG CẤP"), orders, textA(orders, 1, 13)};
        return true;
    case 40:
        // Shares screen 1 with command 38, but reads the invoice table and kind 11. The kinds
        // given to textA match those of GetTransTypeOfCommand for the same commands.
        AList = {QStringLiteral("MUA HÀNG"), invoices, textA(invoices, 1, 11)};
        return true;
    case 43:
        AList = {QStringLiteral("KHÁCH HÀNG ĐẶT HÀNG"), orders, textA(orders, 5, 12)};
        return true;
    case 45:
        AList = {QStringLiteral("BÁN HÀNG"), invoices, textA(invoices, 5, 14)};
        return true;
    case 48:
        AList = {QStringLiteral("NHẬP KHO"), invoices, textB(2)};
        return true;
    case 49:
        AList = {QStringLiteral("XUẤT KHO"), invoices, textB(6)};
        return true;
    case 169:
        // The same text as command 49: both list all of screen 6 and differ only in the caption.
        AList = {QStringLiteral("XUẤT HAO HỤT"), invoices, textB(6)};
        return true;
    case 58:
        AList = {QStringLiteral("DANH MỤC PHIẾU THU"), invoices, textC(3)};
        return true;
    case 59:
        AList = {QStringLiteral("DANH MỤC PHIẾU CHI"), invoices, textC(4)};
        return true;
    case 69:
    case 70:
    case 71:
    case 72:
        // These four commands share one list. Together with command 74 they are the ones limited
        // to APeriodID; the other lists run over all periods.
        AList = {QStringLiteral("TỒN ĐẦU CÁC ĐỐI TƯỢNG"), invoices, textD(APeriodID, 9)};
        return true;
    case 74:
        AList = {QStringLiteral("KIỂM KHO - TỒN CUỐI KỲ"), invoices, textD(APeriodID, 16)};
        return true;
    case 95:
        // Screens 13 and 14 are numbers of SCREENTYPE_ID and have nothing to do with the voucher
        // kinds 13 and 14.
        AList = {QStringLiteral("MUA HÀNG DỊCH VỤ"), invoices, textE(13)};
        return true;
    case 96:
        AList = {QStringLiteral("BÁN HÀNG DỊCH VỤ"), invoices, textE(14)};
        return true;
    case 97:
        AList = {QString(), invoices, textC(7)};
        return true;
    case 167:
        // Kinds 25 and 26 are read from the order table, where textF also shows the stock of each
        // order.
        AList = {QStringLiteral("LỆNH NHẬP HÀNG"), orders, textF(orders, 25)};
        return true;
    case 168:
        AList = {QStringLiteral("LỆNH XUẤT HÀNG"), orders, textF(orders, 26)};
        return true;
    default:
        // AList is left as it was. DoCmdTrans then asks hasOwnVoucherList whether the command has
        // a list form of its own.
        return false;
    }
}

bool GetTransTypeOfCommand(int ACommandID, int &ATransTypeID, QString &ACaption)
{
    // Several commands may share a kind: 50 and 58 both give 7, 51 and 59 both give 8. The
    // captions belong to the command, so they may differ for one kind and also from those of
    // TransListOfCommand.
    const std::optional<TTransKindRow> row = findInRanges<TTransKindRow>(
        {{38, 38, {13, u"ĐẶT HÀNG TỚI NGƯỜI BÁN"}},
         {39, 39, {21, u"BÁO GIÁ TỪ NGƯỜI BÁN"}},
         {40, 40, {11, u"MUA HÀNG - NHẬP KHO"}},
         {41, 41, {36, u"THANH TOÁN NHÀ CUNG CẤP"}},
         {42, 42, {38, u"HÀNG MUA TRẢ LẠI"}},
         {43, 43, {12, u"KHÁCH ĐẶT HÀNG"}},
         {44, 44, {22, u"BÁO GIÁ KHÁCH HÀNG"}},
         {45, 45, {14, u"BÁN HÀNG - XUẤT KHO"}},
         {46, 46, {35, u"KHÁCH HÀNG THANH TOÁN"}},
         {47, 47, {39, u"HÀNG BÁN TRẢ LẠI"}},
         {48, 48, {1, u"NHẬP KHO - MUA"}},
         {49, 49, {4, u"XUẤT KHO - BÁN"}},
         {50, 50, {7, u"PHIẾU THU"}},
         {58, 58, {7, u"PHIẾU THU"}},
         {51, 51, {8, u"PHIẾU CHI"}},
         {59, 59, {8, u"PHIẾU CHI"}},
         {52, 52, {24, u"GIẤY BÁO CÓ"}},
         {53, 53, {23, u"GIẤY BÁO NỢ"}},
         {68, 68, {9, u"TỒN ĐẦU KHO"}},
         {69, 69, {30, u"TỒN ĐẦU NHÂN VIÊN"}},
         {70, 70, {28, u"TỒN ĐẦU KHÁCH HÀNG"}},
         {71, 71, {29, u"TỒN ĐẦU NHÀ CUNG CẤP"}},
         {72, 72, {33, u"TỒN ĐẦU CÁC ĐỐI TƯỢNG KHÁC"}},
         {73, 73, {34, u"TỒN ĐẦU TÀI KHOẢN - CÂN ĐỐI ĐẦU KỲ"}},
         {74, 74, {16, u"KIỂM KÊ - TỒN CUỐI KHO"}},
         {95, 95, {18, u"MUA HÀNG DỊCH VỤ"}},
         {96, 96, {19, u"BÁN HÀNG DỊCH VỤ"}},
         {97, 97, {17, u"CHỨNG TỪ KHÁC - PHIẾU KẾ TOÁN"}},
         {98, 98, {2, u"NHẬP KHO NỘI BỘ"}},
         {99, 99, {3, u"HÀNG MUA TRẢ LẠI"}},
         {100, 100, {5, u"XUẤT KHO NỘI BỘ"}},
         {101, 101, {6, u"HÀNG XUẤT TRẢ LẠI"}},
         {154, 154, {0, u"CHỨNG TỪ ĐÃ GHI SỔ"}},
         {167, 167, {25, u"LỆNH NHẬP HÀNG"}},
         {168, 168, {26, u"LỆNH XUẤT HÀNG"}},
         {169, 169, {27, u"XUẤT HAO HỤT"}},
         {172, 172, {31, u"TỒN ĐẦU VỤ VIỆC, CÔNG TRÌNH"}},
         {173, 173, {32, u"TỒN ĐẦU ĐỐI TƯỢNG CHI PHÍ"}},
         {205, 205, {37, u"BÁN LẺ - XUẤT KHO"}},
         {206, 206, {40, u"HÀNG BÁN TRẢ LẠI"}}},
        ACommandID);
    // The kind is written in any case, 0 when there is no row, whereas ACaption changes only when
    // a row was found.
    ATransTypeID = row ? row->Kind : 0;
    if (row)
        ACaption = QString::fromUtf16(row->Caption);
    // False has two meanings: no row at all, or the row of command 154 with kind 0, whose caption
    // has already been written. hasOwnVoucherList relies on the second case.
    return ATransTypeID != 0;
}

QString TransFormClassName(int ATransTypeID)
{
    // Keyed by voucher kind, not by command: command 45 has kind 14, which lies in 11 to 14 and
    // gives TfrmPurchaseInvoice. Kinds 0 and 20 have no row and give an empty name.
    const std::optional<const char *> name = findInRanges<const char *>({{1, 6, "TfrmStockReceive"},
                                                          {10, 10, "TfrmStockReceive"},
                                                          {15, 15, "TfrmStockReceive"},
                                                          {27, 27, "TfrmStockReceive"},
                                                          {28, 33, "TfrmOpeningObjects"},
                                                          {34, 34, "TfrmOpeningAccounts"},
                                                          {7, 8, "TfrmReceiveDetails"},
                                                          {23, 24, "TfrmReceiveDetails"},
                                                          {9, 9, "TfrmOpenInventory"},
                                                          {11, 14, "TfrmPurchaseInvoice"},
                                                          {18, 19, "TfrmPurchaseInvoice"},
                                                          {21, 22, "TfrmPurchaseInvoice"},
                                                          {38, 39, "TfrmPurchaseInvoice"},
                                                          {16, 16, "TfrmPeriodicCount"},
                                                          {17, 17, "TfrmGeneralJournal"},
                                                          {25, 26, "TfrmStockOrder"},
                                                          {35, 36, "TfrmSalePayment"},
                                                          {37, 37, "TfrmPurchaseInvoice2"},
                                                          {40, 40, "TfrmPurchaseInvoice2"}},
                                                         ATransTypeID);
    return name ? QString::fromLatin1(*name) : QString();
}

int OpeningCommandOfTransType(int ATransTypeID)
{
    // The reverse of GetTransTypeOfCommand for kinds 28 to 34: command 70 has kind 28, and 28
    // leads back to 70. A change to one of these pairs must be made in both tables. Other kinds
    // give 0, including kind 9 of command 68.
    return findInRanges<int>({{28, 28, 70}, {29, 29, 71}, {30, 30, 69}, {31, 31, 172}, {32, 32, 173}, {33, 33, 72},
                              {34, 34, 73}},
                             ATransTypeID)
        .value_or(0);
}

TQorFormClass GetTransFormClass(int ATransTypeID)
{
    const QString name = TransFormClassName(ATransTypeID);
    // An unknown kind is not looked up at all. The caller gets null both for such a kind and for a
    // name whose class is not registered, and cannot tell the two apart from the result.
    return name.isEmpty() ? nullptr : FindFormClass(name);
}

