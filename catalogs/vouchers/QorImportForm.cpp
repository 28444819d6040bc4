/*
 * Runs the import of a voucher template from choosing the file to filling the grid. The
 * constructor settles the file name, then Execute opens the workbook, finds the matching sheet,
 * lets the descendant bind its columns and runs the header step before the detail step. The static
 * helpers and ImportLines are the tools a descendant builds those steps from, and they share the
 * bindings in FControls. FStateImport is moved forward before each stage so that an error caught
 * there names the right one.
 */
#include "catalogs/vouchers/QorImportForm.h"

#include "catalogs/vouchers/QorSheetCells.h"
#include "util/QorUtilsDates.h"
#include "catalogs/vouchers/QorVoucherHandlers.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "framework/QorForm.h"
#include "platform/core/QorError.h"
#include "platform/office/CellRef.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "platform/xlsx/XlsxReader.h"
#include "shell/QorWorkbookOpenRun.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString stageMessage(TQorStateImport AState, const QString &ACause = QString())
{
    QString text = QStringLiteral("Error when \"%1\"").arg(StateImportText(AState));
    if (!ACause.isEmpty())
        text += QStringLiteral("\r\n") + ACause;
    return text;
}

// A qor::Error carries its own QString text; what() of other exceptions is read as UTF-8.
QString causeOf(const std::exception &AError)
{
    if (const auto *error = dynamic_cast<const qor::Error *>(&AError))
        return error->text();
    return QString::fromUtf8(AError.what());
}

} // namespace

QString StateImportText(TQorStateImport AState)
{
    switch (AState) {
    case siCreateExcelInstance: return QStringLiteral("Getting Excel instance.");
    case siOpenFile: return QStringLiteral("Open Excel File.");
    case siOpenSheet: return QStringLiteral("Open the source sheet.");
    case siImporting: return QStringLiteral("Importing.");
    case siCompleted: return QStringLiteral("Import Completed.");
    case siUnknown: break;
    }
    return QString();
}

TQorControlInfo TQorControlInfo::Create(TQorEditBtnEditLink *AControl, int ASourceIndex, int AGridColIndex,
                                        TQorWriteType AWriteType)
{
    return {AControl, AWriteType, ASourceIndex, AGridColIndex};
}

// With no lookup and wrValue the cell is copied as text; Number is what makes CheckNumberCells
// look at the column.
TQorControlInfo TQorControlInfo::CreateNumber(int ASourceIndex, int AGridColIndex)
{
    TQorControlInfo info{nullptr, wrValue, ASourceIndex, AGridColIndex};
    info.Number = true;
    return info;
}

TQorImportForm::TQorImportForm(TfrmQorForm *AForm, const QString &AFileName, int AScreenType)
    : FForm(AForm)
    , FFileName(AFileName)
    , FScreenType(AScreenType)
{
    // A usable file name skips the dialog. Throwing from the constructor on cancel means no
    // importer ever exists without a file name.
    if (!AFileName.isEmpty() && QFileInfo(AFileName).isFile())
        return;
    QFileDialog dialog(AForm);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        throw qor::Error(QStringLiteral("Không có tập tin Excel để nhập."));
    FFileName = dialog.selectedFiles().constFirst();
}

TQorImportForm::~TQorImportForm()
{
    // The lookups belong to the form.
    for (TQorControlInfo &control : FControls)
        control.Control = nullptr;
    FControls.clear();
}

// A refersTo of ="3,7" is reduced to 3,7 and serves screen types 3 and 7. One entry that is not a
// whole number rejects the whole list, even after a match, which is why the loop does not stop at
// the first hit. An empty list is rejected the same way, as its single blank entry is no number.
bool TQorImportForm::IsImportSheet(const office::Workbook &ABook, const office::Worksheet &ASheet) const
{
    const std::optional<office::DefinedName> name = ABook.findName(QStringLiteral("SCREENTYPE"), ASheet.name());
    if (!name)
        return false;
    QString list = name->refersTo;
    // Without a '=' the count is 0, so the index of -1 removes nothing.
    list.remove(list.indexOf(u'='), list.contains(u'=') ? 1 : 0);
    list.remove(u'"');
    bool serves = false;
    for (const QString &item : list.split(u',')) {
        bool ok = false;
        const int type = item.trimmed().toInt(&ok);
        if (!ok)
            return false;
        serves = serves || type == FScreenType;
    }
    return serves;
}

