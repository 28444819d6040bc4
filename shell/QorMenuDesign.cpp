/*
 * Turns the menu designer's edits into SQL on the three menu tables and reads their rows back.
 * MenuLevel describes each table once, and the row functions take that description, so the same
 * statements serve modules, categories and panels. Values travel as text: ReadMenuRows delivers
 * strings in the order of the level's columns, and quotedValue turns an edited string into an SQL
 * literal again. The last two functions only read the command tables and build Pascal source text
 * from them.
 */
#include "shell/QorMenuDesign.h"

#include "db/QorDatabase.h"
#include "db/QorRetriedTransaction.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Text columns are escaped and quoted exactly as typed, spaces included. Number columns are
// trimmed and parsed, then printed again from the parsed value: " 007 " becomes 7, an empty cell
// becomes NULL, and "1a" or a number beyond 64 bits raises before any SQL is sent.
QString quotedValue(const TQorMenuLevel &ALevel, const QString &AColumn, const QString &AValue)
{
    const QString text = AValue.trimmed();
    if (!ALevel.Numbers.contains(AColumn))
        return QStringLiteral("'") + SqlEscape(AValue) + QStringLiteral("'");
    if (text.isEmpty())
        return QStringLiteral("NULL");
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok)
        throw qor::Error(QStringLiteral("Cột %1 chỉ nhận số nguyên: \"%2\".").arg(AColumn, AValue));
    return QString::number(number);
}

// Turns a missing result set into an exception carrying the connection's last error, so callers
// can use the pointer without a test. A query that finds no rows is not an error here.
std::unique_ptr<TQorQuery> openRows(TQorConnection &AConnection, const QString &ASql)
{
    std::unique_ptr<TQorQuery> rows;
    AConnection.Execute(ASql, nullptr, &rows);
    if (!rows)
        throw qor::Error(AConnection.LastError());
    return rows;
}

} // namespace

// The array is indexed by the enum's value, so its entries must stay in the order modules,
// categories, panels. It is static, so the returned reference stays valid for the whole run.
const TQorMenuLevel &MenuLevel(TQorMenuLevelKind AKind)
{
    static const TQorMenuLevel levels[] = {
        {QStringLiteral("tblmodule"), QString(),
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("NAME"), QStringLiteral("DESCRIPTION"),
          QStringLiteral("INDEX"), QStringLiteral("INACTIVE")},
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("INDEX"), QStringLiteral("INACTIVE")}},
        {QStringLiteral("tblpanelcat"), QStringLiteral("MODULE_ID"),
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("NAME"), QStringLiteral("DESCRIPTION"),
          QStringLiteral("INDEX"), QStringLiteral("INACTIVE")},
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("INDEX"), QStringLiteral("INACTIVE")}},
        {QStringLiteral("tblpanel"), QStringLiteral("PANELCAT_ID"),
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("PARENT_ID"), QStringLiteral("NAME"),
          QStringLiteral("DESCRIPTION"), QStringLiteral("INDEX"), QStringLiteral("COMMAND_ID"),
          QStringLiteral("INACTIVE")},
         {QStringLiteral("IMAGELIST_INDEX"), QStringLiteral("PARENT_ID"), QStringLiteral("INDEX"),
          QStringLiteral("COMMAND_ID"), QStringLiteral("INACTIVE")}},
    };
    return levels[AKind];
}

