#pragma once
// The drop-down choice of cards, vouchers, options and filters. Only the user's choices and
// typing mark it dirty: the program filling or setting it does not.
//
// Its lookup fills the items with the cards of a catalog, each item carrying its card; a choice
// (or, in an editable combo, every edit) is resolved to the card at once and reported through
// OnFound. Combos with fixed items use the lookup only to select an item by its text. Esc goes
// back to the card the combo had when it was entered.
#include "controls/QorDataControl.h"
#include "controls/QorLookupControl.h"

#include <QComboBox>

#include <memory>

class TQorComboItems;

class TQorComboBox : public QComboBox, public TQorLabelledControl, public TQorLookupOwner, public TQorLookupControl
{
    Q_OBJECT
public:
    explicit TQorComboBox(QWidget *AParent = nullptr);
    ~TQorComboBox() override;

    bool IsEmptyForCheck() const override { return currentIndex() < 0; }
    void setEditable(bool AEditable);

    TQorSQLLookup *SQLLookup() const override { return FSQLLookup.get(); }

    int ItemIndex() const { return currentIndex(); }
    // Selects the item and, with the lookup enabled, makes its card the current one (nothing
    // selected or an item without a card: no card), then reports it.
    virtual void SetItemIndex(int AIndex);
    QString Text() const { return currentText(); }
    // With the lookup off, selects the first item of that text (any letter case).
    void SetText(const QString &AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // Frees the items' cards, then empties the list.
    void Clear();

    QWidget *LookupWidget() override { return this; }
    TQorLookupOwnerKind LookupOwnerKind() const override { return TQorLookupOwnerKind::Combo; }
    QString LookupText() const override { return currentText(); }
    void SetLookupText(const QString &AText) override;
    bool LookupReadOnly() const override { return FReadOnly; }
    void LookupShowItem(int AIndex) override;
    void LookupClearDisplay() override { setCurrentIndex(-1); }
    TQorLookupItems *LookupItems() override;

protected:
    void keyPressEvent(QKeyEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;

private:
    void Changed();
    void ResolveChoice();

    std::unique_ptr<TQorComboItems> FItems;
    bool FReadOnly = false;
};