bool TQorImportForm::DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm, bool)
{
    // The details are not tried when the header step answers false.
    return DoImportMaster(ABook, ASheet, AForm) && DoImportDetails(ABook, ASheet, AForm);
}

bool TQorImportForm::Execute()
{
    FStateImport = siUnknown;
    // The workbook is read here, in the program: there is no spreadsheet program to reach.
    FStateImport = siCreateExcelInstance;
    FStateImport = siOpenFile;
    std::unique_ptr<office::Workbook> book;
    const QString suffix = QFileInfo(FFileName).suffix().toLower();
    if (suffix == QStringLiteral("xls")) {
        // An old .xls workbook carries no defined names this program can read.
        FStateImport = siOpenSheet;
        throw qor::Error(stageMessage(FStateImport, QStringLiteral("Mẫu nhập phiếu phải là tập tin .xlsx hoặc .xlsm.")));
    }
    try {
        // Lives as long as the reading does and supplies its limits; it ends with this block,
        // before the sheets are searched.
        TQorWorkbookOpenRun run(FFileName);
        book = office::Workbook::Open(FFileName, run.Limits());
    } catch (const xlsx::ReadCancelled &) {
        throw;   // the user's stop is no failure of the file
    } catch (const std::exception &error) {
        throw qor::Error(stageMessage(FStateImport, causeOf(error)));
    }
    FStateImport = siOpenSheet;
    const office::Worksheet *sheet = nullptr;
    // Stops at the first sheet that serves the screen type, so the sheet order decides when
    // several do.
    for (int i = 0; i < book->sheetCount() && !sheet; ++i)
        if (IsImportSheet(*book, *book->sheet(i)))
            sheet = book->sheet(i);
    if (!sheet)
        throw qor::Error(stageMessage(FStateImport));
    FStateImport = siImporting;
    try {
        // Must come before DoImport: CheckNumberCells and ImportLines walk FControls and would
        // find no columns.
        DoSetupControls();
        return DoImport(*book, *sheet, FForm, false);
    } catch (const std::exception &error) {
        throw qor::Error(stageMessage(FStateImport, causeOf(error)));
    }
}

QString TQorImportForm::CellText(const office::Worksheet &ASheet, int ARow, int AColumn)
{
    const QVariant value = ASheet.value(ARow, AColumn);
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString().trimmed();
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads as 0.3, while a 13-digit
    // barcode stored as a number keeps its plain digits. From 1e15 upwards the text turns to
    // exponent form.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate: return CellDateText(value.toDate());
    case QMetaType::QDateTime: return CellDateText(value.toDateTime().date());
    default: return QString();
    }
}

// Accepts a real date, a serial number or a text that parses as a date. An empty or blank cell
// gives a null QDate, which the caller must expect; anything else, whole-number and boolean
// variants included, falls through to the error naming the cell.
QDate TQorImportForm::CellDate(const office::Worksheet &ASheet, int ARow, int AColumn, const QString &ACellName)
{
    const QVariant value = ASheet.value(ARow, AColumn);
    switch (value.typeId()) {
    case QMetaType::UnknownType: return QDate();
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    case QMetaType::Double:
        if (const QDate day = xlsx::DateFromSerial(value.toDouble()); day.isValid())
            return day;
        break;
    case QMetaType::QString:
        if (value.toString().trimmed().isEmpty())
            return QDate();
        if (const QDateTime day = SheetTextDate(value.toString().trimmed()); day.isValid())
            return day.date();
        break;
    default: break;
    }
    throw qor::Error(QStringLiteral("Ô %1 không chứa ngày.").arg(ACellName));
}

// Writes nothing, so a descendant can call it before the first value reaches the form. It skips
// rows with an empty column B just as ImportLines does, so the rows checked are the rows imported.
void TQorImportForm::CheckNumberCells(const office::Worksheet &ASheet, int AFirstRow, int ALastRow) const
{
    for (int sheetRow = AFirstRow; sheetRow <= ALastRow; ++sheetRow) {
        if (CellText(ASheet, sheetRow, 2).isEmpty())
            continue;
        for (const TQorControlInfo &binding : FControls) {
            if (!binding.Number || binding.SourceIndex <= 0)
                continue;
            try {
                // The number itself is dropped; the call is made for the error it raises, which
                // gets the sheet row added below.
                SheetCellNumber(ASheet.value(sheetRow, binding.SourceIndex), ASheet.name(),
                                office::ColumnLetters(binding.SourceIndex));
            } catch (const qor::Error &error) {
                throw qor::Error(SheetRowError(sheetRow, error.text()));
            }
        }
    }
}

