/*
 * Defines three command centres as tables of buttons, and the report menu that one of them adds.
 * Short helpers name the kind of action, the tables combine them with captions and groups, and
 * each constructor passes its table and style to the common form. The contract centre handles its
 * Custom buttons itself: they open its popup menu or a sheet of the report workbook, which is
 * created on first use. RegisterCommandCentres enters the three classes in the form registry.
 */
#include "shell/QorCommandCentres.h"

#include "controls/QorMsgBox.h"
#include "framework/QorFormRegistry.h"
#include "platform/win/WinMessages.h"
#include "shell/QorReportWorkbook.h"

#include <QCursor>
#include <QMenu>

namespace {

using A = TQorCentreAction;

// The helpers differ in how the main window gets the command: record and chart send a filled
// command record, chart with the centres' type set; number sends only the number, which needs a
// panel row for the user's groups.
constexpr A record(int ACommand) { return {A::ByRecord, ACommand, false}; }
constexpr A chart(int ACommand) { return {A::ByRecord, ACommand, true}; }
constexpr A number(int ACommand) { return {A::ByNumber, ACommand, false}; }
constexpr A menu() { return {A::Menu, 0, false}; }
// Carries no command: DoCustomAction goes by the button's name alone, so that name is part of the
// behaviour.
constexpr A own() { return {A::Custom, 0, false}; }
constexpr A none() { return {}; }
// BuildMenu knows it by the name "-" and uses neither its caption nor its action.
const TQorCentreItem separator{"-", u"", {}};

// Buttons are grouped by comparing this text, so every button that uses it lands in the same box.
const char16_t *const kManagementReports = u"Báo cáo quản trị";

// The first four buttons fill one row without a box; the other four share a titled box. With
// none() a click runs through RunItem and RunAction without effect.
QList<TQorCentreButton> projectButtons()
{
    return {
        {"btnBaoLanh", u"Bảo lãnh thầu", u"", none()},
        {"btnBank", u"Bank", u"", none()},
        {"btnHDMuaVT", u"HĐ mua VT", u"", none()},
        {"btnLyLich", u"Lý lịch D.A", u"", none()},
        {"btnCongTrinh", u"Công Trình", u"Hệ thống tích hợp", none()},
        {"btnWeekReport", u"Week Report", u"Hệ thống tích hợp", none()},
        {"btnDuAn", u"Dự Án", u"Hệ thống tích hợp", none()},
        {"btnQorVelmar", u"Qor Velmar", u"Hệ thống tích hợp", none()},
    };
}

QList<TQorCentreButton> salesButtons()
{
    // The separator may repeat because it gets no entry in the table of items; the other names
    // must differ from each other and from the buttons' names.
    const QList<TQorCentreItem> sales{
        {"mnSalesItemsChart", u"Biểu đồ doanh thu hàng hóa theo thời gian", chart(249)},
        {"mnSalesCustomerChart", u"Biểu đồ doanh thu khách hàng theo thời gian", chart(247)},
        {"mnSalesEmployeeChart", u"Biểu đồ doanh thu nhân viên theo thời gian", chart(258)},
        {"mnSalesTimeChart", u"Biểu đồ doanh thu vụ việc theo thời gian", chart(245)},
        separator,
        {"mnSalesDetailsByInventory", u"Chi tiết doanh thu theo hàng hóa", number(165)},
        {"mnSalesTotalByInventory", u"Tổng hợp doanh thu theo hàng hóa", number(166)},
        separator,
        {"mnSalesDetailsCustomer", u"Chi tiết doanh thu theo khách hàng", chart(254)},
        {"mnSalesTotalCustomers", u"Tổng hợp doanh thu theo khách hàng", chart(250)},
        separator,
        {"mnSalesDetailsEmployee", u"Chi tiết doanh thu theo nhân viên", chart(256)},
        {"mnSalesTotalEmployee", u"Tổng hợp doanh thu theo nhân viên", chart(252)},
        separator,
        {"mnSalesDetailsByJobs", u"Chi tiết doanh thu theo vụ việc", chart(257)},
        {"mnSalesTotalByJobs", u"Tổng hợp doanh thu theo vụ việc", chart(253)},
    };
    const QList<TQorCentreItem> inventory{
        {"mnNXTDetails", u"Thẻ kho", number(102)},
        {"mnNXTTotal", u"Tổng hợp Nhập-Xuất-Tồn", number(106)},
        {"mnReportSumOnhand", u"Báo cáo tồn kho", number(144)},
        separator,
        {"mnImportItems", u"Báo cáo chi tiết hàng mua", number(105)},
        {"mnExportItems", u"Báo cáo chi tiết hàng bán", number(156)},
    };
    const QList<TQorCentreItem> accounting{
        {"mnLedger", u"Sổ Cái", record(81)},
        {"mnTrialBalance", u"Bảng cân đối phát sinh", record(82)},
        separator,
        {"mnProfit", u"Báo cáo Lãi/Lỗ", record(89)},
    };
    // Ten buttons stand without a group, in rows of four, four and two, above the box of four
    // management reports. Where a hint is given, an empty list must hold the place of the menu
    // items before it.
    return {
        {"cmdItems", u"Danh mục hàng", u"", record(12)},
        {"cmdWholeSale", u"Bán buôn", u"", record(45)},
        {"cmdSalesRetails", u"Bán lẻ", u"", record(205)},
        {"AdvSmoothButton1", u"Bán dịch vụ", u"", record(96)},
        {"AdvSmoothButton2", u"Hàng trả lại", u"", record(47)},
        {"cmdPurchaseGoods", u"Mua hàng", u"", record(40), {}, u"Mua hàng nhập kho"},
        {"cmdPayment", u"Thu nợ", u"", record(46)},
        {"cmdReportPayment", u"Báo cáo thu tiền", u"", record(204)},
        {"cmdCasher", u"Báo cáo thu ngân", u"", record(84)},
        {"cmdAccountingReports", u"Báo cáo kế toán", u"", menu(), accounting},
        {"cmdReportSumPayable", u"Báo cáo phải trả", kManagementReports, record(175)},
        {"cmdReportSumReceiveables", u"Báo cáo phải thu", kManagementReports, record(174)},
        {"cmdReportSales", u"Báo cáo doanh thu", kManagementReports, menu(), sales},
        {"cmdReportSumOnhand", u"Báo cáo kho", kManagementReports, menu(), inventory},
    };
}

// The names of the own() buttons in the report group are not free: without their first three
// letters they are the sheet names that DoCustomAction opens. Renaming such a button changes the
// sheet it asks for.
QList<TQorCentreButton> contractButtons()
{
    return {
        {"btnDMCBNV", u"DM CBNV", u"", number(231)},
        {"btnDMDA", u"DM Dự án", u"", number(232)},
        {"btnDMNV", u"DM Nghiệp vụ", u"", number(233)},
        {"btnDMHH", u"DM VLSPHH", u"", number(234)},
        {"btnDMGT", u"DM Gói thầu", u"", number(235)},
        {"btnDMKH", u"DM Khách hàng", u"", number(236)},
        {"btnDMNB", u"DM Người bán", u"", number(237)},
        {"btnDMPL", u"Phụ lục hợp đồng", u"", number(238)},
        {"btnDMHD", u"Hợp đồng", u"", number(239)},
        {"btnDATA", u"Nhập số liệu", u"", number(240)},
        {"cmdRptMenu", u"Báo cáo...", u"", own()},
        {"cmdBC_TIEN", u"BC Thu - Chi", kManagementReports, own()},
        {"cmdBC_HDGK", u"BC HĐ giao khoán", kManagementReports, own()},
        {"cmdBC_CNGK", u"BC CN giao khoán", kManagementReports, own()},
        {"cmdBC_Kovap", u"BC HĐ xây lắp", kManagementReports, own()},
    };
}

// Tells the user when a sheet is listed: its name starts with "BC_" and cell B6 holds the title.
// The list itself comes from ReportSheets, so the text has to be kept in step with it.
const QString kMenuGuide = QStringLiteral(
    "Để chạy báo cáo Excel từ menu này. Bạn cần lưu ý như sau:\r\n"
    "1. Chạy Microsoft Excel theo cách nhấp chuột phải trên Excel, chọn \"Run as administrator\".\r\n"
    "2. Menu chỉ hiển thị các báo cáo nếu tên sheet có 3 ký tự đầu là \"BC_\", ô B6 trong sheet đó chứa tiêu đề báo "
    "cáo.\r\n\r\n"
    "Các vướng mắc hãy liên hệ với Công ty Cổ phần Tavrin theo thông tin ở menu \"Trợ giúp\"->\"Thông tin phiên bản\".");

} // namespace

