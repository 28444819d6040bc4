#pragma once
// The card of a user group: its name and options (administrator, changing other groups'
// vouchers, which vouchers its users see, after how many minutes a voucher locks), the stocks its
// users may use, the companies it belongs to, and its command rights, one row of seven rights per
// command grouped by command category. A new group takes the voucher column settings of the group
// chosen under "Copy mẫu từ nhóm:". An editor who is no administrator sees the rights he lacks
// greyed out and cannot hand them out (the write refuses them too), and his new group takes the
// options of his own group.
#include "framework/QorCustomCardForm.h"
#include "shell/QorGroupRights.h"

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TQorCheckBox;
class TQorCheckListEdit;
class TQorComboBox;
class TQorEdit;
class TQorMemo;
class TQorCardCardRecord;
class TfrmCompanyRights;

class TfrmGroup : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmGroup(QWidget *AParent = nullptr);
    ~TfrmGroup() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    bool DoSetConnectionToCtrls() override;
    bool DoCheckData() override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

    // The rights grid's columns.
    static constexpr int colNode = 0, colDescription = 1, colID = 2, colCheckAll = 3, colFirstRight = 4;

    // The command row of the grid for a command; null when not listed.
    QTreeWidgetItem *CommandItem(int ACommandID) const;
    // Whether the right cell is read-only for this editor.
    static bool IsReadOnlyCell(const QTreeWidgetItem *AItem, int AColumn);
    // Sets a check box of the grid as a click does (a "CHỌN" box switches its row, a category
    // box its category's column, a header column the whole column).
    void ClickCheckBox(QTreeWidgetItem *AItem, int AColumn, bool AChecked);
    void ClickHeader(int AColumn);
    void BitBtn1Click();
    void BitBtn2Click();
    // For an editor who is no administrator: why the save is refused (an administrators' group
    // edited or made, a right ticked that he does not hold and the group did not); empty
    // otherwise.
    QString RefusalBeyondEditor();

    QTabWidget *pclGroup = nullptr;
    QWidget *TabGeneral = nullptr;
    QWidget *TabCompanies = nullptr;
    TQorEdit *edtNAME = nullptr;
    TQorMemo *memNOTE = nullptr;
    TQorCheckBox *chkIsAdmin = nullptr;
    TQorCheckBox *CHKALLOWCHANGETRANSOTHERCGROUP = nullptr;
    TQorComboBox *cbTransViewType = nullptr;
    TQorEdit *edtMinutes = nullptr;
    QLabel *lblMinutes = nullptr;
    QLabel *lblLockNote = nullptr;
    TQorCheckBox *chbINACTIVE = nullptr;
    TQorCheckListEdit *chlStock = nullptr;
    TQorComboBox *cbbFromGroup = nullptr;
    QTreeWidget *QorStringGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    TfrmCompanyRights *FComapnyRights = nullptr;

private:
    void BuildRightsGrid();
    void FillRightsGrid(const QList<TQorCommandRights> &ARights);
    QList<TQorCommandRights> GridRights() const;
    void SetCell(QTreeWidgetItem *AItem, int AColumn, bool AChecked);
    void UpdateRowCheck(QTreeWidgetItem *AItem);
    void UpdateNodeChecks(QTreeWidgetItem *ANode);
    void CurrentRowChanged(QTreeWidgetItem *AItem);
    void ItemChanged(QTreeWidgetItem *AItem, int AColumn);
    // Refuses deleting one's own group, or the group of the last active administrators.
    bool RefuseDelete();
    // The option columns of the statement: from the form for an administrator; for another
    // editor his own group's (a new group) or none (an edited group keeps its own).
    QString OptionColumns();

    std::unique_ptr<TQorCardCardRecord> FCardCardRecord;
    QString FCaption;
    bool FFillingGrid = false;
    int FNewOptionsGroupID = 0;
};
