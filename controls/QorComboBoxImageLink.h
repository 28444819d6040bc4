#pragma once
// The cell editor of a column that names one of the grid's pictures by its index: a drop-down of
// the grid's pictures, each item drawn as its picture; the cell holds the index ("0", "1", ...).
// The drop-down is made for each edit and freed when the edit ends.
#include "controls/QorComboBox.h"
#include "platform/grid/EditLink.h"

#include <QObject>
#include <QPointer>

class TQorComboBoxImageLink : public QObject, public grid::EditLink
{
    Q_OBJECT
public:
    explicit TQorComboBoxImageLink(QObject *AOwner = nullptr);
    ~TQorComboBoxImageLink() override;

    TQorComboBox *Combo() const { return FCombo; }

    QWidget *CreateEditor(QWidget *AParent) override;
    void DestroyEditor() override;
    QWidget *GetEditControl() const override;
    void SetEditorValue(const QString &AText) override;
    QString GetEditorValue() override;

private:
    QPointer<TQorComboBox> FCombo;
};
