#include "stock/QorImportCards.h"
#include "controls/QorCatalogSql.h"
#include "util/QorMessageTypes.h"
#include "stock/QorImportData.h"

#include "catalogs/vouchers/QorStockLineAccounts.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "framework/QorWriteGate.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorDataMod.h"
#include "shell/QorLoginLookups.h"
#include "shell/QorMainForm.h"
#include "shell/QorRowProgress.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <utility>

namespace {

using namespace MsgType;

constexpr int kPeriodCardCommand = 121;

struct TImportKind
{
    const char16_t *caption;
    const char *sheet;
    TQorCardType cardType;
    const char *columns[12][2];
};

const TImportKind kKinds[] = {
    {u"DANH MỤC NHÀ CUNG CẤP", "NHACUNGCAP", ctSupplier, {}},
    {u"DANH MỤC KHÁCH HÀNG", "KHACHHANG", ctCustomer, {}},
    {u"DANH MỤC NHÂN VIÊN", "NHANVIEN", ctEmployee, {}},
    {u"DANH MỤC KHO", "KHO", ctStock, {{"MA", "CODE"}, {"TEN", "NAME"}}},
    {u"VỤ VIỆC", "VUVIEC", ctJob, {{"MA", "CODE"}, {"TEN", "NAME"}}},
    {u"DANH MỤC NHÓM HÀNG", "NHOMHANG", ctInventoryCat, {{"TEN", "NAME"}}},
    {u"DANH MỤC V. LIỆU, S. PHẨM, H. HÓA", "HANGHOA", ctInventory,
     {{"MA", "CODE"}, {"TEN", "NAME"}, {"TENTIENGANH", "NAME2"}, {"QUYCACH", "SPECIFICATION"},
      {"DONVI", "PURCHASEUNIT_ID"}, {"DONGIA", "PURCHASEPRICE"}, {"SODUDAU", "ONHAND"}, {"VITRI", "LOCATION_ID"},
      {"TENNHASANXUAT", "MAKER_ID"}, {"TENNHACUNGCAP", "SUPPLIER_ID"}, {"TENNHOM", "INVENTORYCAT_ID"},
      {"TON_AN_TOAN", "MIN_IN_STOCK"}}},
    {u"PHIẾU NHẬP", "PHIEUNHAP", ctUnknown,
     {{"MADOITUONG", "OBJECT_ID"}, {"MAHANGHOA", "ITEM_ID"}, {"NGAY", "BILLDATE"}, {"SOPHIEU", "CODE"},
      {"TENDOITUONG", "OBJECTNAME"}, {"TENHANGHOA", "NAME"}, {"DVT", "UNIT_ID"}, {"SOLUONG", "QTY"},
      {"DONGIA", "ITEMSAMOUNT"}, {"THANHTIEN", "AMOUNT"}, {"GHICHU", "NOTE"}}},
    {u"PHIẾU XUẤT", "PHIEUXUAT", ctUnknown,
     {{"MADOITUONG", "OBJECT_ID"}, {"MAHANGHOA", "ITEM_ID"}, {"NGAY", "BILLDATE"}, {"SOPHIEU", "CODE"},
      {"TENDOITUONG", "OBJECTNAME"}, {"TENHANGHOA", "NAME"}, {"DVT", "UNIT_ID"}, {"SOLUONG", "QTY"},
      {"DONGIABAN", "ITEMSAMOUNT"}, {"THANHTIEN", "AMOUNT"}, {"GHICHU", "NOTE"}}},
    {u"PHIẾU NHẬP & PHIẾU XUẤT", "PHIEUNHAPXUAT", ctUnknown,
     {{"MADOITUONG", "OBJECT_ID"}, {"MAHANGHOA", "ITEM_ID"}, {"NGAY", "BILLDATE"}, {"SOPHIEU", "CODE"},
      {"TENDOITUONG", "OBJECTNAME"}, {"TENHANGHOA", "NAME"}, {"DVT", "UNIT_ID"}, {"SOLUONG", "QTY"},
      {"DONGIA", "ITEMSAMOUNT"}, {"THANHTIEN", "AMOUNT"}, {"GHICHU", "NOTE"}, {"LOAIPHIEU", "OBJECTTYPE_ID"}}},
};

// Suppliers, customers and employees share one column table.
const char *const kObjectColumns[12][2] = {
    {"MA", "CODE"},       {"HO", "LASTNAME"},  {"TEN", "NAME"},      {"MST", "TAXCODE"},
    {"DIACHI", "ADDRESS"}, {"QUANHUYEN", "STATE"}, {"TINHTHANHPHO", "PROVINCE_ID"}, {"NUOC", "COUNTRY_ID"},
    {"TEL", "TEL1"},      {"FAX", "FAX1"},     {"WEBSITE", "WEB"},   {"EMAIL", "EMAIL"}};

// Place i of the kind: its sheet heading and database column (empty when the place is unused).
std::pair<QString, QString> importPlace(TQorCardImport AKind, int AIndex)
{
    const char *const *pair = AKind <= ciEmployee ? kObjectColumns[AIndex] : kKinds[AKind].columns[AIndex];
    return {pair[0] ? QString::fromLatin1(pair[0]) : QString(), pair[1] ? QString::fromLatin1(pair[1]) : QString()};
}

QString importQuoted(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

// The catalog columns of the places that hold numbers.
bool importNumberColumn(const QString &AColumn)
{
    return AColumn == QLatin1String("PURCHASEPRICE") || AColumn == QLatin1String("ONHAND") ||
           AColumn == QLatin1String("MIN_IN_STOCK");
}

// The kinds whose rows this version imports.
bool importable(TQorCardImport AKind)
{
    return AKind <= ciIssueNote;
}

// A catalog kind whose new rows need a code of their own.
bool importCoded(TQorCardType AKind)
{
    return AKind == ctCustomer || AKind == ctSupplier || AKind == ctEmployee || AKind == ctInventory || AKind == ctJob;
}

} // namespace

void RegisterImportCardForms()
{
    RegisterFormClass(&TfrmImport::staticMetaObject);
}

TfrmImport::TfrmImport(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("NHẬP DỮ LIỆU TỪ TỆP BÊN NGOÀI"));
    resize(660, 390);
    QWidget *area = ClientArea();
    edtFileRestore = new TQorEdit(area);
    edtFileRestore->setObjectName(QStringLiteral("edtFileRestore"));
    edtFileRestore->setGeometry(140, 16, 420, 24);
    edtFileRestore->SetLabelCaption(QStringLiteral("Tệp nguồn:"));
    cmdOpen = new QPushButton(QStringLiteral("..."), area);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    cmdOpen->setToolTip(QStringLiteral("Mở tệp dữ liệu nguồn"));
    cmdOpen->setGeometry(566, 15, 40, 26);
    cbTable = new TQorComboBox(area);
    cbTable->setObjectName(QStringLiteral("cbTable"));
    cbTable->setGeometry(140, 50, 260, 24);
    cbTable->SetLabelCaption(QStringLiteral("Bảng/sheet nguồn:"));
    cbCardType = new TQorComboBox(area);
    cbCardType->setObjectName(QStringLiteral("cbCardType"));
    cbCardType->setGeometry(140, 84, 320, 24);
    cbCardType->SetLabelCaption(QStringLiteral("Danh mục:"));
    for (const TImportKind &kind : kKinds)
        cbCardType->addItem(QString::fromUtf16(kind.caption));

