/*
 * Provides the common behaviour of grid reports: a filter record, a period chooser, SQL built from
 * both, and filter and print dialogs. GetSQL writes the chooser's dates into the TQorReportVars
 * kept inside FFilterInfo, and descendants turn those variables into a statement. A refresh builds
 * that text again and compares it with the one in use: a different text or a grouped grid rebuilds
 * the grid, the same text leaves the work to the list's own refresh. The dialogs work on the same
 * record and copy their period back to the chooser, which has to happen before a refresh because
 * GetSQL takes the dates from there.
 */
#include "reports/forms/grids/QorReportCustomForm.h"

#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorTransCard.h"
#include "platform/ini/IniFile.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "controls/QorChoiceDate.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorVoucherView.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"

#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>

const QString StockReportSection = QStringLiteral("STOCKREPORT");

namespace {

const QString kNotSupported = QStringLiteral("Phiên bản này chưa hỗ trợ.");

// At least two decimals for money: a currency setting of 0 gives 2, a setting of 3 gives 3.
int MoneyDecimals()
{
    return qMax(2, FormatSettings().CurrencyDecimals);
}

} // namespace

// Gives the last moment counted as part of the day, for use as the upper bound of a date range.
QDateTime EndOfDay(const QDate &ADate)
{
    // 86400000 ms times 0.99999 is 86399136 ms, so the result is 23:59:59.136 of the same day. The
    // qint64 is needed because the product, about 8.6 trillion, does not fit a 32-bit int.
    return QDateTime(ADate, QTime(0, 0)).addMSecs(qint64(86400000) * 99999 / 100000);
}

// Moves the chooser's dates into the session's working period. With a period of 1 January to 31
// December 2023, a begin date of 10 May 2022 becomes 1 January 2023, while an end date of 30 June
// 2023 stays.
void KeepChooserInWorkingPeriod(TQorCustomChoiceDate *AChooser)
{
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const QDate end = SessionInfo[lrPeriodEnd].toDate();
    // Without a chooser or with an incomplete working period there is nothing to clamp to, and the
    // chooser is left untouched.
    if (!AChooser || !start.isValid() || !end.isValid())
        return;
    const QDate begin = AChooser->BeginDate();
    // A begin date after the period's end is replaced too, and by the start and not the end, so
    // the range does not shrink to its last day.
    if (!begin.isValid() || begin < start || begin > end)
        AChooser->SetBeginDate(start);
    const QDate last = AChooser->EndDate();
    if (!last.isValid() || last > end || last < start)
        AChooser->SetEndDate(end);
    // A date range has no year of its own: its start tells the year.
    const int year = AChooser->ChoiceDateType() == cdtDate ? AChooser->BeginDate().year() : AChooser->Year();
    // BeginDate() is read again here because the lines above may have moved it. If the year still
    // differs, the chooser gets the whole period; the dates are written after month and year, so
    // they have the last word.
    if (year != start.year() || AChooser->BeginDate() < start) {
        AChooser->SetMonth(start.month());
        AChooser->SetYear(start.year());
        AChooser->SetBeginDate(start);
        AChooser->SetEndDate(end);
    }
}