// Builds the select list from the level's columns, so Values[i] belongs to Columns[i]; the
// designer's grids rely on this order. The names are in backquotes because INDEX is a reserved
// word in SQL. A level without a parent column is read whole and AParentID is ignored. Rows of
// equal `INDEX` are ordered by ID, which keeps their order the same from one reading to the next.
QList<TQorMenuRow> ReadMenuRows(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AParentID)
{
    QStringList columns;
    for (const QString &c : ALevel.Columns)
        columns << QStringLiteral("`") + SqlIdent(c) + QStringLiteral("`");
    QString sql = QStringLiteral("SELECT ID, %1 FROM %2").arg(columns.join(QStringLiteral(", ")), SqlIdent(ALevel.Table));
    if (!ALevel.ParentColumn.isEmpty())
        sql += QStringLiteral(" WHERE %1 = %2").arg(SqlIdent(ALevel.ParentColumn)).arg(AParentID);
    sql += QStringLiteral(" ORDER BY `INDEX`, ID");
    QList<TQorMenuRow> result;
    auto rows = openRows(AConnection, sql);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TQorMenuRow row;
        row.ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
        for (const QString &c : ALevel.Columns)
            row.Values << rows->FieldByName(c).AsString();
        result << row;
    }
    return result;
}

void WriteMenuValue(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AID, const QString &AColumn,
                    const QString &AValue)
{
    // Checked before the statement is built, so only a column named by the level can get into it.
    if (!ALevel.Columns.contains(AColumn))
        throw qor::Error(QStringLiteral("Cột %1 không sửa được ở đây.").arg(AColumn));
    // One arg() for all values: a "%1" typed into a name is text, not a place for the next value.
    AConnection.ExecuteDirect(QStringLiteral("UPDATE %1 SET `%2` = %3 WHERE ID = %4")
                                  .arg(SqlIdent(ALevel.Table), SqlIdent(AColumn), quotedValue(ALevel, AColumn, AValue),
                                       QString::number(AID)));
}

int AddMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AParentID, int ARowCount,
               const QString &AName)
{
    QString columns = QStringLiteral("NAME, `INDEX`, INACTIVE");
    // With three rows present the new one gets `INDEX` 4 and starts active. Both values go into
    // one arg() call, so a "%2" inside the name is not replaced.
    QString values = QStringLiteral("'%1', %2, 0").arg(SqlEscape(AName), QString::number(ARowCount + 1));
    if (!ALevel.ParentColumn.isEmpty()) {
        columns += QStringLiteral(", ") + SqlIdent(ALevel.ParentColumn);
        values += QStringLiteral(", ") + QString::number(AParentID);
    }
    AConnection.ExecuteDirect(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(SqlIdent(ALevel.Table), columns, values));
    // Read straight after the insert on the same connection, before another statement can change
    // the value.
    return int(AConnection.LastInsertID());
}

void DeleteMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AID)
{
    AConnection.ExecuteDirect(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(SqlIdent(ALevel.Table)).arg(AID));
}

// Reorders a copy of AOrder, works out the new `INDEX` values from it and writes them in one
// transaction. A move to the same place or a position outside the list returns AOrder unchanged
// and writes nothing.
QList<int> MoveMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, const QList<int> &AOrder, int AFrom,
                       int ATo)
{
    if (AFrom == ATo || AFrom < 1 || ATo < 1 || AFrom > AOrder.size() || ATo > AOrder.size())
        return AOrder;
    QList<int> order = AOrder;
    // Positions count from 1 and the list from 0, hence the subtraction.
    order.move(AFrom - 1, ATo - 1);
    QList<std::pair<int, int>> indexes{{order[ATo - 1], ATo}};
    if (ATo < AFrom) {
        // Moving position 3 to 1 in 10, 20, 30, 40 gives 30, 10, 20, 40; the writes are 30 to 1,
        // 10 to 2, 20 to 3 and 40 to 4. The rows down to the end are renumbered, not just those
        // passed over.
        for (int pos = ATo + 1, next = ATo + 1; pos <= order.size(); ++pos)
            indexes << std::pair{order[pos - 1], next++};
    } else {
        // Moving position 1 to 3 in 10, 20, 30, 40 gives 20, 30, 10, 40; the writes are 10 to 3,
        // 30 to 2 and 20 to 1, while 40 is not touched.
        for (int pos = ATo - 1, next = ATo - 1; pos >= 1; --pos)
            indexes << std::pair{order[pos - 1], next--};
    }
    // The block writes fixed numbers worked out beforehand, not increments, so running it again
    // leads to the same indexes.
    RunRetriedTransaction(AConnection, [&] {
        for (const auto &[id, index] : indexes)
            AConnection.ExecuteDirect(
                QStringLiteral("UPDATE %1 SET `INDEX` = %2 WHERE ID = %3").arg(SqlIdent(ALevel.Table)).arg(index).arg(id));
        return true;
    });
    return order;
}

