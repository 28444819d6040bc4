#pragma once
// The report dialog of the ordered goods (warehouse orders of customers or to suppliers): its
// filter page lists the goods the user assembles and orders by hand, whose order is the order of
// the report's columns, beside the period and the stocks. The goods and stocks are remembered in
// the settings file, section STOCKREPORT ("item_ids" in the grid's order, "cklStock").
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"

class QLabel;
class QToolButton;
class TQorItemsGrid;

class TfrmReportOrderFilter : public TfrmFilterBuilder
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportOrderFilter(QWidget *AParent = nullptr);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoLoadInfo() override;
    void DoSaveInfo() override;
    // The base's record, with the grid's goods in its order as the goods list (none: no list).
    TQorReportVars GetReportVars() override;

    // The goods chosen in the goods list: several are added but those whose code the grid holds;
    // one already held is selected and named in an error message.
    void AddGoods(const TQorCardDetails &AChosen);
    void cmdAddClick();
    void cmdRemoveClick();
    // The goods IDs of the grid, in its order.
    QStringList GoodsIDs() const;

    QLabel *lblItems = nullptr;
    TQorItemsGrid *grdGroups = nullptr;
    QToolButton *cmdAdd = nullptr;
    QToolButton *cmdRemove = nullptr;

private:
    // A row for a good: the last row when its code is still empty, else a new one.
    int NewRow();
    int RowOfCode(const QString &ACode) const;
    void LoadGoods(const QString &AIDs);
};

class TfrmReportOrder : public TfrmReportOptions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmReportOrder(QWidget *AParent = nullptr);
    TQorFormClass GetClassFilterForm() override { return &TfrmReportOrderFilter::staticMetaObject; }
    TfrmReportOrderFilter *OrderFilter() const;
};

void RegisterReportOrder();
