/*
 * Fills one grid from a numbering table and, on saving, writes its rows back with one statement
 * per row. The shared base sets the grid up and wires editing, while the two derived cards supply
 * the columns, the query and the UPDATE or INSERT. A load runs in a fixed order: SizeRows makes
 * room, the cells are written, then Filled drops the edit marks. The grid is the only store
 * between load and save, so the row ids travel in columns of width 0 and the save reads them back
 * from there.
 */
#include "shell/QorNumberingOptions.h"
#include "util/QorMessageTypes.h"

#include "controls/QorSpinEditLink.h"
#include "controls/QorStringGrid.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "util/SqlGuards.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace {


bool contains(const std::vector<int> &AColumns, int ACol)
{
    return std::find(AColumns.begin(), AColumns.end(), ACol) != AColumns.end();
}

// Gives a tick the same text in the check-box cells and in the SQL, where it stands unquoted as a
// number.
QString numberingFlag(bool AValue)
{
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TfrmNumberingOption::TfrmNumberingOption(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 0);
    QorStringGrid1 = new TQorStringGrid(ClientArea());
    QorStringGrid1->setObjectName(QStringLiteral("QorStringGrid1"));
    layout->addWidget(QorStringGrid1);
    FSpinLink = new TQorSpinEditLink(this);
    // This can only narrow what the grid allows: a cell already refused stays refused, and the row
    // number and the name in columns 0 and 1 cannot be typed over.
    QorStringGrid1->OnCanEditCell = [](int, int ACol, bool &ACanEdit) { ACanEdit = ACanEdit && ACol >= 2; };
    // One spin editor serves all the spin columns, so it is handed to the grid each time such a
    // cell asks for its editor. FSpinCols is read at that moment through this, which is why the
    // handler can be set before SetUpGrid has filled the list.
    QorStringGrid1->OnGetEditorType = [this](int ACol, int, grid::EditorType &AEditor) {
        if (contains(FSpinCols, ACol)) {
            AEditor = grid::EditorType::Custom;
            QorStringGrid1->SetEditLink(FSpinLink);
        }
    };
    QorStringGrid1->OnCheckBoxClick = [this](int, int, bool) { DoDirty(QorStringGrid1, true); };
}

TfrmNumberingOption::~TfrmNumberingOption() = default;

// AWidths needs an entry for each heading, because the loop indexes it by the heading's column. A
// width of 0 hides the column but keeps its cells, which is how the cards carry ids the user does
// not see.
void TfrmNumberingOption::SetUpGrid(const QStringList &AHeadings, const std::vector<int> &AWidths,
                                    const std::vector<int> &ASpinCols, const std::vector<int> &ACheckCols, int AStretchCol,
                                    int ACentredFrom)
{
    TQorStringGrid &g = *QorStringGrid1;
    g.SetColCount(int(AHeadings.size()));
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetKeyColumn(1);
    g.SetOrderColumn(0);
    for (int c = 0; c < AHeadings.size(); ++c) {
        g.SetCells(c, 0, AHeadings[c]);
        g.SetColWidths(c, AWidths[std::size_t(c)]);
        g.setColumnHidden(c, AWidths[std::size_t(c)] == 0);
    }
    g.horizontalHeader()->setSectionResizeMode(AStretchCol, QHeaderView::Stretch);
    FSpinCols = ASpinCols;
    for (int c : ACheckCols)
        g.SetCheckBoxColumn(c, true);
    // ACentredFrom is captured by value because the handler is called long after this method has
    // returned. Row 0 is left out, so the headings keep their own alignment.
    g.OnGetAlignment = [ACentredFrom](int ARow, int ACol, Qt::Alignment &AAlignment) {
        if (ARow > 0 && ACol >= ACentredFrom)
            AAlignment = Qt::AlignCenter;
    };
}

// Keeps at least one data row under the heading: 5 records give 6 grid rows, and 0 records give 2.
// Clearing comes after the resize so that no text of an earlier fill stays in a row; the blank row
// of an empty table has no id, and saving passes over it.
void TfrmNumberingOption::SizeRows(int ARows)
{
    QorStringGrid1->SetRowCount(1 + std::max(ARows, 1));
    QorStringGrid1->ClearNormalCells();
}

// Blanks around the number are ignored, so " 12 " gives 12, while "1a" or a number too large for
// an int raises the error. The save methods call this while they build a row's statement, so a bad
// cell stops the save before that row is sent.
int TfrmNumberingOption::IntCell(int ACol, int ARow) const
{
    const QString text = QorStringGrid1->Cells(ACol, ARow).trimmed();
    if (text.isEmpty())
        return 0;
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    if (!isNumber)
        throw qor::Error(QStringLiteral("Dòng %1, cột \"%2\": \"%3\" không phải là một số nguyên.")
                             .arg(ARow)
                             .arg(QorStringGrid1->Cells(ACol, 0), text));
    return value;
}

