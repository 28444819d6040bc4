/*
 * Wraps a newly made TQorEdit or TQorEditBtn in the cell editor interface, one template serving
 * both factories.
 */
#include "controls/QorLookupCellEditor.h"

#include "controls/QorEditBtn.h"

#include <QPointer>

#include <type_traits>

namespace {

template <class TEdit>
class LookupCellEditorOf final : public TQorLookupCellEditor
{
public:
    explicit LookupCellEditorOf(QWidget *AParent) : FEdit(new TEdit(AParent)) { FEdit->setFrame(false); }
    QWidget *Widget() const override { return FEdit; }
    TQorLookupControl *Control() const override { return FEdit; }
    TQorLookupOwner *Owner() const override { return FEdit; }
    void SetAllowMultiSelect(bool AValue) override
    {
        // Decided at compile time: for TQorEdit the call is discarded, so that class needs no
        // SetAllowMultiSelect.
        if constexpr (std::is_same_v<TEdit, TQorEditBtn>)
            FEdit->SetAllowMultiSelect(AValue);
    }

private:
    // A parent, when given, owns the control; once it is deleted, Widget, Control and Owner answer
    // null.
    QPointer<TEdit> FEdit;
};

} // namespace

std::unique_ptr<TQorLookupCellEditor> MakeLookupEditCellEditor(QWidget *AParent)
{
    return std::make_unique<LookupCellEditorOf<TQorEdit>>(AParent);
}

std::unique_ptr<TQorLookupCellEditor> MakeEditBtnCellEditor(QWidget *AParent)
{
    return std::make_unique<LookupCellEditorOf<TQorEditBtn>>(AParent);
}
