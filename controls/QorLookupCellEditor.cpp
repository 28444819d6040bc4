#include "controls/QorLookupCellEditor.h"

#include "controls/QorEdit.h"

#include <QPointer>

namespace {

class LookupEditCellEditor final : public TQorLookupCellEditor
{
public:
    explicit LookupEditCellEditor(QWidget *AParent) : FEdit(new TQorEdit(AParent)) { FEdit->setFrame(false); }
    QWidget *Widget() const override { return FEdit; }
    TQorLookupControl *Control() const override { return FEdit; }
    TQorLookupOwner *Owner() const override { return FEdit; }

private:
    QPointer<TQorEdit> FEdit;
};

} // namespace

std::unique_ptr<TQorLookupCellEditor> MakeLookupEditCellEditor(QWidget *AParent)
{
    return std::make_unique<LookupEditCellEditor>(AParent);
}
