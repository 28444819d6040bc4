#include "stock/QorImportData.h"

#include "stock/QorInsertBatch.h"
#include "stock/QorOpeningImport.h"
#include "util/QorMessageTypes.h"

#include "catalogs/vouchers/QorSheetCells.h"
#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "framework/QorWriteGate.h"
#include "framework/QorFormRegistry.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAccountServices.h"
#include "shell/QorDataMod.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorTransStamps.h"
#include "shell/QorWorkbookOpenRun.h"
#include "util/QorDecimal.h"
#include "util/SqlGuards.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

using namespace MsgType;
constexpr int kGoodsCommand = 12;

QString text(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

// A value of a staged column and the ID of the card it names.
struct TStagedId
{
    QString Value;
    qint64 ID = 0;
};

// The staged columns whose value is the ID of the card another staged column names, each as its
// expression: all the names in one CASE, read where the rows are read (the grid, the goods'
// insert) instead of written into every staged row first. The names are compared in the staging
// table's collation, as "AColumn = value" compares them; a row naming none keeps what it holds.
using TStagedIds = QHash<QString, QString>;

void addStagedIds(TStagedIds &AInto, const QString &AColumn, const QStringList &AIdColumns, const QList<TStagedId> &AIds)
{
    if (AIds.isEmpty())
        return;
    QString cases;
    for (const TStagedId &id : AIds)
        cases += QStringLiteral(" WHEN %1 THEN %2").arg(text(id.Value), QString::number(id.ID));
    for (const QString &idColumn : AIdColumns)
        AInto.insert(idColumn, QStringLiteral("CASE %2 COLLATE utf8_unicode_ci%3 ELSE %1 END").arg(idColumn, AColumn, cases));
}

// A staged column as the rows are read: its card's ID where it holds one, else itself.
QString stagedColumn(const TStagedIds &AIds, const QString &AColumn)
{
    const auto id = AIds.constFind(AColumn);
    return id == AIds.constEnd() ? AColumn : u'(' + *id + u')';
}

QString idOrNull(qint64 AValue)
{
    return AValue > 0 ? QString::number(AValue) : QStringLiteral("NULL");
}

// A name as a catalog keeps it: without surrounding blanks and control characters.
QString cleanName(const QString &AValue)
{
    qsizetype first = 0;
    qsizetype last = AValue.size();
    while (first < last && (AValue.at(first).isSpace() || AValue.at(first).category() == QChar::Other_Control))
        ++first;
    while (last > first && (AValue.at(last - 1).isSpace() || AValue.at(last - 1).category() == QChar::Other_Control))
        --last;
    return AValue.mid(first, last - first);
}

const char *const kStaging =
    "CREATE TEMPORARY TABLE IF NOT EXISTS teminventory(ID INT(11) NOT NULL AUTO_INCREMENT, NAME2 VARCHAR(125) DEFAULT "
    "NULL, NAME VARCHAR(125) NOT NULL, CODE VARCHAR(25) NOT NULL DEFAULT '', PURCHASEUNIT_ID INT(11) DEFAULT 0, "
    "PURCHASEUNIT VARCHAR(30) NOT NULL, SPECIFICATION VARCHAR(125) DEFAULT NULL, MAKER_ID INT(11) DEFAULT NULL, MAKER "
    "VARCHAR(30) DEFAULT NULL, SALEUNIT_ID INT(11) DEFAULT 0, SALEUNIT VARCHAR(30) DEFAULT NULL, INVENTORYCAT_ID "
    "INT(11) NOT NULL DEFAULT 0, INVENTORYCAT VARCHAR(30) DEFAULT NULL, PURCHASEPRICE DECIMAL(15, 4) DEFAULT 0.0000, "
    "SALEPRICE DECIMAL(15, 4) DEFAULT 0.0000, PURCHASEACCOUNT_ID INT(11) DEFAULT 0, COSACCOUNNT_ID INT(11) DEFAULT 0, "
    "INCOMEACCOUNT_ID INT(11) DEFAULT 0, TAX_ID INT(11) DEFAULT 0, SALERETURNACCOUNT_ID INT(11) DEFAULT 0, PIC BLOB "
    "DEFAULT NULL, COS_ID INT(11) DEFAULT 0, SUPPLIER VARCHAR(30) DEFAULT NULL, SUPPLIER_ID INT(11) DEFAULT 0, "
    "POSITION VARCHAR(30) DEFAULT NULL, PLACE VARCHAR(30) DEFAULT NULL, MIN_IN_STOCK DECIMAL(30, 4) DEFAULT 0.0000, "
    "ONHAND DECIMAL(30, 4) DEFAULT 0.0000, NOTE TEXT DEFAULT NULL, INACTIVE TINYINT(1) DEFAULT 0, PRIMARY KEY (ID, "
    "CODE)) ENGINE = INNODB AUTO_INCREMENT = 1 AVG_ROW_LENGTH = 3276 CHARACTER SET utf8 COLLATE utf8_unicode_ci";

} // namespace

