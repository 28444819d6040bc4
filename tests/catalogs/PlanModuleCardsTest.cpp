// The production-plan cards: the user workbook made from the seed, the save refused until it
// exists, a department added by copying its template worksheet (found through a defined name)
// into the user workbook before its row is written, and removal by the row's own ID.
#include "CatalogFixture.h"

#include "catalogs/QorPlanProduct.h"
#include "catalogs/QorPlanWorkbooks.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardListForm.h"
#include "controls/QorLookupSeams.h"
#include "shell/QorListLaunchers.h"
#include "controls/QorStringGrid.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorSpreadsheetApp.h"
#include "shell/QorSpreadsheetOpener.h"
#include "support/LineDateFormats.h"
#include "support/MacroWorkbook.h"
#include "support/TickedListRows.h"
#include "util/SqlGuards.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>

#include <tuple>

namespace catalogtest {
namespace {

// Tests the cards that tie database rows to Excel files: a product row leads to a user workbook
// row, which leads to a template row, and both of these hold file paths. The tests create these
// rows and the files in a temporary folder, open the product card and use its buttons. Afterwards
// they read the rows, the sheet names and, where exactness matters, the raw XML parts of the
// workbook. Templates come in two forms: makeTemplate writes a plain one through the workbook
// class, PlanTemplateParts a rich one as literal XML. The message below takes the path as its
// argument.
const QString kMissing = QStringLiteral("File \"%1\" không tồn tại. Xin hãy kiểm tra lại đường dẫn.");

// A template workbook as a spreadsheet program saves one: sheet "Cắt vải" (the step STEP1) with a
// title merged over A1:C1 in a bold blue Arial font on yellow with thin borders, widened columns,
// a tall first row, numbers in "#,##0.00", formulas (two naming the sheet itself, one naming
// sheet "May" and one holding the sheet's name inside a text), a rich text from the string
// table, a conditional format, a drawing and a macro name. STEP3 names a sheet the workbook lacks.
QMap<QByteArray, QByteArray> PlanTemplateParts()
{
    // The parts are written out as bytes, so the tests know the exact markup that a copied sheet
    // starts from.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray worksheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
    QMap<QByteArray, QByteArray> parts;
    parts["[Content_Types].xml"] =
        head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
               "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + worksheet + "\"/>"
               "<Override PartName=\"/xl/worksheets/sheet2.xml\" ContentType=\"" + worksheet + "\"/>"
               "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
               "<Override PartName=\"/xl/sharedStrings.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>";
    parts["_rels/.rels"] = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                  "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // The sheet name is spelled as UTF-8 bytes. A hex escape swallows any hex digits after it, so
    // a letter from a to f directly behind one would need the literal split. References quote a
    // sheet name that holds a blank, while May stands without quotes.
    parts["xl/workbook.xml"] = head + "<workbook " + main + "><sheets>"
                               "<sheet name=\"C\xe1\xba\xaft v\xe1\xba\xa3i\" sheetId=\"1\" r:id=\"rId1\"/>"
                               "<sheet name=\"May\" sheetId=\"2\" r:id=\"rId2\"/></sheets><definedNames>"
                               "<definedName name=\"STEP1\">'C\xe1\xba\xaft v\xe1\xba\xa3i'!$A$1:$F$3</definedName>"
                               "<definedName name=\"STEP2\">May!$A$1:$D$20</definedName>"
                               "<definedName name=\"STEP3\">'Kh\xc3\xb4ng c\xc3\xb3'!$A$1</definedName></definedNames></workbook>";
    // The loop gives the two worksheets rId1 and rId2, the IDs the sheet list refers to; styles
    // and strings follow as rId3 and rId4.
    QByteArray rels = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 1; i <= 2; ++i)
        rels += "<Relationship Id=\"rId" + QByteArray::number(i) + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/worksheet\" Target=\"worksheets/sheet" + QByteArray::number(i) + ".xml\"/>";
    parts["xl/_rels/workbook.xml.rels"] =
        rels + "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
               "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
               "Target=\"sharedStrings.xml\"/></Relationships>";
    // Cells refer to cellXfs by position: 0 is plain, 1 the title (font 1, fill 2, border 1,
    // centred), 2 the number (format 164, border 1). Fills 0 and 1 are the two standard ones, so
    // the yellow fill is number 2. The single dxf is the red font of the conditional format.
    parts["xl/styles.xml"] =
        head + "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
               "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/></numFmts>"
               "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
               "<font><b/><sz val=\"14\"/><color rgb=\"FF0000FF\"/><name val=\"Arial\"/></font></fonts>"
               "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
               "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
               "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
               "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
               "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\" "
               "applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"
               "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyNumberFormat=\"1\" applyBorder=\"1\"/></cellXfs>"
               "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
               "<dxfs count=\"1\"><dxf><font><color rgb=\"FFFF0000\"/></font></dxf></dxfs></styleSheet>";
    // String 0 is plain. String 1 has two runs, a bold "Tổ" and " cắt" with its leading blank
    // preserved, which together read "Tổ cắt".
    parts["xl/sharedStrings.xml"] =
        head + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"2\" uniqueCount=\"2\">"
               "<si><t>C\xc3\xb4ng \xc4\x91o\xe1\xba\xa1n c\xe1\xba\xaft</t></si>"
               "<si><r><rPr><b/></rPr><t>T\xe1\xbb\x95</t></r><r><t xml:space=\"preserve\"> c\xe1\xba\xaft</t></r></si></sst>";
    // The stored results fit the formulas: C3 is 125.5 * 4 = 502 and D3 is 125.5 + 4 = 129.5. D3
    // names the sheet twice in different letter cases, and E3 holds the name inside a quoted text,
    // where it is no reference. The code name, the selected tab and the drawing are there to be
    // left out of a copy.
    parts["xl/worksheets/sheet1.xml"] =
        head + "<worksheet " + main + "><sheetPr codeName=\"Sheet1\"/><dimension ref=\"A1:F3\"/>"
               "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>"
               "<cols><col min=\"1\" max=\"1\" width=\"24.5\" customWidth=\"1\"/><col min=\"2\" max=\"3\" width=\"12\" style=\"2\" customWidth=\"1\"/></cols>"
               "<sheetData><row r=\"1\" ht=\"30\" customHeight=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"/><c r=\"C1\" s=\"1\"/></row>"
               "<row r=\"3\"><c r=\"A3\" s=\"2\"><v>125.5</v></c><c r=\"B3\"><v>4</v></c><c r=\"C3\" s=\"2\"><f>A3*B3</f><v>502</v></c>"
               "<c r=\"D3\"><f>'C\xe1\xba\xaft v\xe1\xba\xa3i'!A3+SUM('c\xe1\xba\xaft V\xe1\xba\xa2I'!B3:B3)</f><v>129.5</v></c>"
               "<c r=\"E3\" t=\"str\"><f>IF(A3&gt;0,\"'C\xe1\xba\xaft v\xe1\xba\xa3i'!A1\",May!A1)</f><v>'C\xe1\xba\xaft v\xe1\xba\xa3i'!A1</v></c>"
               "<c r=\"F3\" t=\"s\"><v>1</v></c></row></sheetData>"
               "<mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells>"
               "<conditionalFormatting sqref=\"C3\"><cfRule type=\"expression\" dxfId=\"0\" priority=\"1\">"
               "<formula>'C\xe1\xba\xaft v\xe1\xba\xa3i'!$C$3&gt;500</formula></cfRule></conditionalFormatting>"
               "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
               "<drawing r:id=\"rId1\"/></worksheet>";
    // The sheet's rId1 has a meaning only together with this part, which is why a drawing element
    // cannot simply be taken into another workbook.
    parts["xl/worksheets/_rels/sheet1.xml.rels"] =
        head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
               "Target=\"../drawings/drawing1.xml\"/></Relationships>";
    // The second sheet is the target of STEP2 and of the reference to May in E3.
    parts["xl/worksheets/sheet2.xml"] = head + "<worksheet " + main + "><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>";
    return parts;
}

// A cell of a sheet's part as written: its style, type, formula and value or inline text.
struct PartCell
{
    // A missing attribute or element gives an empty text. The style is a position in the styles
    // part of the cell's own workbook, so the same number can mean different looks in two
    // workbooks.
    QString s, t, f, v;
    // Lets whole maps of cells be compared at once; a difference in any of the four texts makes
    // two cells unequal.
    bool operator==(const PartCell &) const = default;
};
// What a sheet's part holds beside its cells.
struct PartSheet
{
    std::map<QString, PartCell> cells;     // by reference
    QStringList cols, rows, merges, views, conditions;   // each element's attributes as "name=value …"
    QStringList elements;                  // the names of the sheet's top elements, in order
};

QString AttributesText(const QXmlStreamAttributes &AAttributes)
{
    // Attributes stay in the order they were written, so the expected texts depend on that order
    // as well.
    QStringList out;
    for (const QXmlStreamAttribute &a : AAttributes)
        out << a.qualifiedName().toString() + u'=' + a.value().toString();
    return out.join(u' ');
}

// Goes through the XML twice. The first pass picks out cells, columns, rows, merges, views and
// conditions by element name; the second only counts depth to list the sheet's direct children.
PartSheet ReadPartSheet(const QByteArray &AXml)
{
    PartSheet sheet;
    QXmlStreamReader xml(AXml);
    QString cell;
    // atEnd is also true after a parse error, so broken XML ends the loop with what was read so
    // far, and the comparisons in the tests then fail.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            const auto a = xml.attributes();
            if (name == u"c") {
                // The current cell's reference is remembered because its formula and value arrive
                // later as elements of their own.
                cell = a.value(QLatin1String("r")).toString();
                sheet.cells[cell] = {a.value(QLatin1String("s")).toString(), a.value(QLatin1String("t")).toString(), {}, {}};
            } else if (name == u"col") {
                sheet.cols << AttributesText(a);
            } else if (name == u"row") {
                sheet.rows << AttributesText(a);
            } else if (name == u"mergeCell") {
                sheet.merges << a.value(QLatin1String("ref")).toString();
            } else if (name == u"sheetView") {
                sheet.views << AttributesText(a);
            } else if (name == u"cfRule") {
                sheet.conditions << AttributesText(a);
            } else if (name == u"formula") {
                // Follows the attributes of its rule in the same list, so a rule takes up two
                // entries: attributes, then formula.
                sheet.conditions << xml.readElementText();
            } else if (name == u"f" && !cell.isEmpty()) {
                // readElementText also consumes the element's end tag; the cell's own end tag
                // still reaches the loop.
                sheet.cells[cell].f = xml.readElementText();
            } else if ((name == u"v" || name == u"t") && !cell.isEmpty()) {
                // Adds to the value instead of replacing it, because an inline text may consist of
                // several runs, each with its own t element.
                sheet.cells[cell].v += xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == u"c") {
            // Without this, a formula or text element outside a cell would be credited to the last
            // cell read.
            cell.clear();
        }
    }
    // A fresh reader is needed: the first pass skips end tags through readElementText, which would
    // upset the depth count.
    QXmlStreamReader top(AXml);
    int depth = 0;
    while (!top.atEnd()) {
        top.readNext();
        // Depth grows at each start tag: the worksheet element is 1, its children are 2. Because
        // of the short circuit other tokens do not raise it.
        if (top.isStartElement() && ++depth == 2)
            sheet.elements << top.name().toString();
        if (top.isEndElement())
            --depth;
    }
    return sheet;
}