    // The options of goods and vouchers: cost method, stock, period.
    pnInvOption = new QWidget(area);
    pnInvOption->setObjectName(QStringLiteral("pnInvOption"));
    pnInvOption->setGeometry(0, 116, 640, 112);
    ebtCOS_ID = new TQorEditBtn(pnInvOption);
    ebtCOS_ID->setObjectName(QStringLiteral("ebtCOS_ID"));
    ebtCOS_ID->setGeometry(140, 2, 220, 24);
    ebtCOS_ID->SetLabelCaption(QStringLiteral("PP Tính giá vốn:"));
    chkCreateOpenInvoice = new QCheckBox(QStringLiteral("Tạo chứng từ tồn đầu:"), pnInvOption);
    chkCreateOpenInvoice->setObjectName(QStringLiteral("chkCreateOpenInvoice"));
    chkCreateOpenInvoice->setLayoutDirection(Qt::RightToLeft);
    chkCreateOpenInvoice->setGeometry(380, 2, 200, 24);
    ebtStock = new TQorEditBtn(pnInvOption);
    ebtStock->setObjectName(QStringLiteral("ebtStock"));
    ebtStock->setGeometry(140, 36, 320, 24);
    ebtStock->SetLabelCaption(QStringLiteral("Kho:"));
    ebtPeriod_ID = new TQorEditBtn(pnInvOption);
    ebtPeriod_ID->setObjectName(QStringLiteral("ebtPeriod_ID"));
    ebtPeriod_ID->setGeometry(140, 70, 220, 24);
    ebtPeriod_ID->SetLabelCaption(QStringLiteral("Kỳ làm việc:"));
    ebtPeriod_ID->SetAllowEmpty(false);
    dedBeginDate = new TQorDateEdit(pnInvOption);
    dedBeginDate->setObjectName(QStringLiteral("dedBeginDate"));
    dedBeginDate->setReadOnly(true);
    dedBeginDate->setToolTip(QStringLiteral("Ngày đầu kỳ"));
    dedBeginDate->setGeometry(370, 70, 110, 24);
    lbComment = new QLabel(QStringLiteral("Lưu ý: Các chứng từ sẽ được nhập vào kỳ bạn chọn. Muốn xóa các chứng từ, vào xem "
                                          "thông tin kỳ, chọn \"Xóa...\".                          Sau khi nhập tự động tồn "
                                          "đầu, các chứng từ liên quan đến hàng hóa, bạn cần phải chạy chức năng \"Sửa, tính "
                                          "lại giá vốn\"."),
                           area);
    lbComment->setObjectName(QStringLiteral("lbComment"));
    lbComment->setWordWrap(true);
    lbComment->setGeometry(16, 232, 620, 64);
    for (QWidget *hidden : std::initializer_list<QWidget *>{pnInvOption, ebtStock, ebtPeriod_ID, dedBeginDate, lbComment})
        hidden->hide();

