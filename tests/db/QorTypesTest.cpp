// The shared catalog vocabulary: the catalog kinds' tables, captions and names (saved settings
// and SQL depend on them byte for byte), the button-bar constants and the default column rules.
#include "db/QorTypes.h"

#include <QKeySequence>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// What one catalog kind must look like. The views refer to string literals, which live as long as
// the program, so the table can hold them without owning any text.
struct CardKindCase
{
    TQorCardType kind;
    // The spelling of the enumerator itself, as GetCardTypeName must return it.
    QStringView name;
    QStringView table;
    QStringView caption;
};

// The catalog as the rest of the system relies on it, one row per kind in ordinal order.
const CardKindCase CardKinds[] = {
    {ctUnknown, u"ctUnknown", u"", u""},
    {ctCustomerCat, u"ctCustomerCat", u"tblcustomercat", u"DANH MỤC LOẠI KHÁCH HÀNG"},
    {ctCustomer, u"ctCustomer", u"tblcustomer", u"DANH MỤC KHÁCH HÀNG"},
    {ctSupplierCat, u"ctSupplierCat", u"tblsuppliercat", u"DANH MỤC LOẠI NGƯỜI BÁN"},
    {ctSupplier, u"ctSupplier", u"tblsupplier", u"DANH MỤC NGƯỜI BÁN"},
    {ctEmployee, u"ctEmployee", u"tblemployee", u"DANH MỤC NHÂN VIÊN"},
    {ctPersonal, u"ctPersonal", u"tblemployee", u"DANH MỤC CÁ NHÂN"},
    {ctInventoryCat, u"ctInventoryCat", u"tblinventorycat", u"DANH MỤC LOẠI V. LIỆU, S. PHẨM, H.HÓA"},
    {ctInventory, u"ctInventory", u"tblinventory", u"DANH MỤC V. LIỆU, S. PHẨM, H.HÓA"},
    {ctTax, u"ctTax", u"tbltax", u"DANH MỤC THUẾ"},
    {ctCountry, u"ctCountry", u"tblcountry", u"DANH MỤC NƯỚC"},
    {ctProvince, u"ctProvince", u"tblprovince", u"DANH MỤC TỈNH"},
    {ctJobCat, u"ctJobCat", u"tbljobcat", u"DANH MỤC LOẠI VỤ VIỆC"},
    {ctJob, u"ctJob", u"tbljob", u"DANH MỤC VỤ VIỆC"},
    {ctAccount, u"ctAccount", u"tblaccount", u"DANH MỤC TÀI KHOẢN"},
    {ctAccountCat, u"ctAccountCat", u"tblaccountcat", u"DANH MỤC LOẠI TÀI KHOẢN"},
    {ctAssetCat, u"ctAssetCat", u"tblassetcat", u"DANH MỤC LOẠI TÀI SẢN"},
    {ctAsset, u"ctAsset", u"tblasset", u"DANH MỤC TÀI SẢN"},
    {ctDepartment, u"ctDepartment", u"tbldepartment", u"DANH MỤC BỘ PHẬN"},
    {ctDeliveryMethod, u"ctDeliveryMethod", u"tbldeliverymethod", u"DANH MỤC PHƯƠNG THỨC GIAO HÀNG"},
    {ctPaymentMethod, u"ctPaymentMethod", u"tblpaymentmethod", u"DANH MỤC PHƯƠNG THỨC THANH TOÁN"},
    {ctCurrency, u"ctCurrency", u"tblcurrency", u"DANH MỤC TIỀN TỆ"},
    {ctBillLayout, u"ctBillLayout", u"tblbilllayout", u"DANH MỤC MẪU HÓA ĐƠN"},
    {ctBillPrintLayout, u"ctBillPrintLayout", u"tblbillprintlayout", u"DANH MỤC MẪU IN HÓA ĐƠN"},
    {ctCustomerTrade, u"ctCustomerTrade", u"tblcustomerpolicy", u"DANH MỤC CHÍNH SÁCH KHÁCH HÀNG"},
    {ctTerms, u"ctTerms", u"tblterms", u"DANH MỤC ĐIỀU KHOẢN TÍN DỤNG"},
    {ctCOS, u"ctCOS", u"tblcos", u"DANH MỤC GIÁ VỐN (GIÁ XUẤT KHO)"},
    {ctBank, u"ctBank", u"tblbank", u"DANH MỤC NGÂN HÀNG"},
    {ctBankAccount, u"ctBankAccount", u"tblbankaccount", u"DANH MỤC TÀI KHOẢN NGÂN HÀNG"},
    {ctProject, u"ctProject", u"tblproject", u"DANH MỤC DỰ ÁN"},
    {ctProjectCat, u"ctProjectCat", u"tblprojectcat", u"DANH MỤC NHÓM DỰ ÁN"},
    {ctExpenseCat, u"ctExpenseCat", u"tblexpensecat", u"DANH MỤC NHÓM CHI PHÍ"},
    {ctExpense, u"ctExpense", u"tblexpense", u"DANH MỤC CHI PHÍ"},
    {ctState, u"ctState", u"tblstate", u"DANH MỤC QUẬN HUYỆN"},
    {ctTitle, u"ctTitle", u"tbltitle", u"DANH MỤC CHỨC DANH"},
    {ctSalary, u"ctSalary", u"tblsalary", u"DANH MỤC KHOẢN MỤC LƯƠNG"},
    {ctContractCat, u"ctContractCat", u"tblcontractcat", u"DANH MỤC NHÓM HỢP ĐỒNG"},
    {ctContract, u"ctContract", u"tblcontract", u"DANH MỤC HỢP ĐỒNG"},
    {ctReport, u"ctReport", u"tblreport", u"DANH MỤC BÁO CÁO"},
    {ctReportCat, u"ctReportCat", u"tblreportcat", u"DANH MỤC NHÓM BÁO CÁO"},
    {ctTrans, u"ctTrans", u"tbltrans", u"DANH MỤC NGHIỆP VỤ"},
    {ctTransCat, u"ctTransCat", u"tbltranscat", u"DANH MỤC NHÓM NGHIỆP VỤ"},
    {ctUnit, u"ctUnit", u"tblunit", u"DANH MỤC ĐƠN VỊ TÍNH"},
    {ctTaxCat, u"ctTaxCat", u"tbltaxcat", u"DANH MỤC LOẠI THUẾ"},
    {ctCompany, u"ctCompany", u"tblcompany", u"THÔNG TIN CÔNG TY"},
    {ctBookType, u"ctBookType", u"tblbooktype", u"DANH MỤC HÌNH THỨC GHI SỔ"},
    {ctStock, u"ctStock", u"tblstock", u"DANH MỤC KHO"},
    {ctAccountRule, u"ctAccountRule", u"tblaccountrule", u"DANH MỤC QUY TẮC GHI TÀI KHOẢN"},
    {ctObjectType, u"ctObjectType", u"tblobjecttype", u"DANH MỤC ĐỐI TƯỢNG"},
    {ctProjectAccount, u"ctProjectAccount", u"tblprojectaccount", u"DANH MỤC TÀI KHOẢN DỰ ÁN"},
    {ctBankAccountBalance, u"ctBankAccountBalance", u"tblbankaccountbalance", u"SỐ DƯ TÀI KHOẢN NGÂN HÀNG"},
    {ctContractStatus, u"ctContractStatus", u"tblcontractstatus", u"TRẠNG THÁI HỢP ĐỒNG"},
    {ctCapitalPayment, u"ctCapitalPayment", u"tblcapitalpayment", u"THANH TOÁN VỐN ĐẦU TƯ"},
    {ctDisburse, u"ctDisburse", u"tbldisburses", u"KIỂU THANH TOÁN"},
    {ctPaymentAdvance, u"ctPaymentAdvance", u"tblpaymentadvance", u"THANH TOÁN TẠM ỨNG"},
    {ctCapitalSource, u"ctCapitalSource", u"tblcapitalsource", u"NGUỒN VỐN"},
    {ctEconomicContent, u"ctEconomicContent", u"tbleconomiccontent", u"NỘI DUNG KINH TẾ"},
    {ctPaymentKind, u"ctPaymentKind", u"tblpaymentkind", u"HÌNH THỨC THANH TOÁN"},
    {ctInvoiceType, u"ctInvoiceType", u"tblinvoicetype", u"LOẠI HÓA ĐƠN"},
    {ctMaker, u"ctMaker", u"tblmaker", u"DANH MỤC NHÀ SẢN XUẤT"},
    {ctService, u"ctService", u"tblservice", u"DANH MỤC DỊCH VỤ"},
    {ctUnitCalc, u"ctUnitCalc", u"tblunitcalc", u"DANH MỤC ĐƠN VỊ TÍNH QUY ĐỔI"},
    {ctCompanies, u"ctCompanies", u"tblcompanies", u"DAN MỤC CÔNG TY"},
    {ctVehicle, u"ctVehicle", u"tblvehicle", u"DANH MỤC PHƯƠNG TIỆN VẬN CHUYỂN"},
    {ctReason, u"ctReason", u"tblreason", u"DANH MỤC LÝ DO"},
    {ctPeriod, u"ctPeriod", u"tblperiod", u"DANH MỤC KỲ LÀM VIỆC"},
    {ctLocation, u"ctLocation", u"tbllocation", u"DANH MỤC VỊ TRÍ"},
    {ctAccountCatQD, u"ctAccountCatQD", u"tblaccountcat_qd", u"DANH MỤC NHÓM TÀI KHOẢN HỆ THỐNG"},
    {ctGroup, u"ctGroup", u"tblgroup", u"NHÓM"},
    {ctUser, u"ctUser", u"tbluser", u"NGƯỜI TRUY CẬP"},
    {ctShift, u"ctShift", u"tblshift", u"DANH MỤC CA LÀM VIỆC"},
    {ctPlanDepartment, u"ctPlanDepartment", u"tbl_pl_department", u"BỘ PHẬN SẢN XUẤT"},
    {ctPlanProccess, u"ctPlanProccess", u"tbl_pl_proccess", u"DANH MỤC CÔNG ĐOẠN"},
    {ctPlanExcelTemplate, u"ctPlanExcelTemplate", u"tbl_pl_exceltemplate", u"DANH SÁCH FILE EXCEL MẪU"},
    {ctPlanExcelUserEdit, u"ctPlanExcelUserEdit", u"tbl_pl_exceluseredit", u"DANH SÁCH FILE EXCEL NGƯỜI DÙNG"},
    {ctPlanDepartmentProccess, u"ctPlanDepartmentProccess", u"tbl_pl_departmentproccess", u"CÔNG ĐOẠN CHO TỪNG BỘ PHẬN"},
    {ctPlanProduct, u"ctPlanProduct", u"tbl_pl_product", u"SẢN PHẨM SẢN XUẤT"},
    {ctPlanProductDepartment, u"ctPlanProductDepartment", u"tbl_pl_productdepartment", u"SẢN PHẨM VÀ BỘ PHẬN SẢN XUẤT"},
    {ctPlanData, u"ctPlanData", u"tbl_pl_data", u"DỮ LIỆU KẾ HOẠCH"},
    {ctStatus, u"ctStatus", u"tblstatus", u"DANH MỤC TRẠNG THÁI"},
    {ctDistrict, u"ctDistrict", u"tbldistrict", u"DANH MỤC QUẬN, HUYỆN"},
    {ctWard, u"ctWard", u"tblward", u"DANH MỤC XÃ, HUYỆN"},
    {ctVillage, u"ctVillage", u"tblvillage", u"DANH MỤC THÔN, XÓM"},
    {ctRoad, u"ctRoad", u"tblroad", u"DANH MỤC ĐƯỜNG"},
};