TfrmQorReportCustomForm::TfrmQorReportCustomForm(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    setWindowTitle(QStringLiteral("CUSTOM REPORT"));
    // The card details are not known yet at this point; DoSetConnectionToCtrls calls this again
    // once they are. Until then the record at least holds the current period and company.
    ResetFilterRecord();
    mnPrints = new QMenu(this);
    mnPrintPreview = mnPrints->addAction(QStringLiteral("Xem trước khi in - Print Preview"));
    mnPrint = mnPrints->addAction(QStringLiteral("In/Print"));
    mnPrints->addSeparator();
    mnEdit = mnPrints->addAction(QStringLiteral("Sửa mẫu in"));
    // The action is captured by value, since the pairs of the loop are gone when a menu item is
    // clicked. Guarded wraps the work because an exception must not escape into Qt's event loop.
    for (const auto &[item, action] : {std::pair{mnPrintPreview, apPrintPreview}, std::pair{mnPrint, apPrint},
                                       std::pair{mnEdit, apDesign}})
        connect(item, &QAction::triggered, this, [this, action] { Guarded([this, action] { PrintFromMenu(action); }); });
    acAdvancedFiler = new QAction(QStringLiteral("Lọc nhiều điều kiện"), this);
    acAdvancedFiler->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    // With this context the shortcut works while the focus is in the form or one of its children.
    // It needs the addAction call below, which ties the action to the form.
    acAdvancedFiler->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acAdvancedFiler);
    connect(acAdvancedFiler, &QAction::triggered, this, [this] { Guarded([this] { acAdvancedFilerExecute(); }); });
    mnAdvanceFilter = new QAction(QStringLiteral("Lọc theo điều kiện"), this);
    connect(mnAdvanceFilter, &QAction::triggered, this, [this] { Guarded([this] { acAdvancedFilerExecute(); }); });
    if (mnOptions) {
        // The filter entry goes before the column chooser. If that entry is missing the position
        // is null, and Qt then appends to the end of the menu.
        QAction *before = mnSelectColumn && mnOptions->actions().contains(mnSelectColumn) ? mnSelectColumn : nullptr;
        mnOptions->insertAction(before, mnAdvanceFilter);
        mnOptions->insertSeparator(before);
        mnOptions->setDefaultAction(mnAdvanceFilter);
    }
    FilterBar->SetShowChoiceDate(true);
}

TfrmQorReportCustomForm::~TfrmQorReportCustomForm()
{
    // The chooser keeps no pointer to the settings file that goes with the list.
    if (TQorSmallChoiceDate *chooser = FilterBar ? FilterBar->ChoiceDate() : nullptr)
        chooser->SetIniFile(nullptr, chooser->Section());
}

// Makes sure the std::any holds a TQorReportVars: an empty or differently typed record is replaced
// by a fresh one, so the cast cannot throw. The reference points into p and goes stale as soon as
// p->rptVar is assigned anew.
TQorReportVars &TfrmQorReportCustomForm::ReportVarsOf(PFilterInfo p)
{
    if (!p->rptVar.has_value() || p->rptVar.type() != typeid(TQorReportVars))
        p->rptVar = TQorReportVars();
    return std::any_cast<TQorReportVars &>(p->rptVar);
}

// Replaces the whole record, so earlier dialog choices are lost; just the current period, company
// and card details are filled in.
void TfrmQorReportCustomForm::ResetFilterRecord()
{
    TQorReportVars vars;
    vars.Period_ID.ID = CurrentPeriodID;
    vars.Company_ID.ID = CurrentCompanyID;
    vars.CardDetails = CardDetails();
    FFilterInfo.rptVar = vars;
}

// ------------------------------------------------------------------------------------------------
// Creation

void TfrmQorReportCustomForm::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails,
                                       TQorConnection *AConnection)
{
    TfrmCustomCardList::DoCreate(AOwner, ACardDetails, AConnection);
    // The doubled ampersand is Qt's way to show one "&" instead of marking a shortcut letter.
    QorCardButtons1->Button(cbtOptions)->setText(QStringLiteral("Lọc && Tùy chọn"));
    QorCardButtons1->SetButtonMenu(cbtPrint, mnPrints);
    QorCardButtons1->Button(cbtEdit)->setText(QStringLiteral("Chi tiết"));
    ApplyButtonSet();
    // Answers both "new" commands with no default action, so they do nothing even if they are
    // reached other than by the buttons ApplyButtonSet hides.
    FPrevNew = FPrevNewEasy = [](QObject *, bool &ADefault) { ADefault = false; };
    QorCardButtons1->Button(cbtEdit)->setText(QStringLiteral("Chi tiết"));
    // The handler already installed is copied and called first; ButtonClicked runs after it and so
    // decides the final ADefault for printing.
    auto previous = QorCardButtons1->OnClickButton;
    QorCardButtons1->OnClickButton = [this, previous](QObject *ASender, int ABtnType, bool &ADefault) {
        if (previous)
            previous(ASender, ABtnType, ADefault);
        ButtonClicked(ABtnType, ADefault);
    };
    TransCard->OnPrint = [this](QObject *, bool &ADefault) {
        ADefault = false;
        DoShowPrintOptions(this);
    };
    // The report's own refresh runs first inside the list's refresh.
    FPrevRefresh = [this](QObject *ASender, bool &ADefault) { TransCardReportRefresh(ASender, ADefault); };
}