TfrmCenter::TfrmCenter(QWidget *AParent)
    : TfrmCommandCentre(AParent, QStringLiteral("QUẢN LÝ DỰ ÁN"), projectButtons(), {false, false, 0, 0})
{
}

// Shows the logo and lets a click on the header change the company. The extras of 50 and 100 are
// halved when the panel is placed, which puts it 25 further left and 50 higher than the centre.
TfrmCenterSales::TfrmCenterSales(QWidget *AParent)
    : TfrmCommandCentre(AParent, QStringLiteral("NGHIỆP VỤ BÁN HÀNG"), salesButtons(), {true, true, 50, 100})
{
}

void TfrmCenterSales::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCommandCentre::DoCreate(AOwner, ACardDetails, AConnection);
    // TfrmCenter does not set this flag; here it is set once the inherited creation has run.
    IsCenterForm = true;
}

TfrmCenterDAXD::TfrmCenterDAXD(QWidget *AParent)
    : TfrmCommandCentre(AParent, QStringLiteral("QUẢN LÝ HỢP ĐỒNG XÂY LẮP"), contractButtons(), {true, true, 50, 100})
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Hướng dẫn hiển thị menu"), this,
                          [] { MsgBox(kMenuGuide, win::MB_ICONINFORMATION); });
    PopupMenu1->addSeparator();
    // Qt emits aboutToShow before the menu appears, so the items added in the handler are already
    // there the first time it opens.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmCenterDAXD::PopupMenu1Popup);
}

