/*
 * Lists the vouchers of one type, or of all types, and opens, deletes and approves them. The
 * command that opened the list gives the voucher type, and the type gives the header table, the
 * line table and the query family. GetSQL builds the query from these, the date bar and the report
 * variables; a refresh builds it again and compares the two texts to see whether the grid must be
 * recreated. ApplyColumnLayout addresses columns by number, so its layouts must follow the order
 * of the SELECT lists. A derived list for opening stock puts its own query and captions over the
 * same steps.
 */
#include "sales/QorTransList.h"
#include "util/QorMessageTypes.h"

#include "shell/QorVoucherDrillDown.h"
#include "controls/QorCatalogSql.h"
#include "controls/QorFilterBar.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorCostDelete.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRecordGuards.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorTransCard.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorModalResult.h"
#include "platform/ini/IniFile.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportFilterPage.h"
#include "reports/engine/sql/QorReportSql.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCommandTables.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "shell/QorVoucherView.h"
#include "util/QorFormat.h"
#include "util/QorVietnamese.h"
#include "util/SqlGuards.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QSet>

namespace {

const QString kListSection = QStringLiteral("TRANSLIST");
const QString kInvoiceHeader = QStringLiteral("tblinvoiceheader");
const QString kJournalLines = QStringLiteral("tbljournaldetails");

// Decides between the order tables and the invoice tables. It covers more types than the Order
// family, which TransListTables gives to 25 and 26 alone.
bool isOrderType(int t)
{
    return t == 12 || t == 13 || t == 21 || t == 22 || t == 25 || t == 26;
}

QString num(qint64 AValue)
{
    return QString::number(AValue);
}

bool periodLocked()
{
    return SessionInfo[lrPeriodLocked].toBool();
}

struct Layout
{
    int First;
    std::initializer_list<const char16_t *> Captions;
};

} // namespace

// ------------------------------------------------------------------------------------------------
// Tables, families and rights

TTransListTables TransListTables(int t)
{
    TTransListTables tables;
    tables.Header = isOrderType(t) ? QStringLiteral("tblorderheader") : kInvoiceHeader;
    // Type 7 reads tblinvoiceheader with tbljournaldetails, type 25 reads tblorderheader with
    // tblorderdetails, and type 11 falls through to tblinvoiceheader with tblstockreceive. The
    // journal ranges and the order types do not overlap, so the order of these tests does not
    // matter.
    if ((t >= 7 && t <= 9) || (t >= 17 && t <= 19) || (t >= 28 && t <= 36))
        tables.Lines = kJournalLines;
    else if (isOrderType(t))
        tables.Lines = QStringLiteral("tblorderdetails");
    else
        tables.Lines = QStringLiteral("tblstockreceive");
    // A type outside both tests keeps the family that TTransListTables starts with. Type 12, for
    // instance, takes the order tables but is not given the Order family here.
    if ((t >= 1 && t <= 6) || t == 10 || t == 15 || t == 27)
        tables.Family = TTransListFamily::Stock;
    else if (t == 25 || t == 26)
        tables.Family = TTransListFamily::Order;
    return tables;
}

// Types 9 and 28 to 34 are listed for the whole period, whatever dates the bar shows. Types 35 and
// 36 also have journal lines but keep the date filter, because they are listed together with 7 and
// 8.
bool IsNoDateFilter(int t)
{
    return t == 9 || (t >= 28 && t <= 34);
}

// The condition names the header by the alias HD, so it fits only queries that use that alias.
// GetTransIDsSQL appends it straight after its own conditions.
QString TransListRightsClause()
{
    return VoucherViewCondition(QStringLiteral("HD"), UserDetails.UserID);
}

// ------------------------------------------------------------------------------------------------
// Creation

TfrmTransList::TfrmTransList(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    setWindowTitle(QStringLiteral("DANH SÁCH HÓA ĐƠN"));
    // The three approval statuses of the grid's menu; each item is put above the one before, so
    // they are read in the reverse of the order they show in.
    StatusSQL = QStringLiteral("SELECT 2 AS ID, 'Trạng thái đang duyệt' AS NAME UNION ALL "
                               "SELECT 1, 'Trạng thái chờ duyệt' UNION ALL "
                               "SELECT 3, 'Trạng thái đã duyệt (lên báo cáo)'");
    acAdvancedFiler = new QAction(QStringLiteral("Lọc nhiều điều kiện"), this);
    acAdvancedFiler->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    // The shortcut answers while the focus is in this form or one of its children. For that the
    // action must belong to the form itself, hence addAction, and not just to a menu.
    acAdvancedFiler->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acAdvancedFiler);
    connect(acAdvancedFiler, &QAction::triggered, this, [this] { Guarded([this] { acAdvancedFilerExecute(); }); });
    if (mnOptions) {
        mnOptions->addSeparator();
        mnOptions->addAction(acAdvancedFiler);
    }
    if (QMenu *menu = FilterBar->MenuFilter()) {
        menu->addSeparator();
        QAction *item = menu->addAction(acAdvancedFiler->text());
        item->setShortcut(acAdvancedFiler->shortcut());
        connect(item, &QAction::triggered, this, [this] { Guarded([this] { acAdvancedFilerExecute(); }); });
    }
}

TfrmTransList::~TfrmTransList()
{
    // The bar and its chooser keep no pointer to the settings file that goes with the list.
    FilterBar->SetIniFile(nullptr, FilterBar->Section());
    // The section name is handed back unchanged, so this call drops the file pointer and nothing
    // else.
    FilterBar->ChoiceDate()->SetIniFile(nullptr, FilterBar->ChoiceDate()->Section());
}

int TfrmTransList::Command() const
{
    return CardDetails().CommandInfo.COMMAND_ID;
}

// True when a lookup control owns the list. The order query then returns the extra ID columns, and
// ApplyColumnLayout keeps the total column visible.
bool TfrmTransList::ServesLookup() const
{
    return qobject_cast<TQorSQLLookup *>(Owner()) != nullptr;
}

