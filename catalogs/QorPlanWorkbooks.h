#pragma once
// The workbook cards of the production plans: a template workbook (one worksheet per production
// step, each found through a defined name) and a shared user workbook made for a product from a
// template. Each card keeps the workbook's full path as its name, chosen through a file dialog.
#include "catalogs/QorDescribedCard.h"

class QToolButton;

// The card of a plan catalog row that names a workbook file.
class TfrmPlanWorkbookCard : public TfrmDescribedCard
{
    Q_OBJECT
public:
    TfrmPlanWorkbookCard(QWidget *AParent, const TQorCardDescription &ADescription);

    QToolButton *cmdBrowse = nullptr;
    // The button of memNAME: the dialog that chooses the workbook's path.
    virtual void memNAMEClickBtn() = 0;

protected:
    QString FileFilters() const;
};

class TfrmQorPlanExcelTemplate : public TfrmPlanWorkbookCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorPlanExcelTemplate(QWidget *AParent = nullptr);
    // An existing workbook is chosen.
    void memNAMEClickBtn() override;
};

class TfrmQorExcelUserEdit : public TfrmPlanWorkbookCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmQorExcelUserEdit(QWidget *AParent = nullptr);
    // The path of a workbook still to be made: choosing a file that exists changes nothing.
    void memNAMEClickBtn() override;
};

// The statement of a plan workbook lookup's list: the rows of the table, path as name.
QString PlanWorkbookListSQL(const QString &ATable);