void TfrmQorReportCustomForm::ApplyButtonSet()
{
    // A report's rows are no cards: nothing is added or deleted from its grid (a new "card" of
    // the report's table would be a bare voucher header or goods row).
    TQorCardButtonSet visible = QorCardButtons1->VisibleButtons();
    TQorCardButtonSet enabled = QorCardButtons1->EnabledButtons();
    for (TQorCardButtonType b : {cbtDelete, cbtNew, cbtNewEasy}) {
        visible.remove(b);
        enabled.remove(b);
    }
    visible.insert(cbtEdit);
    visible.insert(cbtPrint);
    QorCardButtons1->SetVisibleButtons(visible);
    QorCardButtons1->SetEnabledButtons(enabled);
    // Each button wide enough for its caption and the arrow of its menu.
    const QFontMetrics metrics(QorCardButtons1->font());
    // The widest caption sets one width for all, with 86 as the minimum. "&&" is replaced before
    // measuring because the button shows a single "&".
    int width = 86;
    for (TQorCardButtonType b : {cbtEdit, cbtRefresh, cbtOptions, cbtPrint, cbtHelp})
        width = qMax(width, metrics.horizontalAdvance(QorCardButtons1->Button(b)->text().replace(QStringLiteral("&&"), QStringLiteral("&"))) + 34);
    // Counts the visible buttons of every type, not just the five measured above, since the bar
    // must have room for all of them.
    int count = 0;
    for (int i = 0; i < CardButtonCount; ++i)
        count += visible.contains(static_cast<TQorCardButtonType>(i)) ? 1 : 0;
    // Each button counts for one pixel less than its width, plus one at the end: five buttons of
    // 86 give 5 * 85 + 1 = 426.
    QorCardButtons1->resize(count * (width - 1) + 1, QorCardButtons1->height());
}

void TfrmQorReportCustomForm::showEvent(QShowEvent *AEvent)
{
    TfrmCustomCardList::showEvent(AEvent);
    // Applied again on each show, after the base has handled the event, so the button set and bar
    // width are right whatever changed them since DoCreate.
    ApplyButtonSet();
}

// Takes over just the print button; for others ADefault keeps the value the earlier handler gave
// it.
void TfrmQorReportCustomForm::ButtonClicked(int ABtnType, bool &ADefault)
{
    if (ABtnType != cbtPrint)
        return;
    ADefault = false;
    DoShowPrintOptions(this);
}

bool TfrmQorReportCustomForm::DoSetConnectionToCtrls()
{
    if (HasInitControls())
        return true;
    const bool result = TfrmCustomCardList::DoSetConnectionToCtrls();
    // Repeated from the constructor because CardDetails() is filled by now and belongs in the
    // record.
    ResetFilterRecord();
    grd->FloatFormat = FloatFormatStr(MoneyDecimals(), true);
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // The chooser remembers its period just for reports that name a settings section; the others
    // start with the chooser as it is.
    if (!FChoiceDateSection.isEmpty() && Inifile) {
        chooser->SetIniFile(Inifile.get(), FChoiceDateSection);
        try {
            chooser->DoLoadInfoToIni(Inifile.get());
        } catch (...) {
            // settings that cannot be read leave the chooser as it is
        }
    }
    return result;
}

TfrmQorReportCustomForm::TCommandOpener TfrmQorReportCustomForm::CommandOpener;

// Paging is switched off along with the clamp, so the grid loads the rows of the period as a
// whole.
void TfrmQorReportCustomForm::KeepInWorkingPeriod()
{
    KeepChooserInWorkingPeriod(FilterBar->ChoiceDate());
    grd->SetPageMode(false);
}

void TfrmQorReportCustomForm::DoSaveInfoToIni()
{
    TfrmCustomCardList::DoSaveInfoToIni();
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // Saves just when the chooser is still bound to this form's settings file, which
    // DoSetConnectionToCtrls does. Otherwise it would write a period that was not loaded from
    // there.
    if (FChoiceDateSection.isEmpty() || !Inifile || chooser->IniFile() != Inifile.get())
        return;
    try {
        chooser->DoSaveInfoToIni(Inifile.get());
    } catch (...) {
        // a settings file that cannot be written does not stop the report
    }
}

