#pragma once
// The vocabulary shared by list forms, card forms, lookup edits, command components and button
// bars: catalog kinds with their tables and list captions, the parameter block that travels
// between them, the signed-in user, command rights, command nodes, button-bar constants and the
// event types of the lists.
//
// Enumeration ordinals are stored (the view type in tblgroup) and index every constant array
// below; enumeration names are section names of saved list settings. Do not reorder or rename.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <Qt>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

class QObject;
class QWidget;

class TQorStringGrid;
class TQorDBGrid;

// ---------------------------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------------------------

enum TQorCardType : int {
    ctUnknown = 0,
    ctCustomerCat,
    ctCustomer,
    ctSupplierCat,
    ctSupplier,
    ctEmployee,
    ctPersonal,
    ctInventoryCat,
    ctInventory,
    ctTax,
    ctCountry,
    ctProvince,
    ctJobCat,
    ctJob,
    ctAccount,
    ctAccountCat,
    ctAssetCat,
    ctAsset,
    ctDepartment,
    ctDeliveryMethod,
    ctPaymentMethod,
    ctCurrency,
    ctBillLayout,
    ctBillPrintLayout,
    ctCustomerTrade,
    ctTerms,
    ctCOS,
    ctBank,
    ctBankAccount,
    ctProject,
    ctProjectCat,
    ctExpenseCat,
    ctExpense,
    ctState,
    ctTitle,
    ctSalary,
    ctContractCat,
    ctContract,
    ctReport,
    ctReportCat,
    ctTrans,
    ctTransCat,
    ctUnit,
    ctTaxCat,
    ctCompany,
    ctBookType,
    ctStock,
    ctAccountRule,
    ctObjectType,
    ctProjectAccount,
    ctBankAccountBalance,
    ctContractStatus,
    ctCapitalPayment,
    ctDisburse,
    ctPaymentAdvance,
    ctCapitalSource,
    ctEconomicContent,
    ctPaymentKind,
    ctInvoiceType,
    ctMaker,
    ctService,
    ctUnitCalc,
    ctCompanies,
    ctVehicle,
    ctReason,
    ctPeriod,
    ctLocation,
    ctAccountCatQD,
    ctGroup,
    ctUser,
    ctShift,
    ctPlanDepartment,
    ctPlanProccess,
    ctPlanExcelTemplate,
    ctPlanExcelUserEdit,
    ctPlanDepartmentProccess,
    ctPlanProduct,
    ctPlanProductDepartment,
    ctPlanData,
    ctStatus,
    ctDistrict,
    ctWard,
    ctVillage,
    ctRoad,
};
inline constexpr int CardTypeCount = ctRoad + 1;

// Counterpart of a voucher line or ledger.
enum TQorObjectType : int { otUnknown = 0, otCustomer, otSupplier, otEmployee, otPersonal, otCompany };
inline constexpr int ObjectTypeCount = otCompany + 1;

// Standard columns of a catalog list.
enum TQorCardColumn : int { ccUnknown = 0, ccID, ccName, ccCode, ccBalance };

// Which vouchers a user may see: his own, his stock's, his groups', all. The first value is
// spelled so on purpose (the name is part of the vocabulary).
enum TQorTransViewType : int { tvtUnkbown = 0, tvtUser, tvtStock, tvtGroup, tvtAll };

// Commands of a list form's button bar.
enum TQorCardButtonType : int {
    cbtNew = 0,
    cbtNewEasy,
    cbtEdit,
    cbtDelete,
    cbtRefresh,
    cbtOptions,
    cbtPrint,
    cbtSendTo,
    cbtCommands,
    cbtHelp,
    cbtSelect,
    cbtCancel,
};
inline constexpr int CardButtonCount = cbtCancel + 1;

// Commands of a voucher form's button bar.
enum TQorInvoiceButtonType : int {
    ibtNew = 0,
    ibtNewEasy,
    ibtEdit,
    ibtDelete,
    ibtPrint,
    ibtSendTo,
    ibtJournal,
    ibtLayout,
    ibtRegister,
    ibtOptions,
    ibtCommands,
    ibtHelp,
    ibtRecord,
    ibtCancel,
};
inline constexpr int InvoiceButtonCount = ibtCancel + 1;

