/*
 * Edits a product together with the departments that produce it, where each department added gets
 * its own worksheet in the user's Excel workbook. The chosen workbook record gives a file path,
 * and whether that file exists decides if the create button shows, if the card may be saved and if
 * the department page can appear. Adding a department copies a sheet from the template workbook,
 * saves the user's workbook and only then inserts the table row that holds the sheet's name.
 * Department rows are written at once through the write gate, apart from the card's own save, so
 * their page needs a stored product.
 */
#include "catalogs/QorPlanProduct.h"
#include "util/QorMessageTypes.h"
#include "util/QorUtilsDates.h"

#include "catalogs/QorPlanWorkbooks.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "framework/QorWriteGate.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "platform/win/NativePath.h"
#include "shell/QorSpreadsheetApp.h"
#include "shell/QorSpreadsheetOpener.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

using F = TQorValueForm;

using namespace MsgType;
constexpr std::uint32_t kInfoIcon = 64;
constexpr int kPlanDepartmentsCommand = 230;
const QString kMissingFile = QStringLiteral("File \"%1\" không tồn tại. Xin hãy kiểm tra lại đường dẫn.");

TQorCardField Edit(const char *AColumn, const char *AName, const QString &ALabel,
                   TQorFieldKind AKind = TQorFieldKind::Edit, F AForm = F::Text)
{
    return DescribedField(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, AKind, AForm);
}

TQorCardDescription ProductDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("THÔNG TIN SẢN PHẨM");
    TQorCardField percent = Edit("PERCENTND", "edtPERCENTND", QStringLiteral("Tỷ lệ NĐ:"), TQorFieldKind::Number, F::Number);
    percent.Decimals = 4;
    TQorCardField workbook = LookupField(QStringLiteral("EXCELUSER_ID"), QStringLiteral("ebtEXCELUSER_ID"),
                                         QStringLiteral("Tập tin Excel làm việc:"), ctPlanExcelUserEdit);
    // The create button, the open button and the copying of sheets all start from this choice, so
    // a product cannot do without it.
    workbook.Required = true;
    // The list must come from the table in which UserWorkbookPath() looks up the chosen ID.
    workbook.LookupSQL = PlanWorkbookListSQL(QStringLiteral("tbl_pl_exceluseredit"));
    workbook.LookupTable = QStringLiteral("tbl_pl_exceluseredit");
    s.Fields = {Edit("CODE", "edtCODE", QStringLiteral("Mã SP:")),
                Edit("NAME", "memNAME", QStringLiteral("Tên SP:")),
                Edit("MODEL", "memMODEL", QStringLiteral("Model:")),
                Edit("CUSTOMERNAME", "memCUSTOMERNAME", QStringLiteral("Tên khách hàng:")),
                Edit("TIMEPRODUCTION", "dedTIMEPRODUCTION", QStringLiteral("Thời gian SX:"), TQorFieldKind::Date, F::DateTime),
                percent,
                workbook,
                NoteField(),
                InactiveField()};
    s.Pages = {{QStringLiteral("tabDepartment"), QStringLiteral("BỘ PHẬN SẢN XUẤT")}};
    s.Stamp = TQorStampRule::Always;
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// A sheet name the workbook does not hold yet: the name, else "name (2)", "name (3)" ..., within
// the 31 characters a sheet name may have.
QString FreeSheetName(const office::Workbook &ABook, const QString &AName)
{
    constexpr int kSheetNameLimit = 31;
    QString name = AName.left(kSheetNameLimit);
    // The first round tests the name itself, so a number is added only when that name is taken,
    // starting at 2.
    for (int n = 2; ABook.sheet(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The suffix takes its place from the end of the name: with " (2)" 27 characters of a long
        // name remain, with " (10)" 26. Cutting from AName each time keeps suffixes from piling
        // up.
        name = AName.left(kSheetNameLimit - suffix.size()) + suffix;
    }
    return name;
}

// The value of an entry of a row chosen in a list: the list gives each column as "name=value".
QString ChosenValue(const QStringList &ARow, int AIndex)
{
    // An index past the end gives an empty text. Only the first "=" separates, so "NAME=A=B" gives
    // "A=B"; without any "=" the search returns -1 and the whole entry comes back.
    const QString entry = ARow.value(AIndex);
    return entry.mid(entry.indexOf(u'=') + 1);
}

} // namespace

