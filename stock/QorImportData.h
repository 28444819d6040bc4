#pragma once
// Loading a goods catalog with opening quantities from one sheet of a workbook: every row of the
// sheet is staged in a temporary table, the units, groups, makers and suppliers it names are found
// or created by name, the goods are added to the catalog and, when asked, one opening stock
// voucher books the goods that have a quantity. All of it in one transaction: a failing row (a
// number cell that holds no number, a code met twice in the sheet) leaves nothing behind.
#include "catalogs/vouchers/QorSheetCells.h"
#include "framework/QorForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TQorComboBox;
class TQorEditBtn;
namespace ado {
class Connection;
class Recordset;
} // namespace ado

class TfrmImportData : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmImportData(QWidget *AParent = nullptr);
    ~TfrmImportData() override;

    QLabel *lblFile = nullptr;
    QPushButton *btnOpen = nullptr;
    TQorComboBox *cbb = nullptr;
    QCheckBox *chb = nullptr;
    TQorEditBtn *ebtCOS_ID = nullptr;
    QCheckBox *chkCreateOpenInvoice = nullptr;
    QPushButton *btnImport = nullptr;
    QTableWidget *DBAdvGrid1 = nullptr;   // the sheet
    QTableWidget *DBAdvGrid2 = nullptr;   // the staged rows

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;

    // The file dialog, then OpenWorkbook.
    void btnOpenClick();
    // Opens the workbook and lists its sheets and named ranges; the import waits for a sheet.
    void OpenWorkbook(const QString &AFileName);
    // The chosen sheet is read; the import is enabled only when it has every heading.
    void cbbChange();
    // Runs the import; false when it was refused or failed (after its message).
    bool btnImportClick();

    // The headings a sheet must have, in the order they are checked.
    static const QStringList &Headings();

protected:
    void resizeEvent(QResizeEvent *AEvent) override;

private:
    bool RunImport(TQorConnection &ACnn, qint64 &AVoucher);
    // The import's writes through the write gate (its command's right to insert; the opening
    // voucher's period lock); shows the refusal.
    bool MayPassWriteGate(TQorConnection &ACnn);
    bool MayDeleteGoods(TQorConnection &ACnn);
    // The card of the name, created when missing (and then listed in the final message).
    qint64 FindOrCreate(TQorConnection &ACnn, TQorCardType AKind, const QString &AName, const QString &AExtraSet);
    void ShowRows(QTableWidget *AGrid, const QStringList &AHeads, const QList<QVariantList> &ARows);

    TQorCreatedCards FCreated;
    std::unique_ptr<ado::Connection> FConnect;
    std::unique_ptr<ado::Recordset> FTable;
};

// The tables a workbook offers to SQL: its sheets ("Sheet1$") and its defined names.
QStringList WorkbookTables(const QString &AFileName);

// Registers the catalog and opening stock import.
void RegisterImportForms();