// A cell style of a styles part as what it shows: its number format code, font, fill, border
// and alignment, as written.
QString ShownStyle(const QByteArray &AStyles, int AIndex)
{
    // Keeps the items of each list under the list's name as raw XML, so fonts[1] is the text of
    // the second font element.
    std::map<QString, QStringList> lists;
    QMap<QString, QString> formats;
    // Parsed as a QString rather than as bytes, because characterOffset counts characters and is
    // used below to cut pieces out of this same text.
    const QString text = QString::fromUtf8(AStyles);
    QXmlStreamReader xml(text);
    QString list;
    int depth = 0;
    qint64 itemStart = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // Depth 2 is a list such as fonts or cellXfs, depth 3 one item in it.
            if (depth == 2)
                list = xml.name().toString();
            // After a start tag the offset lies behind it. The nearest '<' before that point opens
            // the tag, since an attribute value cannot hold a bare '<'.
            if (depth == 3)
                itemStart = text.lastIndexOf(u'<', xml.characterOffset() - 1);
            if (xml.name() == u"numFmt")
                formats.insert(xml.attributes().value(QLatin1String("numFmtId")).toString(),
                               xml.attributes().value(QLatin1String("formatCode")).toString());
        } else if (xml.isEndElement()) {
            // Cut at the item's end tag, so elements nested in it come along. A self-closed item
            // is reported as a start and an end too and is cut the same way.
            if (depth == 3)
                lists[list] << text.mid(itemStart, xml.characterOffset() - itemStart);
            // Lowered after the check, so the end tag is judged at the same depth as its start
            // tag.
            --depth;
        }
    }
    const QString xf = lists["cellXfs"].value(AIndex);
    // The blank before the name keeps the pattern from matching the tail of a longer attribute
    // name. A missing attribute counts as 0.
    const auto attribute = [&xf](const char *AName) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" %1=\"(\\d+)\"").arg(QLatin1String(AName))).match(xf);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("0");
    };
    // A built-in format has no entry in numFmts and is shown by its number. So the title style
    // begins with "0|", and the number style with "#,##0.00|".
    const QString format = attribute("numFmtId");
    const qsizetype tagEnd = xf.indexOf(u'>') + 1;
    // Fonts, fills and borders are looked up and put in as XML. Two workbooks can therefore be
    // compared by look, even where they number their styles differently. What stands between the
    // xf tags, such as the alignment, comes last; a self-closed xf leaves that part empty.
    return formats.value(format, format) + u'|' + lists["fonts"].value(attribute("fontId").toInt()) + u'|'
           + lists["fills"].value(attribute("fillId").toInt()) + u'|' + lists["borders"].value(attribute("borderId").toInt()) + u'|'
           + xf.mid(tagEnd).remove(QRegularExpression(QStringLiteral("</xf>$")));
}

