/*
 * Finds the goods rows without a code and gives them one each, by the numbering rules when the
 * table tblcards exists, else by counting up to a free number. The codes are made and stored
 * strictly one after the other, because each search has to see the code stored just before it.
 */
#include "db/QorRepairGoodsCodes.h"

#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QList>
#include <utility>

namespace {

const QString kGoodsTable = QStringLiteral("tblinventory");
constexpr int kCodeWidth = 8;

bool hasNumberingRules(TQorConnection &AConnection)
{
    return GetSqlValue(AConnection, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                                   "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'tblcards'"))
               .toInt() > 0;
}

// Without numbering rules (databases older than the rules table) the search starts where a
// goods table without a rule row starts: at the count of the codes it holds.
QString nextFreeCode(TQorConnection &AConnection)
{
    // With 41 coded goods the search tries 41 first, then 42, until a number is unused. The result
    // is not reserved: the caller must store it before asking again, or it gets the same code
    // twice.
    qint64 running = GetSqlValue(AConnection, QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE CODE <> ''")).toLongLong();
    if (running <= 0)
        running = 1;
    for (;; ++running) {
        const QString code = PadCodeNumber(int(running), QString(), kCodeWidth);
        if (GetSqlValue(AConnection, FormatSql(QStringLiteral("SELECT COUNT(*) FROM tblinventory WHERE CODE = '%s'"),
                                               {SqlEscape(code)})).toInt() == 0)
            return code;
    }
}

} // namespace

bool RepairGoodsCodes(TQorConnection &AConnection)
{
    // The rows are collected first, so that the query is gone before the updates change the very
    // column it selects on.
    QList<std::pair<int, QString>> missing;
    {
        TQorQuery query;
        query.SetSQLConnection(&AConnection);
        query.SQL = QStringLiteral("SELECT ID, CODE FROM tblinventory WHERE CODE IS NULL OR CODE =''");
        query.Open();
        for (; !query.Eof(); query.Next())
            missing.append({query.FieldByName(QStringLiteral("ID")).AsInteger(), QString()});
    }
    const bool withRules = hasNumberingRules(AConnection);
    for (const auto &row : missing) {
        const QString code = withRules ? GetNewCardCode(AConnection, kGoodsTable, QStringLiteral("CODE"), QString(), QString(), kCodeWidth, -1)
                                       : nextFreeCode(AConnection);
        AConnection.ExecuteDirect(FormatSql(QStringLiteral("UPDATE tblinventory SET CODE = '%s' WHERE ID=%d"),
                                            {SqlEscape(code), row.first}));
    }
    return true;
}
