#pragma once
// A control lent to a grid cell while the cell is edited. The grid asks the link for its control
// when editing starts, hands it the cell text, places it over the cell and takes the text back
// when editing ends. The control belongs to the link (or to the form that gave it to the link):
// when editing ends the grid only hides it, so a form's own editor survives every cell it edits.
#include <QtCore/qnamespace.h>

class QRect;
class QString;
class QWidget;

namespace grid {

class StringGrid;

class EditLink
{
public:
    virtual ~EditLink() = default;

    // The control, created or moved into AParent (the grid's viewport) when needed.
    virtual QWidget *CreateEditor(QWidget *AParent) = 0;
    // Editing has ended: the control is hidden; a link that created a control of its own for one
    // edit only may free it here.
    virtual void DestroyEditor();
    virtual QWidget *GetEditControl() const = 0;
    virtual void SetEditorValue(const QString &AText) = 0;
    virtual QString GetEditorValue() = 0;
    virtual void SetRect(const QRect &ARect);
    virtual void SetFocus();
    // A key pressed in the control before the control handles it; a link sets AKey to 0 to keep
    // it from the control. Tab, Enter and the vertical keys go on to the grid afterwards.
    virtual void EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift);
    // Asked before a save takes the open edit: false when the control holds a text it will not
    // give the cell, having said why (the edit then stays open).
    virtual bool TakesPendingValue() { return true; }

    StringGrid *Grid() const { return FGrid; }
    void SetGrid(StringGrid *AGrid) { FGrid = AGrid; }
    // The cell being edited (column first), -1 while none is.
    int EditCol() const { return FEditCol; }
    int EditRow() const { return FEditRow; }
    void SetEditCell(int ACol, int ARow)
    {
        FEditCol = ACol;
        FEditRow = ARow;
    }

private:
    StringGrid *FGrid = nullptr;
    int FEditCol = -1;
    int FEditRow = -1;
};

} // namespace grid