class PlanModuleCardsTest : public CatalogFixture
{
protected:
    void SetUp() override
    {
        CatalogFixture::SetUp();
        // Without the temporary folder the paths below would lead nowhere, so the test stops here.
        ASSERT_TRUE(dir.isValid());
        // Called before and after a test, so that the spreadsheet object is not carried over from
        // one test to the next.
        ReleaseExcelApp();
    }
    void TearDown() override
    {
        ReleaseExcelApp();
        // The seed lies beside the test program and not in the temporary folder, so it has to be
        // removed by hand. A seed left behind would change the outcome for a test that expects
        // none.
        QFile::remove(TfrmQorPlanProduct::SeedWorkbook());
        CatalogFixture::TearDown();
    }

    QString path(const QString &AName) const { return dir.filePath(AName); }
    // The path as the Windows program stored it: '\' between the folders, the name in capitals.
    static QString windowsPath(const QString &APath)
    {
        // Only the file name is put in capitals; the folders keep their letters and change just
        // the separators. "/tmp/x/so-mi.xlsm" becomes "\tmp\x\SO-MI.XLSM".
        const int slash = int(APath.lastIndexOf(u'/'));
        QString windows = APath.left(slash + 1) + APath.mid(slash + 1).toUpper();
        return windows.replace(u'/', u'\\');
    }
    // A template workbook with one worksheet per production step, each named by a defined name.
    void makeTemplate(const QString &APath)
    {
        office::Workbook book;
        office::Worksheet *cut = book.addSheet(QStringLiteral("Cắt vải"));
        cut->setValue(1, 1, QStringLiteral("Công đoạn cắt"));
        // Row first, then column: this is B3. In the literal template 125.5 stands in A3 instead.
        cut->setValue(3, 2, 125.5);
        book.addSheet(QStringLiteral("May"))->setValue(1, 1, QStringLiteral("Công đoạn may"));
        // The card finds a step's sheet through such a name, not through the sheet's title. The
        // quotes are needed because of the blank in the title.
        book.setName({QStringLiteral("STEP1"), QStringLiteral("='Cắt vải'!$A$1:$D$20"), QString()});
        book.setName({QStringLiteral("STEP2"), QStringLiteral("=May!$A$1:$D$20"), QString()});
        book.Save(APath);
    }
    static void makeSeed()
    {
        // The TMP folder beside the program may not exist yet, and the save needs it.
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP"));
        office::Workbook seed;
        seed.addSheet(QStringLiteral("Tổng hợp"))->setValue(1, 1, QStringLiteral("Kế hoạch sản xuất"));
        // Has to be the file SeedWorkbook() names: the tests copy the seed from there and TearDown
        // removes it there.
        seed.Save(QCoreApplication::applicationDirPath() + QStringLiteral("/TMP/excelfile.xlsm"));
    }
    // Template and user workbook rows; answers the user workbook's ID.
    qint64 workbookRows(const QString &ATemplate, const QString &AUser)
    {
        // The template row goes in first because the user row refers to its ID. Escaping matters
        // here: MySQL would read the backslashes of a Windows path as escape signs and drop them.
        const qint64 templ = insert(QStringLiteral("INSERT INTO tbl_pl_exceltemplate SET NAME='%1'").arg(SqlEscape(ATemplate)));
        return insert(QStringLiteral("INSERT INTO tbl_pl_exceluseredit SET NAME='%1', EXCELTEMPLATE_ID=%2")
                          .arg(SqlEscape(AUser))
                          .arg(templ));
    }
    qint64 productRow(qint64 AWorkbook, const QString &ACode)
    {
        // EXCELUSER_ID ties the product to its user workbook and, through that row, to the
        // template.
        return insert(QStringLiteral("INSERT INTO tbl_pl_product SET CODE='%1', NAME='Áo sơ mi nam', EXCELUSER_ID=%2")
                          .arg(ACode)
                          .arg(AWorkbook));
    }
    qint64 department(const QString &AName)
    {
        return insert(QStringLiteral("INSERT INTO tbl_pl_department SET NAME='%1'").arg(AName));
    }
    std::unique_ptr<TfrmQorPlanProduct> product(qint64 AID)
    {
        return open<TfrmQorPlanProduct>("TfrmQorPlanProduct", details(ctPlanProduct, QStringLiteral("tbl_pl_product")), AID);
    }
    // The department as chosen from the plan-department list: its row's values kept, each column
    // as "name=value" as the list gives them.
    static void chooseDepartment(TfrmQorPlanProduct &ACard, qint64 AID, const QString &AName, const QString &ASheetKey)
    {
        // An ID alone does not count as a choice. The card takes the department's name and the
        // sheet key from ArrayResult, so a department set without it is refused, as the test of
        // adding shows.
        TQorSQLLookup &lookup = *ACard.ebtDeparment_ID->SQLLookup();
        lookup.SetID(AID);
        lookup.CardDetails.ArrayResult = {QStringLiteral("ID=%1").arg(AID), QStringLiteral("NAME=") + AName,
                                          QStringLiteral("LISTPROCCESS=Cắt, Là"), QStringLiteral("SHEETNAME=") + ASheetKey};
    }
    static QStringList sheetsOf(const QString &APath)
    {
        QStringList names;
        // Opens the file from the disk, so the names are those saved and not those of a workbook
        // the card still holds.
        auto book = office::Workbook::Open(APath);
        for (int i = 0; i < book->sheetCount(); ++i)
            names << book->sheet(i)->name();
        return names;
    }
    static QStringList rowsOf(qint64 AProduct)
    {
        QStringList out;
        // Gives a row as "department|index|sheet", for example "5|1|Cắt vải" for department 5.
        // INDEX is a reserved word in MySQL and needs its backticks. Ordering by ID gives the rows
        // in the order they were added.
        auto rows = ExecuteOrRaise(cnn(), QStringLiteral("SELECT CONCAT_WS('|', DEPARTMENT_ID, `INDEX`, SHEETNAME) AS R FROM "
                                                         "tbl_pl_productdepartment WHERE PRODUCT_ID = %1 ORDER BY ID")
                                              .arg(AProduct));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("R")).AsString();
        return out;
    }

    // Belongs to the fixture object, which googletest creates anew for each test; the folder and
    // its files go when the object is destroyed.
    QTemporaryDir dir;
};

