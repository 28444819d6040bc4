#pragma once
// The lists of user groups ("DANH SÁCH NHÓM VÀ QUYỀN") and of users ("DANH SÁCH NGƯỜI TRUY
// CẬP"). For an editor who is no administrator and a kind bound to companies they list only the
// groups or users of his companies. Deleting refuses one's own group or oneself, and anything that
// would leave no active administrator.
#include "framework/QorCustomCardList.h"

class TfrmAccessList : public TfrmCustomCardList
{
    Q_OBJECT
public:
    explicit TfrmAccessList(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    // The IDs a delete would take: the checked rows, else the current one.
    QList<int> IDsToDelete();

protected:
    // Shows why and answers true when the cards may not be deleted.
    virtual bool RefuseDelete(const QList<int> &AIDs) = 0;
    // The company filter of a non-administrator for a kind bound to companies; empty otherwise.
    QString CompanyJoin(TQorCardType AKind, const QString &ATable, TQorCardDetails &ACardDetails);
    // Captions, widths and alignments of the columns from AFirst on.
    void ApplyColumns(int AFirst, const QStringList &ACaptions, const QList<int> &AWidths);
};

class TfrmGroupAndRights : public TfrmAccessList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmGroupAndRights(QWidget *AParent = nullptr);
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;

protected:
    bool RefuseDelete(const QList<int> &AIDs) override;
};

class TfrmListUsers : public TfrmAccessList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmListUsers(QWidget *AParent = nullptr);
    void DoGetCardDetails(TQorCardDetails &ACardDetails) override;
    int DoSetupGrid() override;

protected:
    bool RefuseDelete(const QList<int> &AIDs) override;
};