void TfrmTransList::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    FReportVars = TQorReportVars();
    // The session's settings file comes first and SysInfoFileName second. If both are empty
    // FInfoFile stays null, which is why the methods that load or save settings test it before
    // use.
    QString path = SessionInfo[SettingsFilePath].toString();
    if (path.isEmpty())
        path = SysInfoFileName;
    if (!path.isEmpty())
        FInfoFile = std::make_unique<TIniFile>(path);
    FReportVars.CardDetails = ACardDetails;
    // The voucher type, table and text replace what the opener gave before anything reads them
    // (the settings section, the approval menu, the first query).
    TQorCardDetails details = ACardDetails;
    // Zero stands for the list of all voucher types, so the type is cleared before the command is
    // looked up. FTables depends on the result and must be filled after it.
    TransTypeID = 0;
    QString caption;
    GetTransTypeOfCommand(details.CommandInfo.COMMAND_ID, TransTypeID, caption);
    FTables = TransListTables(TransTypeID);
    details.TABLENAME = FTables.Header;
    details.CardType = ctUnknown;
    SetCardDetails(details);
    FilterBar->SetShowChoiceDate(true);
    TfrmCustomCardList::DoCreate(AOwner, CardDetails(), AConnection);
    // The report variables took the opener's details above. They are copied again here because the
    // form's details have been replaced since then.
    FReportVars.CardDetails = CardDetails();
    // The status items follow the approval right; the list of every voucher type sets none.
    for (QAction *item : mpExport->actions())
        if (!item->isSeparator() && item->data().toInt() >= 1 && item->data().toInt() <= 3)
            item->setEnabled(CardDetails().RightDetails.APPROVAL && Command() != 154);
    // The list opens vouchers itself: each in the form of its own type.
    FPrevEdit = [this](QObject *, bool &ADefault) { TransCardEdit(ADefault); };
}

bool TfrmTransList::DoSetupApproveStatus()
{
    // The base runs for its setup and its result is dropped; the answer comes from the session's
    // approval setting alone.
    TfrmCustomCardList::DoSetupApproveStatus();
    return SessionInfo[lrApproveTrans].toBool();
}

void TfrmTransList::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The base fills the details first and the lines below overwrite its type, columns, table and
    // text. Called before them, the overwriting would be lost.
    TfrmCustomCardList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardType = ctUnknown;
    ACardDetails.CardColumns = {};
    ACardDetails.TABLENAME = kInvoiceHeader;
    QString caption;
    TransTypeID = 0;
    GetTransTypeOfCommand(ACardDetails.CommandInfo.COMMAND_ID, TransTypeID, caption);
    if (!caption.isEmpty())
        ACardDetails.CardListCaption = caption;
    FTables = TransListTables(TransTypeID);
    // Order types are the only ones whose header differs from the invoice table set above. The
    // settings section takes its name from the table, so it must be read after this choice.
    if (isOrderType(TransTypeID))
        ACardDetails.TABLENAME = FTables.Header;
    Section = ACardDetails.TABLENAME;
    TransCard->CardType = ctUnknown;
    // GetSQL reads the table name through CardDetails(), not from the parameter, so the new
    // details must be stored before the text is built. TransTypeID and FTables must be set by then
    // as well.
    SetCardDetails(ACardDetails);
    ACardDetails.SQL = GetSQL();
    TQorCardButtonSet enabled = QorCardButtons1->EnabledButtons();
    TQorCardButtonSet visible = QorCardButtons1->VisibleButtons();
    // A new voucher needs a type, so the list of all types offers neither button. There cbtNew is
    // also taken out of sight, while the visibility of cbtNewEasy is left as it was.
    for (TQorCardButtonType b : {cbtNew, cbtNewEasy}) {
        if (TransTypeID > 0)
            enabled.insert(b);
        else
            enabled.remove(b);
    }
    if (TransTypeID < 1)
        visible.remove(cbtNew);
    QorCardButtons1->SetEnabledButtons(enabled);
    QorCardButtons1->SetVisibleButtons(visible);
}

bool TfrmTransList::DoSetConnectionToCtrls()
{
    const bool result = TfrmCustomCardList::DoSetConnectionToCtrls();
    grd->SetPageMode(false);
    // The footer must be on before the columns are laid out, since ApplyColumnLayout writes the
    // total's label only when it is visible.
    grd->SetFloatingFooterVisible(true);
    return result;
}

void TfrmTransList::DoUpdateStatus(bool CountRecords)
{
    // While events are switched off the status is left as it is, so a caller that needs it current
    // must have them on.
    if (EnableEvents())
        TfrmCustomCardList::DoUpdateStatus(CountRecords);
}

// ------------------------------------------------------------------------------------------------
// The list's text

QString TfrmTransList::GetWHERE()
{
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // Company and period bound the list for all types. The dates narrow it further, except for the
    // types of IsNoDateFilter.
    QString where = QStringLiteral(" HD.COMPANY_ID = ") + num(CurrentCompanyID) + QStringLiteral(" AND HD.PERIOD_ID = ")
        + num(CurrentPeriodID);
    // The last day runs to 23:59:59, so a voucher stamped during that day still falls inside the
    // range.
    if (!IsNoDateFilter(TransTypeID))
        where += QStringLiteral(" AND ") + QStringLiteral("(HD.BILLDATE >= ")
            + DateToSqlStr(QDateTime(chooser->BeginDate(), QTime(0, 0)), true) + QStringLiteral(" AND HD.BILLDATE <= ")
            + DateToSqlStr(QDateTime(chooser->EndDate(), QTime(23, 59, 59)), true) + QStringLiteral(")");
    // The list of all types puts no condition on the type. From here on a bracket is opened that
    // the last line closes, so a new branch must open exactly one.
    if (TransTypeID == 0)
        return where;
    where += kCrLf;
    // Types 7 and 8 show a second type beside their own: 7 lists 7 and 35, 8 lists 8 and 36.
    if (TransTypeID == 7)
        where += QStringLiteral(" AND (HD.TRANSTYPE_ID IN (7,35)");
    else if (TransTypeID == 8)
        where += QStringLiteral(" AND (HD.TRANSTYPE_ID IN (8,36)");
    else
        where += QStringLiteral(" AND (HD.TRANSTYPE_ID IN (%1)").arg(TransTypeID);
    // Adds a sister type inside the open bracket. Type 2 ends as (HD.TRANSTYPE_ID IN (2) OR
    // HD.TRANSTYPE_ID = 15); without the bracket the OR would let type 15 past the company, period
    // and date conditions.
    if (TransTypeID == 2)
        where += QStringLiteral(" OR HD.TRANSTYPE_ID = ") + QStringLiteral("15");
    else if (TransTypeID == 5)
        where += QStringLiteral(" OR HD.TRANSTYPE_ID = ") + QStringLiteral("10");
    return where + QStringLiteral(")");
}