TEST_F(PlanModuleCardsTest, TheUserWorkbookIsMadeFromTheSeedBeforeTheProductCanBeSaved)
{
    const QString user = path(QStringLiteral("so-mi.xlsm"));
    // No file mau.xlsx is made in this test: creating the user workbook needs the seed, not the
    // template. The user path is stored in its Windows form, so the card has to match it with the
    // real file.
    const qint64 id = productRow(workbookRows(path(QStringLiteral("mau.xlsx")), windowsPath(user)), QStringLiteral("SP-01"));
    // Makes sure the first attempt to create the workbook finds no seed.
    QFile::remove(TfrmQorPlanProduct::SeedWorkbook());
    auto card = product(id);
    const int page = card->Pages()->indexOf(card->Page(QStringLiteral("tabDepartment")));
    // While the workbook is missing the card offers to create it and hides the department page,
    // which needs a file to copy sheets into.
    EXPECT_FALSE(card->cmdCreateFile->isHidden());
    EXPECT_FALSE(card->Pages()->isTabVisible(page));

    card->ControlAs<TQorEdit>(QStringLiteral("memMODEL"))->setText(QStringLiteral("SM-2025"));
    save(*card);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Tập tin Excel cần được tạo trước khi lưu.")});
    // "\N" means the column still has no value, so the refused save wrote nothing.
    EXPECT_EQ(stored(QStringLiteral("tbl_pl_product"), QStringLiteral("MODEL"), id), QStringLiteral("\\N"));

    sink.clear();
    // Without the seed, the message names the seed's path and no user file appears.
    card->cmdCreateFileClick();
    EXPECT_EQ(texts(), QStringList{kMissing.arg(TfrmQorPlanProduct::SeedWorkbook())});
    EXPECT_FALSE(QFile::exists(user));

    // The same card is used again: the seed is looked for at each attempt, so nothing has to be
    // reopened.
    makeSeed();
    sink.clear();
    card->cmdCreateFile->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Hệ thống đã tạo tập tin Excel cho người dùng nhập liệu thành công!")});
    EXPECT_EQ(sheetsOf(user), QStringList{QStringLiteral("Tổng hợp")});
    // With the workbook there, the button goes and the department page appears at once.
    EXPECT_TRUE(card->cmdCreateFile->isHidden());
    EXPECT_TRUE(card->Pages()->isTabVisible(page));
    // Made once: an existing workbook is never overwritten.
    office::Workbook changed;
    changed.addSheet(QStringLiteral("Đã nhập"));
    // A workbook with another sheet replaces the first, so that overwriting it from the seed would
    // show in the sheet names.
    changed.Save(user);
    sink.clear();
    card->cmdCreateFileClick();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(sheetsOf(user), QStringList{QStringLiteral("Đã nhập")});

    // The model typed before the refusal is still in its box, and this time it is stored.
    save(*card);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("tbl_pl_product"), QStringLiteral("MODEL"), id), QStringLiteral("SM-2025"));
}

