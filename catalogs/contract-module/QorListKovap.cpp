/*
 * Shows the lists of several commands with one form class. GetKovapList turns the command's ID and
 * the chosen dates into caption, table, query, total and columns; DoGetCardDetails applies them at
 * creation, and BuildListSQL asks again whenever the dates may have changed. The contract and
 * entered-row lists also have a date range, which is read from the settings file, fitted to the
 * working period and saved when a refresh finds it changed. SelectTotal caches the database total
 * between status updates, and rebuilding the query resets it.
 */
#include "catalogs/contract-module/QorListKovap.h"

#include "catalogs/contract-module/QorListKovapSetup.h"
#include "controls/QorFilterBar.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorTypes.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransCard.h"
#include "platform/ini/IniFile.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorSessionInfo.h"
#include "util/QorMoneyFormat.h"

#include <QLabel>
#include <QLayout>

namespace {

// Both lists with a date range use this one section, so a range saved by one is read by the other.
const QString kDateSection = QStringLiteral("TRANSLIST");

// Cleared by the first contract or entered-row list of the program run.
bool gFirstOpen = true;

} // namespace

TfrmListKovap::TfrmListKovap(QWidget *AParent)
    : TfrmCustomCardList(AParent)
{
    QorCustomCardDetailsForm1 = new TQorCustomCardDetailsForm(this);
    TQorCustomCardDetailsForm *launcher = QorCustomCardDetailsForm1;
    // The list's card type is always none: the card comes from the command the list was opened for.
    launcher->OnGetFormCardClass = [launcher](QObject *, TQorFormClass &AClass) {
        // The card type is tried first, then the command's details. If neither gives a class the
        // user is told, and AClass stays null.
        AClass = GetFormCardClassByCardType(launcher->CardDetails.CardType);
        if (!AClass)
            AClass = GetFormCardClass(launcher->CardDetails);
        if (!AClass)
            MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
    };
}

TfrmListKovap::~TfrmListKovap()
{
    // The bar and its chooser keep no pointer to the settings file that goes with the list.
    FilterBar->SetIniFile(nullptr, FilterBar->Section());
    FilterBar->ChoiceDate()->SetIniFile(nullptr, FilterBar->ChoiceDate()->Section());
}

bool TfrmListKovap::FirstOpen()
{
    return gFirstOpen;
}

void TfrmListKovap::SetFirstOpen(bool AValue)
{
    gFirstOpen = AValue;
}

int TfrmListKovap::Command() const
{
    return CardDetails().CommandInfo.COMMAND_ID;
}

// Decides whether the range is loaded, whether the status is coloured and whether a refresh
// compares queries.
bool TfrmListKovap::HasDateRange() const
{
    return Command() == KovapContractCommand || Command() == KovapDataCommand;
}

// ------------------------------------------------------------------------------------------------
// Creation and the command's set-up

void TfrmListKovap::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The command's table, caption and text replace what the dispatcher gave before anything
    // reads them (the settings section, the approval menu, the first query).
    TQorCardDetails details = ACardDetails;
    DoGetCardDetails(details);
    TfrmCustomCardList::DoCreate(AOwner, details, AConnection);
    CardDetailsForm = QorCustomCardDetailsForm1;
    // A column above 0 means that the list has a total; otherwise the label is not shown here and
    // DoUpdateStatus does not fill it.
    if (cTOTAL > 0) {
        lblTotal->show();
        if (QLayout *status = pnStatus->layout()) {
            QMargins margins = status->contentsMargins();
            margins.setRight(10);
            status->setContentsMargins(margins);
        }
    }
}

void TfrmListKovap::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The ID comes from the argument and not from Command(), because DoCreate calls this before
    // the base has received the details.
    const int command = ACardDetails.CommandInfo.COMMAND_ID;
    TQorKovapList list;
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // For a command that GetKovapList does not know, the dispatcher's details stay as they came.
    if (!GetKovapList(command, chooser->BeginDate(), chooser->EndDate(), list))
        return;
    ACardDetails.CardListCaption = list.Caption;
    ACardDetails.CardType = ctUnknown;
    ACardDetails.TABLENAME = list.TableName;
    ACardDetails.SQL = list.SQL;
    ACardDetails.CardColumns = {};
    ACardDetails.ListViewColIndexes.clear();
    ACardDetails.ListHiddenColIndexes.clear();
    cTOTAL = list.TotalCol;
    SelectSUM = list.TotalSQL;
    SelectTotal = 0;
    TransCard->CardType = ctUnknown;
    Section = list.TableName;
    ApplyColumns(command);
}

