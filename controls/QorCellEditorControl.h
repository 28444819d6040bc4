#pragma once
// The control a grid cell editor edits in: either one the form gave (the form owns it) or one the
// editor made on first use (the editor owns it and deletes it). Either way it starts hidden, and
// it follows the grid into whatever parent the grid gives it. The control may also go with its
// parent before the editor does; the pointer then reads null.
#include <QPointer>
#include <QWidget>

template <class TControl>
class TQorCellEditorControl
{
public:
    TQorCellEditorControl() = default;
    ~TQorCellEditorControl() { DropOwned(); }
    TQorCellEditorControl(const TQorCellEditorControl &) = delete;
    TQorCellEditorControl &operator=(const TQorCellEditorControl &) = delete;

    TControl *Get() const { return FControl; }

    // Takes the form's control (or none), hidden; a control made earlier is deleted.
    TControl *Adopt(TControl *AControl)
    {
        DropOwned();
        FControl = AControl;
        if (FControl)
            FControl->hide();
        return FControl;
    }

    // The control in AParent; made there when there is none yet (AMade tells), moved there when
    // it sits elsewhere.
    TControl *Place(QWidget *AParent, bool &AMade)
    {
        AMade = !FControl;
        if (AMade) {
            FControl = new TControl(AParent);
            FControl->hide();
            FOwned = true;
        } else if (FControl->parentWidget() != AParent) {
            FControl->setParent(AParent);
        }
        return FControl;
    }

private:
    void DropOwned()
    {
        if (FOwned)
            delete FControl.data();
        FOwned = false;
    }

    QPointer<TControl> FControl;
    bool FOwned = false;
};