void TfrmQorReportCustomForm::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmCustomCardList::DoGetCardDetails(ACardDetails);
    // Comes after the base has filled the details, so the report's statement is the SQL that
    // remains.
    ACardDetails.SQL = GetSQL(&FFilterInfo, true, false);
}

// ------------------------------------------------------------------------------------------------
// The report's SQL

QString TfrmQorReportCustomForm::GetSQL(PFilterInfo p, bool, bool)
{
    // Fills the variables in p from the chooser and returns an empty text. Descendants call it for
    // that effect and then build their own statement; a report that returns this empty text makes
    // DoQuery fall back to the list's own query.
    TQorReportVars &vars = ReportVarsOf(p);
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    vars.CardDetails = CardDetails();
    // Reset on each call, so a value left by an earlier run does not carry over; a report that
    // needs another value sets it after this call.
    vars.DoNotCheckApproval = false;
    vars.Date1 = QDateTime(chooser->BeginDate(), QTime(0, 0));
    // The last day counts in full: the bound is just before midnight, where a plain date would cut
    // off everything after 00:00.
    vars.Date2 = EndOfDay(chooser->EndDate());
    return QString();
}

QString TfrmQorReportCustomForm::GetWHERE(PFilterInfo, const QString &ATableHeaderAlias, const QString &)
{
    // Gives a bare condition with a leading space and no WHERE keyword. For alias h, company 1 and
    // period 2 it starts " h.COMPANY_ID = 1 AND h.PERIOD_ID = 2", followed by the condition on the
    // vouchers the user may view.
    return QStringLiteral(" ") + ATableHeaderAlias + QStringLiteral(".COMPANY_ID = ") + QString::number(CurrentCompanyID)
        + QStringLiteral(" AND ") + ATableHeaderAlias + QStringLiteral(".PERIOD_ID = ") + QString::number(CurrentPeriodID)
        + VoucherViewCondition(ATableHeaderAlias, CardDetails().UserDetails.UserID);
}

// ------------------------------------------------------------------------------------------------
// Building and refreshing the grid

bool TfrmQorReportCustomForm::DoQuery()
{
    TQorConnection *cnn = Connection();
    // Without an open SQL connection or a statement the list's own query takes over, so the code
    // below can rely on both.
    if (!cnn || !cnn->Connected() || cnn->ConnectionType() != cntSQL || CardDetails().SQL.isEmpty())
        return TfrmCustomCardList::DoQuery();
    // The rows are read before the grid lets go of the ones it shows, so that a query the server
    // refuses leaves the last rows on the screen.
    std::unique_ptr<TQorQuery> rows;
    try {
        RunBracketed([&] {
            rows = ExecuteOrRaise(*cnn, CardDetails().SQL);
            // Runs before the grid sees the rows, so a report can still work on them here. An
            // exception from it is reported like a failed query, and the old rows stay.
            DoRowsRead(*rows);
        });
    } catch (const std::exception &e) {
        IsError = true;
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return false;
    }
    // The shared_ptr lets the lambda be copied; a lambda that holds a unique_ptr directly can be
    // moved but not copied.
    auto held = std::make_shared<std::unique_ptr<TQorQuery>>(std::move(rows));
    // Hands the rows over once. A second call finds the holder empty and returns false, so
    // moved-out data is not delivered again.
    SetProvideListData([held](dac::DataSet &AInto) {
        if (!*held)
            return false;
        // Moves just the DataSet part out of the query object; the query itself is freed on the
        // next line.
        AInto = std::move(static_cast<dac::DataSet &>(**held));
        held->reset();
        return true;
    });
    const bool result = TfrmCustomCardList::DoQuery();
    // Removes the provider again, so that a later read does not ask a holder that is already
    // empty.
    SetProvideListData({});
    return result;
}

bool TfrmQorReportCustomForm::DoRecreateGrid()
{
    const bool result = TfrmCustomCardList::DoRecreateGrid();
    // With a floating footer the totals are written through DoWriteTotal, which calls DoUpdateCalc
    // itself; without one it has to be called here.
    if (!grd->FloatingFooterVisible())
        DoUpdateCalc();
    // The row number may be the same as before while its record is new, so the row change is
    // announced even though old and new are equal.
    grdRowChanged(grd->Row(), grd->Row());
    return result;
}

