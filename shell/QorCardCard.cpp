/*
 * Loads and saves the link rows of one owner card. Loading joins the link table to the linked
 * cards' table and hands the IDs found to the lookup. Saving collects the listed IDs and the
 * owner's ID, deletes the old rows when the owner is being edited, and inserts the new rows in one
 * statement. The subclasses differ only in the link column, which their constructors must set
 * before either path runs.
 */
#include "shell/QorCardCard.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "platform/dac/DataSet.h"
#include "util/SqlGuards.h"

// Each part passes through SqlIdList on its own: "3, ,7" gives two entries, and one part that
// raises ends the whole split.
QStringList SplitIdList(const QString &AText)
{
    QStringList out;
    for (const QString &part : AText.split(u',')) {
        if (part.trimmed().isEmpty())
            continue;
        out << SqlIdList(part);
    }
    return out;
}

// FControl is taken from the parameter because FSQLLookup is declared after it and is not
// initialised yet at that point. The pointers are borrowed, while the card details are copies.
TQorCardCardRecord::TQorCardCardRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup, const TQorCardDetails &ACardDetails,
                                       bool AIsEdit, int ACardID, const TQorCardDetails &ACardCardDetails)
    : FIsEdit(AIsEdit)
    , FCardID(ACardID)
    , FCardDetails(ACardDetails)
    , FCardCardDetails(ACardCardDetails)
    , FControl(ASQLLookup ? ASQLLookup->Control() : nullptr)
    , FSQLLookup(ASQLLookup)
    , FConnection(ACnn)
    , FTableCardCard(QStringLiteral("tblcardcard"))
{
}

TQorCardCardRecord::~TQorCardCardRecord() = default;

int TQorCardCardRecord::OwnerID() const
{
    // An edited owner answers its CardID even when that is 0. For a new owner without an ID, the
    // last insert on this connection must still be the owner's own row.
    if (FIsEdit || FCardID >= 1)
        return FCardID;
    return int(GetLastInsertID(*FConnection));
}

QStringList TQorCardCardRecord::ListedIDs() const
{
    QString text;
    if (auto *checks = qobject_cast<TQorCheckListEdit *>(FControl))
        checks->GetIDStrings(true, false, text);
    else if (qobject_cast<TQorEditBtn *>(FControl) && FSQLLookup)
        text = FSQLLookup->CardDetails.ListIDs;
    else
        text = FCardDetails.ListIDs;
    return SplitIdList(text);
}

bool TQorCardCardRecord::DoLoadData()
{
    if (!FIsEdit)
        return false;
    // The inner join leaves out links whose card no longer exists, and DISTINCT folds repeated
    // links into one.
    const QString sql =
        QStringLiteral("SELECT DISTINCT \r\n  %1.ID\r\n  ,%1.NAME\r\nFROM\r\n  %1\r\n  INNER JOIN %2\r\n    ON %2.%3 = "
                       "%1.ID\r\nWHERE\r\n  %2.CARD_ID = %4 AND %2.TABLENAME='%5'")
            .arg(SqlIdent(FCardDetails.TABLENAME), SqlIdent(FTableCardCard), SqlIdent(FForeinKey))
            .arg(FCardID)
            .arg(SqlEscape(FCardCardDetails.TABLENAME));
    const auto rows = ExecuteOrRaise(*FConnection, sql);
    QStringList ids;
    for (rows->First(); !rows->Eof(); rows->Next())
        ids << rows->Fields(0).AsString();
    // With no links found the lookup keeps the IDs it had, and the answer is still true.
    if (!ids.isEmpty() && FSQLLookup)
        FSQLLookup->SetListIDs(ids.join(u','));
    return true;
}

void TQorCardCardRecord::WriteRows(const QStringList &ARows)
{
    // An INSERT with nothing after VALUES is not valid SQL, so saving an empty list ends after the
    // delete.
    if (ARows.isEmpty())
        return;
    FConnection->ExecuteDirect(QStringLiteral("INSERT INTO `%1` (TABLENAME,CARD_ID,%2) VALUES")
                                   .arg(SqlIdent(FTableCardCard), SqlIdent(FForeinKey))
                               + ARows.join(QStringLiteral(",\r\n")));
}

bool TQorCardCardRecord::DoRecordData()
{
    // Read before the delete, so that a part that is no ID raises while the old links still stand.
    const QStringList ids = ListedIDs();
    const int owner = OwnerID();
    const QString ownerTable = SqlEscape(FCardCardDetails.TABLENAME);
    if (FIsEdit)
        FConnection->ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE CARD_ID = %2 AND TABLENAME='%3'")
                                       .arg(SqlIdent(FTableCardCard))
                                       .arg(owner)
                                       .arg(ownerTable));
    // Owner 12 with the IDs 3 and 5 gives (table, 12, 3) and (table, 12, 5).
    QStringList rows;
    for (const QString &id : ids)
        rows << QStringLiteral("('%1', %2, %3)").arg(ownerTable).arg(owner).arg(id);
    WriteRows(rows);
    return true;
}

bool TQorCardCardRecord::DoRecordDataCardIDs()
{
    const QStringList ids = ListedIDs();
    const int owner = OwnerID();
    const QString ownerTable = SqlEscape(FCardCardDetails.TABLENAME);
    if (FIsEdit)
        FConnection->ExecuteDirect(
            QStringLiteral("DELETE FROM `%1` WHERE %2 IN (%3)").arg(SqlIdent(FTableCardCard), SqlIdent(FForeinKey)).arg(owner));
    // Here the listed IDs fill CARD_ID: owner 12 with the IDs 3 and 5 gives (table, 3, 12) and
    // (table, 5, 12).
    QStringList rows;
    for (const QString &id : ids)
        rows << QStringLiteral("('%1', %2, %3)").arg(ownerTable, id).arg(owner);
    WriteRows(rows);
    return true;
}

TQorCardCompanyRecord::TQorCardCompanyRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup,
                                             const TQorCardDetails &ACardDetails, bool AIsEdit, int ACardID,
                                             const TQorCardDetails &ACardCardDetails)
    : TQorCardCardRecord(ACnn, ASQLLookup, ACardDetails, AIsEdit, ACardID, ACardCardDetails)
{
    UpdateInfo();
}

void TQorCardCompanyRecord::DoUpdateInfo()
{
    FTableCardCard = QStringLiteral("tblcardcard");
    // Replaces the GROUP_ID the member starts with; without this, company links would land in the
    // group column.
    FForeinKey = QStringLiteral("COMPANY_ID");
}

TQorCardGroupRecord::TQorCardGroupRecord(TQorConnection *ACnn, TQorSQLLookup *ASQLLookup, const TQorCardDetails &ACardDetails,
                                         bool AIsEdit, int ACardID, const TQorCardDetails &ACardCardDetails)
    : TQorCardCardRecord(ACnn, ASQLLookup, ACardDetails, AIsEdit, ACardID, ACardCardDetails)
{
    UpdateInfo();
}

void TQorCardGroupRecord::DoUpdateInfo()
{
    FTableCardCard = QStringLiteral("tblcardcard");
    FForeinKey = QStringLiteral("GROUP_ID");
}
