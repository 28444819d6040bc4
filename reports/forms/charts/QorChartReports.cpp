/*
 * Builds the SQL of the chart reports and sets up the forms that run it: one row for each charted
 * item, with a total YSUM and a column for each month or day. Most forms pass a constant
 * TQorChartMemberKind to the base, whose DoCreate turns it into FQuery. The forms by customer or
 * employee pass none and make FQuery in DoGetCardType from FCardType. GetSQL combines FQuery with
 * the filter variables and the controls' present state, so FQuery must be filled before the SQL is
 * asked for.
 */
#include "reports/forms/charts/QorChartReports.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "db/QorDBUtils.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransCard.h"
#include "platform/core/QorError.h"
#include "reports/engine/sql/QorReportSql.h"
#include "reports/engine/sql/QorReportSqlText.h"
#include "util/QorVietnamese.h"

#include <QCheckBox>

using rptsql::CrLf;

namespace {

TQorCardDetails EmptyCard(TQorCardType AType)
{
    TQorCardDetails d;
    d.CardType = AType;
    // The type is an index into CardTableNames, so one outside the table's range leaves TABLENAME
    // unset.
    if (AType > ctUnknown && AType < CardTypeCount)
        d.TABLENAME = CardTableNames[AType].toString();
    return d;
}

QString Receipt(bool AReceipt)
{
    return AReceipt ? QStringLiteral("NHẬP") : QStringLiteral("XUẤT");
}

QString Purchase(bool APurchase)
{
    return APurchase ? QStringLiteral("MUA HÀNG") : QStringLiteral("DOANH THU");
}

} // namespace

QString GetChartPivotSQL(const TQorReportVars &AVars, const TQorChartQuery &AQuery, TQorChoiceDateType APeriodType,
                         bool AQuantities, TQorCurrencyRoundType ARound)
{
    // Chosen accounts replace the category filters on both sides: 12,15 gives dr.ID IN (12,15) and
    // cr.ID IN (12,15). Both conditions are built, but the statement takes only one, debit for a
    // receipt and credit otherwise.
    const QString accounts = rptsql::ListOf(AVars.Account);
    QString debit, credit;
    if (!accounts.isEmpty()) {
        debit = QStringLiteral("dr.ID IN (") + accounts + u')';
        credit = QStringLiteral("cr.ID IN (") + accounts + u')';
    } else {
        debit = GetInventoryAccountCatFilter(QStringLiteral("dr.ACCOUNTCAT_ID"));
        credit = AQuery.ByTime ? GetAccountCatFilter4And20(QStringLiteral("cr.ACCOUNTCAT_ID"))
                               : GetInventoryAccountCatFilter(QStringLiteral("cr.ACCOUNTCAT_ID"));
    }
    // Amounts are divided inside the SQL, quantities are not: with a divisor of 1000 an amount of
    // 2500000 is charted as 2500.
    const QString measure = AQuantities ? QStringLiteral("PD.QTY")
                                        : QStringLiteral("PD.AMOUNT/") + QString::number(CurrencyRoundDivisor(ARound));
    // Buckets follow the posted date, as the period's range does, so that a voucher billed
    // outside the period still falls into one of its buckets.
    QStringList columns{QStringLiteral("SUM(") + measure + QStringLiteral(") AS YSUM")};
    // Adds a column that sums the measure of the lines posted in one bucket and counts 0 for the
    // rest. For March it yields SUM(CASE WHEN MONTH(HD.POSTEDDATE) = 3 THEN ... ELSE 0 END) under
    // the name 3.
    auto bucket = [&](const QString &AFunction, const QString &AValue, const QString &ALabel) {
        columns << QStringLiteral("SUM(CASE WHEN ") + AFunction + QStringLiteral("(HD.POSTEDDATE) = ") + AValue
                       + QStringLiteral(" THEN ") + measure + QStringLiteral(" ELSE 0 END) AS `") + ALabel + u'`';
    };
    // A year gives twelve columns even for months without postings. They compare the month alone,
    // so the period has to lie within one calendar year.
    if (APeriodType == cdtYear) {
        for (int m = 1; m <= 12; ++m)
            bucket(QStringLiteral("MONTH"), QString::number(m), QString::number(m));
    } else {
        const QDate first = AVars.Date1.date();
        const QDate last = AVars.Date2.date();
        // Both end days count, hence the + 1: from 1 to 31 March daysTo gives 30, but there are 31
        // columns. The test stands before the loop so that too long a period ends in an error and
        // no columns are built for it. If either date is invalid the loop adds nothing and YSUM is
        // the only figure.
        if (first.isValid() && last.isValid() && first.daysTo(last) + 1 > MaxChartDays)
            throw qor::Error(ChartTooManyDaysText);
        for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1))
            bucket(QStringLiteral("DATE"), DateToSqlStr(QDateTime(d, QTime(0, 0)), false),
                   QStringLiteral("%1/%2").arg(d.day()).arg(d.month()));
    }
    const QString indent(AQuery.Indent, u' ');
    const QString from = GetReportFromSQL(AVars, QStringLiteral("tblinvoiceheader"), AQuery.LineTable, QStringLiteral("HD"),
                                          QStringLiteral("PD"), false, false, QStringLiteral("INVOICEHEADER_ID"));
    const QString where = GetReportWhereSQL(AVars, QStringLiteral("HD"), QStringLiteral("PD"), true, true, true, true);
    // The text holds two statements, the SET of the date variables and the SELECT, so it must be
    // run where both are accepted. The columns follow SelectHead directly, which is why a head has
    // to end with a comma.
    return QStringLiteral("SET @DATE1 = ") + DateToSqlStr(AVars.Date1, true) + u',' + CrLf + QStringLiteral("    @DATE2 = ")
        + DateToSqlStr(AVars.Date2, true) + u';' + CrLf + AQuery.SelectHead + columns.join(u',') + CrLf
        + QStringLiteral("                 FROM") + CrLf + from + CrLf + QStringLiteral("                 WHERE ") + CrLf + where
        + CrLf + indent + QStringLiteral("AND PD.AMOUNT <> 0") + CrLf + indent + QStringLiteral("AND ")
        + (AQuery.Receipt ? debit : credit) + CrLf + CrLf + QStringLiteral("                 GROUP BY ") + AQuery.Alias
        + QStringLiteral(".ID");
}

