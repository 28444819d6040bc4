#pragma once
// The card of a project: name, code, category, dates, supervisor and manager, and the bank
// accounts the project uses, listed once each with their balance of the working year and
// rewritten as a whole after the project row on every save.
#include "catalogs/QorDescribedCard.h"

class QToolButton;
class TQorStringGrid;

class TfrmProjectDetails : public TfrmDescribedCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmProjectDetails(QWidget *AParent = nullptr);

    enum TAccountColumn { acCode = 0, acBalance = 1, acID = 2, acName = 3 };

    TQorStringGrid *grd = nullptr;
    QToolButton *cmdAddAccount = nullptr;
    QToolButton *cmdRemoveAccount = nullptr;

    bool DoLoadData() override;
    bool DoRecordData() override;

    void edtNAMEExit();
    void cmdAddAccountClick();
    void cmdRemoveAccountClick();
    void grdDblClickCell(int ARow);

    // Puts a chosen account into the grid, or selects it with the message when it is there.
    // Answers whether it was added.
    bool AddAccount(const QString &ACode, double ABalance, qint64 AID, const QString &AName);
    // Removes the row (after asking, on a stored project); answers whether it went.
    bool RemoveAccount(int ARow);
    // The rows that hold an account.
    int AccountCount() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // The row to fill next: the empty last row, else a new one.
    int FreeRow();
    void SetAccountRow(int ARow, const QString &ACode, double ABalance, qint64 AID, const QString &AName);
};