// Must come after the last cell is written, so that filling the grid does not leave the card
// looking edited.
void TfrmNumberingOption::Filled()
{
    SetIsDirty(false);
    ClearDirtyAll();
}

// ---------------------------------------------------------------------------------------------
// Catalog codes

TfrmCardsOption::TfrmCardsOption(QWidget *AParent)
    : TfrmNumberingOption(AParent)
{
    setObjectName(QStringLiteral("frmCardsOption"));
    setWindowTitle(QStringLiteral("THIẾT LẬP MÃ CHO CÁC DANH MỤC"));
    resize(720, 480);
    // Column 5 has no heading and width 0: it holds the ID that DoRecordData puts in its WHERE.
    // Column 3 gets the spin editor, column 4 the check box, and column 1 takes the spare width.
    SetUpGrid({QStringLiteral("STT"), QStringLiteral("TÊN DANH MỤC"), QStringLiteral("KÝ TỰ ĐẦU"), QStringLiteral("SỐ KÝ TỰ"),
               QStringLiteral("NHẬP THEO CÔNG TY"), QString()},
              {40, 260, 100, 90, 150, 0}, {3}, {4}, 1, 2);
    QorStringGrid1->SetBeginColumn(1);
    QorStringGrid1->SetEndColumn(4);
}

bool TfrmCardsOption::DoSetConnectionToCtrls()
{
    TfrmNumberingOption::DoSetConnectionToCtrls();
    const auto rows =
        ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME,CODE_FIRSTSTR,CODE_COUNTCHARS, CHECK_COMPANY, ID from tblcards"));
    TQorStringGrid &g = *QorStringGrid1;
    SizeRows(GetDataSetRowCount(*rows));
    int row = 1;
    for (rows->First(); !rows->Eof(); rows->Next(), ++row) {
        g.SetCells(0, row, QString::number(row));
        // The first three fields land one column to the right, since column 0 holds the row
        // number: field 0, NAME, goes to column 1 and field 2, CODE_COUNTCHARS, to column 3.
        for (int f = 0; f < 3; ++f)
            g.SetCells(f + 1, row, rows->Fields(f).AsString());
        g.SetCells(4, row, numberingFlag(rows->Fields(3).AsInteger() != 0));
        g.SetCells(5, row, rows->Fields(4).AsString());
    }
    Filled();
    return true;
}