// The kind is kept as a pointer and must outlive the form, as the constants below do. Null means
// that the derived class makes its own query.
TQorChartReportMember::TQorChartReportMember(QWidget *AParent, const TQorChartMemberKind *AKind)
    : TfrmCustomReportChart(AParent), FKind(AKind)
{
}

int TQorChartReportMember::Command() const
{
    return CardDetails().CommandInfo.COMMAND_ID;
}

QString TQorChartReportMember::GetSQL(const TQorReportVars &AVars)
{
    // The period type, the quantity box and the rounding are read from the form at each call;
    // AVars does not carry them into the statement.
    return GetChartPivotSQL(AVars, FQuery, QorChoiceDate1->ChoiceDateType(), chkCalcQTY->isChecked(), CurrencyRound());
}

void TQorChartReportMember::SetUp(TQorCardType AFirst, const QString &ALabel, const QString &ACaption)
{
    // The choosers and the caption change while the form is marked as loading, and one Refresh
    // follows after the mark is off.
    SetLoading(true);
    SetCardDetails1(EmptyCard(AFirst));
    ebtObject1->SetLabelCaption(ALabel);
    SetCardDetails2(EmptyCard(ctStock));
    SetCaption(ACaption);
    SetLoading(false);
    Refresh();
}

namespace {

TQorChartQuery Query(const QString &AAlias, const QString &AHead, const QString &ALines, bool AReceipt, bool AByTime,
                     int AIndent = 17)
{
    return {AAlias, AHead, ALines, AReceipt, AByTime, AIndent};
}

// DoCreate asks for journal lines only for a chart by time that is not a receipt. The kind with
// command 111 therefore reads stock lines under any command, the one with 244 only under 244.
QString Lines(bool AStock)
{
    return AStock ? QStringLiteral("tblstockreceive") : QStringLiteral("tbljournaldetails");
}

} // namespace

