/*
 * Runs the project card together with a grid of the bank accounts linked to the project. Loading
 * fills the grid from the link table joined to the accounts and their balances; the add and remove
 * buttons then change only the grid and mark the card dirty. Saving writes the project row first
 * and then replaces its link rows with the accounts in the grid. The grid keeps at least one row,
 * so an empty list is a single blank row, and the row helpers tell blank rows by an empty code or
 * an ID that is not positive.
 */
#include "catalogs/QorProjectDetails.h"
#include "util/QorMessageTypes.h"

#include "catalogs/QorBankAccountDetails.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorStringGrid.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardListForm.h"
#include "platform/dac/DataSet.h"
#include "util/QorMoneyFormat.h"

#include <QEvent>
#include <QSet>
#include <QHelpEvent>
#include <QLabel>
#include <QToolButton>
#include <QToolTip>

namespace {

using namespace MsgType;

} // namespace

// The account controls are stacked below the described fields: NextTop gives the next free height
// and AdvanceTop moves it on, so a control added here must be placed between these calls in the
// order it should appear.
TfrmProjectDetails::TfrmProjectDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, ProjectDescription())
{
    QWidget *page = ProfilePage();
    QWidget *name = Control(QStringLiteral("edtNAME"));
    auto *caption = new QLabel(QStringLiteral("Tài khoản dự án:"), page);
    caption->setGeometry(12, NextTop() + 4, 150, 18);
    cmdAddAccount = new QToolButton(page);
    cmdAddAccount->setObjectName(QStringLiteral("cmdAddAccount"));
    cmdAddAccount->setText(QStringLiteral("Thêm"));
    cmdAddAccount->setGeometry(name->geometry().right() - 130, NextTop(), 62, 24);
    cmdRemoveAccount = new QToolButton(page);
    cmdRemoveAccount->setObjectName(QStringLiteral("cmdRemoveAccount"));
    cmdRemoveAccount->setText(QStringLiteral("Xóa"));
    cmdRemoveAccount->setGeometry(name->geometry().right() - 62, NextTop(), 62, 24);
    AdvanceTop(30);

    grd = new TQorStringGrid(page);
    grd->setObjectName(QStringLiteral("grd"));
    grd->SetColCount(4);
    grd->SetFixedRows(0);
    grd->SetRowCount(1);
    grd->SetKeyColumn(acCode);
    grd->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Code, balance, ID and name are all listed as disabled columns; rows are filled through
    // SetAccountRow instead.
    grd->FDisableCols.set(acCode).set(acBalance).set(acID).set(acName);
    grd->FFloatCols.set(acBalance);
    grd->SetFloatFormat(CurrencyFormatStr(false));
    grd->SetColWidths(acCode, 150);
    grd->SetColWidths(acBalance, 150);
    // The ID column has no width but must stay filled: counting, opening and saving accounts all
    // read it.
    grd->SetColWidths(acID, 0);
    grd->SetColWidths(acName, 220);
    grd->setGeometry(12, NextTop(), name->geometry().right() - 12, 130);
    grd->OnGetAlignment = [](int, int ACol, Qt::Alignment &AAlignment) {
        if (ACol == acBalance)
            AAlignment = Qt::AlignRight | Qt::AlignVCenter;
    };
    // Tooltip events of an item view arrive at its viewport, so the filter is installed there and
    // not on the grid itself.
    grd->viewport()->installEventFilter(this);
    connect(grd, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &AIndex) { Guarded([this, AIndex] { grdDblClickCell(AIndex.row()); }); });
    AdvanceTop(136);

    connect(cmdAddAccount, &QToolButton::clicked, this, [this] { Guarded([this] { cmdAddAccountClick(); }); });
    connect(cmdRemoveAccount, &QToolButton::clicked, this, [this] { Guarded([this] { cmdRemoveAccountClick(); }); });
    name->installEventFilter(this);
    resize(width(), NextTop() + 150);
}