TfrmQorPlanProduct::TfrmQorPlanProduct(QWidget *AParent)
    : TfrmDescribedCard(AParent, ProductDescription())
{
    setObjectName(QStringLiteral("frmQorPlanProduct"));
    QWidget *profile = ProfilePage();
    // The buttons are placed from the workbook field's position, which the base constructor has
    // already laid out from the description.
    const QRect workbook = Control(QStringLiteral("ebtEXCELUSER_ID"))->geometry();
    cmdCreateFile = new QPushButton(QStringLiteral("Tạo file"), profile);
    cmdCreateFile->setObjectName(QStringLiteral("cmdCreateFile"));
    cmdCreateFile->setGeometry(workbook.right() + 8, workbook.top() - 1, 80, 26);
    cmdOpenExcel = new QPushButton(QStringLiteral("Mở Excel"), profile);
    cmdOpenExcel->setObjectName(QStringLiteral("cmdOpenExcel"));
    cmdOpenExcel->setGeometry(workbook.right() + 8, workbook.top() + 29, 80, 26);

    QWidget *page = Page(QStringLiteral("tabDepartment"));
    // The index is kept for setTabVisible(), which hides a tab without renumbering the others.
    FDepartmentPage = Pages()->indexOf(page);
    ebtDeparment_ID = new TQorEditBtn(page);
    ebtDeparment_ID->setObjectName(QStringLiteral("ebtDeparment_ID"));
    ebtDeparment_ID->SetLabelCaption(QStringLiteral("Bộ phận sản xuất:"));
    ebtDeparment_ID->setGeometry(170, 12, 300, 24);
    cmdAdd = new QPushButton(QStringLiteral("Thêm"), page);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(478, 11, 70, 26);
    cmdRemove = new QPushButton(QStringLiteral("Gỡ bỏ"), page);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setGeometry(554, 11, 70, 26);
    lbWaiting = new QLabel(QStringLiteral("Hệ thống đang tạo sheet. Xin hãy đợi..."), page);
    lbWaiting->setObjectName(QStringLiteral("lbWaiting"));
    lbWaiting->setGeometry(12, 44, 400, 18);
    lbWaiting->hide();
    grDeparments = new TQorStringGrid(page);
    grDeparments->setObjectName(QStringLiteral("grDeparments"));
    // The last two columns have width 0 and hold the department's ID and the ID of the link
    // record, which removal needs.
    grDeparments->SetColCount(6);
    grDeparments->SetRowCount(2);
    grDeparments->SetFixedRows(1);
    const QString headings[] = {QStringLiteral("TT"), QStringLiteral("BỘ PHẬN"), QStringLiteral("THỜI GIAN HOẠT ĐỘNG"),
                                QStringLiteral("EXCEL SHEET")};
    const int widths[] = {40, 200, 160, 180, 0, 0};
    // There are only four headings for six columns, so the hidden columns must not read from that
    // array.
    for (int col = 0; col < 6; ++col) {
        if (col < 4)
            grDeparments->SetCells(col, 0, headings[col]);
        grDeparments->SetColWidths(col, widths[col]);
    }
    // The list is read only: rows are chosen, never edited.
    grDeparments->OnCanEditCell = [](int, int, bool &ACanEdit) { ACanEdit = false; };
    grDeparments->SetOrderColumn(dcOrder);
    grDeparments->SetKeyColumn(dcName);
    grDeparments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grDeparments->setGeometry(12, 68, 620, 300);

    connect(cmdCreateFile, &QPushButton::clicked, this, [this] { Guarded([this] { cmdCreateFileClick(); }); });
    connect(cmdOpenExcel, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOpenExcelClick(); }); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { Guarded([this] { cmdRemoveClick(); }); });
    // Another workbook can mean another file state, so the button and the department page are
    // worked out again after each lookup.
    ControlAs<TQorEdit>(QStringLiteral("ebtEXCELUSER_ID"))->OnFound = [this](QObject *, bool) {
        Guarded([this] { ebtEXCELUSER_IDFound(); });
    };
    // Only enlarges the window, so a bigger size set by the base card is kept.
    resize(qMax(width(), 680), qMax(height(), 480));
}

TfrmQorPlanProduct::~TfrmQorPlanProduct()
{
    // The workbooks held for the card go with it.
    ReleaseExcelApp();
}