QString TfrmTransList::GetTransIDsSQL()
{
    // Finds the IDs of the vouchers that meet the report filter and that the user may view. GetSQL
    // joins the result to the header as HD2, so the advanced filter reaches the list through this
    // text. The two FROM texts differ in one flag; the conditions and rights after them are the
    // same for both.
    const QString &header = CardDetails().TABLENAME;
    const QString own = GetTransListFromSQL(FReportVars, header, FTables.Lines, QStringLiteral("HD"),
                                            QStringLiteral("PD"), false, false, true);
    const QString linked = GetTransListFromSQL(FReportVars, header, FTables.Lines, QStringLiteral("HD"),
                                               QStringLiteral("PD"), true, false, true);
    // The conditions come from FReportVars, so GetSQL must write the bar's dates there before it
    // calls this method. The flags drop for lists without a date filter and for those with journal
    // lines.
    const QString where = GetReportWhereSQL(FReportVars, QStringLiteral("HD"), QStringLiteral("PD"),
                                            !IsNoDateFilter(TransTypeID), !IsNoDateFilter(TransTypeID),
                                            FTables.Lines != kJournalLines, false);
    const QString rights = TransListRightsClause();
    // A user in two groups doubles the header row in this join; the DISTINCT of each half folds it
    // back into one. WHERE is already part of this text, so the conditions follow without it.
    const QString users = kCrLf + QStringLiteral("LEFT JOIN tblusergroup UG") + kCrLf
        + QStringLiteral("ON HD.USER_ID = UG.USER_ID") + kCrLf + QStringLiteral(" WHERE ");
    // UNION ALL keeps a voucher found by both halves twice. The outer DISTINCT leaves one row of
    // it, and the join in GetSQL relies on that to show the voucher once.
    return QStringLiteral("SELECT DISTINCT * FROM (") + QStringLiteral("SELECT DISTINCT HD.ID FROM ") + own + users
        + where + rights + QStringLiteral("UNION ALL ") + QStringLiteral("SELECT DISTINCT HD.ID FROM ") + linked + users
        + where + rights + QStringLiteral(") tblIDs");
}

// The VAT each purchase's import lines owe customs, by voucher: a goods line with an import tax
// card pays its VAT at the border, not to the supplier. Purchases of goods (11) and their returns
// (38) keep their lines beside the stock's.
QString TfrmTransList::CustomsVatJoin() const
{
    // Other header tables get an empty text, and GetSQL takes the emptiness as the sign that the
    // alias CV does not exist and must not be named in the total.
    if (CardDetails().TABLENAME.compare(kInvoiceHeader, Qt::CaseInsensitive) != 0)
        return QString();
    // The sum is grouped by voucher, so the join adds at most one row to a header. The type test
    // stands in ON and not in WHERE, so vouchers of other types stay in the list with no VAT to
    // take off.
    return QStringLiteral("LEFT JOIN (SELECT INVOICEHEADER_ID, SUM(TAXAMOUNT) AS VAT FROM tblstockreceive"
                          " WHERE TAXIMPORT_ID > 0 GROUP BY INVOICEHEADER_ID) CV") + kCrLf
        + QStringLiteral("ON HD.ID = CV.INVOICEHEADER_ID AND HD.TRANSTYPE_ID IN (11, 38)") + kCrLf;
}

