#pragma once
// The cell editor of a whole-number column: a spin box in the cell, between a least and a
// greatest value. The cell keeps the number as its text; an empty or unreadable cell opens at the
// least value, so that what the cell holds after an edit is always a number.
#include "controls/QorCellEditorControl.h"
#include "platform/grid/EditLink.h"

#include <QObject>
#include <QSpinBox>

class TQorSpinEditLink : public QObject, public grid::EditLink
{
    Q_OBJECT
public:
    explicit TQorSpinEditLink(QObject *AOwner = nullptr, int AMin = 0, int AMax = 999999999);
    ~TQorSpinEditLink() override;

    QSpinBox *SpinEdit() const { return FSpin.Get(); }
    int Minimum() const { return FMin; }
    int Maximum() const { return FMax; }

    QWidget *CreateEditor(QWidget *AParent) override;
    QWidget *GetEditControl() const override;
    void SetEditorValue(const QString &AText) override;
    QString GetEditorValue() override;

private:
    TQorCellEditorControl<QSpinBox> FSpin;
    int FMin;
    int FMax;
};