TEST_F(PlanModuleCardsTest, AddingCopiesTheTemplateSheetThenWritesTheRowAndRemovingLeavesTheSheet)
{
    const QString templ = path(QStringLiteral("Mau-ke-hoach.xlsx"));
    const QString user = path(QStringLiteral("ke-hoach.xlsx"));
    makeTemplate(templ);
    makeSeed();
    // The user workbook is a copy of the seed, so it starts with the sheet "Tổng hợp" alone.
    QFile::copy(TfrmQorPlanProduct::SeedWorkbook(), user);
    const qint64 id = productRow(workbookRows(windowsPath(templ), windowsPath(user)), QStringLiteral("SP-02"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    // The file is found although the row stores its name in capitals and with backslashes.
    ASSERT_TRUE(card->cmdCreateFile->isHidden());

    // Typed, not chosen from the list: the field is emptied and nothing is added.
    card->ebtDeparment_ID->SQLLookup()->SetID(cutting);
    card->cmdAddClick();
    // Accepts 0 as well as a negative ID as the empty field.
    EXPECT_LE(card->ebtDeparment_ID->SQLLookup()->ID(), 0);
    EXPECT_TRUE(rowsOf(id).isEmpty());
    EXPECT_EQ(sheetsOf(user).size(), 1);

    // Chosen twice: two worksheets and two rows.
    for (int i = 0; i < 2; ++i) {
        // The key is in small letters while the template's name is STEP1: names are matched
        // without regard to letter case.
        chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("step1"));
        card->cmdAddClick();
        // The waiting label must be gone again once the addition is done.
        EXPECT_TRUE(card->lbWaiting->isHidden());
    }
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    const QString firstRow = QStringLiteral("%1|1|Cắt vải").arg(cutting);
    // The index counts the additions of this product, 1 and 2. Two sheets of a workbook cannot
    // share a title, so the second copy becomes "Cắt vải (2)", and its row records that title.
    EXPECT_EQ(rowsOf(id), (QStringList{firstRow, QStringLiteral("%1|2|Cắt vải (2)").arg(cutting)}));
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Tổng hợp"), QStringLiteral("Cắt vải"), QStringLiteral("Cắt vải (2)")}));
    auto reread = office::Workbook::Open(user);
    EXPECT_EQ(reread->sheet(QStringLiteral("Cắt vải"))->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
    EXPECT_DOUBLE_EQ(reread->sheet(QStringLiteral("Cắt vải (2)"))->value(3, 2).toDouble(), 125.5);
    // The entries start at grid row 1, so the second addition stands in row 2.
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcSheet, 2), QStringLiteral("Cắt vải (2)"));
    // The list's values are used once: the next addition needs a new choice.
    EXPECT_TRUE(card->ebtDeparment_ID->SQLLookup()->CardDetails.ArrayResult.isEmpty());

    // A step the template does not name: the error is shown, nothing is written.
    chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("STEP9"));
    card->cmdAdd->click();
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts().first().contains(QStringLiteral("STEP9")));
    EXPECT_EQ(rowsOf(id).size(), 2);
    // Three sheets as before: the seed's one and the two copies.
    EXPECT_EQ(sheetsOf(user).size(), 3);

    // Removing the second addition deletes its row only; its worksheet stays.
    sink.clear();
    // The answer is queued beforehand, because the question comes up inside cmdRemoveClick.
    sink.answer(6);
    // The focused grid row decides which addition is removed. Both rows have the same department,
    // so choosing by department would be ambiguous.
    card->grDeparments->FocusCell(TfrmQorPlanProduct::dcName, 2);
    card->cmdRemoveClick();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Bạn có chắc chắn muốn gỡ bỏ bộ phận không?")});
    EXPECT_EQ(rowsOf(id), QStringList{firstRow});
    EXPECT_EQ(sheetsOf(user).size(), 3);
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcName, 2), QString());

    // Reopened, the card lists what is stored, the moment of its addition in the program's date
    // format (month first here).
    qortest::DateFormatScope format;
    // Set before the card is reopened, since the times are put into the grid as text while it
    // loads.
    format.Use("MM/dd/yyyy");
    auto again = product(id);
    EXPECT_EQ(again->grDeparments->Cells(TfrmQorPlanProduct::dcName, 1), QStringLiteral("Tổ cắt"));
    // Only the beginning is compared; the time of day after the date differs from run to run.
    EXPECT_TRUE(again->grDeparments->Cells(TfrmQorPlanProduct::dcTime, 1).startsWith(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))))
        << again->grDeparments->Cells(TfrmQorPlanProduct::dcTime, 1).toStdString();
    EXPECT_EQ(again->grDeparments->Cells(TfrmQorPlanProduct::dcSheet, 1), QStringLiteral("Cắt vải"));
    again->Pages()->setCurrentIndex(1);
    screenshot(*again, QStringLiteral("plan-product-departments.png"));
    again->Pages()->setCurrentIndex(0);
    screenshot(*again, QStringLiteral("plan-product.png"));
}

// The department is chosen as the user chooses it: the edit's button opens the plan-department
// list (department, its steps, the step's sheet key), and the row picked there is added with its
// own name and the template sheet its key names.
TEST_F(PlanModuleCardsTest, ADepartmentPickedInItsListIsAddedWithItsSheet)
{
    RegisterCoreCardList();
    // Lookups list their rows as the program sets them up at start, while this test runs.
    TQorCustomCardListForm programLists;
    programLists.Connection = &cnn();
    SetupListLauncher(programLists, true);
    // Remembers the launcher in force when it is created and puts it back when the test ends, also
    // when an ASSERT leaves early. It is declared after programLists and so destroyed before it,
    // which keeps the default launcher from pointing at a form that is gone.
    struct Restore
    {
        TQorCardListLauncher *previous = DefaultCardListLauncher();
        ~Restore() { SetDefaultCardListLauncher(previous); }
    } restore;
    // Comes after the object above has been created; otherwise that object would remember this
    // launcher as the previous one.
    SetDefaultCardListLauncher(&programLists);

    const QString templ = path(QStringLiteral("Mau.xlsx"));
    const QString user = path(QStringLiteral("ke-hoach.xlsx"));
    makeTemplate(templ);
    makeSeed();
    QFile::copy(TfrmQorPlanProduct::SeedWorkbook(), user);
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-07"));
    // There are two departments, and the one picked later is not the first inserted, so taking
    // simply the first row would show.
    const qint64 sewing = department(QStringLiteral("Tổ may"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    for (const auto &[dept, step, key] : {std::tuple{sewing, "May thân", "STEP2"}, std::tuple{cutting, "Cắt vải", "STEP1"}}) {
        // The step carries the sheet key, and a link row joins it to the department. The list has
        // to bring the three tables together to offer name, steps and key in one row.
        const qint64 process = insert(QStringLiteral("INSERT INTO tbl_pl_proccess SET NAME='%1', SHEETNAME='%2'")
                                          .arg(QString::fromUtf8(step), QString::fromLatin1(key)));
        insert(QStringLiteral("INSERT INTO tbl_pl_departmentproccess SET DEPARTMENT_ID=%1, PROCCESS_ID=%2").arg(dept).arg(process));
    }
    auto card = product(id);
    ASSERT_NE(card->ebtDeparment_ID->Button(), nullptr);

    ui::ScriptedModalRunner runner;
    // While this object lives, a dialog opened modally is handed to the script instead of waiting
    // for a user.
    ui::ScopedModalRunner inUse{runner};
    int listed = 0;
    // Queued before the click, since the click returns only after the dialog has closed.
    runner.then([&](QDialog &ADialog) {
        // The cast to a reference throws if some other dialog was opened, which fails the test at
        // that point.
        auto &list = dynamic_cast<TfrmCoreCardList &>(ADialog);
        listed = list.grd->DataRowCount();
        // The row is picked by its ID, so its position in the list does not matter.
        testsupport::ChooseTickedRows(list, {int(cutting)});
    });
    card->ebtDeparment_ID->Button()->click();
    EXPECT_EQ(runner.opened(), 1);
    // Read inside the dialog, as the list is gone by the time the click returns: one row for each
    // of the two departments.
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(card->ebtDeparment_ID->SQLLookup()->ID(), cutting);
    // The row's values as the list gives them: ID, name, steps, sheet key.
    EXPECT_EQ(card->ebtDeparment_ID->SQLLookup()->CardDetails.ArrayResult,
              (QStringList{QStringLiteral("ID=%1").arg(cutting), QStringLiteral("NAME=Tổ cắt"), QStringLiteral("LISTPROCCESS=Cắt vải"),
                           QStringLiteral("SHEETNAME=STEP1")}));

    card->cmdAdd->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // The row and the sheet follow from the picked key alone: STEP1 leads to the sheet "Cắt vải".
    EXPECT_EQ(rowsOf(id), QStringList{QStringLiteral("%1|1|Cắt vải").arg(cutting)});
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcName, 1), QStringLiteral("Tổ cắt"));
    EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcSheet, 1), QStringLiteral("Cắt vải"));
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Tổng hợp"), QStringLiteral("Cắt vải")}));
}