void TfrmQorReportCustomForm::TransCardReportRefresh(QObject *, bool &ADefault)
{
    // A filter the report cannot put into SQL (a damaged ID list) stops the refresh with the
    // reason; the rows shown stay.
    QString sql;
    try {
        // GetSQL also refreshes the variables in FFilterInfo from the chooser, so the record is up
        // to date before the texts are compared.
        sql = GetSQL(&FFilterInfo, true, true);
    } catch (const std::exception &e) {
        ADefault = false;
        MsgBox(QString::fromUtf8(e.what()), win::MB_ICONERROR);
        return;
    }
    // A grouped grid (group column other than -1) is rebuilt even when the text is the same. In
    // both cases ADefault is cleared, so the list does not refresh a second time.
    if (sql != CardDetails().SQL || grd->GroupColumn() != -1) {
        ADefault = false;
        TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
        DoRebuildReport(&FFilterInfo, chooser->BeginDate(), chooser->EndDate());
    } else {
        // The same text: the list's own refresh reads the rows again and keeps the position.
        ADefault = true;
    }
    DoUpdateCalc();
}

// Hook for reports that need more than a new grid. This version ignores the filter and dates,
// which GetSQL has already put into the record.
void TfrmQorReportCustomForm::DoRebuildReport(PFilterInfo, const QDate &, const QDate &)
{
    DoRecreateGrid();
}

void TfrmQorReportCustomForm::DoUpdateStatus(bool CountRecords)
{
    // Skipped while events are off or the form is being destroyed, when grid and status bar may be
    // in an intermediate state.
    if (EnableEvents() && !IsDestroying())
        TfrmCustomCardList::DoUpdateStatus(CountRecords);
}

void TfrmQorReportCustomForm::DoWriteTotal(TQorDBGrid *Sender, TQorListFieldCalcs &ListFieldCalcs)
{
    // The caption goes in before the base writes its totals and DoUpdateCalc runs last, so a
    // report can replace either: the profit report puts its own caption and result into the
    // footer. A column of 0 means no caption.
    if (Sender && FTotalCaptionCol > 0)
        Sender->SetFooterText(FTotalCaptionCol, QStringLiteral("CỘNG:"));
    TfrmCustomCardList::DoWriteTotal(Sender, ListFieldCalcs);
    DoUpdateCalc();
}

// Changes just what an entry gives: a null caption, a negative width or an alignment of 0 keeps
// the current value. Calls can therefore be layered, a later one overriding single columns. Col
// must be a valid index of the column arrays.
void TfrmQorReportCustomForm::ApplyColumns(std::initializer_list<TColumn> AColumns)
{
    for (const TColumn &c : AColumns) {
        const size_t i = size_t(c.Col);
        if (c.Caption)
            ColCaptions[i] = QString::fromUtf16(c.Caption);
        // Width 0 is a real value and is stored, as for the ID columns; to keep a width the entry
        // needs a negative number.
        if (c.Width >= 0)
            ColWidths[i] = c.Width;
        switch (c.Align) {
        case 'c': ColAlignments[i] = Qt::AlignHCenter; break;
        case 'l': ColAlignments[i] = Qt::AlignLeft; break;
        case 'r': ColAlignments[i] = Qt::AlignRight; break;
        default: break;
        }
        // Captions and widths just go into the arrays, while the alignment is also set on the grid
        // at once, provided the column already exists there.
        if (c.Align && c.Col < grd->ColCount())
            grd->SetColumnAlignment(c.Col, ColAlignments[i]);
    }
}

void TfrmQorReportCustomForm::SetCols(TCols &ACols, std::initializer_list<int> AColumns)
{
    // The set is replaced and not extended, so an empty list clears it.
    ACols.reset();
    for (int c : AColumns)
        ACols.set(size_t(c));
}

void TfrmQorReportCustomForm::PaintBands(int ARow, int ACol, bool ASelected, QColor &ABrush,
                                                     std::initializer_list<TBand> ABands) const
{
    // Selected rows and rows without data keep the colour they have, so the selection stays
    // readable.
    if (!grd->IsDataRow(ARow) || ASelected)
        return;
    // The first matching band wins, so where bands overlap the narrower one has to be listed
    // first. Both ends belong to the band: {7, 8} covers columns 7 and 8.
    for (const TBand &band : ABands) {
        if (ACol >= band.From && ACol <= band.To) {
            ABrush = band.Colour;
            return;
        }
    }
}