// Besides returning the query this renews SelectSUM and drops the cached total. The comparison in
// DoCustomRefresh therefore also makes the next status update read the total afresh.
QString TfrmListKovap::BuildListSQL()
{
    TQorKovapList list;
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    SelectTotal = 0;
    if (!GetKovapList(Command(), chooser->BeginDate(), chooser->EndDate(), list))
        return CardDetails().SQL;
    SelectSUM = list.TotalSQL;
    return list.SQL;
}

void TfrmListKovap::ApplyColumns(int ACommand)
{
    TQorKovapList list;
    // The dates are left invalid because only the column settings are used from this result.
    if (!GetKovapList(ACommand, QDate(), QDate(), list))
        return;
    for (const TQorKovapColumn &c : list.Columns) {
        const std::size_t col = std::size_t(c.Col);
        // Each setting is optional: an empty caption, a negative width or an absent alignment
        // leaves the current value, while a width of 0 is applied.
        if (!c.Caption.isEmpty())
            ColCaptions[col] = c.Caption;
        if (c.Width >= 0)
            ColWidths[col] = c.Width;
        if (c.Align)
            ColAlignments[col] = *c.Align;
    }
}

int TfrmListKovap::DoSetupGrid()
{
    const int result = TfrmCustomCardList::DoSetupGrid();
    // Applied again after the base's set-up, so the command's settings are the ones that remain.
    // The loop below leaves out column 0 and stops at the size of the alignment array.
    ApplyColumns(Command());
    for (int c = 1; c < qMin(grd->ColCount(), int(MaxListColumns)); ++c)
        grd->SetColumnAlignment(c, ColAlignments[std::size_t(c)]);
    return result;
}

// ------------------------------------------------------------------------------------------------
// Total and status line

double TfrmListKovap::GetTotal()
{
    try {
        // With a filter on rows that are all held in the grid, the total is added up from the rows
        // shown. In page mode the database's sum is used.
        if (!grd->PageMode() && grd->FilterActive()) {
            double sum = 0;
            for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row)
                sum += grd->CellValue(cTOTAL, row).toDouble();
            return sum;
        }
        // Zero doubles as "not read yet"; any other value is reused until the query is rebuilt.
        if (SelectTotal == 0 && !SelectSUM.isEmpty() && Connection() && Connection()->Connected()) {
            std::unique_ptr<TQorQuery> total = ExecuteOrRaise(*Connection(), SelectSUM);
            total->First();
            SelectTotal = total->Eof() ? 0 : total->Fields(0).AsFloat();
        }
        return SelectTotal;
    } catch (...) {
        // A failed query shows as a total of 0, so updating the status line does not raise an
        // error.
        return 0;
    }
}

void TfrmListKovap::DoUpdateStatus(bool CountRecords)
{
    if (!EnableEvents() || IsDestroying())
        return;
    TfrmCustomCardList::DoUpdateStatus(CountRecords);
    if (cTOTAL > 0)
        lblTotal->setText(QStringLiteral("Tổng cộng: ") + FormatMoney(true, GetTotal()));
}

void TfrmListKovap::grdGetCellColor(int ARow, int ACol, bool ASelected, QColor &ABrush, QColor &AFont)
{
    TfrmCustomCardList::grdGetCellColor(ARow, ACol, ASelected, ABrush, AFont);
    if (ACol != KovapStatusNameCol || !HasDateRange() || !grd->IsDataRow(ARow))
        return;
    // The name is coloured by the status ID held in another column of the same row. An invalid
    // colour means none is defined, and the base's choice stands.
    const QColor colour = KovapStatusColor(Command(), grd->CellValue(KovapStatusIDCol, ARow).toInt());
    if (colour.isValid())
        AFont = colour;
}

