#include "reports/forms/QorReportLookups.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"

namespace {

const char *const kHooked = "qorListHeld";

// The list the lookup's card type is held to; empty where the lookup's own list stands.
QString HeldList(TQorSQLLookup &ALookup)
{
    TQorCardDetails &card = ALookup.CardDetails;
    switch (ALookup.CardType()) {
    case ctStock:
        if (UserDetails.IsAdmin)
            return {};
        card.FIELD_ID_NAME = QStringLiteral("c.ID");
        card.FIELD_CODE_NAME = QStringLiteral("c.CODE");
        return QStringLiteral("SELECT c.ID, c.NAME, c.CODE FROM tblstock c WHERE c.ID IN (") + SqlInList(UserStockIDList)
            + QStringLiteral(") order by 2");
    case ctAccount:
        return GetAccountBalanceSQL(card);
    default:
        return {};
    }
}

} // namespace

void ListReportLookupAsHeld(TQorSQLLookup &ALookup)
{
    const QString held = HeldList(ALookup);
    if (held.isEmpty())
        return;
    ALookup.SetSQL(held);
    TQorSQLLookup *lookup = &ALookup;
    if (!ALookup.property(kHooked).toBool()) {
        ALookup.setProperty(kHooked, true);
        // The card type setter asks for the list again: the hook answers it, and the card list
        // behind the lookup's button reads the same text. Lookups of other kinds get no hook:
        // their lists come from their card list's launcher.
        ALookup.OnGetSQL = [lookup, before = ALookup.OnGetSQL](QObject *AOwner, QString &ASQL) {
            if (const QString list = HeldList(*lookup); !list.isEmpty()) {
                ASQL = list;
                lookup->CardDetails.SQL = list;
            }
            if (before)
                before(AOwner, ASQL);
        };
    }
}