QString TfrmTransList::GetSQL()
{
    // Builds the list's text and, on the way, brings the report variables in line with the bar.
    // Dates set in FReportVars by others last only until the next call, so a new range has to be
    // put into the chooser.
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    FReportVars.Date1 = QDateTime(chooser->BeginDate(), QTime(0, 0));
    FReportVars.Date2 = QDateTime(chooser->EndDate(), QTime(23, 59, 59));
    FReportVars.DoNotCheckApproval = true;
    // Lists 2 and 5 show the person kept in S_P_PERSON in the column where the others show the
    // partner's name.
    const QString objectName = TransTypeID == 2 || TransTypeID == 5 ? QStringLiteral("HD.S_P_PERSON")
                                                                    : QStringLiteral("HD.OBJECTNAME");
    const QString amount = QStringLiteral("sr.AMOUNT");
    // The conditions are used at the end of the query and, in the Stock family, inside the totals
    // as well. Both places call the header HD.
    const QString where = GetWHERE();
    const QString ids = GetTransIDsSQL();
    const QString &header = CardDetails().TABLENAME;
    const QString &lines = FTables.Lines;
    // The head fixes columns 1 to 5 for the Invoice and Stock families: ID, number, date, text and
    // partner. It ends without a comma, so the family's own part begins with one.
    const QString head = QStringLiteral("SELECT  HD.ID, HD.CODE, HD.BILLDATE, HD.NAME, ") + objectName;
    const QString tail = QStringLiteral("LEFT JOIN tblstatus ST") + kCrLf + QStringLiteral("ON HD.STATUS_ID = ST.ID");
    QString sql;
    switch (FTables.Family) {
    case TTransListFamily::Invoice: {
        const QString customsVat = CustomsVatJoin();
        // The discount shown between the amounts and their total, so that the row adds up on screen.
        // The total is what the voucher owes its partner, as its form shows it: the VAT of an
        // import's lines is paid to customs, so it stays in the tax column but out of the total.
        // A cash voucher keeps its whole total, tax in, as its amount: its amount before tax is that
        // total less its tax, and the total is not counted with the tax twice.
        const QString beforeTax = QStringLiteral("IF(HD.SCREENTYPE_ID IN (3, 4), ITEMSAMOUNT - IFNULL(TAXAMOUNT, 0), ITEMSAMOUNT)");
        // With goods 1000, tax 100, other costs 50, discount 30 and customs VAT 100, the total is
        // 1000 + 100 + 50 - 30 - 100 = 1020. A cash voucher holding 1100 with tax 100 shows 1000
        // before tax and 1100 in all. List 154 gets SCREENTYPE_ID as an extra column after the
        // total, which moves the columns behind it by one; ApplyColumnLayout allows for that.
        sql = head + QStringLiteral(",") + beforeTax + QStringLiteral(" AS ITEMSAMOUNT,TAXAMOUNT,ORTHEREXPENSES,IFNULL(DISCOUNTING, 0) AS "
                                                                     "DISCOUNTING,(TAXAMOUNT + ") + beforeTax
            + QStringLiteral(" + ORTHEREXPENSES - IFNULL(DISCOUNTING, 0)")
            + (customsVat.isEmpty() ? QString() : QStringLiteral(" - IFNULL(CV.VAT, 0)")) + QStringLiteral(") AS TOTAL ")
            + (Command() == 154 ? QStringLiteral(", SCREENTYPE_ID AS SCR ") : QString())
            + QStringLiteral(",OBJECTTYPE_ID, OBJECT_ID, ST.NAME AS STNAME, STATUS_ID ") + kCrLf
            + QStringLiteral(", U.NAME AS `USER`, HD.MODIFYTIME AS `TG SỬA` ") + QStringLiteral("FROM ") + header
            + QStringLiteral(" HD") + kCrLf + QStringLiteral("INNER JOIN (") + kCrLf + ids + QStringLiteral(") HD2") + kCrLf
            + QStringLiteral("ON HD.ID = HD2.ID ") + tail + kCrLf + QStringLiteral("LEFT JOIN tbluser U") + kCrLf
            + QStringLiteral("ON HD.USER_ID = U.ID") + kCrLf + customsVat;
        break;
    }
    case TTransListFamily::Stock: {
        // Lines are rounded one by one and then summed, so the total agrees with rounded line
        // amounts: with no decimals, 10.4 and 10.4 give 20, where rounding the sum would give 21.
        // The header is joined inside so that the same conditions limit the lines that are read.
        const QString totals =
            QStringLiteral("LEFT JOIN (SELECT sr.INVOICEHEADER_ID, SUM(ROUND(%3,%4)) AS TOTAL FROM %2 sr INNER JOIN %1 HD "
                           "ON HD.ID = sr.INVOICEHEADER_ID WHERE ")
                .arg(header, lines, amount, QString::number(FormatSettings().CurrencyDecimals));
        // A voucher without lines has no row in TT, and its total falls back to the header's own
        // amounts. TT is grouped by voucher, so the join does not multiply the list's rows.
        sql = head + QStringLiteral(", tblstock.CODE AS KHO, HD.REF_BILL_TEXT, IFNULL(TT.TOTAL,ITEMSAMOUNT + ORTHEREXPENSES) AS "
                                    "TOTAL, ST.NAME AS STNAME, STATUS_ID , U.NAME AS `USER`, HD.MODIFYTIME AS `TG SỬA` FROM ")
            + header + QStringLiteral(" HD\r\n") + GetJOIN() + kCrLf + totals + where
            + QStringLiteral(" GROUP BY sr.INVOICEHEADER_ID) TT") + kCrLf + QStringLiteral("ON HD.ID = TT.INVOICEHEADER_ID")
            + kCrLf + QStringLiteral("INNER JOIN (") + kCrLf + ids + QStringLiteral(") HD2") + kCrLf
            + QStringLiteral("ON HD.ID = HD2.ID") + kCrLf + tail + kCrLf
            + QStringLiteral("LEFT JOIN tblstock ON HD.STOCK_ID=tblstock.ID") + kCrLf + QStringLiteral("LEFT JOIN tbluser U")
            + kCrLf + QStringLiteral("ON HD.USER_ID = U.ID");
        break;
    }
    case TTransListFamily::Order: {
        // An order keeps its partner, stock and vehicle on the lines, so the lines are joined and
        // DISTINCT folds those that agree. An order whose lines name two stocks shows as two rows.
        const bool lookup = ServesLookup();
        // Type 25 looks its partner up among suppliers, object type 2; otherwise customers, object
        // type 1, are used. The object type belongs in the join because the ID alone does not tell
        // which table it refers to.
        const bool receipt = TransTypeID == 25;
        // TOTAL is a constant 0 that holds the column's place. For a lookup five more columns come
        // in before the status: the vehicle's code and the IDs of partner, partner type, stock and
        // vehicle.
        sql = QStringLiteral("SELECT DISTINCT  HD.ID, HD.CODE, HD.BILLDATE, HD.NAME, ") + QStringLiteral("CUS.NAME AS OBJECTNAME")
            + QStringLiteral(",0 AS TOTAL ") + QStringLiteral(", concat(K2.CODE,' - ',K2.NAME)")
            + (lookup ? QStringLiteral(", VH.CODE AS VEHICLE") + QStringLiteral(", OD.OBJECT_ID, OD.OBJECTTYPE_ID,K2.ID AS STOCK_ID,OD.VEHICLE_ID")
                      : QString())
            + QStringLiteral(" ,ST.NAME AS STNAME, STATUS_ID ") + QStringLiteral(", U.NAME AS `USER`, HD.MODIFYTIME AS `TG SỬA` ")
            + kCrLf + QStringLiteral(" FROM ") + header + QStringLiteral(" HD INNER JOIN (\r\n") + ids + QStringLiteral(") HD2")
            + kCrLf + QStringLiteral("ON HD.ID = HD2.ID") + kCrLf + QStringLiteral("LEFT JOIN ") + lines
            + QStringLiteral(" OD ON HD.ID=OD.INVOICEHEADER_ID") + kCrLf + QStringLiteral("LEFT JOIN `")
            + (receipt ? QStringLiteral("tblsupplier") : QStringLiteral("tblcustomer")) + QStringLiteral("` CUS") + kCrLf
            + QStringLiteral("ON OD.OBJECT_ID = CUS.ID AND OD.OBJECTTYPE_ID = ") + (receipt ? QStringLiteral("2") : QStringLiteral("1"))
            + kCrLf + QStringLiteral("LEFT JOIN tblvehicle VH") + kCrLf + QStringLiteral("ON OD.VEHICLE_ID = VH.ID") + kCrLf + tail
            + kCrLf + QStringLiteral("LEFT JOIN tblstock K2") + kCrLf + QStringLiteral("ON OD.STOCK_ID = K2.ID") + kCrLf
            + QStringLiteral("LEFT JOIN tbluser U") + kCrLf + QStringLiteral("ON HD.USER_ID = U.ID");
        break;
    }
    }
    if (!where.isEmpty())
        sql += kCrLf + QStringLiteral(" WHERE ") + kCrLf + where;
    // The order by ID first follows the order in which the headers were numbered; the date would
    // matter only between rows of equal ID.
    return sql + kCrLf + QStringLiteral("ORDER BY HD.ID, HD.BILLDATE");
}

// ------------------------------------------------------------------------------------------------
// Columns and colours

