/*
 * Writes a card's own row as one UPDATE or INSERT whose SET list ends with the audit stamps, and
 * puts a check in front of a card's delete command. Such a check can end in ShownRefusal, which
 * shows the reason and gives the answer the guard needs.
 */
#include "shell/QorAccessCards.h"

#include "controls/QorMsgBox.h"
#include "db/QorDatabase.h"
#include "db/QorRecordGuards.h"
#include "framework/QorCustomCardForm.h"
#include "framework/QorTransCard.h"
#include "platform/dac/DataSet.h"
#include "util/QorMessageTypes.h"
#include "util/SqlGuards.h"

bool WriteCardRow(TQorConnection &AConnection, const QString &ATable, bool AEditing, qint64 AID, const QString &ASet,
                  dac::DataSet *ARow)
{
    int rowCompany = -1;
    int rowPeriod = -1;
    bool userMissing = false;
    if (AEditing && ARow && !ARow->IsEmpty()) {
        userMissing = ARow->FieldByName(QStringLiteral("USER_ID")).IsNull();
        rowCompany = ARow->FieldByName(QStringLiteral("COMPANY_ID")).AsInteger();
        rowPeriod = ARow->FieldByName(QStringLiteral("PERIOD_ID")).AsInteger();
    }
    const QString set = ASet + GetAuditSetClause(AEditing, true, userMissing, rowCompany, rowPeriod);
    const QString table = SqlIdent(ATable);
    // The arg call with several texts fills the places in one pass, so a %3 inside a value of the
    // SET list stays as it is; chained calls would replace it.
    const int changed = AConnection.ExecuteDirect(AEditing ? QStringLiteral("UPDATE `%1`%2 WHERE ID=%3").arg(table, set, QString::number(AID))
                                                           : QStringLiteral("INSERT INTO `%1`%2").arg(table, set));
    return AEditing ? AConnection.RowsMatched() > 0 : changed > 0;
}

bool ShownRefusal(const QString &ARefusal)
{
    if (ARefusal.isEmpty())
        return false;
    MsgBox(ARefusal, MsgType::kError);
    return true;
}

void GuardCardDelete(TfrmCustomCard &ACard, const std::function<bool()> &ARefuse)
{
    TQorTransCard *commands = ACard.TranCard();
    if (!commands)
        return;
    // The handler already there is copied before it is replaced, so guards stack: the one added
    // last asks first, and a refusal keeps the earlier ones from running.
    auto inherited = commands->OnDelete;
    commands->OnDelete = [ARefuse, inherited](QObject *ASender, bool &ADefault, bool &ADeleted) {
        if (ARefuse()) {
            ADefault = false;
            ADeleted = false;
            return;
        }
        if (inherited)
            inherited(ASender, ADefault, ADeleted);
    };
}