// Leaving the name field proposes a code and the event still goes on to the base, while a tooltip
// event over the grid is consumed here.
bool TfrmProjectDetails::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusOut && AWatched == Control(QStringLiteral("edtNAME")))
        Guarded([this] { edtNAMEExit(); });
    if (AEvent->type() == QEvent::ToolTip && AWatched == grd->viewport()) {
        // A code's hint is the account's name.
        auto *help = static_cast<QHelpEvent *>(AEvent);
        // The help event's position is already in viewport coordinates, as indexAt expects.
        const QModelIndex at = grd->indexAt(help->pos());
        if (at.isValid() && at.column() == acCode && !grd->Cells(acName, at.row()).isEmpty())
            QToolTip::showText(help->globalPos(), grd->Cells(acName, at.row()), grd);
        else
            QToolTip::hideText();
        return true;
    }
    return TfrmDescribedCard::eventFilter(AWatched, AEvent);
}

// A code is proposed only while the code field is empty, so one typed or loaded earlier is kept
// when the name is left again.
void TfrmProjectDetails::edtNAMEExit()
{
    if (Connection() && CodeText().isEmpty())
        SetCodeText(GetNewCardCode(*Connection(), QStringLiteral("tblproject"), QStringLiteral("CODE"), QString(), QString(), 8, -1));
}

// ------------------------------------------------------------------------------------------------
// The account grid

int TfrmProjectDetails::FreeRow()
{
    // Only the last row is tested for being blank. Starting from one blank row, three accounts go
    // to rows 0, 1 and 2, and the grid grows only for the second and third.
    const int last = grd->RowCount() - 1;
    if (last >= 0 && grd->Cells(acCode, last).isEmpty())
        return last;
    grd->SetRowCount(grd->RowCount() + 1);
    return grd->RowCount() - 1;
}

// Writes the four cells of an existing row and leaves the dirty flag alone, so loading can use it
// too; callers that make a user's change set the flag themselves.
void TfrmProjectDetails::SetAccountRow(int ARow, const QString &ACode, double ABalance, qint64 AID, const QString &AName)
{
    grd->SetCells(acCode, ARow, ACode);
    grd->SetDecimals(acBalance, ARow, TQorDecimal::FromVariant(ABalance));
    grd->SetCells(acID, ARow, QString::number(AID));
    grd->SetCells(acName, ARow, AName);
}

// Counts rows with a positive ID; the blank row's empty cell converts to 0, so an empty list gives
// 0.
int TfrmProjectDetails::AccountCount() const
{
    int count = 0;
    for (int row = 0; row < grd->RowCount(); ++row)
        if (grd->Cells(acID, row).toLongLong() > 0)
            ++count;
    return count;
}

// Duplicates are recognised by code. A code already in the grid selects its row, shows the message
// and returns false with the card unchanged.
bool TfrmProjectDetails::AddAccount(const QString &ACode, double ABalance, qint64 AID, const QString &AName)
{
    for (int row = 0; row < grd->RowCount(); ++row) {
        if (grd->Cells(acCode, row) == ACode) {
            grd->setCurrentIndex(grd->model()->index(row, acCode));
            MsgBox(QStringLiteral("Tài khoản \"%1\" đã có.").arg(ACode), kError);
            return false;
        }
    }
    const int row = FreeRow();
    SetAccountRow(row, ACode, ABalance, AID, AName);
    SetIsDirty(true);
    grd->setCurrentIndex(grd->model()->index(row, acCode));
    return true;
}

// Returns true only when a row was removed or cleared. The question is asked only for a stored
// project; on a new one the row goes at once.
bool TfrmProjectDetails::RemoveAccount(int ARow)
{
    if (ARow < 0 || ARow >= grd->RowCount())
        return false;
    if (IsEdit()) {
        if (grd->RowCount() == 1 && grd->Cells(acCode, 0).isEmpty())
            return false;
        if (MsgBox(QStringLiteral("Bạn có muốn gỡ bỏ tài khoản \"%1\" không?").arg(grd->Cells(acCode, ARow)), kYesNoWarning) != kYes)
            return false;
    }
    // The last remaining row is cleared instead of removed, which leaves the blank row that
    // FreeRow fills next.
    if (grd->RowCount() == 1)
        grd->ClearRect(acCode, 0, acName, 0);
    else
        grd->RemoveRows(ARow, 1);
    SetIsDirty(true);
    return true;
}

