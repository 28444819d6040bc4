#pragma once
// A captioned group of radio buttons, one per item, in columns. Every change of the chosen item
// marks it dirty, also one made by the program.
#include "controls/QorDataControl.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TQorRadioGroup : public QGroupBox, public TQorDataControl
{
    Q_OBJECT
public:
    explicit TQorRadioGroup(QWidget *AParent = nullptr);

    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &AItems);
    int Columns() const { return FColumns; }
    void SetColumns(int AColumns);
    // -1: no item chosen.
    int ItemIndex() const;
    void SetItemIndex(int AIndex);

    bool IsEmptyForCheck() const override { return ItemIndex() < 0; }
    QString CheckCaption() const override { return title(); }

signals:
    void ItemIndexChanged(int AIndex);

private:
    void Rebuild();
    QStringList FItems;
    int FColumns = 1;
    QButtonGroup *FGroup;
    QGridLayout *FGrid;
};