// Changes the caller's details and stores them in the form as well. Later changes to ACardDetails
// do not reach the form unless SetCardDetails is called again.
void TfrmQorReportCustomForm::SetReportCardDetails(TQorCardDetails &ACardDetails, const QString &ACaption,
                                                          const QString &ATable)
{
    ACardDetails.CardListCaption = ACaption;
    ACardDetails.CardType = ctUnknown;
    ACardDetails.TABLENAME = ATable;
    SetCardDetails(ACardDetails);
}

void TfrmQorReportCustomForm::grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat)
{
    TfrmCustomCardList::grdGetFloatFormat(ACol, ARow, IsFloat, FloatFormat);
    // The column range is checked before the sets are tested, because they hold MaxListColumns
    // entries and must not be asked beyond that.
    if (!IsFloat || ARow < grd->FixedRows() || ACol < 0 || ACol >= int(MaxListColumns))
        return;
    // Quantity goes before money, so a column in both sets is shown as a quantity. Number columns
    // in neither set get the money format, except the fixed columns, which keep the base's.
    if (QtyCols.any() && QtyCols.test(size_t(ACol)))
        FloatFormat = FloatFormatStr(QuantityDecimals, false);
    else if (CurrCols.any() && CurrCols.test(size_t(ACol)))
        FloatFormat = FloatFormatStr(MoneyDecimals(), true);
    else if (ACol >= grd->FixedCols())
        FloatFormat = FloatFormatStr(MoneyDecimals(), true);
}

// ------------------------------------------------------------------------------------------------
// The filter bar

void TfrmQorReportCustomForm::FilterBarFilterClick(QObject *)
{
    DoCustomRefresh(this, true);
}

void TfrmQorReportCustomForm::FilterBarUpdateRecords(QObject *)
{
    DoUpdateStatus(true);
}

void TfrmQorReportCustomForm::FilterBarClearFilterClick(QObject *)
{
    // The record is cleared before the refresh so that the new SQL is built without the old
    // choices. The period stays, since GetSQL reads it from the chooser.
    ResetFilterRecord();
    TransCard->DoRefresh();
}

// ------------------------------------------------------------------------------------------------
// The filter dialog and the report dialog

TQorFormClass TfrmQorReportCustomForm::GetClassFilterForm()
{
    // A descendant can return its own dialog class, which must derive from TfrmFilterBuilder; null
    // or another class ends in the "not supported" message.
    return &TfrmFilterBuilder::staticMetaObject;
}

TQorFormClass TfrmQorReportCustomForm::GetClassOptionForm()
{
    return &TfrmReportOptions::staticMetaObject;
}

void TfrmQorReportCustomForm::ShowFilterForm(TfrmFilterBuilder *AFilterForm)
{
    if (!AFilterForm)
        return;
    TQorReportVars &vars = ReportVars();
    // The first time, the record takes over the dialog's own defaults; after that Init is set and
    // the dialog opens with the choices made last.
    if (!vars.Init) {
        vars = AFilterForm->GetReportVars();
        vars.Init = true;
    }
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    vars.CardDetails = CardDetails();
    vars.ReportID = CardDetails().CommandInfo.COMMAND_ID;
    vars.Date1 = QDateTime(chooser->BeginDate(), QTime(0, 0));
    // The dialog gets the plain date; the end-of-day time is added by GetSQL when the statement is
    // built.
    vars.Date2 = QDateTime(chooser->EndDate(), QTime(0, 0));
    AFilterForm->SetReportVars(vars);
    if (AFilterForm->ebtPeriods)
        AFilterForm->ebtPeriods->SQLLookup()->SetID(CurrentPeriodID);
    if (AFilterForm->ebtCompanies)
        AFilterForm->ebtCompanies->SQLLookup()->SetID(CurrentCompanyID);
    CopyChoiceDatePeriod(chooser, AFilterForm->QorChoiceDate1);
}