    connect(cmdOpen, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOpenClick(); }); });
    connect(cbCardType, &QComboBox::activated, this, [this] { Guarded([this] { cbCardTypeChange(); }); });
    connect(cbTable, &QComboBox::activated, this, [this] { Guarded([this] { cbTableChange(); }); });
    connect(chkCreateOpenInvoice, &QCheckBox::clicked, this, [this] { Guarded([this] { chkCreateOpenInvoiceClick(); }); });
    ebtPeriod_ID->OnFound = [this](QObject *, bool AFound) {
        if (AFound)
            Guarded([this] { ebtPeriod_IDFound(); });
    };
}

TfrmImport::~TfrmImport()
{
    // The working period the form found is the program's again, whichever way the form ends.
    RestorePeriod();
}

void TfrmImport::RestorePeriod()
{
    if (FOldPeriodID > 0)
        CurrentPeriodID = FOldPeriodID;
}

void TfrmImport::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomCard::DoCreate(AOwner, ACardDetails, AConnection);
    // The card runs an import: its record button says so, and its bar offers help alone.
    CardRecord()->RecordButton()->setText(QStringLiteral("&Thực hiện"));
    CardButtons()->SetVisibleButtons(TQorCardButtonSet{cbtHelp});
    // Leaving with the cancel button gives the working period back at once.
    connect(CardRecord()->CloseButton(), &QPushButton::clicked, this, [this] { RestorePeriod(); });
}

bool TfrmImport::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    FOldPeriodID = CurrentPeriodID;
    TQorConnection *cnn = Connection();
    TQorSQLLookup &period = *ebtPeriod_ID->SQLLookup();
    period.CardDetails.TABLENAME = QStringLiteral("tblperiod");
    period.CardDetails.CardListCaption = QStringLiteral("DANH MỤC KỲ LÀM VIỆC");
    period.CardDetails.CommandInfo.ID = period.CardDetails.CommandInfo.COMMAND_ID = kPeriodCardCommand;
    if (cnn)
        GetCommandRights(cnn, UserDetails.UserID, kPeriodCardCommand, period.CardDetails.RightDetails);
    period.CardDetails.RightDetails.VIEW = true;
    SetUpVoucherLookup(period, cnn, ctUnknown, QStringLiteral("select ID, NAME, DATE from tblperiod"));
    period.SetID(CurrentPeriodID);
    SetUpVoucherLookup(*ebtCOS_ID->SQLLookup(), cnn, ctCOS, QString());
    ebtCOS_ID->SQLLookup()->SetID(std::max<qint64>(1, SessionInfo[lrCostMethod].toLongLong()));
    SetUpVoucherLookup(*ebtStock->SQLLookup(), cnn, ctStock,
                       StoreLookupSql());
    CardRecord()->RecordButton()->setText(QStringLiteral("&Thực hiện"));
    CardRecord()->RecordButton()->setEnabled(false);
    cbCardType->setCurrentIndex(0);
    return true;
}

