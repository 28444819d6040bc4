#pragma once
// Importing the rows of one workbook sheet: into a catalog (suppliers, customers, employees,
// stores, jobs, goods groups, goods) or as stock receipt or issue vouchers. A catalog row is
// matched with the catalog by its code, else by family and given name, else by name; only rows
// the catalog lacks are added, and the places, countries and other catalogs a row names are found
// by name or created. Goods may carry their opening stock, booked as one opening voucher. A key
// met twice in the sheet, or a cell that should hold a number or a day and does not, stops the
// import at its row. Voucher rows sharing a number make one voucher of the period chosen on the
// form, wherever they stand in the sheet; the period is the program's working period while the
// form is open. The record button runs the import in the card's one transaction; its final
// message counts what was added, updated and left as it was, and lists the cards created.
#include "catalogs/vouchers/QorSheetCells.h"
#include "framework/QorCustomCardForm.h"
#include "stock/QorOpeningImport.h"

#include <QDateTime>
#include <QSet>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TQorComboBox;
class TQorDateEdit;
class TQorEdit;
class TQorEditBtn;
namespace ado {
class Connection;
class Recordset;
} // namespace ado

// The kinds of data a sheet may hold, in the order of the kind box.
enum TQorCardImport : int {
    ciSupplier, ciCustomer, ciEmployee, iStock, ciJob, ciInventorycat, ciInventory, ciImportNote, ciIssueNote,
    ciImportAndIssueNote
};

// One cell made into an assignment: the SQL text, the catalog row it names (0 for none) and
// whether the conversion created that row.
struct TQorResult
{
    QString StrSET;
    qint64 ID = 0;
    bool IsCreated = false;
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
    QWidget *pnInvOption = nullptr;
    TQorEditBtn *ebtCOS_ID = nullptr;
    QCheckBox *chkCreateOpenInvoice = nullptr;
    TQorEditBtn *ebtStock = nullptr;
    TQorEditBtn *ebtPeriod_ID = nullptr;
    TQorDateEdit *dedBeginDate = nullptr;
    QLabel *lbComment = nullptr;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    bool DoSetConnectionToCtrls() override;
    bool DoLoadData() override { return IsEdit(); }
    bool DoCheckData() override;
    bool DoRecordData() override;
    void DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails) override;

    void cmdOpenClick();
    // Opens the workbook and lists its sheets; the record button waits for a checked sheet.
    bool OpenDBsource(const QString &ADatabase);
    void cbCardTypeChange();
    void cbTableChange();
    void chkCreateOpenInvoiceClick();
    // The chosen period becomes the working period at once.
    void ebtPeriod_IDFound();
    TQorCardImport CardImportType() const { return FCardImportType; }
    void SetCardImportType(TQorCardImport AKind);
    bool IsInvoice() const { return FCardImportType >= ciImportNote && FCardImportType <= ciImportAndIssueNote; }
    // The rows inserted (catalogs; at least 1 after an opening voucher) or vouchers created
    // (voucher kinds).
    int DoImport();
    // What the last import did besides its count: rows updated and left as they were, cards
    // created; empty when there is nothing to say.
    QString ImportSummary() const;

private:
    // A cell as the assignment of column AColumn: with a catalog kind AKind the row of that name,
    // found or created (with AExtra's assignments besides); else the value by the type of the
    // sheet's column AField.
    TQorResult CellAssignment(const QVariant &ACell, int AField, const QString &AColumn, TQorCardType AKind,
                              const QString &AExtra = QString());
    // A cell's text without surrounding blanks; empty when the sheet lacks the heading.
    QString CellText(const QVariantList &ARow, const QString &AHeading) const;
    // The number a cell holds as SQL text; AEmpty for an empty cell; a cell that is no number stops
    // the row.
    QString SheetNumber(const QVariantList &ARow, const QString &AHeading, const QString &AEmpty) const;
    // The date a cell holds (invalid when empty); a cell that is no date stops the row.
    QDateTime SheetDate(const QVariantList &ARow, const QString &AHeading) const;
    // The headings the kind's rows read: the column table's and those read by name.
    QStringList RequiredHeadings() const;
    int DoImportCards();
    int DoImportVouchers();
    // Goods: the opening data of a row, its conversions between units and the opening voucher.
    TQorOpeningLine GoodsOpening(const QVariantList &ARow, qint64 AID, qint64 ALocation, qint64 AJob);
    // The assignments of a new good beside its places.
    QString GoodsInsertExtras(const QVariantList &ARow);
    void WriteUnitConversions(const QVariantList &ARow, qint64 AItem, qint64 APurchaseUnit, const QString &AUnitText);
    // False when no good has a quantity.
    bool WriteOpeningVoucher(const QList<TQorOpeningLine> &AGoods);
    qint64 UnitByName(const QString &AName);
    void RestorePeriod();

    // The sheet as the message of a faulty cell names it.
    QString SheetName() const;

    TQorCardImport FCardImportType = ciSupplier;
    int FInserted = 0, FUpdated = 0, FSkipped = 0;
    TQorCreatedCards FCreated;
    int FOldPeriodID = 0;
    // What the import wrote, told once it is committed.
    QStringList FToldAfterCommit;
    bool FPackUnits = false;
    // The status bar's progress while an import runs.
    TQorRowProgress *FProgress = nullptr;
    qint64 FTabletUnit = 0, FBlisterUnit = 0, FBoxUnit = 0;
    // The goods the voucher rows named and the earliest date they wrote: their costs are worked
    // out again inside the import's transaction.
    QSet<qint64> FTouchedItems;
    QDateTime FEarliest;
    std::unique_ptr<ado::Connection> FConnect;
    std::unique_ptr<ado::Recordset> FTable;
};

// Registers the catalog import of the main menu.
void RegisterImportCardForms();