void TQorChartReportMember::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomReportChart::DoCreate(AOwner, ACardDetails, AConnection);
    // Without a kind there is nothing to set up here; TQorPurchaseObjectByTimeChartReportForm goes
    // on in its own DoCreate.
    if (!FKind)
        return;
    // A kind names only its receipt command, and any other command counts as the opposite side:
    // with kJobMonthChart, 111 means goods received and the rest goods issued.
    FIsReceived = Command() == FKind->ReceiptCommand;
    // Goods received or issued are stock lines; purchases and revenue the lines of their side.
    FQuery = Query(QString::fromUtf16(FKind->Alias), QString::fromUtf16(FKind->SelectHead),
                   Lines(!FKind->ByTime || FIsReceived), FIsReceived, FKind->ByTime, FKind->Indent);
    // With kPurchaseJobChart the caption under command 244 is "BIỂU ĐỒ MUA HÀNG THEO VỤ VIỆC",
    // under another "BIỂU ĐỒ DOANH THU THEO VỤ VIỆC".
    SetUp(FKind->First, QString::fromUtf16(FKind->Label),
          QString::fromUtf16(FKind->Caption).arg(FKind->ByTime ? Purchase(FIsReceived) : Receipt(FIsReceived)));
}

namespace {

// In these records the alias must be the one used in the head, because the statement groups by its
// ID. The indent, 17 or 19, only shifts the AND lines of the text and does not alter the result.
const TQorChartMemberKind kJobMonthChart{111, u"JOB", u"SELECT JOB.ID,JOB.NAME,", false, 17, ctInventory, u"Tên hàng:",
                                         u"BÁO CÁO GIÁ TRỊ HÀNG %1 THEO VỤ VIỆC"};
const TQorChartMemberKind kJobDepChart{113, u"DEP", u"SELECT DEP.ID,DEP.NAME,", false, 19, ctJob, u"Vụ việc:",
                                       u"BÁO CÁO GIÁ TRỊ VỤ VIỆC %1 THEO BỘ PHẬN"};
const TQorChartMemberKind kInvCatJobChart{131, u"IVC", u"SELECT IVC.ID,IVC.NAME,", false, 19, ctJob, u"Vụ việc:",
                                          u"BÁO CÁO GIÁ TRỊ NHÓM HÀNG %1 THEO VỤ VIỆC"};
const TQorChartMemberKind kInvCatDepChart{133, u"IVC", u"SELECT IVC.ID,IVC.NAME,", false, 19, ctDepartment, u"Bộ phận:",
                                          u"BÁO CÁO GIÁ TRỊ NHÓM HÀNG %1 THEO BỘ PHẬN"};
const TQorChartMemberKind kPurchaseJobChart{244, u"JOB", u"SELECT JOB.ID,JOB.NAME,", true, 17, ctInventory, u"Tên hàng:",
                                            u"BIỂU ĐỒ %1 THEO VỤ VIỆC"};
// Where the item has no name, the name on the line itself is shown.
const TQorChartMemberKind kPurchaseItemsChart{248, u"IV", u"SELECT IV.ID,if(isnull(IV.NAME), PD.NAME, IV.NAME) AS NAME,",
                                              true, 17, ctInventory, u"Hàng hóa:", u"BIỂU ĐỒ %1 HÀNG HÓA"};

} // namespace

TQorJobMonthPurchaseChartReportForm::TQorJobMonthPurchaseChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kJobMonthChart)
{
}

TQorJobDepPurchaseChartReportForm::TQorJobDepPurchaseChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kJobDepChart)
{
}

TQorInvCatWithJobPurchaseChartReportForm::TQorInvCatWithJobPurchaseChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kInvCatJobChart)
{
}

TQorInvCatWithDepPurchaseChartReportForm::TQorInvCatWithDepPurchaseChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kInvCatDepChart)
{
}

TQorPurchaseByTimeChartReportForm::TQorPurchaseByTimeChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kPurchaseJobChart)
{
}

TQorPurchaseObjectByTimeChartReportForm::TQorPurchaseObjectByTimeChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent)
{
}