void TfrmImport::SetCardImportType(TQorCardImport AKind)
{
    FCardImportType = AKind;
    cbCardType->setCurrentIndex(int(AKind));
}

void TfrmImport::cmdOpenClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Microsoft Excel (*.xls *.xlsx *.xlsm *.XLS *.XLSX *.XLSM)"),
                           QStringLiteral("Tất cả (*)")});
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    edtFileRestore->setText(dialog.selectedFiles().constFirst());
    OpenDBsource(edtFileRestore->text());
}

bool TfrmImport::OpenDBsource(const QString &ADatabase)
{
    CardRecord()->RecordButton()->setEnabled(false);
    FTable.reset();
    cbTable->clear();
    if (!FConnect)
        FConnect = std::make_unique<ado::Connection>();
    if (!TDataMod::OpenExcelDB(*FConnect, ADatabase))
        return false;
    cbTable->addItems(WorkbookTables(ADatabase));
    edtFileRestore->setToolTip(ADatabase);
    cbCardTypeChange();
    return true;
}

void TfrmImport::cbCardTypeChange()
{
    CardRecord()->RecordButton()->setEnabled(false);
    FCardImportType = static_cast<TQorCardImport>(std::max(0, cbCardType->currentIndex()));
    if (FCardImportType == ciImportAndIssueNote) {
        MsgBox(QStringLiteral("Phiên bản hiện tại chưa hỗ trợ loại sổ này."), kError);
        return;
    }
    const bool invoice = IsInvoice();
    pnInvOption->setVisible(invoice || FCardImportType == ciInventory);
    ebtPeriod_ID->setVisible(invoice);
    dedBeginDate->setVisible(invoice);
    lbComment->setVisible(invoice);
    chkCreateOpenInvoice->setChecked(false);
    chkCreateOpenInvoice->setText(FCardImportType == ciIssueNote  ? QStringLiteral("Xuất bán:")
                                  : FCardImportType == ciImportNote ? QStringLiteral("Nhập mua:")
                                                                    : QStringLiteral("Tạo chứng từ tồn đầu:"));
    chkCreateOpenInvoiceClick();
    if (invoice)
        ebtPeriod_IDFound();
    cbTable->setCurrentIndex(-1);
    const QString sheet = QString::fromLatin1(kKinds[FCardImportType].sheet) + u'$';
    for (int i = 0; i < cbTable->count(); ++i)
        if (cbTable->itemText(i).compare(sheet, Qt::CaseInsensitive) == 0) {
            cbTable->setCurrentIndex(i);
            cbTableChange();
            break;
        }
}

void TfrmImport::chkCreateOpenInvoiceClick()
{
    // The stock is asked for when the import books stock: vouchers, or goods with their opening.
    const bool stock = IsInvoice() || (FCardImportType == ciInventory && chkCreateOpenInvoice->isChecked());
    ebtStock->setVisible(stock);
    ebtStock->SetAllowEmpty(!stock);
}

void TfrmImport::ebtPeriod_IDFound()
{
    const qint64 period = ebtPeriod_ID->SQLLookup()->ID();
    if (period <= 0 || !Connection())
        return;
    const QDate first =
        GetSqlValue(*Connection(), QStringLiteral("SELECT DATE FROM tblperiod WHERE ID = %1").arg(period)).toDate();
    dedBeginDate->SetValue(first.isValid() ? first : TQorDateEdit::NullDate());
    CurrentPeriodID = int(period);
}