// The starting workbook lies below the program's own folder; cmdCreateFileClick() copies it to the
// path of the user's workbook.
QString TfrmQorPlanProduct::SeedWorkbook()
{
    return win::NativePath(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP/excelfile.xlsm"));
}

// No choice gives 0, never a negative ID, so callers can test for a positive value.
qint64 TfrmQorPlanProduct::UserWorkbookID() const
{
    return qMax<qint64>(0, ControlAs<TQorEdit>(QStringLiteral("ebtEXCELUSER_ID"))->SQLLookup()->ID());
}

// Empty when no workbook is chosen, when there is no connection or when the record has no path.
// FileMissing() counts an empty path as missing, so callers need no separate test.
QString TfrmQorPlanProduct::UserWorkbookPath() const
{
    const qint64 id = UserWorkbookID();
    if (id <= 0 || !Connection())
        return QString();
    const QVariant path =
        GetSqlValue(*Connection(), QStringLiteral("SELECT NAME FROM tbl_pl_exceluseredit WHERE ID = %1").arg(id));
    return path.isNull() ? QString() : path.toString();
}

// isFile() is also false for a folder, so a path that leads to a folder counts as missing.
bool TfrmQorPlanProduct::FileMissing(const QString &APath) const
{
    return APath.isEmpty() || !QFileInfo(win::NativePath(APath)).isFile();
}

bool TfrmQorPlanProduct::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    TQorSQLLookup &departments = *ebtDeparment_ID->SQLLookup();
    departments.SetConnection(Connection());
    departments.SetCardType(ctPlanDepartment);
    // Asks the lookup to hand over the columns of the chosen row as well as its ID; cmdAddClick()
    // reads the department's name and sheet key from them.
    departments.CardDetails.HasArrayResult = true;
    departments.CardDetails.CommandInfo.COMMAND_ID = kPlanDepartmentsCommand;
    departments.EnableCheck = true;
    departments.SetEnableSQLLookup(true);
    grDeparments->SetColWidths(dcDepartment, 0);
    cmdOpenExcel->setVisible(!IsExcelAppAlive());
    ebtEXCELUSER_IDFound();
    return true;
}

// The create button's visibility serves as the card's record of a missing file, which
// DoCheckData() reads too. The department page needs both a stored product and an existing file.
void TfrmQorPlanProduct::ebtEXCELUSER_IDFound()
{
    cmdCreateFile->setVisible(FileMissing(UserWorkbookPath()));
    // isHidden() tells only whether the button itself was hidden. isVisible() would also be false
    // while the card or its page is not on screen, and the page would then appear without a file.
    Pages()->setTabVisible(FDepartmentPage, IsEdit() && cmdCreateFile->isHidden());
}

bool TfrmQorPlanProduct::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    LoadDepartments();
    // Called again after the load, when the product's own workbook is in the lookup.
    ebtEXCELUSER_IDFound();
    return true;
}

// Starts again from one blank row and lists the departments by the ID of their link record.
void TfrmQorPlanProduct::LoadDepartments()
{
    grDeparments->SetRowCount(2);
    grDeparments->ClearRect(0, 1, dcRow, 1);
    // Both tables have a column ID, so the link's ID is read under the name PDID. It tells apart
    // two additions of the same department.
    auto rows = ExecuteOrRaise(*Connection(),
                               QStringLiteral("SELECT d.ID, d.NAME, pd.SHEETNAME, pd.CREATEDTIME, pd.ID AS PDID "
                                              "FROM tbl_pl_productdepartment pd INNER JOIN tbl_pl_department d "
                                              "ON pd.DEPARTMENT_ID = d.ID WHERE pd.PRODUCT_ID = %1 ORDER BY pd.ID")
                                   .arg(GetCardID()));
    int row = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ++row;
        // The first department fits the blank row; from the second on the grid grows by one, so
        // row 2 makes the row count 3.
        if (row >= grDeparments->RowCount())
            grDeparments->SetRowCount(row + 1);
        grDeparments->SetCells(dcOrder, row, QString::number(row));
        grDeparments->SetCells(dcName, row, rows->FieldByName(QStringLiteral("NAME")).AsString());
        grDeparments->SetCells(dcTime, row,
                               DateTimeText(rows->FieldByName(QStringLiteral("CREATEDTIME")).AsDateTime()));
        grDeparments->SetCells(dcSheet, row, rows->FieldByName(QStringLiteral("SHEETNAME")).AsString());
        grDeparments->SetCells(dcDepartment, row, rows->FieldByName(QStringLiteral("ID")).AsString());
        grDeparments->SetCells(dcRow, row, rows->FieldByName(QStringLiteral("PDID")).AsString());
    }
}

bool TfrmQorPlanProduct::DoCheckData()
{
    if (!TfrmDescribedCard::DoCheckData())
        return false;
    // A create button that is not hidden means that the workbook file does not exist yet.
    if (!cmdCreateFile->isHidden()) {
        MsgBox(QStringLiteral("Tập tin Excel cần được tạo trước khi lưu."), kErrorIcon);
        return false;
    }
    return true;
}

