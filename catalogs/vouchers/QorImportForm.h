#pragma once
// Fills a voucher form open on the screen from a workbook template. The importer opens the
// workbook itself (no spreadsheet program takes part), takes the first sheet that declares the
// voucher's screen type in its own defined name SCREENTYPE, and hands it to a descendant that
// knows the form: it writes the header cells into the form's controls and one grid line per
// filled row of the detail area, through the column bindings it sets up. Nothing is saved: the
// user checks the voucher and records it as one typed by hand.
//
// Every failure reaches the caller as a qor::Error: "Error when \"<stage>\"", with a line break and
// the cause where there is one. A detail row whose number column holds no number is refused before
// anything of the file reaches the form; what was written before any other failure stays.
#include "db/QorTypes.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TfrmQorForm;
class TQorEditBtnEditLink;
class TQorStringGrid;
class TQorSQLLookup;
namespace office {
class Workbook;
class Worksheet;
}

// The stage an import has reached, named in its error messages.
enum TQorStateImport { siUnknown, siCreateExcelInstance, siOpenFile, siOpenSheet, siImporting, siCompleted };
QString StateImportText(TQorStateImport AState);

// How a sheet value reaches a grid cell: as text, or positioning the column's lookup by the
// card's code or name.
enum TQorWriteType { wrValue, wtID, wrCode, wrName };

// One sheet column (1 = A; 0 or less: skipped) bound to one grid column, through the column's
// in-cell lookup or none.
struct TQorControlInfo
{
    TQorEditBtnEditLink *Control = nullptr;
    TQorWriteType WriteType = wrValue;
    int SourceIndex = 0;
    int GridColIndex = 0;
    // The column holds numbers (quantities, prices, amounts): a row whose cell there holds
    // anything else is refused before the form takes a value of the file.
    bool Number = false;
    static TQorControlInfo Create(TQorEditBtnEditLink *AControl, int ASourceIndex, int AGridColIndex,
                                  TQorWriteType AWriteType);
    static TQorControlInfo CreateNumber(int ASourceIndex, int AGridColIndex);
};
using TQorListControls = std::vector<TQorControlInfo>;

class TQorImportForm
{
public:
    // Without an existing file an open dialog asks for one; cancelling it raises
    // "Không có tập tin Excel để nhập.".
    TQorImportForm(TfrmQorForm *AForm, const QString &AFileName, int AScreenType);
    virtual ~TQorImportForm();
    TQorImportForm(const TQorImportForm &) = delete;
    TQorImportForm &operator=(const TQorImportForm &) = delete;

    // Whether the sheet's own SCREENTYPE lists the importer's screen type.
    virtual bool IsImportSheet(const office::Workbook &ABook, const office::Worksheet &ASheet) const;
    virtual void DoSetupControls() {}
    virtual bool DoImportMaster(const office::Workbook &, const office::Worksheet &, TfrmQorForm *) { return true; }
    virtual bool DoImportDetails(const office::Workbook &, const office::Worksheet &, TfrmQorForm *) { return true; }
    virtual bool DoImport(const office::Workbook &ABook, const office::Worksheet &ASheet, TfrmQorForm *AForm,
                          bool AAppend);
    // The import; true when it ran to its end.
    bool Execute();

    TQorStateImport State() const { return FStateImport; }
    const QString &FileName() const { return FFileName; }
    int ScreenType() const { return FScreenType; }

protected:
    // The trimmed text of a cell; empty for an empty or error cell. Numbers are written with '.'
    // and no grouping, days as dd/MM/yyyy.
    static QString CellText(const office::Worksheet &ASheet, int ARow, int AColumn);
    // The day of a header cell: none when empty; a cell that holds no day raises.
    static QDate CellDate(const office::Worksheet &ASheet, int ARow, int AColumn, const QString &ACellName);
    // Raises naming the sheet, the row and the column at the first detail row from AFirstRow to
    // ALastRow with a goods code whose number column holds no number.
    void CheckNumberCells(const office::Worksheet &ASheet, int AFirstRow, int ALastRow) const;
    // The row of the last value in column B, looked for from row 65536 upwards.
    static int LastRowOfColumnB(const office::Worksheet &ASheet);
    // The cell DETAILS_STARTROW names (the sheet's own name first, then the workbook's); raises
    // when there is none.
    static std::pair<int, int> DetailsStartCell(const office::Workbook &ABook, const office::Worksheet &ASheet);

    // The card of a lookup by its code (wrCode) or its name without regard to case (wrName),
    // positioned there; its ID, 0 when none has it.
    static qint64 FindCard(TQorSQLLookup &ALookup, TQorWriteType AWriteType, const QString &AText);
    // The detail rows from AFirstRow to ALastRow whose column B holds a value, each into the next
    // grid line after ACounter: the line number in column 0, every bound value in its column
    // (with the form's events off while a cell is written), then AItemDone for the grid row
    // after the goods column was written. Answers the number of lines written.
    int ImportLines(const office::Worksheet &ASheet, TQorStringGrid *AGrid, int AFirstRow, int ALastRow, int ACounter,
                    bool &AEnableEvents, const std::function<void(int AGridRow)> &AItemDone);

    TfrmQorForm *FForm = nullptr;
    QString FFileName;
    int FScreenType = 0;
    TQorListControls FControls;
    TQorStateImport FStateImport = siUnknown;
};
