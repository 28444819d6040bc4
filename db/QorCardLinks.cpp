/*
 * Reads the links of tblcardcard in either direction, and separately decides whether a user may
 * choose a card. GetCardCardLinks turns the link kind into a column and a table, runs one select
 * and returns the IDs both as text and as numbers. CheckCardSelectable asks the card's own table
 * first and tblcarduser second, stopping at the first answer that settles it.
 */
#include "db/QorCardLinks.h"

#include "db/QorDBUtils.h"
#include "db/QorDbMessages.h"
#include "platform/core/QorError.h"
#include "util/QorFormat.h"
#include "util/SqlGuards.h"

#include <QStringList>

int GetCardCardLinks(TQorConnection &AConnection, int ALinkKind, QString &AIDList, const QString &ATableName,
                     bool ACardToLink, TNativeIntArray &AIDs)
{
    // Returns before the lists are cleared, so with links switched off AIDList and AIDs keep what
    // the caller passed in.
    if (!UseCardCompanyLinks)
        return 0;
    // Must come before the kind is used as an index into the arrays below.
    if (ALinkKind < 0 || ALinkKind >= CardLinkCount)
        throw qor::Error(QStringLiteral("Loại liên kết danh mục không hợp lệ: %1.").arg(ALinkKind));

    const QString column = CardLinkFieldNames[ALinkKind].toString();
    const QString table =
        ATableName.isEmpty() ? CardTableNames[CardLinkCardTypes[ALinkKind]].toString() : ATableName;
    // AIDList is both input and output, so its checked copy is taken before the clearing. If the
    // check raises, the caller's lists are still intact.
    const QString ids = SqlIdList(AIDList);

    AIDs.clear();
    AIDList.clear();
    if (ids.isEmpty())
        return 0;

    // The numbered placeholders let one argument list serve both directions, although column and
    // IDs change places. Without ACardToLink, the IDs "3,5" select each CARD_ID whose link column
    // holds 3 or 5.
    const QString pattern =
        ACardToLink ? QStringLiteral("SELECT DISTINCT %0:s FROM tblcardcard WHERE strcmp(TABLENAME,'%1:s')=0 AND CARD_ID IN (%2:s)")
                    : QStringLiteral("SELECT DISTINCT CARD_ID FROM tblcardcard WHERE strcmp(TABLENAME,'%1:s')=0 AND %0:s IN (%2:s)");
    std::unique_ptr<TQorQuery> q = ExecuteOrRaise(AConnection, FormatSql(pattern, {column, SqlEscape(table), ids}));

    QStringList found;
    for (q->First(); !q->Eof(); q->Next()) {
        dac::Field value = q->Fields(0);
        // A row of another link kind holds NULL in this column: it links nothing.
        if (value.IsNull())
            continue;
        AIDs.push_back(value.AsInteger());
        // Text and numbers grow together and keep the same order: rows 4, NULL, 9 give "4,9", the
        // numbers 4 and 9, and the result 2.
        found.append(QString::number(AIDs.back()));
    }
    AIDList = found.join(QLatin1Char(','));
    return int(AIDs.size());
}

namespace {

// A given table name wins over the kind. The result is empty for ctUnknown without a name, which
// CheckCardSelectable answers as selectable.
QString cardTable(const TQorCardDetails &cd)
{
    QString table = cd.TABLENAME.trimmed();
    if (table.isEmpty() && cd.CardType != ctUnknown)
        table = CardTableNames[cd.CardType].toString();
    return table;
}

// withName needs one placeholder more than withoutName, and it must be the last, because the card
// name is appended after userArgs.
void showRefusal(const QString &withName, const QString &withoutName, const QVariantList &userArgs,
                 const QString &cardName)
{
    const QString text = cardName.isEmpty() ? Format(withoutName, userArgs)
                                            : Format(withName, QVariantList(userArgs) << cardName);
    DbMsgBox(text, MsgIconError);
}

} // namespace

int CheckCardSelectable(TQorConnection &AConnection, const TQorCardDetails &ACardDetails,
                        const QString &ACardName, bool AShowMessage)
{
    const QString table = cardTable(ACardDetails);
    if (table.isEmpty())
        return ccsSelectable;

    std::unique_ptr<TQorQuery> card = ExecuteOrRaise(
        AConnection, FormatSql(QStringLiteral("select INACTIVE from %s where ID=%d"), {SqlIdent(table), ACardDetails.ID}));
    if (card->IsEmpty())
        return ccsSelectable;

    // Tested before the user's bar, so a card that is both inactive and barred answers
    // ccsInactive. AShowMessage affects only the message, not the answer.
    if (card->FieldByName(QStringLiteral("INACTIVE")).AsInteger() != 0) {
        if (AShowMessage)
            showRefusal(QStringLiteral("Đối tượng '%s' đang ở chế độ ngừng hoạt động, bạn không thể chọn hoặc xóa."),
                        QStringLiteral("Đối tượng đang ở chế độ ngừng hoạt động, bạn không thể chọn hoặc xóa."), {},
                        ACardName);
        return ccsInactive;
    }

    // A row's mere existence bars the user. The table name is compared as text here, hence
    // SqlEscape, where the select above needs it as an identifier through SqlIdent.
    std::unique_ptr<TQorQuery> bar = ExecuteOrRaise(
        AConnection, FormatSql(QStringLiteral("select ID from %s where TABLENAME = '%s' AND CARD_ID=%d AND USER_ID=%d"),
                               {QStringLiteral("tblcarduser"), SqlEscape(table), ACardDetails.ID,
                                ACardDetails.UserDetails.UserID}));
    if (bar->IsEmpty())
        return ccsSelectable;

    if (AShowMessage)
        showRefusal(QStringLiteral("User '%s' không được quyền chọn đối tượng '%s'."),
                    QStringLiteral("User '%s' không được quyền chọn đối tượng chỉ định."),
                    {ACardDetails.UserDetails.UserName}, ACardName);
    return ccsBarred;
}
