#pragma once
// Importing the rows of one workbook sheet into a catalog: suppliers, customers, employees,
// stores, jobs or goods groups. A row is matched with the catalog by its code, else by family and
// given name, else by name; only rows the catalog lacks are added, and the places, countries and
// other catalogs a row names are found by name or created. The record button runs the import in
// the card's one transaction.
#include "framework/QorCustomCardForm.h"

#include <memory>

class QLabel;
class QPushButton;
class TQorComboBox;
class TQorEdit;
namespace ado {
class Connection;
class Recordset;
} // namespace ado

// The kinds of data a sheet may hold, in the order of the kind box.
enum TQorCardImport : int {
    ciSupplier, ciCustomer, ciEmployee, iStock, ciJob, ciInventorycat, ciInventory, ciImportNote, ciIssueNote,
    ciImportAndIssueNote
};

class TfrmImport : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmImport(QWidget *AParent = nullptr);
    ~TfrmImport() override;

    TQorEdit *edtFileRestore = nullptr;
    QPushButton *cmdOpen = nullptr;
    TQorComboBox *cbTable = nullptr;
    TQorComboBox *cbCardType = nullptr;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override { return IsEdit(); }
    bool DoCheckData() override;
    bool DoRecordData() override;

    void cmdOpenClick();
    // Opens the workbook and lists its sheets; the record button waits for a checked sheet.
    bool OpenDBsource(const QString &ADatabase);
    void cbCardTypeChange();
    void cbTableChange();
    TQorCardImport CardImportType() const { return FCardImportType; }
    void SetCardImportType(TQorCardImport AKind);
    // The rows inserted.
    int DoImport();

private:
    QString CellAssignment(const QVariantList &ARow, int AField, const QString &AColumn, TQorCardType AKind,
                           const QString &ATable);

    TQorCardImport FCardImportType = ciSupplier;
    int FOldPeriodID = 0;
    std::unique_ptr<ado::Connection> FConnect;
    std::unique_ptr<ado::Recordset> FTable;
};

// Registers the catalog import of the main menu.
void RegisterImportCardForms();