bool TfrmCardsOption::DoRecordData()
{
    TQorStringGrid &g = *QorStringGrid1;
    for (int row = g.FixedRows(); row <= g.LastDataRow(); ++row) {
        const QString id = g.Cells(5, row).trimmed();
        if (id.isEmpty())
            continue;
        // The arg calls bind to the last literal only, before the pieces are joined. A prefix
        // containing "%1" is therefore stored as typed and is not taken for a placeholder.
        Connection()->ExecuteDirect(QStringLiteral("UPDATE tblcards SET \r\nCODE_FIRSTSTR = '") + SqlEscape(g.Cells(2, row))
                                    + QStringLiteral("',CODE_COUNTCHARS = %1\r\n,CHECK_COMPANY = %2\r\nWHERE ID = %3")
                                          .arg(IntCell(3, row))
                                          .arg(numberingFlag(g.CheckBoxState(4, row)), SqlIdList(id)));
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Voucher numbers of the working company

TfrmTransTypeCatOption::TfrmTransTypeCatOption(QWidget *AParent)
    : TfrmNumberingOption(AParent)
{
    setObjectName(QStringLiteral("frmTransTypeCatOption"));
    setWindowTitle(QStringLiteral("THIẾT LẬP CHỨNG TỪ CHO CÁC LOẠI NGHIỆP VỤ"));
    resize(820, 520);
    SetUpGrid({QStringLiteral("STT"), QStringLiteral("TÊN HÓA ĐƠN"), QStringLiteral("KÝ TỰ ĐẦU"), QStringLiteral("SỐ KÝ TỰ"),
               QStringLiteral("TỪ SỐ"), QStringLiteral("GHI SỔ->IN"), QStringLiteral("SỐ LIÊN"), QString(), QString()},
              {40, 280, 100, 80, 90, 90, 80, 0, 0}, {3, 4, 6}, {5}, 1, 2);
    QorStringGrid1->SetBeginColumn(1);
    QorStringGrid1->SetEndColumn(6);
}

bool TfrmTransTypeCatOption::DoSetConnectionToCtrls()
{
    TfrmNumberingOption::DoSetConnectionToCtrls();
    // The company stands in the ON clause, not in a WHERE, so a category without a row for this
    // company still appears. Each ifnull falls back separately: a company row with only CODE_FROM
    // null shows its own prefix beside the general first number.
    const auto rows = ExecuteOrRaise(
        *Connection(),
        QStringLiteral("SELECT ifnull(tc.TRANSTYPECAT_ID, t.ID) AS ID\r\n     , ifnull(tc.NAME,t.NAME) AS NAME\r\n"
                       "     , ifnull(tc.CODE_FIRSTSTR, t.CODE_FIRSTSTR) AS CODE_FIRSTSTR\r\n"
                       "     , ifnull(tc.CODE_COUNTCHARS, t.CODE_COUNTCHARS) AS CODE_COUNTCHARS\r\n"
                       "     , ifnull(tc.CODE_FROM, t.CODE_FROM) AS CODE_FROM\r\n"
                       "     , ifnull(tc.RECORDANDPRINT, t.RECORDANDPRINT) AS RECORDANDPRINT\r\n"
                       "     , ifnull(tc.PRINTCOUNT, t.PRINTCOUNT) AS PRINTCOUNT\r\n"
                       "     , if(isnull(tc.PRINTCOUNT),1,0) AS MUSTINSERT\r\nFROM\r\n  tbltranstypecat t\r\n"
                       "LEFT OUTER JOIN tbltranstypecatcompany tc\r\nON t.ID = tc.TRANSTYPECAT_ID AND tc.COMPANY_ID = ")
            + QString::number(CurrentCompanyID) + kCrLf + QStringLiteral("ORDER BY") + kCrLf
            + QStringLiteral("  ifnull(t.ID, tc.TRANSTYPECAT_ID);"));
    TQorStringGrid &g = *QorStringGrid1;
    SizeRows(GetDataSetRowCount(*rows));
    int row = 1;
    for (rows->First(); !rows->Eof(); rows->Next(), ++row) {
        g.SetCells(0, row, QString::number(row));
        g.SetCells(7, row, rows->Fields(0).AsString());
        // Fields 1 to 6 match the grid columns of the same number; the category ID, field 0, goes
        // to hidden column 7 instead. Field 5 is a flag and is brought to "1" or "0" for the check
        // box.
        for (int f = 1; f <= 6; ++f)
            g.SetCells(f, row, f == 5 ? numberingFlag(rows->Fields(f).AsInteger() != 0) : rows->Fields(f).AsString());
        g.SetCells(8, row, rows->Fields(7).AsString());
    }
    Filled();
    return true;
}

// Every category row with an id is written, changed or not. The first save for a company thus
// stores the defaults on show as the company's own values, and later changes in tbltranstypecat no
// longer reach it through the ifnull fallback.
bool TfrmTransTypeCatOption::DoRecordData()
{
    TQorStringGrid &g = *QorStringGrid1;
    TQorConnection &cnn = *Connection();
    for (int row = g.FixedRows(); row <= g.LastDataRow(); ++row) {
        const QString category = SqlIdList(g.Cells(7, row));
        if (category.isEmpty())
            continue;
        const QString where = QStringLiteral(" WHERE TRANSTYPECAT_ID = %1 AND COMPANY_ID=%2").arg(category).arg(CurrentCompanyID);
        // The table has no unique key over category and company, and the row may have been made
        // since the grid was filled (or hold no copies yet): what is stored now decides.
        const auto existing =
            ExecuteOrRaise(cnn, QStringLiteral("SELECT COUNT(*) FROM tbltranstypecatcompany") + where);
        const bool insert = existing->Fields(0).AsInteger() == 0;
        // INSERT and UPDATE share the same SET list, which is why it also names the category and
        // the company: a new row needs both. Only the UPDATE gets the WHERE, and it changes every
        // stored row of that pair if there are several.
        cnn.ExecuteDirect((insert ? QStringLiteral("INSERT INTO ") : QStringLiteral("UPDATE "))
                          + QStringLiteral(" tbltranstypecatcompany SET \r\nCODE_FIRSTSTR = '") + SqlEscape(g.Cells(2, row))
                          + QStringLiteral("',CODE_COUNTCHARS = %1,CODE_FROM = %2,RECORDANDPRINT = %3,PRINTCOUNT = %4,"
                                           "TRANSTYPECAT_ID = %5,COMPANY_ID = %6\r\n")
                                .arg(IntCell(3, row))
                                .arg(IntCell(4, row))
                                .arg(numberingFlag(g.CheckBoxState(5, row)))
                                .arg(IntCell(6, row))
                                .arg(category)
                                .arg(CurrentCompanyID)
                          + (insert ? QString() : where));
    }
    return true;
}

void TfrmTransTypeCatOption::DoUpdateStatusBar()
{
    // The base runs first so that the company name set afterwards is what remains; it tells the
    // user whose numbers the grid edits.
    TfrmNumberingOption::DoUpdateStatusBar();
    SetStatusTexts(CurrentCompanyName, QString());
}