// Takes the dialog's period over into the chooser. An override can clear the flag to tell
// acAdvancedFilerExecute that no refresh is wanted.
void TfrmQorReportCustomForm::AfterFilterForm(TfrmFilterBuilder *AFilterForm, bool &)
{
    if (!AFilterForm || !AFilterForm->QorChoiceDate1)
        return;
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    CopyChoiceDatePeriod(AFilterForm->QorChoiceDate1, chooser);
}

void TfrmQorReportCustomForm::acAdvancedFilerExecute()
{
    const TQorFormClass cls = GetClassFilterForm();
    // The unique_ptr owns the dialog, so it is freed on each way out of the method; filter is just
    // a typed view of the same object.
    std::unique_ptr<TfrmQorForm> form(cls ? CreateForm(cls) : nullptr);
    auto *filter = qobject_cast<TfrmFilterBuilder *>(form.get());
    if (!filter) {
        MsgBox(kNotSupported, win::MB_ICONERROR);
        return;
    }
    // The dialog needs its card details and connection before ShowFilterForm puts values into its
    // lookups.
    filter->construct(nullptr, CardDetails(), Connection());
    // Showing the dialog fills the record; a cancelled dialog leaves it as it was.
    const TFilterInfo before = FFilterInfo;
    ShowFilterForm(filter);
    if (filter->ShowModal() != mrOk) {
        FFilterInfo = before;
        return;
    }
    TQorReportVars &vars = ReportVars();
    // Replaces the record by the dialog's answer, so Init and the card details have to be set
    // again; without Init the next dialog would start from its defaults.
    vars = filter->GetReportVars();
    vars.Init = true;
    vars.CardDetails = CardDetails();
    FilterBar->SetSearchText(QString());
    bool isDefault = true;
    // Must come before the refresh: it puts the new period into the chooser, and GetSQL reads the
    // dates from there.
    AfterFilterForm(filter, isDefault);
    if (isDefault)
        TransCard->DoRefresh();
}

// Creates and fills the print dialog without showing it, so the print menu and the print button
// share the same preparation. The caller owns the result; null means the user has already seen the
// message.
std::unique_ptr<TfrmQorForm> TfrmQorReportCustomForm::NewPrintOptions()
{
    const TQorFormClass cls = GetClassOptionForm();
    std::unique_ptr<TfrmQorForm> form(cls ? CreateForm(cls) : nullptr);
    auto *dialog = qobject_cast<TfrmReportOptions *>(form.get());
    if (!dialog) {
        MsgBox(kNotSupported, win::MB_ICONERROR);
        return nullptr;
    }
    dialog->construct(nullptr, CardDetails(), Connection());
    if (TfrmFilterBuilder *filter = dialog->FilterForm()) {
        CopyChoiceDatePeriod(FilterBar->ChoiceDate(), filter->QorChoiceDate1);
        ShowFilterForm(filter);
    }
    ShowPrintOptions(dialog);
    return form;
}

void TfrmQorReportCustomForm::PrintFromMenu(TQorActionPrint AAction)
{
    const std::unique_ptr<TfrmQorForm> form = NewPrintOptions();
    // Casting a null pointer gives null, so after a failed creation nothing is printed. The dialog
    // is not shown here: it prints with the values it was filled with.
    if (auto *dialog = qobject_cast<TfrmReportOptions *>(form.get()))
        dialog->DoPrint(AAction);
}

bool TfrmQorReportCustomForm::DoShowPrintOptions(QWidget *)
{
    const std::unique_ptr<TfrmQorForm> form = NewPrintOptions();
    auto *dialog = qobject_cast<TfrmReportOptions *>(form.get());
    if (!dialog)
        return false;
    const bool accepted = dialog->ShowModal() == mrOk;
    if (accepted && dialog->FilterForm()) {
        // The flag starts false and is not read afterwards: accepting the print dialog moves its
        // period into the chooser but does not refresh the grid.
        bool isDefault = false;
        AfterFilterForm(dialog->FilterForm(), isDefault);
    }
    return accepted;
}

bool TfrmQorReportCustomForm::DoShowReport(const TQorReportVars &AVars)
{
    // RunReport gets a copy, so the caller's variables stay as they are whatever the run does to
    // its own.
    TQorReportVars vars = AVars;
    RunReport(this, vars);
    return true;
}

void RegisterReportCustomForm()
{
    RegisterFormClass(&TfrmQorReportCustomForm::staticMetaObject);
}