void TQorPurchaseObjectByTimeChartReportForm::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails,
                                                       TQorConnection *AConnection)
{
    TQorChartReportMember::DoCreate(AOwner, ACardDetails, AConnection);
    SetLoading(true);
    FCardType = ctCustomer;
    FIsReceived = FCardType == ctSupplier;
    // The call is virtual: the employee form puts ctEmployee in place of the customer type set
    // above before the shared code runs.
    DoGetCardType(FCardType);
    SetLoading(false);
    Refresh();
}

void TQorPurchaseObjectByTimeChartReportForm::DoGetCardType(TQorCardType &ACardType)
{
    // The argument is only written to; the member decides the type, and the caller gets it back.
    ACardType = FCardType;
    QString label;
    switch (FCardType) {
    case ctCustomer: label = QStringLiteral("Khách hàng:"); break;
    case ctSupplier: label = QStringLiteral("Người bán:"); break;
    case ctEmployee: label = QStringLiteral("Nhân viên:"); break;
    default: label = QStringLiteral("Đối tượng:"); break;
    }
    QString alias = QStringLiteral("CUS"), name;
    if (FCardType == ctCustomer || FCardType == ctSupplier) {
        // With INDIVIDUAL set, last name and name are joined by a space, otherwise NAME stands
        // alone. concat_ws skips a NULL last name, so no leading space is left.
        name = QStringLiteral("if(CUS.INDIVIDUAL,concat_ws(' ', CUS.LASTNAME, CUS.NAME),CUS.NAME)");
    } else if (FCardType == ctEmployee) {
        alias = QStringLiteral("EMP");
        name = QStringLiteral("concat_ws(' ', EMP.LASTNAME, EMP.NAME)");
    } else {
        name = alias + QStringLiteral(".NAME");
    }
    FQuery = Query(alias, QStringLiteral("SELECT ") + alias + QStringLiteral(".ID,") + name + QStringLiteral(" AS NAME,"),
                   Lines(FIsReceived), FIsReceived, true);
    SetCardDetails1(EmptyCard(FCardType));
    ebtObject1->SetLabelCaption(label);
    SetCardDetails2(EmptyCard(ctStock));
    // The label's final colon is cut off for the caption, so a new label above must end with one
    // too: "Khách hàng:" contributes "KHÁCH HÀNG".
    SetCaption(QStringLiteral("BIỂU ĐỒ %1 THEO ").arg(Purchase(FIsReceived)) + VNUpperCase(label.chopped(1)));
}

TQorPurchaseEmployeeByTimeChartReportForm::TQorPurchaseEmployeeByTimeChartReportForm(QWidget *AParent)
    : TQorPurchaseObjectByTimeChartReportForm(AParent)
{
}

void TQorPurchaseEmployeeByTimeChartReportForm::DoGetCardType(TQorCardType &ACardType)
{
    // The type must be set before the inherited method runs, as that method takes the alias, the
    // name expression, the label and the caption from it.
    FCardType = ctEmployee;
    TQorPurchaseObjectByTimeChartReportForm::DoGetCardType(ACardType);
}

TQorPurchaseItemsByTimeChartReportForm::TQorPurchaseItemsByTimeChartReportForm(QWidget *AParent)
    : TQorChartReportMember(AParent, &kPurchaseItemsChart)
{
}

void RegisterChartReportForms()
{
    // TQorChartReportMember is not in the list, as it serves here only as the base of the other
    // forms. A new chart form has to be added to be registered.
    for (const QMetaObject *cls :
         {&TfrmCustomReportChart::staticMetaObject, &TQorJobMonthPurchaseChartReportForm::staticMetaObject,
          &TQorJobDepPurchaseChartReportForm::staticMetaObject, &TQorInvCatWithJobPurchaseChartReportForm::staticMetaObject,
          &TQorInvCatWithDepPurchaseChartReportForm::staticMetaObject, &TQorPurchaseByTimeChartReportForm::staticMetaObject,
          &TQorPurchaseObjectByTimeChartReportForm::staticMetaObject,
          &TQorPurchaseEmployeeByTimeChartReportForm::staticMetaObject,
          &TQorPurchaseItemsByTimeChartReportForm::staticMetaObject})
        RegisterFormClass(cls);
}