QStringList TfrmImport::RequiredHeadings() const
{
    QStringList heads;
    for (int i = 0; i < 12; ++i)
        heads << importPlace(FCardImportType, i).first;
    // Headings the rows read by name must be there too, or the import would stop half way.
    const auto has = [this](const char *AHeading) {
        return FTable && FTable->fieldIndex(QString::fromLatin1(AHeading)) >= 0;
    };
    if (FCardImportType == ciInventory) {
        heads << QStringLiteral("VU_VIEC") << QStringLiteral("GIABAN") << QStringLiteral("TON_TOI_DA")
              << QStringLiteral("NGAY_CANH_BAO");
        if (has("LO_SX"))
            heads << QStringLiteral("HAN_SU_DUNG");
        if (has("HOP") && has("VI_LO") && has("VIEN"))
            heads << QStringLiteral("HSQD_VIEN") << QStringLiteral("DONVI");
    }
    if (IsInvoice())
        heads << QStringLiteral("MAUSO") << QStringLiteral("KYHIEU");
    return heads;
}

void TfrmImport::cbTableChange()
{
    CardRecord()->RecordButton()->setEnabled(false);
    FTable.reset();
    const QString sheet = cbTable->currentText();
    if (sheet.isEmpty() || !FConnect || FConnect->State() != ado::adStateOpen)
        return;
    FTable = std::make_unique<ado::Recordset>(FConnect->Execute(QStringLiteral("SELECT * FROM [%1]").arg(sheet)));
    if (!DataSetHasFields(*FTable, RequiredHeadings())) {
        MsgBox(QStringLiteral("Bảng/Table: %1 không đúng với định dạng.").arg(sheet), kError);
        return;
    }
    CardRecord()->RecordButton()->setEnabled(importable(FCardImportType));
}

namespace {

// Vouchers, and the opening voucher of goods, go into the chosen period as vouchers typed there
// would: the import's right to insert and the period's lock.
bool writesVouchers(const TfrmImport &AImport)
{
    return AImport.IsInvoice() || (AImport.CardImportType() == ciInventory && AImport.chkCreateOpenInvoice->isChecked());
}

TQorWriteRequest vouchersRequest(TfrmImport &AImport)
{
    TQorWriteRequest vouchers = AImport.WriteRequest(TQorWriteAction::Insert);
    vouchers.Card.TABLENAME = QStringLiteral("tblinvoiceheader");
    vouchers.Voucher = true;
    vouchers.PeriodID = CurrentPeriodID;
    return vouchers;
}

} // namespace

bool TfrmImport::DoCheckData()
{
    if (!TfrmCustomCard::DoCheckData())
        return false;
    if (!FConnect || FConnect->State() != ado::adStateOpen) {
        MsgBox(QStringLiteral("Chương trình không kết nối được với CSDL \"%1\".").arg(edtFileRestore->text()), kError);
        return false;
    }
    if (!FTable) {
        MsgBox(QStringLiteral("Bạn hãy chọn một bảng/sheet dữ liệu."), kError);
        return false;
    }
    if (!importable(FCardImportType))
        return false;
    return !writesVouchers(*this) || ::PassWriteGate(*Connection(), vouchersRequest(*this));
}

bool TfrmImport::DoRecordData()
{
    // The form takes no input while the import runs.
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    FToldAfterCommit.clear();
    try {
        // Asked again inside the save's transaction, the period read FOR UPDATE: a lock set since
        // the question holds the import.
        if (writesVouchers(*this))
            PassWriteGateWithin(*Connection(), vouchersRequest(*this));
        const int inserted = DoImport();
        if (inserted <= 0) {
            RestorePeriod();
            MsgBox(QStringLiteral("Không có đối tượng nào được nhập vào CSDL."), kError);
            return false;
        }
        QString done = QStringLiteral("Hệ thống đã nhập %1 đối tượng vào CSDL.").arg(inserted);
        if (const QString summary = ImportSummary(); !summary.isEmpty())
            done += QStringLiteral("\r\n") + summary;
        FToldAfterCommit << done;
        if (!IsInvoice()) {
            RestorePeriod();
            return true;
        }
        // The vouchers' period becomes the company's working period.
        if (SetCompanyPeriod(*Connection(), CurrentPeriodID)) {
            ReadSysSettings();
            LoadCompanyInfo(Connection());
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *main = qobject_cast<TfrmMain *>(w))
                    main->UpdateStatusInfo();
            FOldPeriodID = CurrentPeriodID;
        }
        return true;
    } catch (const std::exception &error) {
        RestorePeriod();
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

void TfrmImport::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    TfrmCustomCard::DoAfterRecord(ASender, ACardDetails);
    // Until the commit the import may still be undone: what it wrote is told once it is in.
    for (const QString &text : std::exchange(FToldAfterCommit, {}))
        MsgBox(text, kInformation);
}