QString CommandConstantsText(TQorConnection &AConnection)
{
    QStringList lines{QStringLiteral("// Chép các dòng sau vào unit QorCommandConsts")};
    auto rows = openRows(AConnection, QStringLiteral("SELECT ID, NAME FROM tblcommands ORDER BY ID"));
    // A command named cmdA with ID 12 gives a tab followed by "cmdA = 12;".
    for (rows->First(); !rows->Eof(); rows->Next())
        lines << QStringLiteral("\t%1 = %2;")
                     .arg(rows->FieldByName(QStringLiteral("NAME")).AsString().trimmed(),
                          QString::number(rows->FieldByName(QStringLiteral("ID")).AsInteger()));
    return lines.join(QStringLiteral("\r\n"));
}

// Puts together a fixed head, one branch per command in `INDEX` order and a fixed tail. An unknown
// category raises nothing: its name is empty and the routine is called just "DoCmd".
QString CommandProcedureText(TQorConnection &AConnection, int ACategoryID)
{
    auto category = openRows(AConnection, QStringLiteral("SELECT NAME FROM tblcommandcat WHERE ID = %1").arg(ACategoryID));
    const QString name = category->IsEmpty() ? QString() : category->FieldByName(QStringLiteral("NAME")).AsString();
    QString routine = name;
    // A routine name may hold only ASCII letters, digits and underscores; the rest is dropped, not
    // replaced, so "Bán hàng 1" becomes "Bnhng1".
    routine.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    QStringList lines{QStringLiteral("// Chép thủ tục sau vào unit QorClass"),
                      QStringLiteral("function DoCmd%1(AHandle: HWND; ACustomCardListForm: TQorCustomCardListForm;")
                          .arg(routine),
                      QStringLiteral("  ACommandID, AImageIndex: Integer): Boolean;"),
                      QStringLiteral("var"), QStringLiteral("  CardDetails: TQorCardDetails;"), QStringLiteral("begin"),
                      QStringLiteral("  Result := False;"),
                      QStringLiteral("  CardDetails.CommandInfo.COMMAND_ID := ACommandID;"),
                      QStringLiteral("  CardDetails.CommandInfo.IMAGELIST_INDEX := AImageIndex;"),
                      QStringLiteral("  CardDetails.UserDetails := UserDetails;"),
                      QStringLiteral("  if not GetRights(CardDetails.CommandInfo, CardDetails.RightDetails) then"),
                      QStringLiteral("  begin"), QStringLiteral("    MsgUserNotExists;"), QStringLiteral("    Exit;"),
                      QStringLiteral("  end;"), QStringLiteral("  case ACommandID of")};
    auto commands = openRows(AConnection,
                             QStringLiteral("SELECT NAME FROM tblcommands WHERE COMMANDCAT_ID = %1 ORDER BY `INDEX`, ID")
                                 .arg(ACategoryID));
    // The names are trimmed as in CommandConstantsText, so each case label matches the constant
    // generated there.
    for (commands->First(); !commands->Eof(); commands->Next())
        lines << QStringLiteral("    %1:").arg(commands->FieldByName(QStringLiteral("NAME")).AsString().trimmed())
              << QStringLiteral("      begin") << QStringLiteral("      end;");
    lines << QStringLiteral("  end;") << QStringLiteral("  ACustomCardListForm.GetParams(nil, CardDetails, cnn);")
          << QStringLiteral("  Result := ACustomCardListForm.Execute(AHandle);") << QStringLiteral("end;");
    return lines.join(QStringLiteral("\r\n"));
}