TEST_F(PlanModuleCardsTest, AddingADepartmentKeepsEveryPartOfTheUsersMacroWorkbook)
{
    const QString templ = path(QStringLiteral("Mau.xlsx"));
    const QString user = qortest::WriteMacroWorkbook(path(QStringLiteral("ke-hoach.xlsm")));
    makeTemplate(templ);
    // Taken before the card is opened, so the comparison covers whatever the card does to the
    // file.
    const QMap<QString, QByteArray> before = qortest::PackageParts(user);
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-05"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("STEP1"));
    card->cmdAdd->click();
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(rowsOf(id), QStringList{QStringLiteral("%1|1|Cắt vải").arg(cutting)});

    // The formula in its bold red font, the name, the macro project and the macro-enabled type
    // stay as they were; the sheet list, relationships and content types only gain the new sheet.
    const QMap<QString, QByteArray> after = qortest::PackageParts(user);
    const QStringList listing = {QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels"),
                                 QStringLiteral("[Content_Types].xml")};
    // Walks over the old parts, so new parts may be added, but none of the old may change or
    // vanish: a missing part reads as empty and differs. The three listing parts must hold their
    // old bytes with something put in, and "<changed>" would mean more was altered.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (listing.contains(it.key()))
            EXPECT_NE(qortest::InsertedRun(*it, after.value(it.key())), QByteArray("<changed>")) << it.key().toStdString();
        else
            EXPECT_EQ(after.value(it.key()), *it) << it.key().toStdString();
    }
    // Without the macro-enabled type a spreadsheet program would refuse the .xlsm file or ignore
    // its macros.
    EXPECT_TRUE(after.value(QStringLiteral("[Content_Types].xml")).contains("sheet.macroEnabled.main+xml"));
    auto reread = office::Workbook::Open(user);
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Kế hoạch"), QStringLiteral("Cắt vải")}));
    // Row 3, column 2 of the template's sheet, read back from the copy.
    EXPECT_DOUBLE_EQ(reread->sheet(QStringLiteral("Cắt vải"))->value(3, 2).toDouble(), 125.5);
}