int TfrmTransList::DoSetupGrid()
{
    // The layout comes after the base's setup, so that its captions and widths are the ones that
    // remain.
    const int result = TfrmCustomCardList::DoSetupGrid();
    DoUpdateStatus(true);
    ApplyColumnLayout();
    return result;
}

void TfrmTransList::ApplyColumnLayout()
{
    // Chooses captions, widths, alignments and money columns by command number. The blocks run
    // from general to special and a later one overwrites an earlier one, so their order matters.
    // FColStatus is the number of the hidden status ID column; the status name stands just before
    // it.
    const auto C = Qt::AlignHCenter;
    // The three helpers take grid column numbers, where column 1 is the first field of the SELECT.
    // Captions starting at 2 therefore begin with the voucher's number and leave the ID out.
    const auto caps = [this](int AFirst, std::initializer_list<const char16_t *> ACaptions) {
        int c = AFirst;
        for (const char16_t *text : ACaptions)
            ColCaptions[size_t(c++)] = QString::fromUtf16(text);
    };
    const auto widths = [this](int AFirst, std::initializer_list<int> AWidths) {
        int c = AFirst;
        for (int w : AWidths)
            ColWidths[size_t(c++)] = w;
    };
    const auto money = [this](int AFrom, int ATo) {
        for (int c = AFrom; c <= ATo; ++c)
            CurrCols.set(size_t(c));
    };
    const int cmd = Command();
    // Both ends of a range count, so a single command is written as a pair of equal numbers.
    const auto in = [cmd](std::initializer_list<std::pair<int, int>> ARanges) {
        for (const auto &[low, high] : ARanges)
            if (cmd >= low && cmd <= high)
                return true;
        return false;
    };
    // The grid can be set up more than once, and the blocks below only add money columns, so the
    // marks of the last run are cleared first.
    FColStatus = 0;
    CurrCols.reset();
    const bool invoice = in({{38, 47}, {50, 53}, {58, 59}, {95, 97}, {154, 154}, {205, 206}});
    const bool stock = in({{48, 49}, {98, 101}, {167, 169}});
    const bool opening = in({{69, 73}, {172, 173}});
    const auto heads = [&] { caps(2, {u"SỐ CT", u"NGÀY CT", u"DIỄN GIẢI", u"ĐỐI TƯỢNG"}); };
    if (invoice) {
        heads();
        caps(6, {u"TIỀN HÀNG", u"TIỀN THUẾ", u"TIỀN KHÁC", u"CHIẾT KHẤU", u"TỔNG TIỀN"});
        widths(2, {80, 70, 100, 200, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0});
        money(6, 10);
        // List 154 selects SCREENTYPE_ID as column 11, which puts the status name in 14 and its ID
        // in 15. Without it they are 13 and 14.
        if (cmd == 154) {
            caps(11, {u"SCREENTYPE_ID", u"OBJECTTYPE_ID", u"OBJECT_ID", u"TRẠNG THÁI"});
            FColStatus = 15;
        } else {
            caps(11, {u"OBJECTTYPE_ID", u"OBJECT_ID", u"TRẠNG THÁI"});
            FColStatus = 14;
        }
        // The width list above left this column at 0; the status name gets its width once its
        // place is known.
        ColWidths[size_t(FColStatus - 1)] = 100;
    }
    if (stock) {
        heads();
        caps(6, {u"KHO", u"PHIẾU GIAO HÀNG", u"TỔNG TIỀN", u"TRẠNG THÁI"});
        widths(2, {80, 70, 100, 200, 70, 100, 100, 100, 100});
        ColAlignments[6] = C;
        money(8, 8);
        FColStatus = 10;
    }
    if (FColStatus > 0)
        ColAlignments[size_t(FColStatus - 1)] = C;
    // Commands 167 and 168 also lie in the stock ranges, so this block must follow the stock block
    // to replace its captions, status column and money mark.
    if (cmd == 167 || cmd == 168) {
        heads();
        caps(6, {u"TỔNG TIỀN", u"KHO", u"TRẠNG THÁI"});
        widths(2, {80, 70, 200, 200, 200});
        ColWidths[8] = 100;
        ColWidths[9] = 0;
        if (ServesLookup())
            widths(10, {0, 0, 0});
        else
            ColWidths[6] = 0;
        // The stock block marked column 8 as money, but here that column holds the status name.
        CurrCols.reset();
        FColStatus = 9;
    }
    if (opening) {
        heads();
        caps(6, {u"TIỀN HÀNG", u"TIỀN THUẾ", u"TIỀN KHÁC", u"CHIẾT KHẤU", u"TỔNG TIỀN"});
        widths(2, {80, 70, 100, 200, 0, 0, 8, 0, 100, 0, 0, 0, 0, 0});
        money(6, 10);
        caps(11, {u"OBJECTTYPE_ID", u"OBJECT_ID", u"TRẠNG THÁI"});
        FColStatus = 14;
        ColWidths[13] = 0;
    }
    if (FColStatus > 0)
        ColAlignments[size_t(FColStatus - 1)] = C;
    // The user and the time of change follow the status ID. For an invoice list FColStatus is 14,
    // so f is 17: column 15 is the user, 16 the time, and 17 to 20 are hidden. A command without a
    // layout takes k = 11 and f = 13, which gives columns 11 and 12 these widths.
    const int k = invoice || stock || opening || cmd == 167 || cmd == 168 ? FColStatus : 11;
    const int f = k + 2 + (FColStatus > 0 ? 1 : 0);
    ColWidths[size_t(f - 2)] = 60;
    ColAlignments[size_t(f - 2)] = C;
    ColWidths[size_t(f - 1)] = 90;
    for (int c = f; c <= 20; ++c)
        ColWidths[size_t(c)] = 0;
    // The status ID stays in the grid for grdGetCellColor but out of sight. When the session does
    // not use approval, the status name is hidden too.
    if (FColStatus > 0) {
        ColWidths[size_t(FColStatus)] = 0;
        if (!SessionInfo[lrApproveTrans].toBool())
            ColWidths[size_t(FColStatus - 1)] = 0;
    }
    // A column shown is never narrower than its caption in the grid's font, so that headings
    // such as "PHIẾU GIAO HÀNG" read whole whatever font the desktop gives; the date column
    // also holds a whole date.
    const QFontMetrics metrics(grd->View()->font());
    // The sample date has two digits in both day and month, so dates with shorter numbers fit as
    // well.
    const int dateWidth = metrics.horizontalAdvance(QDate(2000, 12, 28).toString(FormatSettings().ShortDateFormat));
    for (size_t c = 1; c < ColWidths.size(); ++c) {
        // A width of 0 means hidden, and widening such a column would bring it into view. Hence
        // this loop must run after all the blocks that hide columns.
        if (ColWidths[c] <= 0 || ColCaptions[c].isEmpty())
            continue;
        int least = metrics.horizontalAdvance(ColCaptions[c]);
        if (ColCaptions[c] == QStringLiteral("NGÀY CT"))
            least = std::max(least, dateWidth);
        // The 12 pixels leave room around the text. A caption 118 pixels wide raises a column of
        // 100 to 130, while a column of 200 keeps its width.
        ColWidths[c] = std::max(ColWidths[c], least + 12);
    }
    if (grd->FloatingFooterVisible())
        grd->SetFooterText(4, QStringLiteral("CỘNG: "));
}