// Walks the expected table by index and compares each row with the arrays that are indexed by
// kind. A new kind needs its row here at the same ordinal place.
TEST(QorTypes, EveryCardKindHasItsNameTableAndCaption)
{
    // Stops the test at once on a wrong row count, because one missing or extra row in the middle
    // would make the ordinal check fail for all the rows after it.
    ASSERT_EQ(std::size(CardKinds), std::size_t(CardTypeCount));
    QSet<QString> names;
    for (std::size_t i = 0; i < std::size(CardKinds); ++i) {
        const CardKindCase &c = CardKinds[i];
        SCOPED_TRACE(c.name.toString().toStdString());
        // The row's place must equal the enumerator's value: ctUnknown is 0, ctCustomerCat 1,
        // ctCustomer 2. Inserting a kind in the middle of the enumeration shifts the later values
        // and shows up here.
        EXPECT_EQ(int(c.kind), int(i));
        EXPECT_EQ(GetCardTypeName(c.kind), c.name);
        EXPECT_EQ(CardTableNames[c.kind], c.table);
        EXPECT_EQ(CardListCaptions[c.kind], c.caption);
        names.insert(GetCardTypeName(c.kind));
    }
    // The set drops duplicates, so two kinds sharing a name would leave it smaller than
    // CardTypeCount. Tables get no such check, since two kinds may share one.
    EXPECT_EQ(names.size(), CardTypeCount);
}