TEST_F(PlanModuleCardsTest, ADepartmentSheetIsCopiedWholeWithItsFormulasStylesWidthsAndMerges)
{
    // Uses the literal template, since merges, styles, formulas and a drawing are what is under
    // test here.
    const QString templ = qortest::WritePackage(path(QStringLiteral("Mau.xlsx")), PlanTemplateParts());
    const QString user = qortest::WriteMacroWorkbook(path(QStringLiteral("ke-hoach.xlsm")));
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-06"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    // Two copies are needed: the first can keep the sheet's title, and only the second shows
    // whether references follow a changed one.
    for (int i = 0; i < 2; ++i) {
        chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), QStringLiteral("STEP1"));
        card->cmdAdd->click();
    }
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(sheetsOf(user), (QStringList{QStringLiteral("Kế hoạch"), QStringLiteral("Cắt vải"), QStringLiteral("Cắt vải (2)")}));

    // The user's workbook holds sheet1.xml: the copies are the next free parts, sheet2 and sheet3.
    const QMap<QString, QByteArray> parts = qortest::PackageParts(user);
    const PartSheet first = ReadPartSheet(parts.value(QStringLiteral("xl/worksheets/sheet2.xml")));
    const PartSheet second = ReadPartSheet(parts.value(QStringLiteral("xl/worksheets/sheet3.xml")));
    // The user's styles part has cell styles 0 and 1; the template's number style (2), met first
    // as column B's style, and its title style (1) are new to it, so they come after as 2 and 3.
    // Strings of the template's table are the cells' own text; the formulas that name the
    // template sheet name the copy.
    const std::map<QString, PartCell> expected{
        {QStringLiteral("A1"), {QStringLiteral("3"), QStringLiteral("inlineStr"), {}, QStringLiteral("Công đoạn cắt")}},
        {QStringLiteral("B1"), {QStringLiteral("3"), {}, {}, {}}},
        {QStringLiteral("C1"), {QStringLiteral("3"), {}, {}, {}}},
        {QStringLiteral("A3"), {QStringLiteral("2"), {}, {}, QStringLiteral("125.5")}},
        {QStringLiteral("B3"), {{}, {}, {}, QStringLiteral("4")}},
        {QStringLiteral("C3"), {QStringLiteral("2"), {}, QStringLiteral("A3*B3"), QStringLiteral("502")}},
        {QStringLiteral("D3"), {{}, {}, QStringLiteral("'Cắt vải (2)'!A3+SUM('Cắt vải (2)'!B3:B3)"), QStringLiteral("129.5")}},
        {QStringLiteral("E3"), {{}, QStringLiteral("str"), QStringLiteral("IF(A3>0,\"'Cắt vải'!A1\",May!A1)"), QStringLiteral("'Cắt vải'!A1")}},
        {QStringLiteral("F3"), {{}, QStringLiteral("inlineStr"), {}, QStringLiteral("Tổ cắt")}},
    };
    // D3 had the sheet's name in two letter cases, and both references now name the copy. In E3
    // the name inside the quoted text stays "Cắt vải", and May!A1 still names May. The shared
    // string of F3, written in two runs, arrives as the plain text "Tổ cắt". B3 had no style and
    // has none now.
    EXPECT_EQ(second.cells, expected);
    // The first copy has the template sheet's own title. The reference written in other letter
    // cases still comes out in the spelling of the title.
    EXPECT_EQ(first.cells.at(QStringLiteral("D3")).f, QStringLiteral("'Cắt vải'!A3+SUM('Cắt vải'!B3:B3)"));
    // Style 2 is the user workbook's number here. That it equals the template's is chance: the
    // title style went from 1 to 3.
    EXPECT_EQ(second.cols, (QStringList{QStringLiteral("min=1 max=1 width=24.5 customWidth=1"),
                                        QStringLiteral("min=2 max=3 width=12 style=2 customWidth=1")}));
    // Row 1 keeps its height of 30, and row 2, absent in the template, is not made up.
    EXPECT_EQ(second.rows, (QStringList{QStringLiteral("r=1 ht=30 customHeight=1"), QStringLiteral("r=3")}));
    EXPECT_EQ(second.merges, QStringList{QStringLiteral("A1:C1")});
    // The template's selected view is not: the user's own sheet stays the one selected.
    EXPECT_EQ(first.views, QStringList{QStringLiteral("workbookViewId=0")});
    // The selected mark is gone while the reference to the workbook's view stays.
    EXPECT_EQ(second.views, QStringList{QStringLiteral("workbookViewId=0")});
    // The user's styles had no differential style: the template's first is the user's first.
    EXPECT_EQ(second.conditions, (QStringList{QStringLiteral("type=expression dxfId=0 priority=1"), QStringLiteral("'Cắt vải (2)'!$C$3>500")}));
    // The drawing hangs on the template's relationships and the macro name on its macro project.
    EXPECT_EQ(second.elements, (QStringList{QStringLiteral("sheetPr"), QStringLiteral("dimension"), QStringLiteral("sheetViews"),
                                            QStringLiteral("sheetFormatPr"), QStringLiteral("cols"), QStringLiteral("sheetData"),
                                            QStringLiteral("mergeCells"), QStringLiteral("conditionalFormatting"), QStringLiteral("pageMargins")}));
    // The sheetPr element itself is copied; only the macro name in it is left out.
    EXPECT_FALSE(parts.value(QStringLiteral("xl/worksheets/sheet3.xml")).contains("codeName"));

    // Each copied style shows what the template's shows, and the user's own styles keep their numbers.
    const QByteArray userStyles = parts.value(QStringLiteral("xl/styles.xml"));
    // The function returns the same bytes that were written to the template file, so they need not
    // be read back.
    const QByteArray templStyles = PlanTemplateParts().value("xl/styles.xml");
    EXPECT_EQ(ShownStyle(userStyles, 3),
              QStringLiteral("0|<font><b/><sz val=\"14\"/><color rgb=\"FF0000FF\"/><name val=\"Arial\"/></font>|"
                             "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill>|"
                             "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom style=\"thin\"/><diagonal/></border>|"
                             "<alignment horizontal=\"center\"/>"));
    // The numbers differ, 3 against 1, but what the styles show must be equal.
    EXPECT_EQ(ShownStyle(userStyles, 3), ShownStyle(templStyles, 1));
    EXPECT_EQ(ShownStyle(userStyles, 2), ShownStyle(templStyles, 2));
    EXPECT_TRUE(ShownStyle(userStyles, 2).startsWith(QStringLiteral("#,##0.00|")));
    // Styles 0 and 1 were in use by the user's own cells before the addition. Had they been
    // renumbered, those cells would look different.
    const QByteArray ownStyles = qortest::MacroWorkbookParts().value("xl/styles.xml");
    for (int style : {0, 1})
        EXPECT_EQ(ShownStyle(userStyles, style), ShownStyle(ownStyles, style)) << style;

    // Read back, the copy's cells are the template's.
    auto reread = office::Workbook::Open(user);
    const office::Worksheet *copy = reread->sheet(QStringLiteral("Cắt vải (2)"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
    // Row 3, column 6 is F3, the text that was rich in the template.
    EXPECT_EQ(copy->value(3, 6).toString(), QStringLiteral("Tổ cắt"));
    EXPECT_DOUBLE_EQ(copy->value(3, 3).toDouble(), 502);   // 125.5 * 4
    EXPECT_EQ(copy->numberFormat(3, 1), QStringLiteral("#,##0.00"));
}

TEST_F(PlanModuleCardsTest, AStepWithoutItsTemplateSheetWritesNothing)
{
    const QString templ = qortest::WritePackage(path(QStringLiteral("Mau.xlsx")), PlanTemplateParts());
    const QString user = qortest::WriteMacroWorkbook(path(QStringLiteral("ke-hoach.xlsm")));
    // Both keys are compared with this one snapshot, so a trace left by the first would fail the
    // second as well.
    const QMap<QString, QByteArray> before = qortest::PackageParts(user);
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-08"));
    const qint64 cutting = department(QStringLiteral("Tổ cắt"));
    auto card = product(id);
    // STEP9 is no name of the template; STEP3 names a sheet it lacks.
    for (const QString key : {QStringLiteral("STEP9"), QStringLiteral("STEP3")}) {
        // Drops the message of the pass before, so exactly one message is expected for each key.
        sink.clear();
        chooseDepartment(*card, cutting, QStringLiteral("Tổ cắt"), key);
        card->cmdAdd->click();
        ASSERT_EQ(texts().size(), 1) << key.toStdString();
        EXPECT_TRUE(texts().first().contains(key)) << texts().first().toStdString();
        // Compares all parts byte by byte: the file must be as it was, not merely have the same
        // sheets.
        EXPECT_EQ(qortest::PackageParts(user), before) << key.toStdString();
        EXPECT_TRUE(rowsOf(id).isEmpty()) << key.toStdString();
        // The grid is not filled in advance either, so its first entry row stays blank after a
        // refused addition.
        EXPECT_EQ(card->grDeparments->Cells(TfrmQorPlanProduct::dcName, 1), QString());
    }
}

TEST_F(PlanModuleCardsTest, OpenExcelHandsTheUsersWorkbookToTheSpreadsheetProgram)
{
    const QString user = qortest::WriteMacroWorkbook(path(QStringLiteral("ke-hoach.xlsm")));
    const qint64 id = productRow(workbookRows(path(QStringLiteral("mau.xlsx")), windowsPath(user)), QStringLiteral("SP-07"));
    QStringList opened;
    // The opener below reads this through a reference, so changing it later turns refusal into
    // success without a new opener.
    bool programTakesIt = false;
    // Stands in for the system's way of opening a document and records the paths it is given. It
    // refers to locals of this test, so the previous opener is put back at the end.
    const TDocumentOpener previous = SetDocumentOpener([&](const QString &APath) {
        opened << APath;
        return programTakesIt;
    });
    auto card = product(id);
    ASSERT_FALSE(card->cmdOpenExcel->isHidden());

    // No program takes the workbook: said, and the button stays for another try.
    card->cmdOpenExcel->click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Không mở được tệp \"%1\": máy chưa có chương trình bảng tính nào mở được loại tệp "
                                                  "này.").arg(user)});
    EXPECT_FALSE(card->cmdOpenExcel->isHidden());

    // The file as it is on the disk, whatever letter case and separators the row stores it with.
    sink.clear();
    programTakesIt = true;
    card->cmdOpenExcel->click();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // Two calls, the refused one and the accepted one, both with the real path although the row
    // stores capitals and backslashes.
    EXPECT_EQ(opened, (QStringList{user, user}));
    // Once the workbook has been handed over the button goes, unlike after the refusal.
    EXPECT_TRUE(card->cmdOpenExcel->isHidden());

    QFile::remove(user);
    card->cmdOpenExcelClick();
    // With the file gone there is no real path to show, so the message gives the path as the row
    // stores it.
    EXPECT_EQ(texts(), QStringList{kMissing.arg(windowsPath(user))});
    // Still two: a missing file is reported without asking the opener.
    EXPECT_EQ(opened.size(), 2);
    SetDocumentOpener(previous);
}