QString TfrmImport::CellText(const QVariantList &ARow, const QString &AHeading) const
{
    const int field = FTable ? FTable->fieldIndex(AHeading) : -1;
    return field >= 0 && field < ARow.size() && !ARow.at(field).isNull() ? ARow.at(field).toString().trimmed() : QString();
}

TQorResult TfrmImport::CellAssignment(const QVariant &ACell, int AField, const QString &AColumn, TQorCardType AKind,
                                      const QString &AExtra)
{
    TQorConnection &cnn = *Connection();
    TQorResult result;
    const QString text = ACell.isNull() ? QString() : ACell.toString().trimmed();
    if (AKind != ctUnknown) {
        // A catalog the cell names: found by name, created when missing.
        if (!text.isEmpty()) {
            const QString table = SqlIdent(CardTableNames[AKind].toString());
            const QString find = QStringLiteral("SELECT ID FROM `%1` WHERE `NAME` = %2").arg(table, importQuoted(text));
            result.ID = GetSqlValue(cnn, find).toLongLong();
            if (result.ID <= 0) {
                QStringList set;
                if (!AExtra.isEmpty())
                    set << AExtra;
                set << QStringLiteral("`NAME` = ") + importQuoted(text);
                if (importCoded(AKind) && !AExtra.toUpper().remove(u' ').contains(QLatin1String("CODE=")))
                    set << QStringLiteral("CODE= ") +
                               importQuoted(GetNewCardCode(cnn, CardTableNames[AKind].toString(), QStringLiteral("CODE"),
                                                           QString(), QString(), 8));
                if (AKind == ctInventory)
                    set << QStringLiteral("COS_ID = %1").arg(ebtCOS_ID->SQLLookup()->ID()) << NewGoodsAccountsSet(cnn)
                        << QStringLiteral("TAX_ID =NULL");
                cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET %2").arg(table, set.join(u',')));
                result.ID = GetLastInsertID(cnn);
                result.IsCreated = true;
                FCreated.Add(AKind, text);
            }
            if (result.ID <= 0)
                throw qor::Error(QStringLiteral("Không tìm thấy \"%1\" trong bảng %2.").arg(text, table));
        }
        result.StrSET = AColumn + QStringLiteral(" = ") + (result.ID > 0 ? QString::number(result.ID) : QStringLiteral("NULL"));
        return result;
    }
    QString value = text;
    if (value.isEmpty() && AColumn == QLatin1String("CODE"))
        value = GetNewCardCode(cnn, CardTableNames[kKinds[FCardImportType].cardType].toString(), QStringLiteral("CODE"),
                               QString(), QString(), 8);
    // A number column of the catalog takes a number or nothing, whatever the sheet's column holds
    // elsewhere; other columns take each cell as it is.
    const QString heading = AField >= 0 ? FTable->fields().at(AField).name : AColumn;
    if (importNumberColumn(AColumn)) {
        const std::optional<TQorDecimal> number = SheetCellNumber(ACell, SheetName(), heading);
        result.StrSET = AColumn + QStringLiteral(" = ") + (number ? number->ToString() : QStringLiteral("NULL"));
        return result;
    }
    switch (value.isEmpty() || text.isEmpty() ? QMetaType::QString : ACell.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        result.StrSET = AColumn + QStringLiteral(" = ") + QString::number(ACell.toDouble(), 'g', 15);
        return result;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        result.StrSET = AColumn + QStringLiteral(" = ") + DateToSqlStr(ACell.toDateTime(), true);
        return result;
    default:
        break;
    }
    result.StrSET = AColumn + QStringLiteral(" = ") + importQuoted(value);
    return result;
}