TEST(QorTypes, PersonalListsEmployeesAndUnknownHasNoTable)
{
    // Both kinds read tblemployee, so the table name alone cannot tell which of the two is meant;
    // the captions do differ.
    EXPECT_EQ(CardTableNames[ctPersonal], CardTableNames[ctEmployee]);
    EXPECT_NE(CardListCaptions[ctPersonal], CardListCaptions[ctEmployee]);
    EXPECT_TRUE(CardTableNames[ctUnknown].isEmpty());
    EXPECT_TRUE(CardListCaptions[ctUnknown].isEmpty());
}

// Tries the values just below the first kind and just past the last, so the lookup has to guard
// both ends before it uses the value as an index.
TEST(QorTypes, CardTypeNameOutsideTheEnumerationIsEmpty)
{
    EXPECT_EQ(GetCardTypeName(TQorCardType(-1)), QString());
    EXPECT_EQ(GetCardTypeName(TQorCardType(CardTypeCount)), QString());
}

// The fields are written in mixed case on purpose: "code", "Name" and "BALANCE" must all be found,
// so the lookup cannot depend on letter case.
TEST(QorTypes, DefaultColumnCaptions)
{
    struct Case
    {
        TQorCardType kind;
        const char16_t *field;
        const char16_t *caption;
    };
    // The caption of "rate" depends on the kind: ctCurrency gives TỶ GIÁ, while ctUnitCalc and
    // even ctUnknown give TỶ LỆ. Fields without a caption of their own come back in upper case, as
    // "customer_code" does, and an empty field stays empty.
    const Case cases[] = {
        {ctCustomer, u"code", u"MÃ"},
        {ctCustomer, u"Name", u"TÊN"},
        {ctAccount, u"BALANCE", u"SỐ DƯ"},
        {ctInventory, u"cat", u"NHÓM"},
        {ctInventory, u"CreatedTime", u"T. GIAN TẠO"},
        {ctInventory, u"MODIFYTIME", u"T. GIAN SỬA"},
        {ctInventory, u"accesstime", u"T. GIAN TRUY CẬP"},
        {ctInventory, u"INACTIVE", u"K. HOẠT ĐỘNG"},
        {ctInventory, u"Note", u"GHI CHÚ"},
        {ctSupplier, u"user_name", u"NGƯỜI TẠO"},
        {ctCurrency, u"rate", u"TỶ GIÁ"},
        {ctUnitCalc, u"rate", u"TỶ LỆ"},
        {ctUnknown, u"RATE", u"TỶ LỆ"},
        {ctCurrency, u"Price", u"PRICE"},   // a field not named in the table: its own name
        {ctInventory, u"CodeMaker", u"MÃ VẠCH NSX"},
        {ctService, u"PURCHASEACCOUNT_ID", u"TK MUA HÀNG"},
        {ctPaymentKind, u"SALEACCOUNT_ID", u"TK BÁN HÀNG"},
        {ctCustomer, u"customer_code", u"CUSTOMER_CODE"},
        {ctCustomer, u"", u""},
    };
    for (const Case &c : cases) {
        // A fresh record on each pass, with only the kind set, keeps one case from influencing the
        // next.
        TQorCardDetails details;
        details.CardType = c.kind;
        const QString field = QString::fromUtf16(c.field);
        SCOPED_TRACE(field.toStdString());
        EXPECT_EQ(GetDefaultColumnCaption(details, field), QString::fromUtf16(c.caption));
    }
}

