#include "stock/QorImportCards.h"
#include "util/QorMessageTypes.h"
#include "stock/QorImportData.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "platform/ado/Connection.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorAccountServices.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorDataMod.h"
#include "util/SqlGuards.h"

#include <QFileDialog>
#include <QPushButton>

namespace {

using namespace MsgType;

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
    {u"DANH MỤC V. LIỆU, S. PHẨM, H. HÓA", "HANGHOA", ctInventory, {}},
    {u"PHIẾU NHẬP", "PHIEUNHAP", ctUnknown, {}},
    {u"PHIẾU XUẤT", "PHIEUXUAT", ctUnknown, {}},
    {u"PHIẾU NHẬP & PHIẾU XUẤT", "PHIEUNHAPXUAT", ctUnknown, {}},
};

// Suppliers, customers and employees share one column table.
const char *const kObjectColumns[12][2] = {
    {"MA", "CODE"},       {"HO", "LASTNAME"},  {"TEN", "NAME"},      {"MST", "TAXCODE"},
    {"DIACHI", "ADDRESS"}, {"QUANHUYEN", "STATE"}, {"TINHTHANHPHO", "PROVINCE_ID"}, {"NUOC", "COUNTRY_ID"},
    {"TEL", "TEL1"},      {"FAX", "FAX1"},     {"WEBSITE", "WEB"},   {"EMAIL", "EMAIL"}};

// Place i of the kind: its sheet heading and database column (empty when the place is unused).
std::pair<QString, QString> place(TQorCardImport AKind, int AIndex)
{
    const char *const *pair = AKind <= ciEmployee ? kObjectColumns[AIndex] : kKinds[AKind].columns[AIndex];
    return {pair[0] ? QString::fromLatin1(pair[0]) : QString(), pair[1] ? QString::fromLatin1(pair[1]) : QString()};
}

QString quotedText(const QString &AValue)
{
    return u'\'' + SqlEscape(AValue) + u'\'';
}

// The kinds whose rows this version imports.
bool importable(TQorCardImport AKind)
{
    return AKind <= ciInventorycat;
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
    resize(640, 260);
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
    connect(cmdOpen, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOpenClick(); }); });
    connect(cbCardType, &QComboBox::activated, this, [this] { Guarded([this] { cbCardTypeChange(); }); });
    connect(cbTable, &QComboBox::activated, this, [this] { Guarded([this] { cbTableChange(); }); });
}

TfrmImport::~TfrmImport()
{
    // The working period the form found is the program's again, whichever way the form ends.
    if (FOldPeriodID > 0)
        CurrentPeriodID = FOldPeriodID;
}

void TfrmImport::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomCard::DoCreate(AOwner, ACardDetails, AConnection);
    // The card runs an import: its record button says so, and its bar offers help alone.
    CardRecord()->RecordButton()->setText(QStringLiteral("&Thực hiện"));
    CardButtons()->SetVisibleButtons(TQorCardButtonSet{cbtHelp});
}

bool TfrmImport::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    FOldPeriodID = CurrentPeriodID;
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
    if (!importable(FCardImportType)) {
        MsgBox(NotAvailableMessage(), kInformation);
        return;
    }
    cbTable->setCurrentIndex(-1);
    const QString sheet = QString::fromLatin1(kKinds[FCardImportType].sheet) + u'$';
    for (int i = 0; i < cbTable->count(); ++i)
        if (cbTable->itemText(i).compare(sheet, Qt::CaseInsensitive) == 0) {
            cbTable->setCurrentIndex(i);
            cbTableChange();
            break;
        }
}

void TfrmImport::cbTableChange()
{
    CardRecord()->RecordButton()->setEnabled(false);
    FTable.reset();
    const QString sheet = cbTable->currentText();
    if (sheet.isEmpty() || !FConnect || FConnect->State() != ado::adStateOpen)
        return;
    FTable = std::make_unique<ado::Recordset>(FConnect->Execute(QStringLiteral("SELECT * FROM [%1]").arg(sheet)));
    QStringList heads;
    for (int i = 0; i < 12; ++i)
        heads << place(FCardImportType, i).first;
    if (!DataSetHasFields(*FTable, heads)) {
        MsgBox(QStringLiteral("Bảng/Table: %1 không đúng với định dạng.").arg(sheet), kError);
        return;
    }
    CardRecord()->RecordButton()->setEnabled(importable(FCardImportType));
}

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
    return importable(FCardImportType);
}

bool TfrmImport::DoRecordData()
{
    try {
        const int inserted = DoImport();
        CurrentPeriodID = FOldPeriodID;
        if (inserted <= 0) {
            MsgBox(QStringLiteral("Không có đối tượng nào được nhập vào CSDL."), kError);
            return false;
        }
        MsgBox(QStringLiteral("Hệ thống đã nhập %1 đối tượng vào CSDL.").arg(inserted), kInformation);
        return true;
    } catch (const std::exception &error) {
        CurrentPeriodID = FOldPeriodID;
        throw qor::Error(QString::fromUtf8(error.what()));
    }
}

