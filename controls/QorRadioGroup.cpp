/*
 * Shows texts as radio buttons of which at most one is checked; a button's id in the group is its
 * index in FItems. Each checking, by the user or by code, marks the control dirty and emits
 * ItemIndexChanged.
 */
#include "controls/QorRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TQorRadioGroup::TQorRadioGroup(QWidget *AParent)
    : QGroupBox(AParent)
    , TQorDataControl(this)
    , FGroup(new QButtonGroup(this))
    , FGrid(new QGridLayout(this))
{
    FGroup->setExclusive(true);
    // A change of choice toggles two buttons; skipping the one switched off reports it once.
    connect(FGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked)
            return;
        Dirty();
        emit ItemIndexChanged(id);
    });
}

void TQorRadioGroup::SetItems(const QStringList &AItems)
{
    FItems = AItems;
    Rebuild();
}

void TQorRadioGroup::SetColumns(int AColumns)
{
    FColumns = qMax(1, AColumns);
    Rebuild();
}

void TQorRadioGroup::Rebuild()
{
    const int chosen = ItemIndex();
    for (QAbstractButton *b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    // Rounded up, filling column by column: 7 items in 3 columns give 3 rows, and item 4 goes to
    // row 1, column 1.
    const int rows = (int(FItems.size()) + FColumns - 1) / FColumns;
    for (int i = 0; i < FItems.size(); ++i) {
        auto *button = new QRadioButton(FItems.at(i), this);
        FGroup->addButton(button, i);
        FGrid->addWidget(button, rows ? i % rows : 0, rows ? i / rows : 0);
    }
    // A choice beyond the new list is dropped.
    if (chosen >= 0 && chosen < FItems.size())
        FGroup->button(chosen)->setChecked(true);
}

int TQorRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TQorRadioGroup::SetItemIndex(int AIndex)
{
    if (QAbstractButton *b = FGroup->button(AIndex)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton *checked = FGroup->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted briefly. Clearing emits no ItemIndexChanged.
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}