TEST(QorTypes, DefaultColumnWidths)
{
    // The cases expecting 77 are those that must fall back to the caller's width. "CODE2" is among
    // them to show that the whole field name has to match, not just its beginning "CODE".
    const struct
    {
        const char16_t *field;
        int width;
    } cases[] = {
        {u"code", 100}, {u"NAME", 380}, {u"Balance", 130}, {u"CAT", 180},
        {u"NOTE", 77},  {u"CODE2", 77}, {u"", 77},
    };
    TQorCardDetails details;
    details.CardType = ctCurrency;
    for (const auto &c : cases) {
        const QString field = QString::fromUtf16(c.field);
        SCOPED_TRACE(field.toStdString());
        // The fallback 77 differs from the four listed widths, so a result of 77 can only be the
        // value passed in.
        EXPECT_EQ(GetDefaultColumnWidth(details, field, 77), c.width);
    }
}

// Link and category columns name their table: COMPANY_ID lives in tblcompany and so on.
TEST(QorTypes, LinkAndCategoryColumnsMatchTheirTables)
{
    // Turns a column name into its table name by dropping the last three characters, "_ID",
    // lowering the rest and adding the prefix: COMPANY_ID gives COMPANY, then tblcompany. The name
    // must have at least three characters, as chopped() requires.
    const auto tableOf = [](QStringView idField) {
        return QStringLiteral("tbl") + idField.chopped(3).toString().toLower();
    };
    // The two link arrays run in parallel: entry i of one names the column, entry i of the other
    // the kind whose table it points to. Adding a link means extending both at the same place.
    for (int i = 0; i < CardLinkCount; ++i)
        EXPECT_EQ(tableOf(CardLinkFieldNames[i]), CardTableNames[CardLinkCardTypes[i]]) << i;
    // Counts through the object types by value, so those from otCustomer to otPersonal must stay
    // consecutive, and each needs a category column and table. otCompany has to lie outside this
    // range, because its category table is empty and the comparison would fail.
    for (int k = otCustomer; k <= otPersonal; ++k) {
        EXPECT_EQ(tableOf(ObjectCatFieldNames[k]), ObjectCatTableNames[k]) << k;
        EXPECT_FALSE(ObjectIDFieldNames[k].isEmpty()) << k;
    }
    EXPECT_EQ(ObjectTypeCardTypes[otPersonal], ctPersonal);
    EXPECT_EQ(ObjectTypeCardTypes[otCompany], ctCompany);
    // A company is still identified by a column of its own, although it has no category table.
    EXPECT_EQ(ObjectIDFieldNames[otCompany], u"COMPANY_ID");
    EXPECT_TRUE(ObjectCatTableNames[otCompany].isEmpty());
}