void TfrmTransList::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    // The base colours the cell first, and the status then replaces the font colour alone.
    TfrmCustomCardList::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    try {
        // The cell painted is the status name, but the choice is made on the ID in the next
        // column. With FColStatus at 0 the list has no status and the base's colours stand.
        if (FColStatus <= 0 || ACol != FColStatus - 1 || !grd->IsDataRow(ARow))
            return;
        switch (grd->CellValue(FColStatus, ARow).toInt()) {
        case tsWaiting:
            AFont = Qt::red;
            break;
        case tsApproving:
            AFont = QColor(0x80, 0x80, 0x00);   // olive
            break;
        case tsApproved:
            AFont = QColor(0x00, 0x80, 0x00);   // green
            break;
        case tsCancelled:
            AFont = palette().color(QPalette::Disabled, QPalette::Text);
            break;
        default:
            break;
        }
    } catch (...) {
        // a cell that cannot be read keeps its colour
    }
}

// ------------------------------------------------------------------------------------------------
// Settings, dates and refresh

void TfrmTransList::DoLoadInfoToIni()
{
    TfrmCustomCardList::DoLoadInfoToIni();
    try {
        TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
        if (FInfoFile) {
            // The chooser keeps its settings under one section shared by the lists of this form,
            // while the bar keeps its own under the section named after the table.
            chooser->SetIniFile(FInfoFile.get(), kListSection);
            chooser->DoLoadInfoToIni(FInfoFile.get());
            FilterBar->SetIniFile(FInfoFile.get(), Section);
        }
        // The range starts at today whatever the file held, so this must come after the settings
        // are read; the other settings of the chooser are not touched here.
        const QDate today = QDate::currentDate();
        chooser->SetBeginDate(today);
        chooser->SetEndDate(today);
        const QDate start = SessionInfo[lrPeriodStart].toDate();
        const QDate end = SessionInfo[lrPeriodEnd].toDate();
        // Fits the range to the working period. With a period of 1 to 30 June and today 10 May,
        // the range becomes 1 to 30 June. An end date after the period is left alone, since
        // GetWHERE limits the list to the current period anyway.
        if (start.isValid() && end.isValid()) {
            if (chooser->BeginDate() < start || chooser->BeginDate() > end)
                chooser->SetBeginDate(start);
            if (chooser->EndDate() < start)
                chooser->SetEndDate(end);
            if (chooser->ChoiceDateType() != cdtDate && (chooser->Year() < start.year() || chooser->Year() > end.year()))
                chooser->SetYear(end.year());
        }
    } catch (...) {
        // settings that cannot be read leave the chooser as it is
    }
}

void TfrmTransList::DoCustomRefresh(QObject *ASender, bool ForNewRecord)
{
    // Another date range or filter: the list is built again on the new text.
    if (GetSQL() != CardDetails().SQL) {
        DoFilter();
        return;
    }
    TfrmCustomCardList::DoCustomRefresh(ASender, ForNewRecord);
}

void TfrmTransList::DoFilter()
{
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    if (FInfoFile) {
        try {
            // Dates are stored as a count of days from 30 December 1899, so 1 January 1900 is
            // written as 2. A reader of these two values must count from the same day.
            FInfoFile->WriteFloat(kListSection, QStringLiteral("BEGINDATE"), double(QDate(1899, 12, 30).daysTo(chooser->BeginDate())));
            FInfoFile->WriteFloat(kListSection, QStringLiteral("ENDDATE"), double(QDate(1899, 12, 30).daysTo(chooser->EndDate())));
            chooser->DoSaveInfoToIni(FInfoFile.get());
        } catch (...) {
            // a settings file that cannot be written does not stop the list
        }
    }
    DoRecreateGrid();
    DoUpdateStatus(true);
}

void TfrmTransList::FilterBarClearFilterClick(QObject *ASender)
{
    // A fresh record drops all the filter's conditions, and with them the company, period and card
    // details. These are filled in again before the base's handler is called.
    FReportVars = TQorReportVars();
    FReportVars.Period_ID.ID = CurrentPeriodID;
    FReportVars.Company_ID.ID = CurrentCompanyID;
    FReportVars.CardDetails = CardDetails();
    TfrmCustomCardList::FilterBarClearFilterClick(ASender);
}