TEST_F(PlanModuleCardsTest, AMissingTemplateIsNamedAndNothingIsWritten)
{
    const QString user = path(QStringLiteral("ke-hoach-2.xlsx"));
    makeSeed();
    // The user workbook is there, so the missing template is the one thing that can stop the
    // addition.
    QFile::copy(TfrmQorPlanProduct::SeedWorkbook(), user);
    const QString templ = path(QStringLiteral("khong-co.xlsx"));
    const qint64 id = productRow(workbookRows(templ, user), QStringLiteral("SP-03"));
    const qint64 sewing = department(QStringLiteral("Tổ may"));
    auto card = product(id);
    chooseDepartment(*card, sewing, QStringLiteral("Tổ may"), QStringLiteral("STEP2"));
    card->cmdAddClick();
    // This path was stored unchanged, so it appears in the message just as it was built here.
    EXPECT_EQ(texts(), QStringList{kMissing.arg(templ)});
    EXPECT_TRUE(rowsOf(id).isEmpty());
}

TEST_F(PlanModuleCardsTest, TheWorkbookCardsTakeTheirPathsFromTheDialogs)
{
    // The user workbook: only a file still to be made is taken.
    auto userCard = open<TfrmQorExcelUserEdit>("TfrmQorExcelUserEdit", details(ctPlanExcelUserEdit, QStringLiteral("tbl_pl_exceluseredit")));
    auto *name = userCard->ControlAs<TQorEdit>(QStringLiteral("memNAME"));
    const QString existing = path(QStringLiteral("da-co.xlsx"));
    // A workbook without content is enough, since what matters for the choice is that the file
    // exists.
    office::Workbook().Save(existing);
    // The existing file is picked first and the new one after it, on the same card.
    for (const QString &chosen : {existing, path(QStringLiteral("moi.xlsx"))}) {
        // A script of its own for each pick, so problems() speaks of that one dialog.
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            auto &files = static_cast<QFileDialog &>(ADialog);
            EXPECT_EQ(files.windowTitle(), QStringLiteral("LƯU TẬP TIN EXCEL CHIA SẺ NGƯỜI DÙNG"));
            // selectFile stands for the user's choice; the dialog is then closed as accepted.
            files.selectFile(chosen);
            // done is protected in QFileDialog but public in QDialog. Through the base class the
            // call compiles, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog &>(files).done(QDialog::Accepted);
        });
        ui::ScopedModalRunner scoped(runner);
        userCard->cmdBrowse->click();
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    }
    // The box holds the path that was free, exactly as chosen.
    EXPECT_EQ(name->text(), path(QStringLiteral("moi.xlsx")));

    // The template: an existing workbook, saved as the row's name.
    auto templCard = open<TfrmQorPlanExcelTemplate>("TfrmQorPlanExcelTemplate",
                                                    details(ctPlanExcelTemplate, QStringLiteral("tbl_pl_exceltemplate")));
    ui::ScriptedModalRunner runner;
    runner.then([&](QDialog &ADialog) {
        auto &files = static_cast<QFileDialog &>(ADialog);
        EXPECT_EQ(files.windowTitle(), QStringLiteral("MỞ TẬP TIN eXCEL MẪU"));
        files.selectFile(existing);
        static_cast<QDialog &>(files).done(QDialog::Accepted);
    });
    {
        // The scripted runner covers the browse click alone; the save after the block runs without
        // it.
        ui::ScopedModalRunner scoped(runner);
        templCard->cmdBrowse->click();
    }
    save(*templCard);
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    // The path is escaped in the query as it has to be in the save, so the two agree even where it
    // holds special signs.
    EXPECT_EQ(count(QStringLiteral("tbl_pl_exceltemplate"), QStringLiteral("NAME='%1'").arg(SqlEscape(existing))), 1);
}

} // namespace
} // namespace catalogtest