// A shortcut text must be one a key sequence reads back unchanged, or the button gets no key.
TEST(QorTypes, ButtonShortcutsAreKeySequences)
{
    // The generic parameter lets one check serve both button arrays, whatever their lengths.
    const auto check = [](const auto &shortcuts) {
        for (QStringView text : shortcuts) {
            // An empty text means the button has no shortcut, which is allowed.
            if (text.isEmpty())
                continue;
            // Portable text is read the same way on every platform and in every interface
            // language, unlike native text.
            const QKeySequence keys(text.toString(), QKeySequence::PortableText);
            // One key combination per button: a text with a comma, such as "Ctrl+K, Ctrl+C", would
            // be read as two.
            EXPECT_EQ(keys.count(), 1) << text.toString().toStdString();
            // Reading is more lenient than writing: "ctrl+a" is accepted but written back as
            // "Ctrl+A", so only the standard spelling survives this comparison.
            EXPECT_EQ(keys.toString(QKeySequence::PortableText), text);
        }
    };
    check(CardButtonShortCuts);
    check(InvoiceButtonShortCuts);
    // Compared as keys, not as text, so the spelling does not matter here. Qt keeps Key_Return
    // apart from Key_Enter, the one on the keypad.
    EXPECT_EQ(QKeySequence(CardButtonShortCuts[cbtSelect].toString()), QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(QKeySequence(InvoiceButtonShortCuts[ibtCancel].toString()), QKeySequence(Qt::Key_Escape));
    // The loop above skips empty texts and accepts any valid key, so a shortcut given to one of
    // these three buttons would be noticed only here.
    for (auto b : {ibtNew, ibtNewEasy, ibtEdit})
        EXPECT_TRUE(InvoiceButtonShortCuts[b].isEmpty()) << b;
    EXPECT_EQ(CardButtonShortCuts[cbtNew], u"F3");
}

// The image arrays are indexed by button, so a name put one place off would give a drop-down
// button a picture or take one from its neighbour; the empty entries and the exact names together
// catch such a shift.
TEST(QorTypes, DropDownButtonsCarryNoImage)
{
    for (auto b : {cbtOptions, cbtPrint, cbtSendTo, cbtCommands})
        EXPECT_TRUE(CardButtonImages[b].isEmpty()) << b;
    for (auto b : {ibtPrint, ibtSendTo, ibtOptions, ibtCommands})
        EXPECT_TRUE(InvoiceButtonImages[b].isEmpty()) << b;
    // The cancel buttons of the two bars carry different images, so the arrays cannot be swapped
    // for each other.
    EXPECT_EQ(CardButtonImages[cbtCancel], u"EXIT_32");
    EXPECT_EQ(InvoiceButtonImages[ibtCancel], u"CANCEL_32");
    // The ampersand is part of the stored caption and marks G as the mnemonic letter.
    EXPECT_EQ(InvoiceButtonCaptions[ibtRecord], u"&Ghi sổ");
    EXPECT_EQ(CardButtonHints[cbtSendTo], u"Xuất dữ liệu");
}

// Texts are compared with database texts, which hold precomposed Vietnamese.
TEST(QorTypes, VietnameseTextsArePrecomposed)
{
    // Composing a text that is already precomposed leaves it unchanged, so any difference means a
    // decomposed letter. Ơ is one code unit when precomposed, but O plus a combining horn when
    // not; the two look alike, yet QString compares them as unequal.
    const auto check = [](const auto &texts) {
        for (QStringView text : texts)
            EXPECT_EQ(text.toString().normalized(QString::NormalizationForm_C), text) << text.toString().toStdString();
    };
    // Comparing these captions with the expected table would still succeed if both were typed in
    // decomposed form; this check would not.
    check(CardListCaptions);
    check(CardButtonCaptions);
    check(CardButtonHints);
    check(InvoiceButtonCaptions);
    check(InvoiceButtonHints);
    check(ObjectTypeCaptions);
}

TEST(QorTypes, EnumSetHoldsItsMembers)
{
    TQorCardButtonSet set{cbtNew, cbtCancel};
    EXPECT_TRUE(set.contains(cbtNew));
    EXPECT_TRUE(set.contains(cbtCancel));
    EXPECT_FALSE(set.contains(cbtEdit));
    // The insert must act on the set itself: if remove() returned a copy, cbtEdit would go into
    // that copy and the next comparison would fail.
    set.remove(cbtNew).insert(cbtEdit);
    // Equality goes by membership, not by the order of insertion. The extra parentheses are needed
    // because the macro would otherwise split its arguments at the comma inside the braces.
    EXPECT_EQ(set, (TQorCardButtonSet{cbtEdit, cbtCancel}));
    EXPECT_TRUE(TQorCardColumnSet().isEmpty());
    // A details record that nobody has filled in starts with no columns chosen.
    EXPECT_TRUE(TQorCardDetails().CardColumns.isEmpty());
}

} // namespace
