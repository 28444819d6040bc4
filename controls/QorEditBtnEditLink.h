#pragma once
// The cell editor of a catalog column: it lends a lookup control to the cell being edited. On
// entering a cell that holds a card, the control shows that card (switching to its catalog when
// the card is of another kind, so one column may hold cards of several kinds); an empty cell
// starts without a card but with the column's catalog. Leaving writes the chosen card's display
// text into the cell and a fresh copy of the card into the cell's object; a line record hung on
// the cell's card survives the edit.
//
// The link's own lookup holds the column's catalog settings; the control's lookup takes them
// whenever they differ. The control is made on first use (the lookup edit with button, or what
// EditorFactory makes) or given by the form, and kept for the next cells.
#include "controls/QorGridLookupLink.h"
#include "controls/QorLookupCellEditor.h"

#include <QObject>

class TQorEditBtnEditLink : public QObject, public TQorGridLookupLink
{
    Q_OBJECT
public:
    explicit TQorEditBtnEditLink(QObject *AOwner = nullptr);
    ~TQorEditBtnEditLink() override;

    TQorLookupCellEditor *Editor() const { return FEditor.get(); }
    // A control of the form's own, used instead of making one.
    void SetEditor(std::unique_ptr<TQorLookupCellEditor> AEditor);
    TQorLookupCellEditorFactory EditorFactory;
    TOnFound OnFound;
    // Whether the cell being edited held a card when editing began.
    bool HasPointer() const { return FHasPointer; }

    QWidget *CreateEditor(QWidget *AParent) override;
    QWidget *GetEditControl() const override;
    void SetEditorValue(const QString &AText) override;
    QString GetEditorValue() override;

    TQorSQLLookup *EditLookup() const override;
    // While the control's search list shows, Up, Down, PageUp and PageDown move its highlight,
    // not the grid's row, and Enter and Tab take its highlighted row before the grid takes the
    // cell; a key that chose nothing stays in the cell.
    void EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift) override;
    void TakeCellCard(const TQorCardDetails &ACard) override;

    // The control's lookup takes the column's catalog settings from the link's.
    void DoUpdateSQLLookupInControl();

private:
    void CreateEditLink(QWidget *AParent);
    bool ShouldUpdate() const;
    bool HasEditor() const;

    std::unique_ptr<TQorLookupCellEditor> FEditor;
    bool FSelfCreate = false;
    bool FHasPointer = false;
};

// Copies the catalog settings of one lookup onto another (connection, data, SQL, kind, field
// indexes, list and card forms, switches and search-text event), as the cell editors pass their
// column's settings to their controls.
void CopyLookupSettings(const TQorSQLLookup &ASource, TQorSQLLookup &ATarget);
