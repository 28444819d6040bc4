#pragma once
// The control a lookup cell lends to its cells: any single-card lookup control (the lookup edit
// now, the edit with a button where it is given). The cell editor only needs its widget, its
// lookup and its text, so that one link serves whichever control is slotted in.
#include "controls/QorLookupControl.h"

#include <functional>
#include <memory>

class TQorLookupCellEditor
{
public:
    virtual ~TQorLookupCellEditor() = default;
    virtual QWidget *Widget() const = 0;
    virtual TQorLookupControl *Control() const = 0;
    virtual TQorLookupOwner *Owner() const = 0;
    TQorSQLLookup *Lookup() const { return Owner()->SQLLookup(); }
    // Only a control that can choose several cards does anything with it.
    virtual void SetAllowMultiSelect(bool AValue) { Q_UNUSED(AValue); }
};

using TQorLookupCellEditorFactory = std::function<std::unique_ptr<TQorLookupCellEditor>(QWidget *AParent)>;

// The lookup edit as a cell editor (frameless).
std::unique_ptr<TQorLookupCellEditor> MakeLookupEditCellEditor(QWidget *AParent);
// The lookup edit with button as a cell editor (frameless): typing drops the search list down.
std::unique_ptr<TQorLookupCellEditor> MakeEditBtnCellEditor(QWidget *AParent);