void TfrmTransList::acAdvancedFilerExecute()
{
    // The filter form is built with the report forms, above this list: it is found by its name.
    if (!FFilterBuilder) {
        const TQorFormClass cls = FindFormClass(QStringLiteral("TfrmFilterBuilder"));
        std::unique_ptr<TfrmQorForm> form(cls ? CreateForm(cls, this) : nullptr);
        // The cast of a null form gives null, so a class that is not registered and one of the
        // wrong kind end in the same message.
        if (!dynamic_cast<TQorReportFilterPage *>(form.get())) {
            MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
            return;
        }
        form->construct(nullptr, CardDetails(), Connection());
        // The form is kept for the next call only after construct has returned. If that throws,
        // nothing is kept and the next call begins again.
        FFilterBuilder = std::move(form);
    }
    auto *filter = dynamic_cast<TQorReportFilterPage *>(FFilterBuilder.get());
    // Once Init is set, the list's own conditions are shown in the form. Before that the form's
    // starting values are taken over, and Init records that this was done.
    if (FReportVars.Init) {
        filter->SetReportVars(FReportVars);
    } else {
        FReportVars = filter->GetReportVars();
        FReportVars.Init = true;
    }
    FReportVars.CardDetails = CardDetails();
    // The bar's period is copied after the variables are passed, so the form opens with the dates
    // the list shows now.
    CopyChoiceDatePeriod(FilterBar->ChoiceDate(), filter->PeriodChooser());
    if (FReportVars.Account.CardType != ctUnknown)
        filter->SetReportVars(FReportVars);
    if (FFilterBuilder->ShowModal() != mrOk)
        return;
    // The variables come back from the form, so the company, period and card details are set over
    // whatever it returned.
    FReportVars = filter->GetReportVars();
    FReportVars.Period_ID.ID = CurrentPeriodID;
    FReportVars.Company_ID.ID = CurrentCompanyID;
    FReportVars.CardDetails = CardDetails();
    FilterBar->SetSearchText(QString());
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // GetSQL takes its dates from the chooser and overwrites Date1 and Date2. The form's dates
    // must therefore reach the chooser before the refresh, or they would be lost.
    if (FReportVars.Date1.isValid())
        chooser->SetBeginDate(FReportVars.Date1.date());
    if (FReportVars.Date2.isValid())
        chooser->SetEndDate(FReportVars.Date2.date());
    TransCard->DoRefresh();
    const TQorObjectType kind = CardTypeToObjectType(FReportVars.Objects.CardType);
    // Column 5 is headed by the kind of partner chosen in the form. ApplyColumnLayout writes its
    // general caption there, so this must follow the refresh.
    ColCaptions[5] = VNUpperCase(ObjectTypeCaptions[size_t(kind)].toString());
    grd->Repaint();
}

// ------------------------------------------------------------------------------------------------
// New, open, delete, approve

bool TfrmTransList::RefuseLockedPeriod()
{
    // Returns true when the action must stop, and has then already told the user why; callers need
    // no message of their own.
    if (!periodLocked())
        return false;
    MsgBox(QStringLiteral("Kỳ làm việc ") + QStringLiteral("\"") + SessionInfo[lrPeriodName].toString() + QStringLiteral("\"")
               + QStringLiteral(" đã bị khóa vì vậy bạn không thể thêm/sửa/xóa đối tượng được."),
           win::MB_ICONERROR);
    return true;
}

void TfrmTransList::DoBeforeNew(bool &ADefault)
{
    // The flag is changed only to refuse. In an open period it keeps the value it came with.
    if (RefuseLockedPeriod())
        ADefault = false;
}

void TfrmTransList::TransCardEdit(bool &ADefault)
{
    // Cleared before the first test, so the default edit stays off even when this method returns
    // early.
    ADefault = false;
    if (!Connection())
        return;
    int id = GetCurrentID();
    std::unique_ptr<TQorQuery> row = ReadVoucherRowToOpen(*this, *Connection(), CardDetails().TABLENAME, id);
    if (!row)
        return;
    // The form follows the type of the row and not that of the list, because one list may hold
    // several types: list 2 also shows 15.
    TQorFormClass cls = VoucherRowFormClass(*row, CardDetails());
    if (!cls) {
        MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
        return;
    }
    CardDetails().ID = id;
    TQorCustomCardDetailsForm *launcher = CardDetailsForm;
    if (!launcher)
        launcher = qobject_cast<TQorCustomCardDetailsForm *>(findChild<TQorCustomCardDetailsForm *>());
    if (!launcher)
        return;
    // The row's command goes into a copy. Written into the list's own details it would change what
    // Command() returns, and with it the column layout.
    TQorCardDetails details = CardDetails();
    SetVoucherRowCommand(*row, details);
    launcher->GetParams(this, this, Connection(), row.get(), details, true, id, false);
    // The launcher was given a plain pointer to the row. A form that is not modal outlives this
    // method, so the row is released here and not deleted on return; a modal one is finished by
    // then.
    if (NotShowModal)
        row.release();
    const bool done = launcher->Execute(this, false, NotShowModal, NotShowModal, {}, cls);
    FCountSaved += launcher->CountSaved();
    // Only a modal form has done its saving by now, so only then is the list refreshed. The record
    // is looked up after the refresh, as a rebuilt grid may have lost its place.
    if (done && !NotShowModal && FCountSaved > 0) {
        launcher->CardDetails.ID = CardDetails().ID;
        if (launcher->AllowUpdateList)
            DoCustomRefresh(this, false);
        FindRecord(id);
    }
}

void TfrmTransList::DoFillWriteRequest(TQorWriteRequest &ARequest)
{
    ARequest.Voucher = true;
}

bool TfrmTransList::DoRefuseDelete()
{
    return RefuseLockedPeriod();
}

int TfrmTransList::DoDeleteRecords(const QString &AIDs, bool &ADefault)
{
    // The deletion is done here in full, so the default one is switched off even for an empty list
    // of IDs.
    ADefault = false;
    // The rows come through the write gate (the rights, each voucher's creator, its lock and its
    // period's); a lock set meanwhile still holds its voucher.
    if (IsEmptyIdList(AIDs) || !Connection())
        return 0;
    const QString &header = CardDetails().TABLENAME;
    // A voucher without a lock value counts as unlocked, as does its period.
    const QString unlocked = QStringLiteral(" AND IFNULL(`%1`.ISLOCKED,0) <> 1 AND EXISTS (SELECT 1 FROM tblperiod PR "
                                            "WHERE PR.ID = `%1`.PERIOD_ID AND IFNULL(PR.ISLOCKED,0) <> 1)")
                                 .arg(SqlIdent(header));
    // The lock test is part of the statement itself, so it is judged when the statement runs and
    // not by what the grid showed earlier.
    const QString chosen = QStringLiteral(" WHERE ID IN (") + SqlIdList(AIDs) + QStringLiteral(")") + unlocked;
    // Other header tables need no walk through generated vouchers and no cost handling here; one
    // statement deletes the rows that pass the lock test.
    if (header.compare(kInvoiceHeader, Qt::CaseInsensitive) != 0)
        return ExecuteDirect(QStringLiteral("DELETE FROM `") + SqlIdent(header) + QStringLiteral("`") + chosen + u';');
    // The vouchers generated from the deleted ones go with them (the schema cascades): their cost
    // items go and their goods are recalculated too.
    std::unique_ptr<TQorQuery> found =
        ExecuteOrRaise(*Connection(), QStringLiteral("SELECT ID FROM `") + header + QStringLiteral("`") + chosen);
    QStringList ids;
    for (found->First(); !found->Eof(); found->Next())
        ids << found->Fields(0).AsString();
    // Counted before the generated vouchers join the list, so the result tells how many of the
    // chosen ones went.
    const int deleted = ids.size();
    if (deleted == 0)
        return 0;
    // Walks down the links one generation at a time. If 8 was generated from 5 and 9 from 8, the
    // levels are 5, then 8, then 9, then none; ids ends as 5, 8, 9 and the method returns 1.
    QStringList level = ids;
    while (!level.isEmpty()) {
        std::unique_ptr<TQorQuery> children = ExecuteOrRaise(
            *Connection(), QStringLiteral("SELECT ID FROM `") + header + QStringLiteral("` WHERE INVOICELINK_ID IN (")
                               + level.join(u',') + QStringLiteral(")"));
        level.clear();
        for (children->First(); !children->Eof(); children->Next()) {
            const QString child = children->Fields(0).AsString();
            // The IDs found so far also serve as the record of those visited. A voucher reached
            // twice is taken once, and links that form a circle still come to an end.
            if (!ids.contains(child)) {
                ids << child;
                level << child;
            }
        }
    }
    DeleteVouchers(*Connection(), QStringLiteral(" WHERE ID IN (") + ids.join(u',') + QStringLiteral(")"), true);
    return deleted;
}

