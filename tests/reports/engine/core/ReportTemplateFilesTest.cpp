// Every template file that ships: it loads, and it lays out over the data sets its report binds,
// empty and with one row of nulls, with the variables the report sets.
#include "ReportTestSupport.h"

#include "platform/core/QorError.h"

#include <QDir>

namespace {

// The data sets the reports bind, with the columns of their queries.
struct DataSetShape
{
    const char *userName;
    QStringList columns;
};

const QList<DataSetShape> &Shapes()
{
    static const QList<DataSetShape> shapes{
        {"frxStock",
         QStringLiteral("ID STT CODE BILLDATE NAME OBJECTNAME PACKAGE EXPIREDDATE LOCATION VEHICLE JOB MIN_IN_STOCK "
                        "QTY_N UNITCOST_N N QTY_X UNITCOST_X X QTY_T COST_BALANCE T DT CL NOTE QTY_BALANCE "
                        "TRANSTYPE_ID STOCKRECEIVE_ID")
             .split(u' ')},
        {"frxTD", {QStringLiteral("QTY_TD"), QStringLiteral("TD")}},
        {"NXT", QStringLiteral("ITEM_ID STT IVCAT NAME CODE NUNIT UNITCOST QTY_TD TD QTY_N N QTY_X X QTY_TC TC DT CL "
                               "MIN_IN_STOCK QTY_LOSS QTY_X_K_HH QTY_X_HH")
                    .split(u' ')},
    };
    return shapes;
}

// The variables every report gets before it runs, and those of the stock reports.
const QStringList &ReportVariables()
{
    static const QStringList names = QStringLiteral(
        "TITLE1 TITLE2 OBJECTNAMES EMPLOYEES DEPATMENT USER VEHICLE LOCATION CONTRACT INVENTORYCAT TITLE3 "
        "SUB_COMPANY SHOP SHIFT STOCK STOCK2 STOCKNAME STOCKNAME2 ACCOUNT INVENTORY UNIT CURRENCY SIG ACCOUTAN "
        "CHIEFACC DIRECTOR SIGMASK SHIPPER STOREKEEPER TREASURER ACCOUTANNAME CHIEFACCNAME DIRECTORNAME "
        "SHIPPERNAME STOREKEEPERNAME TREASURERNAME EMPLOYEE_LOGIN CASHER HDRIGHT1 HDRIGHT2 HDRIGHT3 HDRIGHT4")
                                       .split(u' ');
    return names;
}

} // namespace

TEST_F(EveryBandTest, EveryTemplateFileRunsOnEmptyDataAndOnARowOfNulls)
{
    const QDir folder(QStringLiteral(QOR_REPORT_TEMPLATES));
    const QStringList files = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());

    std::vector<std::unique_ptr<dac::DataSet>> sets;
    std::vector<std::unique_ptr<rpt::ReportDataSet>> bindings;
    for (const DataSetShape &shape : Shapes()) {
        auto ds = std::make_unique<dac::DataSet>();
        for (const QString &column : shape.columns)
            ds->AddField(column, dac::FieldType::String);
        auto slot = std::make_unique<rpt::ReportDataSet>();
        slot->UserName = QString::fromLatin1(shape.userName);
        slot->DataSet = ds.get();
        mod->rpt.AddDataSet(slot.get());
        sets.push_back(std::move(ds));
        bindings.push_back(std::move(slot));
    }
    mod->frxDBDataset.DataSet = nullptr;

    for (const QString &file : files) {
        for (bool withRow : {false, true}) {
            for (auto &ds : sets) {
                ds->ClearRows();
                if (withRow)
                    ds->Append();
            }
            try {
                mod->rpt.LoadFromFile(folder.filePath(file));
                for (const QString &name : ReportVariables())
                    mod->rpt.SetVariable(name, QStringLiteral("''"));
                for (const char *name : {"COST_BALANCE", "QTY_BALANCE", "AMOUNT_BALANCE"})
                    mod->rpt.SetVariableValue(QString::fromLatin1(name), 0.0);
                mod->rpt.PrepareReport();
                EXPECT_EQ(mod->rpt.Prepared().pages.size(), 1) << file.toStdString();
            } catch (const qor::Error &e) {
                ADD_FAILURE() << file.toStdString() << ": " << e.text().toStdString();
            }
        }
    }
    for (auto &slot : bindings)
        mod->rpt.RemoveDataSet(slot.get());
}