QString TfrmImport::CellAssignment(const QVariantList &ARow, int AField, const QString &AColumn, TQorCardType AKind,
                                   const QString &ATable)
{
    TQorConnection &cnn = *Connection();
    const QVariant cell = AField >= 0 && AField < ARow.size() ? ARow.at(AField) : QVariant();
    const QString text = cell.isNull() ? QString() : cell.toString().trimmed();
    if (AKind != ctUnknown) {
        // A catalog the row names: found by name, created when missing.
        if (text.isEmpty())
            return AColumn + QStringLiteral(" = NULL");
        const QString table = SqlIdent(CardTableNames[AKind].toString());
        const QString find = QStringLiteral("SELECT ID FROM `%1` WHERE `NAME` = %2").arg(table, quotedText(text));
        qint64 id = GetSqlValue(cnn, find).toLongLong();
        if (id <= 0) {
            QString set = QStringLiteral("`NAME` = ") + quotedText(text);
            if (AKind == ctCustomer || AKind == ctSupplier || AKind == ctEmployee || AKind == ctJob)
                set += QStringLiteral(", CODE = ") +
                       quotedText(GetNewCardCode(cnn, CardTableNames[AKind].toString(), QStringLiteral("CODE"), QString(),
                                                 QString(), 8));
            cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET %2").arg(table, set));
            id = GetLastInsertID(cnn);
        }
        if (id <= 0)
            throw qor::Error(QStringLiteral("Không tìm thấy \"%1\" trong bảng %2.").arg(text, table));
        return AColumn + QStringLiteral(" = ") + QString::number(id);
    }
    QString value = text;
    if (value.isEmpty() && AColumn == QLatin1String("CODE"))
        value = GetNewCardCode(cnn, ATable, QStringLiteral("CODE"), QString(), QString(), 8);
    if (value.isEmpty() && AColumn == QLatin1String("NAME") && FTable->fieldIndex(QStringLiteral("MA")) >= 0)
        value = ARow.value(FTable->fieldIndex(QStringLiteral("MA"))).toString().trimmed();
    const int type = AField >= 0 ? FTable->fields().at(AField).type : ado::adVarWChar;
    if (type == ado::adInteger || type == ado::adBigInt || type == ado::adDouble) {
        if (value.isEmpty())
            return AColumn + QStringLiteral(" = NULL");
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw qor::Error(QStringLiteral("Cột %1 phải là số: \"%2\".").arg(AColumn, value));
        return AColumn + QStringLiteral(" = ") + QString::number(number, 'g', 15);
    }
    if (type == ado::adDate) {
        const QDateTime date = cell.toDateTime();
        return AColumn + QStringLiteral(" = ") + (date.isValid() ? DateToSqlStr(date, true) : QStringLiteral("NULL"));
    }
    return AColumn + QStringLiteral(" = ") + quotedText(value);
}

int TfrmImport::DoImport()
{
    if (!FTable || !importable(FCardImportType))
        return 0;
    TQorConnection &cnn = *Connection();
    const TQorCardType kind = kKinds[FCardImportType].cardType;
    const QString table = SqlIdent(CardTableNames[kind].toString());
    // The places whose column the table has name the catalog their column refers to.
    QSet<QString> columns;
    {
        const auto first = ExecuteOrRaise(cnn, QStringLiteral("SELECT * FROM `%1` LIMIT 0, 1").arg(table));
        for (int f = 0; f < first->FieldCount(); ++f)
            columns.insert(first->Fields(f).FieldName().toUpper());
    }
    const int ma = FTable->fieldIndex(QStringLiteral("MA"));
    const int ho = FTable->fieldIndex(QStringLiteral("HO"));
    const int ten = FTable->fieldIndex(QStringLiteral("TEN"));
    int inserted = 0;
    const QList<QVariantList> &rows = FTable->rows();
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList &row = rows.at(r);
        const auto cell = [&row](int AField) {
            return AField >= 0 && AField < row.size() && !row.at(AField).isNull() ? row.at(AField).toString().trimmed()
                                                                                  : QString();
        };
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
            QString find;
            if (!code.isEmpty())
                find = QStringLiteral("SELECT ID FROM `%1` WHERE CODE = %2").arg(table, quotedText(code));
            else if (!family.isEmpty())
                find = QStringLiteral("SELECT ID FROM `%1` WHERE LASTNAME = %2 AND NAME = %3")
                           .arg(table, quotedText(family), quotedText(name));
            else
                find = QStringLiteral("SELECT ID FROM `%1` WHERE NAME = %2").arg(table, quotedText(name));
            if (GetSqlValue(cnn, find).toLongLong() > 0)
                continue;
            QStringList set;
            for (int i = 0; i < 12; ++i) {
                const auto [heading, column] = place(FCardImportType, i);
                if (heading.isEmpty() || FTable->fieldCount() <= i)
                    continue;
                const TQorCardType refers =
                    columns.contains(column.toUpper()) && column.endsWith(QLatin1String("_ID")) ? GetCardTypeByFieldName(column.toUpper())
                                                                                             : ctUnknown;
                set << CellAssignment(row, FTable->fieldIndex(heading), column, refers, table);
            }
            if ((FCardImportType == ciSupplier || FCardImportType == ciCustomer) && !family.isEmpty() && !name.isEmpty())
                set << QStringLiteral("INDIVIDUAL = 1");
            if (cnn.ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET ").arg(table) + set.join(u',')) > 0)
                ++inserted;
        } catch (const std::exception &error) {
            throw qor::Error(QStringLiteral("Lỗi tại dòng %1\r\n%2").arg(r + 2).arg(QString::fromUtf8(error.what())));
        }
    }
    return inserted;
}