int TfrmTransList::DoRecordStatus(int AStatusID, const QString &AIDs)
{
    if (IsEmptyIdList(AIDs) || !Connection())
        return 0;
    // The table name is compared without regard to case, as in DoDeleteRecords, so both treat the
    // same lists as invoices.
    const bool isInvoice = CardDetails().TABLENAME.compare(kInvoiceHeader, Qt::CaseInsensitive) == 0;
    return SetTransStatuses(*Connection(), CardDetails(), IdsOfList(AIDs), AStatusID, isInvoice);
}

// ------------------------------------------------------------------------------------------------
// Opening stock and stock counts

TfrmOpenInventoryList::TfrmOpenInventoryList(QWidget *AParent)
    : TfrmTransList(AParent)
{
}

QString TfrmOpenInventoryList::GetSQL()
{
    // Customer, supplier and employee are all joined on the same OBJECT_ID, which may match in
    // more than one table; OBJECTTYPE_ID picks the right name: 3 the employee, 2 the supplier,
    // anything else the customer. The employee table is joined a second time as SP for the staff
    // column. The text has no date range, so the bar's dates do not change it.
    return QStringLiteral(
               "SELECT HD.ID, HD.CODE, HD.BILLDATE, HD.NAME, ST.CODE AS STOCK      , IF(HD.OBJECTTYPE_ID=3,\"NV\", "
               "IF(HD.OBJECTTYPE_ID=2, \"NB\", \"KH\")) AS `OT`\r\n     , IF(HD.OBJECTTYPE_ID=3,concat(EMP.LASTNAME, ' ', "
               "EMP.NAME), IF(HD.OBJECTTYPE_ID=2, SUP.NAME, CUS.NAME )) AS `ĐỐI TƯỢNG`\r\n     , concat(SP.LASTNAME, ' ', "
               "SP.NAME) AS `NHÂN VIÊN` , HD.ITEMSAMOUNT AS `SỐ TIỀN` , U.NAME AS `USER`, HD.MODIFYTIME AS `TG SỬA` FROM "
               "tblinvoiceheader HD LEFT JOIN tblstock ST ON HD.STOCK_ID = ST.ID LEFT JOIN tbluser U\r\nON HD.USER_ID = "
               "U.ID\r\n LEFT OUTER JOIN %4 CUS ON HD.OBJECT_ID = CUS.ID  LEFT OUTER JOIN %5 SUP ON HD.OBJECT_ID = SUP.ID  "
               "LEFT OUTER JOIN %6 EMP ON HD.OBJECT_ID = EMP.ID  LEFT OUTER JOIN %6 SP ON HD.S_P_PERSON_ID = SP.ID WHERE "
               "HD.COMPANY_ID = %1 AND HD.PERIOD_ID=%2 AND HD.TRANSTYPE_ID = %3")
        .arg(num(CurrentCompanyID), num(CurrentPeriodID), num(TransTypeID), QStringLiteral("tblcustomer"),
             QStringLiteral("tblsupplier"), QStringLiteral("tblemployee"));
}

void TfrmOpenInventoryList::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The base must run first: it sets TransTypeID, which the query below puts into its text. Its
    // table, caption and SQL are then replaced by this list's own.
    TfrmTransList::DoGetCardDetails(ACardDetails);
    QString caption;
    int type = 0;
    // The title and caption change only when the command is known; otherwise those set before
    // remain.
    if (GetTransTypeOfCommand(ACardDetails.CommandInfo.COMMAND_ID, type, caption)) {
        setWindowTitle(caption);
        ACardDetails.CardListCaption = caption;
    }
    ACardDetails.CardType = ctUnknown;
    ACardDetails.CardColumns = {};
    ACardDetails.TABLENAME = kInvoiceHeader;
    ACardDetails.SQL = GetSQL();
}

bool TfrmOpenInventoryList::DoSetConnectionToCtrls()
{
    const bool result = TfrmTransList::DoSetConnectionToCtrls();
    CurrCols.set(9);
    return result;
}

// The base's layout is made for the other queries, so its result is adjusted here to this list's
// columns: stock in 5, partner type in 6, partner in 7, staff in 8 and amount in 9.
int TfrmOpenInventoryList::DoSetupGrid()
{
    const int result = TfrmTransList::DoSetupGrid();
    const char16_t *captions[] = {u"SỐ CT", u"NGÀY CT", u"DIỄN GIẢI", u"KHO", u"TYPE", u"ĐỐI TƯỢNG"};
    for (int i = 0; i < 6; ++i)
        ColCaptions[size_t(i + 2)] = QString::fromUtf16(captions[i]);
    // These widths come after the base has widened columns to their captions, so they hold as
    // written.
    for (const auto &[col, width] : {std::pair{4, 150}, {6, 30}, {7, 120}, {8, 110}, {9, 110}})
        ColWidths[size_t(col)] = width;
    ColAlignments[6] = Qt::AlignHCenter;
    ColAlignments[10] = Qt::AlignHCenter;
    // Set again because the base's layout clears all money marks, including the one made when the
    // connection was set.
    CurrCols.set(9);
    return result;
}
