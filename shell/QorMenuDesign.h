#pragma once
// The command trees as the menu designer edits them: the modules, the panel categories of a
// module and the panels of a category, each level ordered by its `INDEX`. Every change is written
// at once, as the designer's grids post their edits.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TQorConnection;

struct TQorMenuLevel
{
    QString Table;          // tblmodule, tblpanelcat or tblpanel
    QString ParentColumn;   // the column naming the row above (empty for the modules)
    QStringList Columns;    // the columns the designer shows and edits, in its order
    QStringList Numbers;    // those of them that hold numbers (an empty one is NULL)
};

enum TQorMenuLevelKind { mlModules = 0, mlPanelCats = 1, mlPanels = 2 };
const TQorMenuLevel &MenuLevel(TQorMenuLevelKind AKind);

struct TQorMenuRow
{
    int ID = 0;
    QStringList Values; // one per column of the level, as text ("" for NULL)
};

// The rows of the level under AParentID (any for the modules), by `INDEX`.
QList<TQorMenuRow> ReadMenuRows(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AParentID);
// Writes one value; a column the level does not edit raises.
void WriteMenuValue(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AID, const QString &AColumn,
                    const QString &AValue);
// A new row under AParentID, named ANAME, after the ARowCount rows there are: it takes the
// parent's ID and the next index without the user typing them. Answers its ID.
int AddMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AParentID, int ARowCount,
               const QString &AName);
void DeleteMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, int AID);
// Moves the row at position AFrom to ATo (positions from 1, in AOrder: the rows' IDs as shown).
// The moved row's `INDEX` becomes ATo; moving up, the other rows from ATo on get ATo + 1,
// ATo + 2, ...; moving down, the other rows from ATo back get ATo - 1, ATo - 2, .... Rows outside
// keep their index. All in one transaction. Answers the IDs in their new order.
QList<int> MoveMenuRow(TQorConnection &AConnection, const TQorMenuLevel &ALevel, const QList<int> &AOrder, int AFrom,
                       int ATo);

// The command editor's texts for the developers.
// One line "\t<NAME> = <ID>;" per command after a heading line, joined by CR LF.
QString CommandConstantsText(TQorConnection &AConnection);
// A dispatcher routine "DoCmd<category name>" with one empty branch per command of the category.
QString CommandProcedureText(TQorConnection &AConnection, int ACategoryID);
