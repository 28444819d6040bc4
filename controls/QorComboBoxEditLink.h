#pragma once
// The cell editor of a column chosen from a drop-down list of cards: the lookup combo in the
// cell. The cell shows the chosen card's name, ID or code (ResultType) and keeps the whole card
// in its object.
#include "controls/QorCellEditorControl.h"
#include "controls/QorComboBox.h"
#include "controls/QorGridLookupLink.h"

#include <QObject>

class TQorComboBoxEditLink : public QObject, public TQorGridLookupLink
{
    Q_OBJECT
public:
    explicit TQorComboBoxEditLink(QObject *AOwner = nullptr);
    ~TQorComboBoxEditLink() override;

    TQorComboBox *ComboBox() const { return FComboBox.Get(); }
    // A combo of the form's own, used instead of making one.
    void SetComboBox(TQorComboBox *ACombo);
    TQorCardColumn ResultType = ccName;

    QWidget *CreateEditor(QWidget *AParent) override;
    QWidget *GetEditControl() const override;
    void SetEditorValue(const QString &AText) override;
    QString GetEditorValue() override;

    TQorSQLLookup *EditLookup() const override;
    void TakeCellCard(const TQorCardDetails &ACard) override;

    void DoUpdateSQLLookupInControl();

private:
    TQorCellEditorControl<TQorComboBox> FComboBox;
};