void TfrmQorPlanProduct::cmdCreateFileClick()
{
    const QString source = SeedWorkbook();
    if (!QFileInfo(source).isFile()) {
        MsgBox(kMissingFile.arg(source), kErrorIcon);
        return;
    }
    const QString target = UserWorkbookPath();
    // The copy never replaces a file that is there.
    if (target.isEmpty() || !QFile::copy(source, win::NativePath(target)))
        return;
    MsgBox(QStringLiteral("Hệ thống đã tạo tập tin Excel cho người dùng nhập liệu thành công!"), kInfoIcon);
    SetIsDirty(true);
    // The file now exists, so this hides the create button and, for a stored product, opens the
    // department page.
    ebtEXCELUSER_IDFound();
}

void TfrmQorPlanProduct::cmdOpenExcelClick()
{
    if (!ConnectExcelApp())
        return;
    // The user's workbook goes to the desktop's spreadsheet program; the button stays for another
    // try when no program took it.
    const QString path = UserWorkbookPath();
    if (FileMissing(path)) {
        // The message shows the path as it is stored, while the check and the opening use its
        // native form.
        MsgBox(kMissingFile.arg(path), kErrorIcon);
        return;
    }
    if (OpenInSpreadsheetProgram(win::NativePath(path)))
        cmdOpenExcel->hide();
}

// True selects the user's workbook, false the template. A missing file is reported here and gives
// a null pointer, so callers stop without a second message; a file that cannot be read raises an
// error instead. The pointer is not the caller's to delete and must not be used after
// ReleaseExcelApp().
office::Workbook *TfrmQorPlanProduct::PlanWorkbook(bool AUserFile) const
{
    const QString path = GetExcelUserName(*Connection(), int(UserWorkbookID()), AUserFile);
    if (FileMissing(path)) {
        MsgBox(kMissingFile.arg(path), kErrorIcon);
        return nullptr;
    }
    QString why;
    office::Workbook *book = GetExcelWorkbook(win::NativePath(path), &why);
    if (!book)
        throw qor::Error(QStringLiteral("Không đọc được tập tin Excel \"%1\": %2").arg(path, why));
    return book;
}

// Finds the template's sheet through a defined name, copies it into the user's workbook and saves
// that file. An empty result means that a missing file has already been reported; other failures
// are raised as errors. The name returned is the one the copy really has, which can differ from
// the template's.
QString TfrmQorPlanProduct::CopyDepartmentSheet(const QString &ASheetKey)
{
    office::Workbook *templ = PlanWorkbook(false);
    if (!templ)
        return QString();
    // The key is not a sheet's name but a name defined in the template, and the area it refers to
    // tells which sheet to copy.
    const std::optional<office::CellArea> area = templ->findName(ASheetKey) ? templ->resolve(ASheetKey) : std::nullopt;
    office::Worksheet *source = area ? templ->sheet(area->sheet) : nullptr;
    if (!source)
        throw qor::Error(QStringLiteral("Tập tin Excel mẫu \"%1\" không có tên \"%2\".").arg(templ->fullName(), ASheetKey));
    office::Workbook *user = PlanWorkbook(true);
    if (!user)
        return QString();
    // The sheet whole: its formulas, styles, widths, heights and merged areas go with its cells.
    office::Worksheet *copy = user->copySheet(*templ, templ->indexOf(source), FreeSheetName(*user, source->name()));
    try {
        // Saved before the name is returned, so a table row can only refer to a sheet that is in
        // the file.
        user->Save(user->fullName());
    } catch (...) {
        // The workbooks are read again from their files at the next use: the copy that could not
        // be saved is not kept.
        ReleaseExcelApp();
        throw;
    }
    return copy->name();
}

// Adding or removing a department counts as editing the product, so the edit permission is asked
// for both.
bool TfrmQorPlanProduct::PassDepartmentsGate()
{
    return PassWriteGate(TQorWriteAction::Edit);
}

// A result of false from AWrite, like a missing connection or a refused gate, makes this return
// false, and the callers then leave the grid unchanged.
bool TfrmQorPlanProduct::RunDepartmentsWrite(const std::function<bool()> &AWrite)
{
    return Connection() && RunGatedWrite(*Connection(), WriteRequest(TQorWriteAction::Edit), TQorGatePass::AllOrNothing,
                                         [&](const TQorWriteVerdict &) { return AWrite(); });
}