void TfrmProjectDetails::cmdAddAccountClick()
{
    TQorCardDetails accounts;
    accounts.CardType = ctBankAccount;
    TQorCustomCardListForm launcher(this, accounts, Connection());
    if (!launcher.Execute(this, QString(), false))
        return;
    // The launcher holds the chosen account's details, so they are read before it goes out of
    // scope at the end of this handler.
    const TQorCardDetails &chosen = launcher.CardDetails();
    AddAccount(chosen.CODE, chosen.BALANCE, chosen.ID, chosen.NAME);
}

void TfrmProjectDetails::cmdRemoveAccountClick()
{
    // RemoveAccount checks the range, so a current row outside the grid changes nothing.
    RemoveAccount(grd->Row());
}

void TfrmProjectDetails::grdDblClickCell(int ARow)
{
    const qint64 id = grd->Cells(acID, ARow).toLongLong();
    // The blank row has no account to open.
    if (id <= 0 || grd->Cells(acCode, grd->RowCount() - 1).isEmpty())
        return;
    TQorCardDetails account;
    account.CardType = ctBankAccount;
    account.ID = int(id);
    TQorCustomCardDetailsForm launcher(this, this, Connection(), nullptr, account, true, id);
    launcher.OnGetFormCardClass = [](QObject *, TQorFormClass &AClass) { AClass = &TfrmBankAccountDetails::staticMetaObject; };
    if (!launcher.Execute(this, false, false, false) || !launcher.CardDetails.Found)
        return;
    const TQorCardDetails &card = launcher.CardDetails;
    // The row is refreshed from the account's card without marking the project dirty: the
    // project's save stores just the account's ID, and code, balance and name are read from the
    // account tables on load.
    SetAccountRow(ARow, card.CODE, card.BALANCE, card.ID, card.NAME);
}

// ------------------------------------------------------------------------------------------------
// Load and save

bool TfrmProjectDetails::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    // Goes back to one blank row before filling, so a repeated load does not append to the
    // accounts shown earlier.
    grd->SetRowCount(1);
    grd->ClearRect(acCode, 0, acName, 0);
    // Each linked account once, with its balance of the working year (none: 0).
    auto rows = ExecuteOrRaise(
        *Connection(),
        QStringLiteral("SELECT `tblbankaccount`.CODE, IFNULL(`tblbankaccountbalance`.BALANCE, 0) AS BALANCE, "
                       "`tblbankaccount`.ID, `tblbankaccount`.NAME FROM `tblprojectaccount` "
                       "INNER JOIN `tblbankaccount` ON `tblprojectaccount`.BANKACCOUNT_ID = `tblbankaccount`.ID "
                       "LEFT JOIN `tblbankaccountbalance` ON `tblbankaccountbalance`.BANKACCOUNT_ID = `tblbankaccount`.ID "
                       "AND YEAR(`tblbankaccountbalance`.BILLDATE) = %1 "
                       "WHERE PROJECT_ID = %2 GROUP BY `tblbankaccount`.ID ORDER BY MIN(`tblprojectaccount`.ID)")
            .arg(TfrmBankAccountDetails::WorkingYear())
            .arg(GetCardID()));
    for (rows->First(); !rows->Eof(); rows->Next())
        SetAccountRow(FreeRow(), rows->Fields(0).AsString(), rows->Fields(1).AsFloat(), rows->Fields(2).AsLargeInt(),
                      rows->Fields(3).AsString());
    return true;
}

bool TfrmProjectDetails::DoRecordData()
{
    RunStatement(BuildStatement());
    // The project's ID before any account row is inserted.
    const qint64 id = GetCardID();
    // The links are rewritten as a whole, so accounts removed from the grid need no statement of
    // their own.
    Connection()->ExecuteDirect(QStringLiteral("DELETE FROM `tblprojectaccount` WHERE PROJECT_ID = %1").arg(id));
    // Blank rows and repeated accounts are skipped: IDs 5, 7, 5 and an empty cell give two
    // inserts, for 5 and then 7.
    QSet<qint64> written;
    for (int row = 0; row < grd->RowCount(); ++row) {
        const qint64 account = grd->Cells(acID, row).toLongLong();
        if (account <= 0 || written.contains(account))
            continue;
        written.insert(account);
        Connection()->ExecuteDirect(
            QStringLiteral("INSERT INTO `tblprojectaccount` SET PROJECT_ID = %1,BANKACCOUNT_ID = %2").arg(id).arg(account));
    }
    return true;
}