// Layout of a button bar.
enum TQorOrientation : int { blHorizontal = 0, blVertical };

// ---------------------------------------------------------------------------------------------
// Sets of enumeration values
// ---------------------------------------------------------------------------------------------

// A set of values of a small enumeration (ordinals 0 to 63).
template <typename Enum>
class TQorEnumSet
{
public:
    constexpr TQorEnumSet() = default;
    constexpr TQorEnumSet(std::initializer_list<Enum> values)
    {
        for (Enum v : values)
            insert(v);
    }

    constexpr bool contains(Enum v) const { return (m_bits & bit(v)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr TQorEnumSet &insert(Enum v)
    {
        m_bits |= bit(v);
        return *this;
    }
    constexpr TQorEnumSet &remove(Enum v)
    {
        m_bits &= ~bit(v);
        return *this;
    }
    constexpr bool operator==(const TQorEnumSet &) const = default;

private:
    static constexpr std::uint64_t bit(Enum v) { return std::uint64_t(1) << static_cast<int>(v); }
    std::uint64_t m_bits = 0;
};

using TQorCardColumnSet = TQorEnumSet<TQorCardColumn>;
using TQorCardButtonSet = TQorEnumSet<TQorCardButtonType>;
using TQorInvoiceButtonSet = TQorEnumSet<TQorInvoiceButtonType>;

// ---------------------------------------------------------------------------------------------
// Array and list types
// ---------------------------------------------------------------------------------------------

inline constexpr std::size_t MaxListColumns = 256;
using TQorColCaptions = std::array<QString, MaxListColumns>;
using TQorColWidths = std::array<int, MaxListColumns>;
using TQorColAlignments = std::array<Qt::Alignment, MaxListColumns>;
using TQorDisableColumns = std::array<bool, MaxListColumns>;

using TNativeIntArray = std::vector<int>;
using TQorArrayOfInteger = std::vector<int>;
using TQorArrayVariant = QVariantList;

// ---------------------------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------------------------

// One command node of the menus and the command tree.
struct TQorCommandInfo
{
    int ID = 0;
    int PARENT_ID = 0;
    int IMAGELIST_INDEX = 0;
    int COMMAND_ID = 0;
    int COMMANDTYPE_ID = 0;
    QString DESCRIPTION;
};

// The rights of one user on one command.
struct TQorRightDetails
{
    TQorCommandInfo CommandInfo;
    bool MENU = false;
    bool VIEW = false;
    bool INSERT = false;
    bool EDIT = false;
    bool DELETE = false;
    bool PRINT = false;
    bool APPROVAL = false;
    bool ALLOWCHANGETRANSOTHERCGROUP = false;
    int TIMETOLOCKTRANS = 0; // minutes a voucher stays changeable; negative: no limit
    TQorTransViewType TransViewType = tvtUnkbown;
    bool NotCheckRights = false;
    bool HasQuery = false;
    bool HasQueryCmdRights = false;
};

// The signed-in user. Password is never filled by the sign-in; never log this record.
struct TQorUserDetails
{
    QString UserName;
    QString Password;
    int UserID = 0;
    int GroupID = 0;
    QString GroupName; // all group names joined by ";"
    QString EmployeeName;
    int EmployeeID = 0;
    int DepartmentID = 0;
    int ActiveStockID = 0;
    int ActiveLocationID = 0;
    int ActiveJobID = 0;
    int ActiveItemID = 0;
    QString DepartmentName;
    TNativeIntArray GroupIDs;
    QStringList GroupNames;
    QDateTime TimeCheckIn;
    QDateTime TimeCheckOut;
    TNativeIntArray CompanyIDs;
    TNativeIntArray StockIDs;
    bool IsAdmin = false;
    bool IsLeader = false;
    TQorRightDetails RightDetails;
};

// The parameter block that list forms, card forms, lookup edits and command components receive
// and hand back.
struct TQorCardDetails
{
    TQorCardType CardType = ctUnknown;
    int ID = 0;
    QString LINK_FIELD_ID;
    QString FIELD_CODE_NAME;
    QString FIELD_ID_NAME;
    QString CODE;
    QString NAME;
    QString Quote;
    double BALANCE = 0.0;
    bool HASBALANCE = false;
    bool HasList = false;
    bool IsCheckAll = false;
    QString SQL;
    QString TABLENAME;
    QString CardListCaption;
    QString ListIDs;
    QString ListNames;
    QString ListCODEs;
    QString ListViewColIndexes;
    QString ListHiddenColIndexes;
    TQorCardColumnSet CardColumns; // empty: name, code and balance
    QString TextDisplay;
    bool Found = false;
    bool HasArrayResult = false;
    QStringList ArrayResult;
    void *Data = nullptr; // caller's data; the record does not own it
    bool DataTypeIsPointer = false;
    int Tag = 0;
    int CountChecked = 0;
    int CountAll = 0;
    bool RecordWithCompany = false;
    TQorCommandInfo CommandInfo;
    TQorUserDetails UserDetails;
    TQorRightDetails RightDetails;
};
using PQorCardDetails = TQorCardDetails *;

// One unit conversion of an item.
struct TQorUnitCalcInfo
{
    int Item_ID = 0;
    int Unit_ID = 0;
    int Unit2_ID = 0;
    double RATE = 0.0;
    double RATE2 = 0.0;
    double QTY = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Event and procedure types
// ---------------------------------------------------------------------------------------------

using TNotifyDefaulEvent = std::function<void(QObject *Sender, bool &ADefault)>;
using TOnClickButton = std::function<void(QObject *ASender, bool &ADefault)>;
using TOnClickButtonDel = std::function<void(QObject *ASender, bool &ADefault, bool &ADeleted)>;
using TOnFound = std::function<void(QObject *Sender, bool AFound)>;
using TOnGetSQL = std::function<void(QObject *Sender, QString &ASQL)>;
using TEnumGridRowProc = std::function<void(TQorStringGrid *Sender, int Row, bool IsFirst)>;
using TEnumGridRowProcRef = TEnumGridRowProc;
using TOnGetColumnCaptions =
    std::function<void(QObject *ASender, const TQorCardDetails &ACardDetails, TQorColCaptions &AColCaptions)>;
using TOnGetColumnAlignments = std::function<void(QObject *ASender, const TQorCardDetails &ACardDetails,
                                                  TQorColAlignments &AColAlignments)>;
using TOnGetColumnWidths =
    std::function<void(QObject *ASender, const TQorCardDetails &ACardDetails, TQorColWidths &AColWidths)>;
using TOnGetCardDetails = std::function<void(QObject *ASender, TQorCardDetails &ACardDetails)>;
using TOnSetupGrid = std::function<void(QObject *ASender, TQorDBGrid *AGrid, const TQorCardDetails &ACardDetails,
                                        TQorColCaptions &AColCaptions, TQorColAlignments &AColAlignments,
                                        TQorColWidths &AColWidths)>;
using TOnAfterRecord = std::function<void(QObject *Sender, const TQorCardDetails &cd)>;
// Runs on a form before it is shown; AJustCreated tells whether the form was made for this call.
using TProcBeforeShowForm = std::function<void(QWidget *AForm, bool AJustCreated)>;
using TReferProc = std::function<bool()>;

// ---------------------------------------------------------------------------------------------
// Constant tables
// ---------------------------------------------------------------------------------------------

namespace QorTypesDetail {

struct CardTypeRow
{
    TQorCardType kind;
    QStringView name;
    QStringView table;
    QStringView caption;
};

// One row per catalog kind, in ordinal order (checked at compile time below).
#define QOR_CARD_TYPE(kind, table, caption) CardTypeRow{kind, u"" #kind, table, caption}
inline constexpr std::array<CardTypeRow, CardTypeCount> CardTypeRows{{
    QOR_CARD_TYPE(ctUnknown, u"", u""),
    QOR_CARD_TYPE(ctCustomerCat, u"tblcustomercat", u"DANH MỤC LOẠI KHÁCH HÀNG"),
    QOR_CARD_TYPE(ctCustomer, u"tblcustomer", u"DANH MỤC KHÁCH HÀNG"),
    QOR_CARD_TYPE(ctSupplierCat, u"tblsuppliercat", u"DANH MỤC LOẠI NGƯỜI BÁN"),
    QOR_CARD_TYPE(ctSupplier, u"tblsupplier", u"DANH MỤC NGƯỜI BÁN"),
    QOR_CARD_TYPE(ctEmployee, u"tblemployee", u"DANH MỤC NHÂN VIÊN"),
    QOR_CARD_TYPE(ctPersonal, u"tblemployee", u"DANH MỤC CÁ NHÂN"),
    QOR_CARD_TYPE(ctInventoryCat, u"tblinventorycat", u"DANH MỤC LOẠI V. LIỆU, S. PHẨM, H.HÓA"),
    QOR_CARD_TYPE(ctInventory, u"tblinventory", u"DANH MỤC V. LIỆU, S. PHẨM, H.HÓA"),
    QOR_CARD_TYPE(ctTax, u"tbltax", u"DANH MỤC THUẾ"),
    QOR_CARD_TYPE(ctCountry, u"tblcountry", u"DANH MỤC NƯỚC"),
    QOR_CARD_TYPE(ctProvince, u"tblprovince", u"DANH MỤC TỈNH"),
    QOR_CARD_TYPE(ctJobCat, u"tbljobcat", u"DANH MỤC LOẠI VỤ VIỆC"),
    QOR_CARD_TYPE(ctJob, u"tbljob", u"DANH MỤC VỤ VIỆC"),
    QOR_CARD_TYPE(ctAccount, u"tblaccount", u"DANH MỤC TÀI KHOẢN"),
    QOR_CARD_TYPE(ctAccountCat, u"tblaccountcat", u"DANH MỤC LOẠI TÀI KHOẢN"),
    QOR_CARD_TYPE(ctAssetCat, u"tblassetcat", u"DANH MỤC LOẠI TÀI SẢN"),
    QOR_CARD_TYPE(ctAsset, u"tblasset", u"DANH MỤC TÀI SẢN"),
    QOR_CARD_TYPE(ctDepartment, u"tbldepartment", u"DANH MỤC BỘ PHẬN"),
    QOR_CARD_TYPE(ctDeliveryMethod, u"tbldeliverymethod", u"DANH MỤC PHƯƠNG THỨC GIAO HÀNG"),
    QOR_CARD_TYPE(ctPaymentMethod, u"tblpaymentmethod", u"DANH MỤC PHƯƠNG THỨC THANH TOÁN"),
    QOR_CARD_TYPE(ctCurrency, u"tblcurrency", u"DANH MỤC TIỀN TỆ"),
    QOR_CARD_TYPE(ctBillLayout, u"tblbilllayout", u"DANH MỤC MẪU HÓA ĐƠN"),
    QOR_CARD_TYPE(ctBillPrintLayout, u"tblbillprintlayout", u"DANH MỤC MẪU IN HÓA ĐƠN"),
    QOR_CARD_TYPE(ctCustomerTrade, u"tblcustomerpolicy", u"DANH MỤC CHÍNH SÁCH KHÁCH HÀNG"),
    QOR_CARD_TYPE(ctTerms, u"tblterms", u"DANH MỤC ĐIỀU KHOẢN TÍN DỤNG"),
    QOR_CARD_TYPE(ctCOS, u"tblcos", u"DANH MỤC GIÁ VỐN (GIÁ XUẤT KHO)"),
    QOR_CARD_TYPE(ctBank, u"tblbank", u"DANH MỤC NGÂN HÀNG"),
    QOR_CARD_TYPE(ctBankAccount, u"tblbankaccount", u"DANH MỤC TÀI KHOẢN NGÂN HÀNG"),
    QOR_CARD_TYPE(ctProject, u"tblproject", u"DANH MỤC DỰ ÁN"),
    QOR_CARD_TYPE(ctProjectCat, u"tblprojectcat", u"DANH MỤC NHÓM DỰ ÁN"),
    QOR_CARD_TYPE(ctExpenseCat, u"tblexpensecat", u"DANH MỤC NHÓM CHI PHÍ"),
    QOR_CARD_TYPE(ctExpense, u"tblexpense", u"DANH MỤC CHI PHÍ"),
    QOR_CARD_TYPE(ctState, u"tblstate", u"DANH MỤC QUẬN HUYỆN"),
    QOR_CARD_TYPE(ctTitle, u"tbltitle", u"DANH MỤC CHỨC DANH"),
    QOR_CARD_TYPE(ctSalary, u"tblsalary", u"DANH MỤC KHOẢN MỤC LƯƠNG"),
    QOR_CARD_TYPE(ctContractCat, u"tblcontractcat", u"DANH MỤC NHÓM HỢP ĐỒNG"),
    QOR_CARD_TYPE(ctContract, u"tblcontract", u"DANH MỤC HỢP ĐỒNG"),
    QOR_CARD_TYPE(ctReport, u"tblreport", u"DANH MỤC BÁO CÁO"),
    QOR_CARD_TYPE(ctReportCat, u"tblreportcat", u"DANH MỤC NHÓM BÁO CÁO"),
    QOR_CARD_TYPE(ctTrans, u"tbltrans", u"DANH MỤC NGHIỆP VỤ"),
    QOR_CARD_TYPE(ctTransCat, u"tbltranscat", u"DANH MỤC NHÓM NGHIỆP VỤ"),
    QOR_CARD_TYPE(ctUnit, u"tblunit", u"DANH MỤC ĐƠN VỊ TÍNH"),
    QOR_CARD_TYPE(ctTaxCat, u"tbltaxcat", u"DANH MỤC LOẠI THUẾ"),
    QOR_CARD_TYPE(ctCompany, u"tblcompany", u"THÔNG TIN CÔNG TY"),
    QOR_CARD_TYPE(ctBookType, u"tblbooktype", u"DANH MỤC HÌNH THỨC GHI SỔ"),
    QOR_CARD_TYPE(ctStock, u"tblstock", u"DANH MỤC KHO"),
    QOR_CARD_TYPE(ctAccountRule, u"tblaccountrule", u"DANH MỤC QUY TẮC GHI TÀI KHOẢN"),
    QOR_CARD_TYPE(ctObjectType, u"tblobjecttype", u"DANH MỤC ĐỐI TƯỢNG"),
    QOR_CARD_TYPE(ctProjectAccount, u"tblprojectaccount", u"DANH MỤC TÀI KHOẢN DỰ ÁN"),
    QOR_CARD_TYPE(ctBankAccountBalance, u"tblbankaccountbalance", u"SỐ DƯ TÀI KHOẢN NGÂN HÀNG"),
    QOR_CARD_TYPE(ctContractStatus, u"tblcontractstatus", u"TRẠNG THÁI HỢP ĐỒNG"),
    QOR_CARD_TYPE(ctCapitalPayment, u"tblcapitalpayment", u"THANH TOÁN VỐN ĐẦU TƯ"),
    QOR_CARD_TYPE(ctDisburse, u"tbldisburses", u"KIỂU THANH TOÁN"),
    QOR_CARD_TYPE(ctPaymentAdvance, u"tblpaymentadvance", u"THANH TOÁN TẠM ỨNG"),
    QOR_CARD_TYPE(ctCapitalSource, u"tblcapitalsource", u"NGUỒN VỐN"),
    QOR_CARD_TYPE(ctEconomicContent, u"tbleconomiccontent", u"NỘI DUNG KINH TẾ"),
    QOR_CARD_TYPE(ctPaymentKind, u"tblpaymentkind", u"HÌNH THỨC THANH TOÁN"),
    QOR_CARD_TYPE(ctInvoiceType, u"tblinvoicetype", u"LOẠI HÓA ĐƠN"),
    QOR_CARD_TYPE(ctMaker, u"tblmaker", u"DANH MỤC NHÀ SẢN XUẤT"),
    QOR_CARD_TYPE(ctService, u"tblservice", u"DANH MỤC DỊCH VỤ"),
    QOR_CARD_TYPE(ctUnitCalc, u"tblunitcalc", u"DANH MỤC ĐƠN VỊ TÍNH QUY ĐỔI"),
    QOR_CARD_TYPE(ctCompanies, u"tblcompanies", u"DAN MỤC CÔNG TY"),
    QOR_CARD_TYPE(ctVehicle, u"tblvehicle", u"DANH MỤC PHƯƠNG TIỆN VẬN CHUYỂN"),
    QOR_CARD_TYPE(ctReason, u"tblreason", u"DANH MỤC LÝ DO"),
    QOR_CARD_TYPE(ctPeriod, u"tblperiod", u"DANH MỤC KỲ LÀM VIỆC"),
    QOR_CARD_TYPE(ctLocation, u"tbllocation", u"DANH MỤC VỊ TRÍ"),
    QOR_CARD_TYPE(ctAccountCatQD, u"tblaccountcat_qd", u"DANH MỤC NHÓM TÀI KHOẢN HỆ THỐNG"),
    QOR_CARD_TYPE(ctGroup, u"tblgroup", u"NHÓM"),
    QOR_CARD_TYPE(ctUser, u"tbluser", u"NGƯỜI TRUY CẬP"),
    QOR_CARD_TYPE(ctShift, u"tblshift", u"DANH MỤC CA LÀM VIỆC"),
    QOR_CARD_TYPE(ctPlanDepartment, u"tbl_pl_department", u"BỘ PHẬN SẢN XUẤT"),
    QOR_CARD_TYPE(ctPlanProccess, u"tbl_pl_proccess", u"DANH MỤC CÔNG ĐOẠN"),
    QOR_CARD_TYPE(ctPlanExcelTemplate, u"tbl_pl_exceltemplate", u"DANH SÁCH FILE EXCEL MẪU"),
    QOR_CARD_TYPE(ctPlanExcelUserEdit, u"tbl_pl_exceluseredit", u"DANH SÁCH FILE EXCEL NGƯỜI DÙNG"),
    QOR_CARD_TYPE(ctPlanDepartmentProccess, u"tbl_pl_departmentproccess", u"CÔNG ĐOẠN CHO TỪNG BỘ PHẬN"),
    QOR_CARD_TYPE(ctPlanProduct, u"tbl_pl_product", u"SẢN PHẨM SẢN XUẤT"),
    QOR_CARD_TYPE(ctPlanProductDepartment, u"tbl_pl_productdepartment", u"SẢN PHẨM VÀ BỘ PHẬN SẢN XUẤT"),
    QOR_CARD_TYPE(ctPlanData, u"tbl_pl_data", u"DỮ LIỆU KẾ HOẠCH"),
    QOR_CARD_TYPE(ctStatus, u"tblstatus", u"DANH MỤC TRẠNG THÁI"),
    QOR_CARD_TYPE(ctDistrict, u"tbldistrict", u"DANH MỤC QUẬN, HUYỆN"),
    QOR_CARD_TYPE(ctWard, u"tblward", u"DANH MỤC XÃ, HUYỆN"),
    QOR_CARD_TYPE(ctVillage, u"tblvillage", u"DANH MỤC THÔN, XÓM"),
    QOR_CARD_TYPE(ctRoad, u"tblroad", u"DANH MỤC ĐƯỜNG"),
}};
#undef QOR_CARD_TYPE

constexpr bool rowsInOrdinalOrder()
{
    for (int i = 0; i < CardTypeCount; ++i) {
        if (CardTypeRows[i].kind != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrdinalOrder(), "catalog kind rows must follow the enumeration's order");

// The caption, hint, picture resource and shortcut (portable key-sequence text) of one button.
// An empty picture or shortcut means the button has none.
struct ButtonRow
{
    QStringView caption;
    QStringView hint;
    QStringView image;
    QStringView shortcut;
};

inline constexpr std::array<ButtonRow, CardButtonCount> CardButtonRows{{
    {u"Tạo mới", u"F3 - Tạo mới", u"NEW_32", u"F3"},               // cbtNew
    {u"Tạo nhanh", u"F7 - Tạo nhanh", u"NEWEASY_32", u"F7"},       // cbtNewEasy
    {u"Xem/Sửa", u"F2 - Xem/Sửa", u"EDIT_32", u"F2"},              // cbtEdit
    {u"Xóa", u"F8 - Xóa", u"DELETE_32", u"F8"},                    // cbtDelete
    {u"Cập nhật", u"F5 - Cập nhật", u"CHOOSE_32", u"F5"},          // cbtRefresh
    {u"Tùy chọn", u"Tùy chọn", u"", u""},                          // cbtOptions
    {u"Print", u"F9 - Print", u"", u"F9"},                         // cbtPrint
    {u"Send to", u"Xuất dữ liệu", u"", u""},                       // cbtSendTo
    {u"Lệnh", u"Các lệnh hỗ trợ", u"", u""},                       // cbtCommands
    {u"Trợ giúp", u"F1 - Trợ giúp", u"HELP_32", u"F1"},            // cbtHelp
    {u"&Chọn", u"CTRL + ENTER - Chọn", u"CHOOSE_32", u"Ctrl+Return"}, // cbtSelect
    {u"Đóng", u"ALT+F4 - Đóng", u"EXIT_32", u"Esc"},               // cbtCancel
}};

// The first three voucher commands have no shortcut although their hints name one.
inline constexpr std::array<ButtonRow, InvoiceButtonCount> InvoiceButtonRows{{
    {u"Tạo mới", u"F3 - Tạo mới", u"NEW_32", u""},                       // ibtNew
    {u"Tạo nhanh", u"F7 - Tạo nhanh", u"NEWEASY_32", u""},               // ibtNewEasy
    {u"Xem/Sửa", u"F2 - Xem/Sửa", u"EDIT_32", u""},                      // ibtEdit
    {u"Xóa", u"F8 - Xóa", u"DELETE_32", u"F8"},                          // ibtDelete
    {u"Print", u"F9 - Print", u"", u"F9"},                               // ibtPrint
    {u"Send To", u"Send To", u"", u""},                                  // ibtSendTo
    {u"Sổ nhật ký", u"Sổ nhật ký", u"JOURNAL_32", u""},                  // ibtJournal
    {u"Chọn mẫu", u"Chọn mẫu", u"LAYOUT_32", u""},                       // ibtLayout
    {u"Đăng ký sổ", u"Register", u"REGISTER2_32", u""},                  // ibtRegister
    {u"Tùy chọn", u"Tùy chọn", u"", u""},                                // ibtOptions
    {u"Lệnh", u"Lệnh", u"", u""},                                        // ibtCommands
    {u"&Trợ giúp", u"F1 - Trợ giúp", u"HELP_32", u"F1"},                 // ibtHelp
    {u"&Ghi sổ", u"CTRL + ENTER - Ghi sổ", u"REGISTER_32", u"Ctrl+Return"}, // ibtRecord
    {u"&Hủy bỏ", u"ALT+F4 - Hủy bỏ", u"CANCEL_32", u"Esc"},              // ibtCancel
}};

// One column of a row table, as an array indexed like the table.
template <typename Row, std::size_t N, typename Field>
constexpr std::array<Field, N> column(const std::array<Row, N> &rows, Field Row::*field)
{
    std::array<Field, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = rows[i].*field;
    return out;
}

} // namespace QorTypesDetail

// Catalog kinds, indexed by TQorCardType. ctPersonal lists the rows of tblemployee like
// ctEmployee; ctUnknown has neither table nor caption.
inline constexpr auto CardTableNames = QorTypesDetail::column(QorTypesDetail::CardTypeRows, &QorTypesDetail::CardTypeRow::table);
inline constexpr auto CardListCaptions = QorTypesDetail::column(QorTypesDetail::CardTypeRows, &QorTypesDetail::CardTypeRow::caption);

// Object kinds, indexed by TQorObjectType.
inline constexpr std::array<TQorCardType, ObjectTypeCount> ObjectTypeCardTypes{
    ctUnknown, ctCustomer, ctSupplier, ctEmployee, ctPersonal, ctCompany};
inline constexpr std::array<QStringView, ObjectTypeCount> ObjectTypeCaptions{
    u"Đối tượng", u"Khách hàng", u"Nhà cung cấp", u"Nhân viên", u"Nhân viên", u"Công ty"};
inline constexpr std::array<QStringView, ObjectTypeCount> ObjectCatTableNames{
    u"", u"tblcustomercat", u"tblsuppliercat", u"tbldepartment", u"tbldepartment", u""};
inline constexpr std::array<QStringView, ObjectTypeCount> ObjectCatFieldNames{
    u"", u"CUSTOMERCAT_ID", u"SUPPLIERCAT_ID", u"DEPARTMENT_ID", u"DEPARTMENT_ID", u""};
inline constexpr std::array<QStringView, ObjectTypeCount> ObjectIDFieldNames{
    u"", u"OBJECT_ID", u"OBJECT_ID", u"EMPLOYEE_ID", u"EMPLOYEE_ID", u"COMPANY_ID"};

// Card-to-card link kinds of tblcardcard (index 0 to 5): the link column and its catalog kind.
inline constexpr int CardLinkCount = 6;
inline constexpr std::array<QStringView, CardLinkCount> CardLinkFieldNames{
    u"COMPANY_ID", u"GROUP_ID", u"USER_ID", u"STOCK_ID", u"JOB_ID", u"DEPARTMENT_ID"};
inline constexpr std::array<TQorCardType, CardLinkCount> CardLinkCardTypes{
    ctCompany, ctGroup, ctUser, ctStock, ctJob, ctDepartment};

// List-form button bar, indexed by TQorCardButtonType. Images are picture resource names;
// shortcuts are portable QKeySequence texts. Empty: none.
inline constexpr auto CardButtonCaptions = QorTypesDetail::column(QorTypesDetail::CardButtonRows, &QorTypesDetail::ButtonRow::caption);
inline constexpr auto CardButtonHints = QorTypesDetail::column(QorTypesDetail::CardButtonRows, &QorTypesDetail::ButtonRow::hint);
inline constexpr auto CardButtonImages = QorTypesDetail::column(QorTypesDetail::CardButtonRows, &QorTypesDetail::ButtonRow::image);
inline constexpr auto CardButtonShortCuts = QorTypesDetail::column(QorTypesDetail::CardButtonRows, &QorTypesDetail::ButtonRow::shortcut);

// Voucher-form button bar, indexed by TQorInvoiceButtonType.
inline constexpr auto InvoiceButtonCaptions = QorTypesDetail::column(QorTypesDetail::InvoiceButtonRows, &QorTypesDetail::ButtonRow::caption);
inline constexpr auto InvoiceButtonHints = QorTypesDetail::column(QorTypesDetail::InvoiceButtonRows, &QorTypesDetail::ButtonRow::hint);
inline constexpr auto InvoiceButtonImages = QorTypesDetail::column(QorTypesDetail::InvoiceButtonRows, &QorTypesDetail::ButtonRow::image);
inline constexpr auto InvoiceButtonShortCuts =
    QorTypesDetail::column(QorTypesDetail::InvoiceButtonRows, &QorTypesDetail::ButtonRow::shortcut);

// ---------------------------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------------------------

// The signed-in user, written at sign-in.
extern TQorUserDetails UserDetails;
// Full path of the program's settings file, written when the program locates it at start-up.
extern QString SysInfoFileName;

// ---------------------------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------------------------

// The kind's declared name ("ctCustomer"); lists use it as the section of their saved settings.
// Empty for a value outside the enumeration.
QString GetCardTypeName(TQorCardType ACardType);

// The caption of a field that lists and lookups show, as a lookup's header writes it ("Mã vạch
// NSX" for CODEMAKER); empty for a field without one. Field names are compared in capitals.
QString FieldCaption(const QString &AFieldName);

// Default caption of a list column by its field name (compared in capitals): its caption in
// capitals, else the name.
QString GetDefaultColumnCaption(const TQorCardDetails &ACardDetails, const QString &AFieldName);

// Default width in pixels of a list column by its field name; ADefault for other names.
int GetDefaultColumnWidth(const TQorCardDetails &ACardDetails, const QString &AFieldName, int ADefault);