// Answers 0 when column B is empty, and a loop from a first detail row up to 0 then does not run.
int TQorImportForm::LastRowOfColumnB(const office::Worksheet &ASheet)
{
    for (int row = std::min(ASheet.lastRow(), 65536); row >= 1; --row)
        if (!CellText(ASheet, row, 2).isEmpty())
            return row;
    return 0;
}

std::pair<int, int> TQorImportForm::DetailsStartCell(const office::Workbook &ABook, const office::Worksheet &ASheet)
{
    const std::optional<office::CellArea> area = ABook.resolve(QStringLiteral("DETAILS_STARTROW"), ASheet.name());
    if (!area)
        throw qor::Error(QStringLiteral("Mẫu nhập phiếu không có tên \"DETAILS_STARTROW\"."));
    return {area->row, area->column};
}

qint64 TQorImportForm::FindCard(TQorSQLLookup &ALookup, TQorWriteType AWriteType, const QString &AText)
{
    // Clears the position left by the previous search, so a miss is not answered with the card of
    // an earlier row. Write types other than code and name end here with 0.
    ALookup.SetID(0);
    if (AWriteType == wrCode) {
        ALookup.SetCODE(AText);
        return ALookup.ID();
    }
    if (AWriteType == wrName)
        return ALookup.FindName(AText, true) ? ALookup.ID() : 0;
    return 0;
}

// ACounter is the number of lines already in the grid. With one fixed row and ACounter 0, the
// first filled sheet row raises it to 1, grows the grid to 3 rows and is written to grid row 1,
// leaving one spare row below. Blank sheet rows use up no number. The result counts the lines of
// this call, so it differs from the last line number when ACounter started above 0.
int TQorImportForm::ImportLines(const office::Worksheet &ASheet, TQorStringGrid *AGrid, int AFirstRow, int ALastRow,
                                int ACounter, bool &AEnableEvents, const std::function<void(int AGridRow)> &AItemDone)
{
    int written = 0;
    for (int sheetRow = AFirstRow; sheetRow <= ALastRow; ++sheetRow) {
        if (CellText(ASheet, sheetRow, 2).isEmpty())
            continue;
        ++ACounter;
        if (AGrid->RowCount() <= AGrid->FixedRows() + ACounter)
            AGrid->SetRowCount(AGrid->FixedRows() + ACounter + 1);
        const int row = AGrid->FixedRows() + ACounter - 1;
        {
            TQorEventsOff off(AEnableEvents);
            AGrid->GotoCell(AGrid->KeyColumn(), row);
            // An editor the caret opened on the still empty cell would later write its empty
            // text over the value read.
            AGrid->HideInplaceEdit();
            AGrid->SetCells(0, row, QString::number(ACounter));
        }
        // The order of FControls matters: AItemDone runs right after the binding of grid column 1,
        // so bindings listed later overwrite what it filled in, and earlier ones can be
        // overwritten by it.
        for (const TQorControlInfo &binding : FControls) {
            if (binding.SourceIndex <= 0)
                continue;
            const QString text = CellText(ASheet, sheetRow, binding.SourceIndex);
            // An empty sheet cell leaves the grid cell as it is, so a value set by AItemDone
            // survives.
            if (text.isEmpty())
                continue;
            {
                // The guard's block ends before AItemDone is called, so the callback does not run
                // under it.
                TQorEventsOff off(AEnableEvents);
                AGrid->SetCells(binding.GridColIndex, row, text);
                if (binding.Control) {
                    const qint64 id = FindCard(*binding.Control->SQLLookup(), binding.WriteType, text);
                    AGrid->SetCellCardDetailsID(binding.GridColIndex, row, binding.Control, id);
                    // A code or name that names no card stays as it was typed.
                    if (id <= 0)
                        AGrid->SetCells(binding.GridColIndex, row, text);
                }
            }
            if (binding.GridColIndex == 1 && AItemDone)
                AItemDone(row);
        }
        ++written;
    }
    return written;
}
