/*
 * Extends the described card with a bank name label and a balance field, which are handled here
 * because the balance lives in a table of its own. Leaving the kind field redirects the owner
 * lookup, and leaving the owner field may supply the account name. Loading sets the kind, lets the
 * base class fill the card, then reads the bank name and the year's balance. Saving runs the
 * card's own statement first and replaces the balance row only if that statement reached an
 * account.
 */
#include "catalogs/QorBankAccountDetails.h"

#include "util/QorFormat.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "shell/QorAccountServices.h"
#include "shell/QorSessionInfo.h"

#include <QLabel>

namespace {

constexpr qint64 kCompanyOwnerKind = 5;

} // namespace

TfrmBankAccountDetails::TfrmBankAccountDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, BankAccountDescription())
{
    QWidget *bank = Control(QStringLiteral("ebtBANK_ID"));
    lbBankFullName = new QLabel(ProfilePage());
    lbBankFullName->setObjectName(QStringLiteral("lbBankFullName"));
    // QRect::bottom() is the last row inside the rectangle, so a field at y 100 with height 24
    // ends at 123 and the label starts at 124.
    lbBankFullName->setGeometry(bank->x(), bank->geometry().bottom() + 1, bank->width(), 16);
    edtBALANCE = new TQorEdit(ProfilePage());
    edtBALANCE->setObjectName(QStringLiteral("edtBALANCE"));
    edtBALANCE->SetLabelCaption(QStringLiteral("Số dư:"));
    edtBALANCE->setAlignment(Qt::AlignRight);
    edtBALANCE->setGeometry(bank->x(), NextTop(), 190, 24);
    AdvanceTop(30);
    // The form grows by the same 30 pixels that the balance row takes up in the layout.
    resize(width(), height() + 30);

    auto *bankEdit = static_cast<TQorEdit *>(bank);
    bankEdit->OnFound = [this](QObject *, bool) { ShowBankName(); };
    ControlAs<TQorEdit>(QStringLiteral("cboObjectType_ID"))->OnExit = [this](QObject *) { ApplyOwnerKind(); };
    ControlAs<TQorEdit>(QStringLiteral("ebtObject_ID"))->OnExit = [this](QObject *) { TakeOwnerName(); };
}

// A working period from October 2023 into 2024 counts as 2023. Loading and saving both use this
// year, so they address the same balance row.
int TfrmBankAccountDetails::WorkingYear() { return SessionInfo[lrPeriodStart].toDate().year(); }

void TfrmBankAccountDetails::ApplyOwnerKind()
{
    const qint64 kind = ControlAs<TQorEdit>(QStringLiteral("cboObjectType_ID"))->SQLLookup()->ID();
    // Only the low seven bits of the kind select the card type, so 5 stays 5 and 133 would also
    // give 5.
    ControlAs<TQorEdit>(QStringLiteral("ebtObject_ID"))
        ->SQLLookup()
        ->SetCardType(ObjectTypeToCardType(TQorObjectType(kind & 0x7F)));
}

void TfrmBankAccountDetails::TakeOwnerName()
{
    auto *name = ControlAs<TQorEdit>(QStringLiteral("edtNAME"));
    // A name already entered is kept; the owner's text fills only an empty one.
    if (name->text().isEmpty())
        name->setText(ControlAs<TQorEdit>(QStringLiteral("ebtObject_ID"))->text());
}

void TfrmBankAccountDetails::ShowBankName()
{
    // Without a chosen bank, a connection or a matching row the name stays empty, which wipes the
    // label of the previous bank.
    const qint64 bank = ControlAs<TQorEdit>(QStringLiteral("ebtBANK_ID"))->SQLLookup()->ID();
    QString name;
    if (bank > 0 && Connection()) {
        auto row = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME FROM tblbank WHERE ID=%1").arg(bank));
        if (!row->IsEmpty())
            name = row->FieldByName(QStringLiteral("NAME")).AsString();
    }
    lbBankFullName->setText(name);
}

bool TfrmBankAccountDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    if (!IsEdit()) {
        // A new card starts with the company kind and owner 1. The kind is applied before the
        // owner is set, so that ID 1 is looked up in the right catalog.
        ControlAs<TQorEdit>(QStringLiteral("cboObjectType_ID"))->SQLLookup()->SetID(kCompanyOwnerKind);
        ApplyOwnerKind();
        ControlAs<TQorEdit>(QStringLiteral("ebtObject_ID"))->SQLLookup()->SetID(1);
        ControlAs<TQorEdit>(QStringLiteral("edtNAME"))->setText(ControlAs<TQorEdit>(QStringLiteral("ebtObject_ID"))->text());
    }
    return true;
}

void TfrmBankAccountDetails::DoClear()
{
    TfrmDescribedCard::DoClear();
    edtBALANCE->clear();
    lbBankFullName->clear();
}

bool TfrmBankAccountDetails::DoLoadData()
{
    if (!IsEdit())
        return false;
    // The owner is looked up in the catalog of its kind: the kind comes first.
    ControlAs<TQorEdit>(QStringLiteral("cboObjectType_ID"))
        ->SQLLookup()
        ->SetID(RowData()->FieldByName(QStringLiteral("OBJECTTYPE_ID")).AsLargeInt());
    ApplyOwnerKind();
    TfrmDescribedCard::DoLoadData();
    ShowBankName();
    auto balance = ExecuteOrRaise(*Connection(), QStringLiteral("select * FROM `tblbankaccountbalance` WHERE "
                                                                "BANKACCOUNT_ID = %1 AND YEAR(BILLDATE) = %2")
                                                     .arg(GetCardID())
                                                     .arg(WorkingYear()));
    if (!balance->IsEmpty())
        edtBALANCE->setText(TypedNumber(balance->FieldByName(QStringLiteral("BALANCE")).AsFloat(), 2));
    return true;
}

bool TfrmBankAccountDetails::DoRecordData()
{
    TQorConnection *cnn = Connection();
    // Converted before any statement runs, so if the conversion raises, nothing has been written
    // yet.
    const QString balance = SqlNumberText(edtBALANCE->text(), QStringLiteral("Số dư:"));
    const int changed = cnn->ExecuteDirect(BuildStatement());
    // An account saved again unchanged is still reached: its balance is written all the same.
    if (!(IsEdit() ? cnn->RowsMatched() > 0 : changed > 0))
        return true;
    const qint64 id = GetCardID();
    // Deleting before inserting keeps one row a year. With a period starting 2024-04-01, all rows
    // of this account dated in 2024 go and a single one dated 2024-04-01 takes their place.
    cnn->ExecuteDirect(QStringLiteral("DELETE FROM `tblbankaccountbalance` WHERE BANKACCOUNT_ID = %1 AND YEAR(BILLDATE) = %2")
                           .arg(id)
                           .arg(WorkingYear()));
    const int inserted = cnn->ExecuteDirect(
        QStringLiteral("INSERT INTO `tblbankaccountbalance` SET BANKACCOUNT_ID = %1,BALANCE = %2,BILLDATE = %3")
            .arg(id)
            .arg(balance, DateToSqlStr(QDateTime(SessionInfo[lrPeriodStart].toDate(), QTime(0, 0)), true)));
    // The card's balance detail follows the table: it changes only once the new row is in.
    if (inserted > 0)
        SetCardDetailsValue(ccBalance, balance.toDouble());
    return true;
}