// ------------------------------------------------------------------------------------------------
// Approval

bool TfrmListKovap::DoSetupApproveStatus()
{
    TfrmCustomCardList::DoSetupApproveStatus();
    TQorKovapList list;
    // Returning false tells the caller that this list has no statuses to approve with; the fields
    // below then keep their values.
    if (!GetKovapList(Command(), QDate(), QDate(), list) || list.StatusTable.isEmpty())
        return false;
    StatusTable = list.StatusTable;
    StatusField = QStringLiteral("STATUS_ID");
    StatusSQL = QStringLiteral("SELECT ID, NAME FROM ") + StatusTable + QStringLiteral(" ORDER BY ID");
    return true;
}

// ------------------------------------------------------------------------------------------------
// Date range and refresh

void TfrmListKovap::DoLoadInfoToIni()
{
    TfrmCustomCardList::DoLoadInfoToIni();
    if (!HasDateRange())
        return;
    try {
        LoadDateRange();
    } catch (...) {
        // Settings that cannot be read leave the chooser as it is.
    }
}

void TfrmListKovap::LoadDateRange()
{
    TQorSmallChoiceDate *chooser = FilterBar->ChoiceDate();
    // The file is opened once and kept by the list, since the bar and the chooser hold plain
    // pointers to it. The session's path comes first, then SysInfoFileName; if both are empty, the
    // range is neither read nor saved.
    if (!FInfoFile) {
        QString path = SessionInfo[SettingsFilePath].toString();
        if (path.isEmpty())
            path = SysInfoFileName;
        if (!path.isEmpty())
            FInfoFile = std::make_unique<TIniFile>(path);
    }
    if (FInfoFile) {
        FilterBar->SetIniFile(FInfoFile.get(), kDateSection);
        chooser->SetIniFile(FInfoFile.get(), kDateSection);
        chooser->DoLoadInfoToIni(FInfoFile.get());
    }
    // The first such list of the run moves the end date to today and saves it, so that lists
    // opened later read the same range.
    if (gFirstOpen) {
        gFirstOpen = false;
        chooser->SetEndDate(QDate::currentDate());
        SaveDateRange();
    }
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    const QDate end = SessionInfo[lrPeriodEnd].toDate();
    // Fits the range to the working period. With a period of January to December and a saved range
    // in the March before, the begin moves to 1 January; the end, still before the start, moves to
    // 31 December. A begin later than its end is also reset to the start.
    if (start.isValid()) {
        if (chooser->BeginDate() < start || chooser->EndDate() < chooser->BeginDate())
            chooser->SetBeginDate(start);
        if (chooser->EndDate() < start && end.isValid())
            chooser->SetEndDate(end);
        // Range types other than cdtDate must also have their year within the period; one outside
        // is set to the year in which the period ends.
        if (end.isValid() && chooser->ChoiceDateType() != cdtDate
            && (chooser->Year() < start.year() || chooser->Year() > end.year()))
            chooser->SetYear(end.year());
    }
    FilterBar->SetShowChoiceDate(true);
    FilterBar->SetShowChoiceDateType(true);
}

void TfrmListKovap::SaveDateRange()
{
    if (FInfoFile)
        FilterBar->ChoiceDate()->DoSaveInfoToIni(FInfoFile.get());
}

// The query text contains the chosen dates, so comparing it with the text in use reveals a changed
// range. An unchanged range, or a list without one, takes the base's refresh.
void TfrmListKovap::DoCustomRefresh(QObject *ASender, bool ForNewRecord)
{
    // Another date range: the list is built again on the new text and the range is kept.
    if (HasDateRange() && BuildListSQL() != CardDetails().SQL) {
        DoRecreateGrid();
        SaveDateRange();
        DoUpdateStatus(true);
        return;
    }
    TfrmCustomCardList::DoCustomRefresh(ASender, ForNewRecord);
}

// One registration serves all these lists, as the form tells them apart by command ID.
void RegisterContractModuleLists()
{
    RegisterFormClass(&TfrmListKovap::staticMetaObject);
}