int TfrmImport::DoImport()
{
    if (!FTable || !importable(FCardImportType))
        return 0;
    FTouchedItems.clear();
    FEarliest = QDateTime();
    FInserted = FUpdated = FSkipped = 0;
    FCreated.Clear();
    const QString caption = windowTitle();
    const auto putBack = qScopeGuard([this, caption] { setWindowTitle(caption); });
    TQorRowProgress progress(QStringLiteral("nhập dữ liệu"), QStringLiteral("Đang nhập dữ liệu..."),
                             int(FTable->rows().size()), true);
    FProgress = &progress;
    const auto forget = qScopeGuard([this] { FProgress = nullptr; });
    return IsInvoice() ? DoImportVouchers() : DoImportCards();
}

int TfrmImport::DoImportCards()
{
    TQorConnection &cnn = *Connection();
    const TQorCardType kind = kKinds[FCardImportType].cardType;
    const QString table = SqlIdent(CardTableNames[kind].toString());
    const bool goods = FCardImportType == ciInventory;
    const int ma = FTable->fieldIndex(QStringLiteral("MA"));
    const int ho = FTable->fieldIndex(QStringLiteral("HO"));
    const int ten = FTable->fieldIndex(QStringLiteral("TEN"));
    const QList<QVariantList> &rows = FTable->rows();
    const auto cellOf = [](const QVariantList &ARow, int AField) {
        return AField >= 0 && AField < ARow.size() && !ARow.at(AField).isNull() ? ARow.at(AField).toString().trimmed()
                                                                              : QString();
    };
    {
        // A row is matched with the catalog by the first of these it has: a key met twice in the
        // sheet would add one row and update or pass over the other without a word.
        TQorSheetKeys keys(SheetName());
        for (int r = 0; r < rows.size(); ++r) {
            const QString code = cellOf(rows.at(r), ma);
            const QString family = cellOf(rows.at(r), ho);
            const QString name = cellOf(rows.at(r), ten);
            if (!code.isEmpty())
                keys.Add(QStringLiteral("Mã"), code, r + 2);
            else if (!family.isEmpty())
                keys.Add(QStringLiteral("Họ tên"), family + u' ' + name, r + 2);
            else
                keys.Add(QStringLiteral("Tên"), name, r + 2);
        }
    }
    if (goods)
        cnn.ExecuteDirect(QStringLiteral("UPDATE `%1` SET ONHAND = 0").arg(table));
    // The places whose column the table has name the catalog their column refers to.
    QSet<QString> columns;
    {
        const auto first = ExecuteOrRaise(cnn, QStringLiteral("SELECT * FROM `%1` LIMIT 0, 1").arg(table));
        for (int f = 0; f < first->FieldCount(); ++f)
            columns.insert(first->Fields(f).FieldName().toUpper());
    }
    FPackUnits = goods && FTable->fieldIndex(QStringLiteral("HOP")) >= 0 && FTable->fieldIndex(QStringLiteral("VI_LO")) >= 0 &&
                 FTable->fieldIndex(QStringLiteral("VIEN")) >= 0;
    if (FPackUnits) {
        FTabletUnit = UnitByName(QStringLiteral("viên"));
        FBlisterUnit = UnitByName(QStringLiteral("vỉ"));
        FBoxUnit = UnitByName(QStringLiteral("hộp"));
    }
    QList<TQorOpeningLine> opening;
    int inserted = 0;
    for (int r = 0; r < rows.size(); ++r) {
        if (FProgress)
            FProgress->Step(r + 1);
        const QVariantList &row = rows.at(r);
        const auto cell = [&](int AField) { return cellOf(row, AField); };
        const QString code = cell(ma);
        const QString family = cell(ho);
        const QString name = cell(ten);
        if (name.isEmpty() && code.isEmpty()) {
            const bool blank = std::all_of(row.begin(), row.end(),
                                           [](const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); });
            if (!blank)
                MsgBox(QStringLiteral("Lỗi tại dòng %1\r\nĐối tượng thiếu thông tin tại cột \"MA\".").arg(r + 2), kWarning);
            continue;
        }
        try {
            qint64 job = 0, location = 0;
            if (goods) {
                job = CellAssignment(CellText(row, QStringLiteral("VU_VIEC")), -1, QStringLiteral("JOB_ID"), ctJob).ID;
                location = CellAssignment(CellText(row, QStringLiteral("VITRI")), -1, QStringLiteral("LOCATION_ID"), ctLocation).ID;
            }
            QString find;
            if (!code.isEmpty())
                find = QStringLiteral("SELECT ID FROM `%1` WHERE CODE = %2").arg(table, importQuoted(code));
            else if (!family.isEmpty())
                find = QStringLiteral("SELECT ID FROM `%1` WHERE LASTNAME = %2 AND NAME = %3")
                           .arg(table, importQuoted(family), importQuoted(name));
            else
                find = QStringLiteral("SELECT ID FROM `%1` WHERE NAME = %2").arg(table, importQuoted(name));
            if (const qint64 found = GetSqlValue(cnn, find).toLongLong(); found > 0) {
                if (goods) {
                    // A good already in the catalog takes the sheet's stock and prices, nothing else.
                    const TQorOpeningLine held = GoodsOpening(row, found, location, job);
                    opening << held;
                    QString update = QStringLiteral("UPDATE `%1` SET ONHAND = %2 ,PURCHASEPRICE = %3")
                                         .arg(table, held.Qty.ToString(), held.Price.ToString());
                    if (const QString sale = SheetNumber(row, QStringLiteral("GIABAN"), QString()); !sale.isEmpty())
                        update += QStringLiteral(" ,SALEPRICE = ") + sale;
                    cnn.ExecuteDirect(update + QStringLiteral(" WHERE ID = %1").arg(found));
                    ++FUpdated;
                } else {
                    ++FSkipped;
                }
                continue;
            }
            QStringList set;
            qint64 purchaseUnit = 0;
            QString unitText;
            for (int i = 0; i < 12; ++i) {
                const auto [heading, column] = importPlace(FCardImportType, i);
                if (heading.isEmpty() || FTable->fieldCount() <= i)
                    continue;
                const TQorCardType refers =
                    columns.contains(column.toUpper()) && column.endsWith(QLatin1String("_ID")) ? GetCardTypeByFieldName(column.toUpper())
                                                                                             : ctUnknown;
                const int field = FTable->fieldIndex(heading);
                const QVariant value = field >= 0 && field < row.size() ? row.at(field) : QVariant();
                QVariant shown = value;
                if (column == QLatin1String("NAME") && cell(field).isEmpty() && ma >= 0)
                    shown = code;
                TQorResult assigned = CellAssignment(shown, field, column, refers);
                if (goods && column == QLatin1String("PURCHASEUNIT_ID")) {
                    purchaseUnit = assigned.ID;
                    unitText = cell(field);
                    if (purchaseUnit <= 0)
                        throw qor::Error(QStringLiteral("Đơn vị tính không được để trống."));
                    assigned.StrSET += QStringLiteral(",SALEUNIT_ID = %1,UNIT_ID = %2,UNIT2_ID = %1")
                                           .arg(purchaseUnit)
                                           .arg(FPackUnits ? FTabletUnit : purchaseUnit);
                }
                set << assigned.StrSET;
            }
            if ((FCardImportType == ciSupplier || FCardImportType == ciCustomer) && !family.isEmpty() && !name.isEmpty())
                set << QStringLiteral("INDIVIDUAL = 1");
            if (goods)
                set << GoodsInsertExtras(row);
            if (cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET ").arg(table) + set.join(u',')) > 0) {
                ++inserted;
                if (goods) {
                    const qint64 id = GetLastInsertID(cnn);
                    opening << GoodsOpening(row, id, location, job);
                    WriteUnitConversions(row, id, purchaseUnit, unitText);
                }
            }
        } catch (const std::exception &error) {
            throw qor::Error(SheetRowError(r + 2, QString::fromUtf8(error.what())));
        }
    }
    FInserted = inserted;
    if (goods && chkCreateOpenInvoice->isChecked() && WriteOpeningVoucher(opening))
        inserted = std::max(inserted, 1);
    return inserted;
}

QString TfrmImport::ImportSummary() const
{
    QStringList lines;
    if (!IsInvoice())
        lines << QStringLiteral("Thêm mới: %1, cập nhật: %2, bỏ qua (đã có trong danh mục): %3.")
                     .arg(FInserted)
                     .arg(FUpdated)
                     .arg(FSkipped);
    if (!FCreated.IsEmpty())
        lines << FCreated.Text();
    return lines.join(QStringLiteral("\r\n"));
}
