#include "catalogs/QorStockDetails.h"

#include "catalogs/QorCardDetailsRights.h"
#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorCheckListEdit.h"
#include "db/QorDBUtils.h"
#include "framework/QorPlaceControl.h"
#include "platform/dac/DataSet.h"
#include "util/SqlGuards.h"

namespace {

const QString kLinkTable = QStringLiteral("tblcardcard");
const QString kOwnerTable = QStringLiteral("tblstock");

} // namespace

TfrmStockDetails::TfrmStockDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, StockDescription())
{
    QWidget *name = Control(QStringLiteral("edtNAME"));
    chlGroup = new TQorCheckListEdit(ProfilePage());
    chlGroup->setObjectName(QStringLiteral("chlGroup"));
    chlGroup->SetLabelCaption(QStringLiteral("Cho nhóm:"));
    chlGroup->SetAllowEmpty(false);
    chlGroup->setGeometry(name->x(), NextTop(), name->width(), 24);
    AdvanceTop(30);
    resize(width(), height() + 30);
    CardRights = new TfrmCardDetailsRights;
    CardRights->SetHost(this);
    CardRights->SetPatent(AddTabPage(Pages(), "tabCardRights", QStringLiteral("THIẾT LẬP KHÔNG TRUY CẬP ")), true);
}

bool TfrmStockDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    CardRights->construct(nullptr, CardDetails(), Connection());
    TQorSQLLookup *lookup = chlGroup->SQLLookup();
    lookup->SetConnection(Connection());
    lookup->SetSQL(QStringLiteral("SELECT ID,NAME FROM tblgroup ORDER BY NAME"));
    lookup->SetTableName(QStringLiteral("tblgroup"));
    lookup->ShowSelectAll = true;
    lookup->SetEnableSQLLookup(true);
    lookup->EnableCheck = true;
    if (UserDetails.GroupID > 0)
        lookup->SetListIDs(QString::number(UserDetails.GroupID));
    return true;
}

bool TfrmStockDetails::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    CardRights->SetCardDetails(CardDetails());
    CardRights->SetCardID(GetCardID());
    CardRights->SetIsEdit(true);
    CardRights->DoLoadData();
    auto groups = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT DISTINCT GROUP_ID FROM `%1` WHERE CARD_ID = %2 AND "
                                                               "TABLENAME='%3' AND GROUP_ID IS NOT NULL ORDER BY GROUP_ID")
                                                    .arg(kLinkTable)
                                                    .arg(GetCardID())
                                                    .arg(kOwnerTable));
    QStringList ids;
    for (groups->First(); !groups->Eof(); groups->Next())
        ids << groups->FieldByName(QStringLiteral("GROUP_ID")).AsString();
    chlGroup->SQLLookup()->SetListIDs(ids.join(u','));
    chlGroup->SetIsDirty(false);
    return true;
}

bool TfrmStockDetails::DoRecordData()
{
    TQorConnection *cnn = Connection();
    const bool existing = IsEdit();
    const int changed = cnn->ExecuteDirect(BuildStatement());
    if (!(existing ? cnn->RowsMatched() > 0 : changed > 0))
        return true;
    // The store's ID before any link row is inserted.
    const qint64 id = GetCardID();
    // A copied store is new: its bars are inserted without touching those of the store it came from.
    CardRights->SetCardDetails(CardDetails());
    CardRights->SetCardID(id);
    CardRights->SetIsEdit(existing);
    CardRights->DoRecordData();
    if (!chlGroup->IsDirty() && existing)
        return true;
    QString listed;
    chlGroup->GetIDStrings(true, false, listed);
    const QString ids = SqlIdList(listed);
    if (existing)
        cnn->ExecuteDirect(QStringLiteral("DELETE FROM `%1` WHERE CARD_ID = %2 AND TABLENAME='%3'")
                               .arg(kLinkTable)
                               .arg(id)
                               .arg(kOwnerTable));
    if (IsEmptyIdList(ids))
        return true;
    QStringList rows;
    for (const QString &group : ids.split(u','))
        rows << QStringLiteral("('%1', %2, %3)").arg(kOwnerTable).arg(id).arg(group);
    cnn->ExecuteDirect(QStringLiteral("INSERT INTO `%1` (TABLENAME, CARD_ID, GROUP_ID) VALUES").arg(kLinkTable) +
                       rows.join(QStringLiteral(",\r\n")));
    return true;
}