// Defined here, where TQorReportWorkbook is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfrmCenterDAXD::~TfrmCenterDAXD() = default;

void TfrmCenterDAXD::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCommandCentre::DoCreate(AOwner, ACardDetails, AConnection);
    IsCenterForm = true;
}

// Created on first use, so a session that opens no report makes no workbook object; the buttons
// and the menu then share this one.
TQorReportWorkbook &TfrmCenterDAXD::Workbook()
{
    if (!FExRpt)
        FExRpt = std::make_unique<TQorReportWorkbook>();
    return *FExRpt;
}

// The buttons pass a sheet name, the menu items a sheet number.
void TfrmCenterDAXD::OpenReportSheet(const QVariant &ASheet)
{
    Workbook().OpenSheet(ASheet);
}

// Only cmdRptMenu opens the menu; any other Custom name is taken as a report, so "cmdBC_TIEN"
// opens the sheet "BC_TIEN".
void TfrmCenterDAXD::DoCustomAction(const QString &AName)
{
    if (AName == QStringLiteral("cmdRptMenu")) {
        PopupMenu1->popup(QCursor::pos());
        return;
    }
    // The management reports: the sheet of the button's name.
    OpenReportSheet(AName.mid(3));
}

// Once a report has been added there are at least three items, and the workbook is not asked
// again. If it does not open or lists no sheet, the count stays at two and the next opening of the
// menu tries again.
void TfrmCenterDAXD::PopupMenu1Popup()
{
    // Built once: the guide and its separator are the two items it starts with.
    if (PopupMenu1->actions().size() >= 3 || !Workbook().OpenWorkbook())
        return;
    for (const TQorReportWorkbook::TReportSheet &sheet : Workbook().ReportSheets()) {
        QAction *item = PopupMenu1->addAction(sheet.Caption);
        item->setData(sheet.Number);
        // Copied for the lambda, because sheet refers to an element of the loop and is gone when
        // the item is chosen.
        const int number = sheet.Number;
        connect(item, &QAction::triggered, this, [this, number] { OpenReportSheet(number); });
    }
}

// The common base is left out: it has no constructor marked Q_INVOKABLE, while these three can be
// made through their meta-objects.
void RegisterCommandCentres()
{
    RegisterFormClass(&TfrmCenter::staticMetaObject);
    RegisterFormClass(&TfrmCenterSales::staticMetaObject);
    RegisterFormClass(&TfrmCenterDAXD::staticMetaObject);
}
