#pragma once
// An edit with a drop-down list of check boxes, on option and filter forms, to choose several
// cards of a catalog (stocks, groups, companies ...). Its lookup fills the list, usually with a
// first item that stands for all cards (the select-all item); the edit shows the checked items'
// texts, and the checked cards come back as lists of IDs (joined by ","), names and codes
// (joined by ", ") in the card details.
#include "controls/QorDataControl.h"
#include "controls/QorSQLLookup.h"

#include <QLineEdit>

#include <memory>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;
class TQorCheckListItems;
namespace ui {
class DropDownPopup;
}

class TQorCheckListEdit : public QLineEdit, public TQorLabelledControl, public TQorLookupOwner
{
    Q_OBJECT
public:
    explicit TQorCheckListEdit(QWidget *AParent = nullptr);
    ~TQorCheckListEdit() override;

    bool IsEmptyForCheck() const override { return text().isEmpty(); }
    TQorSQLLookup *SQLLookup() const override { return FSQLLookup.get(); }

    // The separator between the checked items' texts in the edit and between the IDs GetIDStrings
    // gives.
    QString TextDelimiter = QStringLiteral(",");

    // The checked cards (the lists rebuilt when the checks changed); an empty ListNames is
    // replaced by the text shown.
    TQorCardDetails CardDetails();
    void SetCardDetails(const TQorCardDetails &AValue);

    // Rebuilds the lists of the checked (or, without AChecked, of all) cards when the checks
    // changed since the last rebuild; AText gets the names joined by TextDelimiter.
    void UpdateListStrings(bool AChecked, QString &AText);
    void UpdateListStrings(bool AChecked);
    // The IDs of the checked (or all) cards joined by TextDelimiter; with nothing checked and
    // AGetListIfCheckAll, every card's ID (no choice means all cards).
    void GetIDStrings(bool AChecked, bool AGetListIfCheckAll, QString &AText);
    void GetIDs(bool AChecked, bool AGetListIfCheckAll, std::vector<int> &AIDs);
    void DoCheckAll(Qt::CheckState AState, bool AllowGrayed, bool AllowDisabled);
    bool CheckAll() const;
    void SetCheckAll(bool AValue);

    // The text shown: for a lookup over a SET column with the select-all item checked, every
    // other item's text joined with ",".
    QString Text() const;
    // Checks the items the text names (only when it differs from the text shown).
    void SetText(const QString &AValue);
    void Clear();

    int Count() const;
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AValue);
    QListWidget *ListWidget() const { return FList; }
    void ShowList();
    void HideList();
    bool ListVisible() const;

    QWidget *LookupWidget() override { return this; }
    TQorLookupOwnerKind LookupOwnerKind() const override { return TQorLookupOwnerKind::CheckList; }
    QString LookupText() const override { return text(); }
    void SetLookupText(const QString &AText) override { SetText(AText); }
    bool LookupReadOnly() const override { return !isEnabled(); }
    void LookupShowItem(int AIndex) override { SetChecked(AIndex, true); }
    void LookupClearDisplay() override { DoCheckAll(Qt::Unchecked, true, true); }
    int LookupFirstChecked() const override;
    TQorLookupItems *LookupItems() override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;

private:
    friend class TQorCheckListItems;
    void ClickCheck(int AIndex);
    void ShowCheckedText();
    void CountSelectedAll(bool AExcludingSelectAll);
    const TQorCardDetails *RecordAt(int AIndex) const;

    std::unique_ptr<TQorCheckListItems> FItems;
    std::unique_ptr<TQorSQLLookup> FSQLLookup;
    ui::DropDownPopup *FPopup;
    QListWidget *FList;
    QToolButton *FButton;
    TQorCardDetails FOldCardDetails;
    bool FShouldUpdate = false;
    int FProgrammatic = 0; // check changes made by the control itself, not clicks
};
