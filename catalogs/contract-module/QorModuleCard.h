#pragma once
// The cards of the construction-contract module's own small catalogs (staff, projects,
// operations, goods, bid packages, customers, suppliers, contract appendices, cost items) and the
// base of its contract and data-entry cards: one card over a description. They differ from the
// generic catalog cards in that each table has its own code column and code prefix, every save
// marks the row with status 3, only a new row is stamped with the signed-in user's company,
// period and store (an edited row keeps its stamp), lookups to the module's catalogs keep the
// chosen row's code rather than its ID, and some cards keep a picture.
#include "catalogs/QorDescribedCard.h"
#include "controls/QorEdit.h"

#include <utility>

class TQorImage;

struct TQorModuleCardRules
{
    QString CodeControl;  // the code edit's object name; empty for a card without one
    bool CheckCode = true; // a code already taken is refused or replaced on save
    bool CopyWithSuffix = false; // a copy's code is the code with " - Copy", not the next free one
    QString CodeColumn;   // the table's own code column
    QString CodePrefix;   // automatic codes: the prefix and a number, 8 characters in all; empty: typed codes
    QString StatusAfter;  // STATUS_ID = 3 is written after this column; empty: the card writes no constant status
    bool Picture = false; // the card keeps a picture in PIC
};

class TfrmModuleCard : public TfrmDescribedCard
{
    Q_OBJECT
public:
    TfrmModuleCard(QWidget *AParent, const TQorCardDescription &ADescription, const TQorModuleCardRules &ARules);
    explicit TfrmModuleCard(QWidget *AParent, const std::pair<TQorCardDescription, TQorModuleCardRules> &AKind)
        : TfrmModuleCard(AParent, AKind.first, AKind.second)
    {
    }

    const TQorModuleCardRules &Rules() const { return FRules; }
    TQorImage *PictureControl() const { return FPicture; }

    bool DoSetConnectionToCtrls() override;
    void DoClear() override;
    bool DoLoadData() override;
    bool DoRecordData() override;
    void DoGetNewCode(const QString &AFieldName, QString &ACode) override;
    void DoTranCardDetailsCopy(QObject *ASender, bool &ADefault) override;

    // The code to show for a new card: the code now in the code edit when no row has it, else the
    // first free code of the prefix.
    virtual QString GetNextCode();
    // "INSERT INTO `t` SET a = v,...<stamp> " or "UPDATE `t` SET a = v,... WHERE ID=n".
    QString BuildModuleStatement() const;
    // The value of a field as the statement writes it.
    virtual QString ModuleValue(const TQorCardField &AField) const { return SqlValue(AField); }

    // Whether a lookup field holds the code of a row of the module's own catalogs.
    static bool IsCodeLookup(const TQorCardField &AField);
    // Whether contracts of the type are made with a supplier or a staff member (GK, LD, MB, DV)
    // rather than with a customer.
    static bool IsSupplierSideType(const QString &AType);

protected:
    TQorEdit *Edit(const QString &AName) const { return ControlAs<TQorEdit>(AName); }
    // Shows the row's code in a code lookup (an empty code empties it).
    void SetLookupCode(const QString &AName, const QString &ACode);
    void LoadModuleField(const TQorCardField &AField);
    // Shows the party lookups of one side and hides and empties those of the other.
    void ShowSide(bool ASupplierSide, const QStringList &ASupplierParties, const QString &ACustomer);
    // The side's party check: on the supplier side one of its parties, on the customer side the
    // customer must be chosen; else the first of them that can takes the focus, the message says
    // why and the answer is true.
    bool PartyMissing(bool ASupplierSide, const QStringList &ASupplierParties, const QString &ACustomer);
    // Puts a control into the row of another one that is never shown beside it, and closes the
    // gap its own row leaves.
    void ShareRow(const QString &AMoved, const QString &AHost);

private:
    TQorModuleCardRules FRules;
    TQorImage *FPicture = nullptr;
};