QStringList WorkbookTables(const QString &AFileName)
{
    QStringList tables;
    TQorWorkbookOpenRun run(AFileName);
    const std::unique_ptr<office::Workbook> book = office::Workbook::Open(AFileName, run.Limits());
    for (int i = 0; i < book->sheetCount(); ++i)
        tables << book->sheet(i)->name() + u'$';
    for (const office::DefinedName &name : book->names())
        tables << name.name;
    return tables;
}

void RegisterImportForms()
{
    RegisterFormClass(&TfrmImportData::staticMetaObject);
}

const QStringList &TfrmImportData::Headings()
{
    static const QStringList headings{
        QStringLiteral("MAHANG"), QStringLiteral("TENTIENGANH"), QStringLiteral("TENTIENGVIET"), QStringLiteral("QUYCACH"),
        QStringLiteral("DONVI"),  QStringLiteral("DONGIA"),      QStringLiteral("SODUDAU"),      QStringLiteral("VITRI"),
        QStringLiteral("NHASANXUAT"), QStringLiteral("NHACC"),   QStringLiteral("NHOM"),         QStringLiteral("TON_AN_TOAN")};
    return headings;
}

TfrmImportData::TfrmImportData(QWidget *AParent)
    : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmImportData"));
    setWindowTitle(QStringLiteral("NẠP DỮ LIỆU: DANH MỤC HÀNG, TỒN ĐẦU"));
    resize(1000, 600);
    auto *label = new QLabel(QStringLiteral("File:"), this);
    label->setGeometry(8, 8, 40, 24);
    // Empty until a file is chosen: the path of the chosen workbook.
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setGeometry(52, 8, 640, 24);
    btnOpen = new QPushButton(QStringLiteral("Mở tệp nguồn"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setGeometry(700, 6, 130, 28);
    cbb = new TQorComboBox(this);
    cbb->setObjectName(QStringLiteral("cbb"));
    cbb->setGeometry(90, 40, 200, 24);
    cbb->SetLabelCaption(QStringLiteral("Tên bảng:"));
    chb = new QCheckBox(QStringLiteral("Xóa dữ liệu cũ:"), this);
    chb->setObjectName(QStringLiteral("chb"));
    chb->setLayoutDirection(Qt::RightToLeft);
    chb->setChecked(true);
    chb->setGeometry(300, 40, 130, 24);
    ebtCOS_ID = new TQorEditBtn(this);
    ebtCOS_ID->setObjectName(QStringLiteral("ebtCOS_ID"));
    ebtCOS_ID->setGeometry(550, 40, 200, 24);
    ebtCOS_ID->SetLabelCaption(QStringLiteral("PP Tính giá kho:"));
    chkCreateOpenInvoice = new QCheckBox(QStringLiteral("Tạo chứng từ tồn đầu:"), this);
    chkCreateOpenInvoice->setObjectName(QStringLiteral("chkCreateOpenInvoice"));
    chkCreateOpenInvoice->setLayoutDirection(Qt::RightToLeft);
    chkCreateOpenInvoice->setChecked(true);
    chkCreateOpenInvoice->setGeometry(760, 40, 170, 24);
    btnImport = new QPushButton(QStringLiteral("Nạp"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setEnabled(false);
    btnImport->setGeometry(940, 38, 100, 28);
    DBAdvGrid1 = new QTableWidget(this);
    DBAdvGrid1->setObjectName(QStringLiteral("DBAdvGrid1"));
    DBAdvGrid1->setGeometry(8, 74, 984, 250);
    DBAdvGrid2 = new QTableWidget(this);
    DBAdvGrid2->setObjectName(QStringLiteral("DBAdvGrid2"));
    DBAdvGrid2->setGeometry(8, 330, 984, 260);
    for (QTableWidget *grid : {DBAdvGrid1, DBAdvGrid2})
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenClick(); }); });
    connect(cbb, &QComboBox::activated, this, [this] { Guarded([this] { cbbChange(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
}

TfrmImportData::~TfrmImportData() = default;

void TfrmImportData::resizeEvent(QResizeEvent *AEvent)
{
    TfrmQorForm::resizeEvent(AEvent);
    // The sheet above, the staged rows below, both as wide as the form.
    const int top = 74;
    const int half = std::max(80, (height() - top - 16) / 2);
    DBAdvGrid1->setGeometry(8, top, std::max(200, width() - 16), half);
    DBAdvGrid2->setGeometry(8, top + half + 6, std::max(200, width() - 16), half);
}

void TfrmImportData::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    TQorSQLLookup &cos = *ebtCOS_ID->SQLLookup();
    cos.SetConnection(AConnection);
    cos.SetCardType(ctCOS);
    cos.CardDetails.CardType = ctCOS;
    cos.SetEnableSQLLookup(true);
    cos.EnableCheck = true;
    cos.SetID(2);
}

// ------------------------------------------------------------------------------------------------
// The workbook and its sheet

void TfrmImportData::btnOpenClick()
{
    FTable.reset();
    if (FConnect)
        FConnect->Close();
    DBAdvGrid1->clear();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The first filter, chosen when the dialog opens, lists every workbook kind the import reads.
    dialog.setNameFilters({QStringLiteral("Microsoft Excel (*.xls *.xlsx *.xlsm *.XLS *.XLSX *.XLSM)"),
                           QStringLiteral("Microsoft Excel 2003 (*.xls *.XLS)"),
                           QStringLiteral("Microsoft Excel 2007 (*.xlsx *.xlsm *.XLSX *.XLSM)")});
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenWorkbook(dialog.selectedFiles().constFirst());
}

void TfrmImportData::OpenWorkbook(const QString &AFileName)
{
    // A new workbook is imported only from a sheet of its own that has passed the check.
    btnImport->setEnabled(false);
    FTable.reset();
    cbb->clear();
    DBAdvGrid1->clear();
    lblFile->setText(AFileName);
    if (!FConnect)
        FConnect = std::make_unique<ado::Connection>();
    if (!TDataMod::OpenExcelDB(*FConnect, AFileName))
        throw qor::Error(QStringLiteral("Không mở được tệp \"%1\".").arg(AFileName));
    cbb->addItems(WorkbookTables(AFileName));
    cbb->setCurrentIndex(-1);
}

void TfrmImportData::cbbChange()
{
    btnImport->setEnabled(false);
    FTable.reset();
    const QString sheet = cbb->currentText();
    if (sheet.isEmpty() || !FConnect || FConnect->State() != ado::adStateOpen)
        return;
    FTable = std::make_unique<ado::Recordset>(FConnect->Execute(QStringLiteral("SELECT * FROM [%1]").arg(sheet)));
    QStringList heads;
    for (const ado::Field &field : FTable->fields())
        heads << field.name;
    ShowRows(DBAdvGrid1, heads, FTable->rows());
    if (!DataSetHasFields(*FTable, Headings())) {
        MsgBox(QStringLiteral("Bảng/Table: %1 không đúng với định dạng.").arg(sheet), kError);
        return;
    }
    btnImport->setEnabled(true);
}

void TfrmImportData::ShowRows(QTableWidget *AGrid, const QStringList &AHeads, const QList<QVariantList> &ARows)
{
    AGrid->clear();
    AGrid->setColumnCount(int(AHeads.size()));
    AGrid->setHorizontalHeaderLabels(AHeads);
    AGrid->setRowCount(int(ARows.size()));
    // The grid hears of its new cells once, as one block, not cell by cell: a staged workbook of
    // thousands of rows has a hundred thousand cells, and each cell's own notice cost more than
    // its item.
    QAbstractItemModel *model = AGrid->model();
    {
        const QSignalBlocker quiet(model);
        // An empty cell needs no item: it shows the same, and a staged workbook of thousands of
        // rows has many (its English names, places, notes...).
        for (int r = 0; r < ARows.size(); ++r)
            for (int c = 0; c < ARows.at(r).size() && c < AHeads.size(); ++c)
                if (const QString text = ARows.at(r).at(c).toString(); !text.isEmpty())
                    AGrid->setItem(r, c, new QTableWidgetItem(text));
    }
    if (!ARows.isEmpty() && !AHeads.isEmpty())
        Q_EMIT model->dataChanged(model->index(0, 0), model->index(int(ARows.size()) - 1, int(AHeads.size()) - 1));
    // The columns fit the rows on screen and the hundred after them: fitting 31 columns to the
    // thousand rows the header weighs by default cost more than staging the rows.
    AGrid->horizontalHeader()->setResizeContentsPrecision(100);
    AGrid->resizeColumnsToContents();
}

// ------------------------------------------------------------------------------------------------
// The import

namespace {

// The goods it adds are the import's own inserts: its command's right.
TQorWriteRequest goodsRequest(const TQorCardDetails &ACard)
{
    TQorWriteRequest goods;
    goods.Action = TQorWriteAction::Insert;
    goods.Card = ACard;
    goods.Card.TABLENAME = QStringLiteral("tblinventory");
    return goods;
}

// The opening voucher goes into the working period as a voucher typed there would.
TQorWriteRequest openingRequest(const TQorCardDetails &ACard)
{
    TQorWriteRequest opening = goodsRequest(ACard);
    opening.Card.TABLENAME = QStringLiteral("tblinvoiceheader");
    opening.Voucher = true;
    opening.PeriodID = CurrentPeriodID;
    return opening;
}

// Emptying the catalog deletes every good: the goods catalog's right to delete each one.
TQorWriteRequest deletingRequest(TQorConnection &ACnn)
{
    TQorWriteRequest deleting =
        WriteRequestForCommand(ACnn, kGoodsCommand, QStringLiteral("tblinventory"), TQorWriteAction::Delete);
    deleting.IdsSql = QStringLiteral("SELECT ID FROM tblinventory");
    return deleting;
}

} // namespace

bool TfrmImportData::MayPassWriteGate(TQorConnection &ACnn)
{
    if (!PassWriteGate(ACnn, goodsRequest(CardDetails())))
        return false;
    return !chkCreateOpenInvoice->isChecked() || PassWriteGate(ACnn, openingRequest(CardDetails()));
}

bool TfrmImportData::MayDeleteGoods(TQorConnection &ACnn)
{
    if (!PassWriteGate(ACnn, deletingRequest(ACnn)))
        return false;
    // Goods that vouchers use cannot go: their lines would lose their goods.
    const int used = GetSqlValue(ACnn, QStringLiteral("SELECT COUNT(DISTINCT ITEM_ID) FROM tblstockreceive WHERE ITEM_ID IS NOT "
                                                      "NULL"))
                         .toInt();
    if (used > 0) {
        MsgBox(QStringLiteral("Không thể xóa dữ liệu cũ: %1 mặt hàng đang có trong chứng từ.").arg(used), kError);
        return false;
    }
    const int goods = GetSqlValue(ACnn, QStringLiteral("SELECT COUNT(*) FROM tblinventory")).toInt();
    return goods == 0 ||
           MsgBox(QStringLiteral("Danh mục đang có %1 mặt hàng. Bạn có chắc chắn muốn xóa hết trước khi nạp không?").arg(goods),
                  kYesNoQuestion) == kYes;
}

bool TfrmImportData::btnImportClick()
{
    if (!btnImport->isEnabled() || !FTable)
        return false;
    TQorConnection &cnn = *Connection();
    const bool replace = chb->isChecked();
    if (!MayPassWriteGate(cnn) || (replace && !MayDeleteGoods(cnn)))
        return false;
    // The form takes no input while the import's transaction is open.
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    qint64 voucher = 0;
    FCreated.Clear();
    try {
        cnn.StartTransaction();
        PassWriteGateWithin(cnn, goodsRequest(CardDetails()));
        if (chkCreateOpenInvoice->isChecked())
            PassWriteGateWithin(cnn, openingRequest(CardDetails()));
        if (replace)
            PassWriteGateWithin(cnn, deletingRequest(cnn));
        RunImport(cnn, voucher);
        cnn.Commit();
    } catch (const std::exception &error) {
        if (cnn.InTransaction())
            cnn.Rollback();
        MsgBox(QString::fromUtf8(error.what()), kError);
        return false;
    }
    // A schema statement commits whatever is open: the counter restarts once the import is in.
    if (replace)
        cnn.ExecuteDirect(QStringLiteral("alter table tblinventory auto_increment = 1;"));
    MsgBox(FCreated.IsEmpty() ? QStringLiteral("Đã nạp dữ liệu thành công!")
                              : QStringLiteral("Đã nạp dữ liệu thành công!\r\n") + FCreated.Text(),
           kInformation);
    if (voucher > 0)
        MsgBox(QStringLiteral("Đã tạo số dư đầu của kho thành công!"), kInformation);
    return true;
}

qint64 TfrmImportData::FindOrCreate(TQorConnection &ACnn, TQorCardType AKind, const QString &AName,
                                    const QString &AExtraSet)
{
    const QString ATable = CardTableNames[AKind].toString();
    const QString find = QStringLiteral("select ID from %1 where NAME =%2").arg(ATable, text(AName));
    qint64 id = GetSqlValue(ACnn, find).toLongLong();
    if (id <= 0) {
        ACnn.ExecuteDirect(QStringLiteral("INSERT INTO %1 SET NAME = %2%3").arg(ATable, text(AName), AExtraSet));
        id = GetSqlValue(ACnn, find).toLongLong();
        FCreated.Add(AKind, AName);
    }
    if (id <= 0)
        throw qor::Error(QStringLiteral("Không tìm thấy \"%1\" trong bảng %2.").arg(AName, ATable));
    return id;
}

bool TfrmImportData::RunImport(TQorConnection &ACnn, qint64 &AVoucher)
{
    ACnn.ExecuteDirect(QString::fromLatin1(kStaging));
    ACnn.ExecuteDirect(QStringLiteral("DELETE FROM teminventory"));
    const auto col = [this](const char *AName) { return FTable->fieldIndex(QString::fromLatin1(AName)); };
    const qint64 cos = ebtCOS_ID->SQLLookup()->ID();
    const QList<QVariantList> &rows = FTable->rows();
    const QString sheet = cbb->currentText();
    // Two steps a row: its staging, then its goods; the bar ends full.
    TQorRowProgress progress(QStringLiteral("nhập dữ liệu"), QString(), 2 * int(rows.size()), false);
    {
        // Every row becomes a good: a code met twice would make two goods of one code.
        TQorSheetKeys codes(sheet);
        const int code = col("MAHANG");
        for (int r = 0; r < rows.size(); ++r)
            if (code >= 0 && code < rows.at(r).size() && !rows.at(r).at(code).isNull())
                codes.Add(QStringLiteral("Mã"), rows.at(r).at(code).toString(), r + 2);
    }
    // New goods take the accounts of the chart as it is, found by their codes, not template IDs.
    QStringList accountColumns, accounts;
    for (const auto &[column, account] : NewGoodsAccounts(ACnn)) {
        accountColumns << column;
        accounts << account;
    }
    // The rows go to the staging table many to a statement; one the server refuses is named by
    // its sheet row.
    TQorInsertBatch staged(ACnn, QStringLiteral("teminventory"),
                           QStringLiteral("NAME, NAME2, CODE, POSITION, PURCHASEUNIT, SALEUNIT, SPECIFICATION, MAKER, INVENTORYCAT, "
                                          "PURCHASEPRICE, SALEPRICE, %1, TAX_ID, COS_ID, SUPPLIER, MIN_IN_STOCK, ONHAND")
                               .arg(accountColumns.join(QStringLiteral(", "))),
                           [](int ASheetRow, const QString &AMessage) { return SheetRowError(ASheetRow, AMessage); });
    for (int r = 0; r < rows.size(); ++r) {
        progress.Step(r + 1);
        const QVariantList &row = rows.at(r);
        const auto cell = [&](const char *AName) {
            const int c = col(AName);
            return c >= 0 && c < row.size() && !row.at(c).isNull() ? row.at(c).toString() : QString();
        };
        // The sheet's row: its heading is row 1.
        const int sheetRow = r + 2;
        const auto value = [&](const char *AName) {
            const int c = col(AName);
            try {
                const std::optional<TQorDecimal> number =
                    SheetCellNumber(c >= 0 && c < row.size() ? row.at(c) : QVariant(), sheet, QString::fromLatin1(AName));
                return number ? number->ToString() : QStringLiteral("0");
            } catch (const qor::Error &error) {
                // The rows above are written first: one of them the server refuses is named before it.
                staged.Flush();
                throw qor::Error(SheetRowError(sheetRow, error.text()));
            }
        };
        const QString vietnamese = cell("TENTIENGVIET");
        const QString english = cell("TENTIENGANH");
        const QStringList values{text(vietnamese.isEmpty() ? english : vietnamese),
                                 text(english),
                                 text(cell("MAHANG")),
                                 text(cell("VITRI")),
                                 text(cell("DONVI")),
                                 text(cell("DONVI")),
                                 text(cell("QUYCACH")),
                                 text(cell("NHASANXUAT")),
                                 text(cell("NHOM")),
                                 value("DONGIA"),
                                 value("DONGIA"),
                                 accounts.join(u','),
                                 QStringLiteral("5"),
                                 QString::number(cos),
                                 text(cell("NHACC")),
                                 value("TON_AN_TOAN"),
                                 value("SODUDAU")};
        staged.Add(values.join(u','), sheetRow);
    }
    staged.Flush();
    TStagedIds ids;

    // Units, groups, makers and suppliers found by name or created.
    const auto distinct = [&ACnn](const QString &ASql) {
        QStringList values;
        const auto found = ExecuteOrRaise(ACnn, ASql);
        for (found->First(); !found->Eof(); found->Next())
            values << found->Fields(0).AsString();
        return values;
    };
    QList<TStagedId> units;
    for (const QString &unit : distinct(QStringLiteral("select DISTINCT PURCHASEUNIT from teminventory"))) {
        progress.Turn();
        const QString name = cleanName(unit).isEmpty() ? QStringLiteral("chiếc") : cleanName(unit);
        units << TStagedId{unit, FindOrCreate(ACnn, ctUnit, name, QString())};
    }
    addStagedIds(ids, QStringLiteral("PURCHASEUNIT"), {QStringLiteral("PURCHASEUNIT_ID"), QStringLiteral("SALEUNIT_ID")}, units);
    const struct
    {
        TQorCardType kind;
        const char *column, *idColumn;
    } named[] = {{ctInventoryCat, "INVENTORYCAT", "INVENTORYCAT_ID"},
                 {ctMaker, "MAKER", "MAKER_ID"},
                 {ctSupplier, "SUPPLIER", "SUPPLIER_ID"}};
    for (const auto &n : named) {
        const QString column = QString::fromLatin1(n.column);
        const QString table = CardTableNames[n.kind].toString();
        QList<TStagedId> found;
        for (const QString &value :
             distinct(QStringLiteral("select DISTINCT %1 from teminventory where %1 is not null").arg(column))) {
            progress.Turn();
            const QString name = value.trimmed();
            if (name.isEmpty())
                continue;
            QString extra;
            if (table == QLatin1String("tblsupplier") &&
                GetSqlValue(ACnn, QStringLiteral("select ID from tblsupplier where NAME =%1").arg(text(name))).toLongLong() <= 0)
                extra = QStringLiteral(", COUNTRY_ID = %1, PROVINCE_ID = %2, CURRENCY_ID = %3, CODE = %4")
                            .arg(idOrNull(SessionInfo[lrCountryID].toLongLong()), idOrNull(SessionInfo[lrProvinceID].toLongLong()),
                                 idOrNull(SessionInfo[lrCurrencyID].toLongLong()),
                                 text(GetNewCardCode(ACnn, QStringLiteral("tblsupplier"), QStringLiteral("CODE"), QString(),
                                                     QString(), 8)));
            found << TStagedId{value, FindOrCreate(ACnn, n.kind, name, extra)};
        }
        addStagedIds(ids, column, {QString::fromLatin1(n.idColumn)}, found);
    }
    {
        // The staged rows with their cards' IDs, every column in the table's order.
        QStringList columns;
        const auto shape = ExecuteOrRaise(ACnn, QStringLiteral("SELECT * FROM teminventory LIMIT 0"));
        for (int f = 0; f < shape->FieldCount(); ++f) {
            const QString column = shape->Fields(f).FieldName();
            columns << (ids.contains(column) ? stagedColumn(ids, column) + QStringLiteral(" AS ") + column : column);
        }
        const auto staged =
            ExecuteOrRaise(ACnn, QStringLiteral("SELECT %1 FROM teminventory ORDER BY ID").arg(columns.join(QStringLiteral(", "))));
        QStringList heads;
        for (int f = 0; f < staged->FieldCount(); ++f)
            heads << staged->Fields(f).FieldName();
        QList<QVariantList> shown;
        for (staged->First(); !staged->Eof(); staged->Next()) {
            QVariantList row;
            for (int f = 0; f < staged->FieldCount(); ++f)
                row << staged->Fields(f).AsString();
            shown << row;
        }
        progress.Turn();
        ShowRows(DBAdvGrid2, heads, shown);
        progress.Turn();
    }

    if (chb->isChecked())
        ACnn.ExecuteDirect(QStringLiteral("DELETE FROM tblinventory"));
    ACnn.ExecuteDirect(QStringLiteral("UPDATE tblinventory SET ONHAND=0"));
    // A replaced catalog numbers its goods from 1 again, inside the transaction; the table's
    // counter follows after the commit.
    const bool renumber = chb->isChecked();
    const auto card = [&ids](const char *AColumn) { return stagedColumn(ids, QString::fromLatin1(AColumn)); };
    ACnn.ExecuteDirect(
        QStringLiteral("INSERT INTO tblinventory (%2NAME, NAME2, CODE, POSITION, PLACE, PURCHASEUNIT_ID, SALEUNIT_ID, SPECIFICATION,"
                       " MAKER_ID, INVENTORYCAT_ID, PURCHASEPRICE, SALEPRICE, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID,"
                       " TAX_ID, SALERETURNACCOUNT_ID, COS_ID, SUPPLIER_ID, ONHAND, MIN_IN_STOCK) SELECT %3NAME, NAME2, CODE,"
                       " POSITION, PLACE, NULLIF(%4, 0), NULLIF(%5, 0), SPECIFICATION, NULLIF(%6, 0), NULLIF(%7, 0), PURCHASEPRICE,"
                       " SALEPRICE, PURCHASEACCOUNT_ID, COSACCOUNNT_ID, INCOMEACCOUNT_ID, 5, SALERETURNACCOUNT_ID, %1,"
                       " NULLIF(%8, 0), ONHAND, MIN_IN_STOCK FROM teminventory ORDER BY ID")
            .arg(cos)
            .arg(renumber ? QStringLiteral("ID, ") : QString(), renumber ? QStringLiteral("ROW_NUMBER() OVER (ORDER BY ID), ") : QString(),
                 card("PURCHASEUNIT_ID"), card("SALEUNIT_ID"), card("MAKER_ID"), card("INVENTORYCAT_ID"), card("SUPPLIER_ID")));
    progress.Step(2 * int(rows.size()));
    if (!chkCreateOpenInvoice->isChecked())
        return true;

    // The opening stock of the goods that have a quantity, dated the day before the period.
    if (!GetSqlValue(ACnn, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tblinventory WHERE ONHAND > 0)")).toBool())
        return true;
    const qint64 store = GetSqlValue(ACnn, QStringLiteral("SELECT ID FROM tblstock ORDER BY ID LIMIT 0, 1")).toLongLong();
    AVoucher = WriteOpeningStockOfGoods(ACnn, CardDetails(), store, QString());
    return true;
}