void TfrmQorPlanProduct::cmdAddClick()
{
    // Asked before anything is copied, so a refused user gets no new sheet in the workbook.
    if (!PassDepartmentsGate())
        return;
    lbWaiting->show();
    // The destructor hides the label on each of the early returns below and also when copying the
    // sheet raises an error.
    struct Hide
    {
        QLabel *label;
        ~Hide() { label->hide(); }
    } hide{lbWaiting};
    if (!ConnectExcelApp())
        return;
    TQorSQLLookup &departments = *ebtDeparment_ID->SQLLookup();
    if (departments.ID() <= 0)
        return;
    // A department typed rather than chosen from the list carries no sheet to copy.
    if (departments.CardDetails.ArrayResult.size() < 4) {
        departments.SetID(0);
        ebtDeparment_ID->clear();
        return;
    }
    // The choice is copied and then cleared, so it serves for one addition. A second click without
    // choosing again finds no entries, empties the box and stops.
    const QStringList chosen = departments.CardDetails.ArrayResult;
    departments.CardDetails.ArrayResult.clear();
    const qint64 department = departments.ID();
    // The list's columns: ID, NAME, the steps and the step's sheet key.
    const QString sheet = CopyDepartmentSheet(ChosenValue(chosen, 3));
    if (sheet.isEmpty())
        return;
    // The row is written only once its worksheet is saved in the workbook.
    const int row = grDeparments->GetLastRow(dcName) + 1;
    TQorConnection &cnn = *Connection();
    // Asked again once the sheet is copied, inside the insert's own transaction.
    qint64 id = 0;
    if (!RunDepartmentsWrite([&] {
            if (cnn.ExecuteDirect(QStringLiteral("INSERT INTO tbl_pl_productdepartment SET PRODUCT_ID=") +
                                  IntToSqlStr(quint32(GetCardID()), false) + QStringLiteral(",DEPARTMENT_ID=") +
                                  IntToSqlStr(quint32(department), false) + QStringLiteral(",`INDEX`=") +
                                  QString::number(row) + QStringLiteral(",SHEETNAME=") + StrToSqlStr(sheet, true) + u';') < 1)
                return false;
            // Read directly after the insert on the same connection, before another statement
            // could change it.
            id = cnn.LastInsertID();
            return true;
        }))
        return;
    if (row >= grDeparments->RowCount())
        grDeparments->SetRowCount(row + 1);
    grDeparments->SetCells(dcOrder, row, QString::number(row));
    grDeparments->SetCells(dcName, row, ChosenValue(chosen, 1));
    // The insert sends no CREATEDTIME, so the grid shows this computer's clock until the next load
    // reads the stored column.
    grDeparments->SetCells(dcTime, row, DateTimeText(QDateTime::currentDateTime()));
    grDeparments->SetCells(dcSheet, row, sheet);
    grDeparments->SetCells(dcDepartment, row, QString::number(department));
    // Removal deletes by this ID, so a row just added can be removed without loading the card
    // again.
    grDeparments->SetCells(dcRow, row, QString::number(id));
}

void TfrmQorPlanProduct::cmdRemoveClick()
{
    const int row = grDeparments->Row();
    // Row 0 is the heading and an empty name marks the blank row; neither has a record to delete.
    if (row <= 0 || grDeparments->Cells(dcName, row).isEmpty())
        return;
    if (!PassDepartmentsGate())
        return;
    if (MsgBox(QStringLiteral("Bạn có chắc chắn muốn gỡ bỏ bộ phận không?"), kYesNoWarning) != kYes)
        return;
    // The row of this addition only: a department added twice keeps its other row. Asked again
    // after the question, inside the delete's own transaction.
    const qint64 added = grDeparments->Cells(dcRow, row).toLongLong();
    // Only the link record goes, and the copied sheet stays in the user's workbook. If the
    // department is added again, FreeSheetName() therefore finds the name taken and gives the new
    // copy a number such as " (2)". When no record is deleted the grid keeps its row.
    if (!RunDepartmentsWrite([&] {
            return Connection()->ExecuteDirect(
                       QStringLiteral("DELETE FROM tbl_pl_productdepartment WHERE PRODUCT_ID=%1 AND ID=%2").arg(GetCardID()).arg(added)) >= 1;
        }))
        return;
    // The only data row is emptied and not removed, so the grid keeps the blank row it started
    // with.
    if (grDeparments->LastDataRow() > 1)
        grDeparments->RemoveRows(row, 1);
    else
        grDeparments->ClearRect(0, row, dcRow, row);
    // Closes the gap in the numbers shown: when the second of three rows goes, 1 and 3 become 1
    // and 2.
    grDeparments->ReOrderValue(dcOrder);
}
