#pragma once
// A companion of a line grid that describes its key column: which column it is, the edit link
// that edits it, and who hears when its cell has been edited. A grid given one takes its key
// column from it (or hands it its own when the companion names none), edits that column with the
// companion's link, and asks it, not the grid's own setting, whether a row is a line.
#include "platform/grid/StringGrid.h"

#include <QObject>
#include <QString>

#include <functional>

namespace grid {
class EditLink;
}

using TQorOnKeyColumnDone = std::function<void(QObject *ASender, int ACol, int ARow)>;

class TQorKeyColumn : public QObject
{
    Q_OBJECT
public:
    explicit TQorKeyColumn(QObject *AOwner = nullptr) : QObject(AOwner) {}

    grid::EditLink *EditLink() const { return FEditLink; }
    void SetEditLink(grid::EditLink *AValue) { FEditLink = AValue; }
    grid::EditorType EditorType() const { return FEditorType; }
    void SetEditorType(grid::EditorType AValue) { FEditorType = AValue; }
    int ColumnDesc() const { return FColumnDesc; }
    void SetColumnDesc(int AValue) { FColumnDesc = AValue; }
    // -1: none named; the grid it is given to then hands it its own.
    int KeyColumn() const { return FKeyColumn; }
    void SetKeyColumn(int AValue) { FKeyColumn = AValue; }
    QString KeyFieldName() const { return FKeyFieldName; }
    void SetKeyFieldName(const QString &AValue) { FKeyFieldName = AValue; }

    TQorOnKeyColumnDone OnKeyColumnDone;

    // The grid has finished editing the cell.
    virtual void KeyColumnDone(int ACol, int ARow)
    {
        if (OnKeyColumnDone)
            OnKeyColumnDone(this, ACol, ARow);
    }

private:
    grid::EditLink *FEditLink = nullptr;
    grid::EditorType FEditorType = grid::EditorType::Custom;
    int FColumnDesc = 0;
    int FKeyColumn = -1;
    QString FKeyFieldName;
};
