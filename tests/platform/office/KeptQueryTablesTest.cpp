// The queries kept in a workbook's package: each connection read back as it was given, none
// stored with its password, and every relationship the save adds under an Id of its own.
#include "platform/office/Workbook.h"
#include "support/MacroWorkbook.h"

#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using qortest::PackageParts;

const QString kQuerySheet = QStringLiteral("Kế hoạch");

// A query whose result stands at D1:E3 of the sheet, under the sheet's name for it, as the
// spreadsheet SQL keeps one.
void KeepQuery(office::Workbook &book, const QString &sheet, const QString &name, const QString &connection)
{
    office::QueryTable table;
    table.name = name;
    table.result = {sheet, 1, 4, 3, 2};
    table.connection = connection;
    table.commandText = QStringLiteral("SELECT Mã, Giá FROM [Hàng$] WHERE Giá < ? AND Tên <> '\"&<>'");
    table.sourceSql = QStringLiteral("SELECT Mã, Giá FROM [Hàng$] WHERE Giá < RANGE(A1) AND Tên <> '\"&<>' -- 100% + 5");
    table.parameters.append({QStringLiteral("ZentabParam_Range1"), {sheet, 1, 1, 1, 1}, 2, true});
    book.addQueryTable(std::move(table));
    book.setName({name, QStringLiteral("=$D$1:$E$3"), sheet});
}

// The query read back from the file, by name.
const office::QueryTable *QueryReadBack(const office::Workbook &book, const QString &name)
{
    for (const auto &t : book.queryTables())
        if (t->name == name)
            return t.get();
    return nullptr;
}

// Every Id the part's relationships hold, in order, however their attributes are quoted.
QStringList RelationshipIds(const QByteArray &part)
{
    QStringList ids;
    QXmlStreamReader xml(part);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship")
            ids << xml.attributes().value(QLatin1String("Id")).toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ids;
}

class KeptQueryTablesTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ke-hoach.xlsm")); }
    // The plan workbook saved with a query on the connection; answers the book saved.
    std::unique_ptr<office::Workbook> SavedWithQuery(const QString &connection)
    {
        qortest::WriteMacroWorkbook(path());
        auto book = office::Workbook::Open(path());
        KeepQuery(*book, kQuerySheet, QStringLiteral("KetQua"), connection);
        book->Save(path());
        return book;
    }
    QTemporaryDir dir;
};

// The connection comes back as the query had it, whatever characters it holds; the file names it
// an ODBC connection once, with "ODBC;" before it when it had none. The texts run again come
// back whole too.
TEST_F(KeptQueryTablesTest, AConnectionKeepsItsTextWholeWhenReadBack)
{
    const struct
    {
        QString connection;
        QString stored;   // as connections.xml holds it
    } cases[] = {
        {QStringLiteral("DSN=Kho hàng;DBQ=C:\\Dữ liệu\\Sổ bán.xls;DriverId=790"),
         QStringLiteral("ODBC;DSN=Kho hàng;DBQ=C:\\Dữ liệu\\Sổ bán.xls;DriverId=790")},
        {QStringLiteral("ODBC;DSN=Kho;"), QStringLiteral("ODBC;DSN=Kho;")},
        {QStringLiteral("odbc;DSN=Kho"), QStringLiteral("odbc;DSN=Kho")},
        {QStringLiteral("Driver={Microsoft Excel Driver (*.xls, *.xlsx)};DBQ=D:\\A&B <Kho>\\\"báo cáo\".xlsx;ReadOnly=1"),
         QStringLiteral("ODBC;Driver={Microsoft Excel Driver (*.xls, *.xlsx)};DBQ=D:\\A&amp;B &lt;Kho&gt;\\&quot;báo cáo&quot;.xlsx;ReadOnly=1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        const auto book = SavedWithQuery(c.connection);

        const QString connections = QString::fromUtf8(PackageParts(path()).value(QStringLiteral("xl/connections.xml")));
        EXPECT_TRUE(connections.contains(QStringLiteral("connection=\"%1\"").arg(c.stored))) << connections.toStdString();
        auto reread = office::Workbook::Open(path());
        const office::QueryTable *query = QueryReadBack(*reread, QStringLiteral("KetQua"));
        ASSERT_NE(query, nullptr);
        const office::QueryTable &was = *book->queryTables().front();
        EXPECT_EQ(query->connection, c.connection);
        EXPECT_EQ(query->commandText, was.commandText);
        EXPECT_EQ(query->sourceSql, was.sourceSql);
        EXPECT_EQ((std::array{query->result.row, query->result.column, query->result.rows, query->result.columns}),
                  (std::array{1, 4, 3, 2}));
    }
}

// A connection's password is not written into the file, in any of the forms a connection
// carries one: PWD or Password, any key ending in "Password", a value in braces or quotes that
// holds a ";", blanks around the key. Every other item of the text stays, in its order.
TEST_F(KeptQueryTablesTest, AConnectionIsStoredWithoutItsPassword)
{
    const struct
    {
        QString connection;
        QString readBack;
    } cases[] = {
        {QStringLiteral("DSN=Kho;UID=sa;PWD=Kín#2026;"), QStringLiteral("DSN=Kho;UID=sa;")},
        {QStringLiteral("Password=Kín#2026;Server=may-chu;User ID=sa"), QStringLiteral("Server=may-chu;User ID=sa")},
        {QStringLiteral("Driver={SQL Server};Server=may-chu;PWD={Kín;2026}"), QStringLiteral("Driver={SQL Server};Server=may-chu")},
        {QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\kho.accdb;Jet OLEDB:Database Password=\"Kín;2026\""),
         QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=C:\\kho.accdb")},
        {QStringLiteral(" pwd = Kín#2026 ;DSN=Kho"), QStringLiteral("DSN=Kho")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        SavedWithQuery(c.connection);

        const QMap<QString, QByteArray> parts = PackageParts(path());
        for (auto it = parts.cbegin(); it != parts.cend(); ++it)
            EXPECT_FALSE(QString::fromUtf8(*it).contains(QStringLiteral("Kín"))) << it.key().toStdString();
        auto reread = office::Workbook::Open(path());
        const office::QueryTable *query = QueryReadBack(*reread, QStringLiteral("KetQua"));
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(query->connection, c.readBack);
    }
}

// Two sheets and a query added in one save, then a sheet and a query on a new sheet in another:
// every relationship of the workbook and of each sheet has an Id none other has, whatever the Ids
// the file had (rId1, rId7 quoted with apostrophes, rId3: the next is rId8), and each sheet reads
// back its own cells.
TEST_F(KeptQueryTablesTest, TheWorkbooksRelationshipsKeepDistinctIds)
{
    QMap<QByteArray, QByteArray> parts = qortest::MacroWorkbookParts();
    parts["xl/_rels/workbook.xml.rels"].replace("Id=\"rId2\"", "Id = 'rId7'");
    parts["xl/worksheets/_rels/sheet1.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id='rId2' Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/printerSettings\" "
        "Target=\"../printerSettings/printerSettings1.bin\"/></Relationships>";
    parts["xl/printerSettings/printerSettings1.bin"] = QByteArray(64, '\x01');
    qortest::WritePackage(path(), parts);

    auto book = office::Workbook::Open(path());
    book->addSheet(QStringLiteral("Tổ cắt"))->setValue(1, 1, QStringLiteral("cắt"));
    book->addSheet(QStringLiteral("Tổ may"))->setValue(1, 1, QStringLiteral("may"));
    KeepQuery(*book, kQuerySheet, QStringLiteral("KetQua"), QStringLiteral("DSN=Kho"));
    book->Save(path());
    auto reread = office::Workbook::Open(path());
    reread->addSheet(QStringLiteral("Tổ là"))->setValue(1, 1, QStringLiteral("là"));
    KeepQuery(*reread, QStringLiteral("Tổ cắt"), QStringLiteral("KetQuaCat"), QStringLiteral("DSN=Cat"));
    reread->Save(path());

    const QMap<QString, QByteArray> saved = PackageParts(path());
    // Two sheets, the connections, then the third sheet: rId8 .. rId11 after rId1, rId7 and rId3.
    EXPECT_EQ(RelationshipIds(saved.value(QStringLiteral("xl/_rels/workbook.xml.rels"))),
              (QStringList{"rId1", "rId7", "rId3", "rId8", "rId9", "rId10", "rId11"}));
    for (const char *sheetRelationships : {"xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/_rels/sheet2.xml.rels"}) {
        const QStringList ids = RelationshipIds(saved.value(QString::fromLatin1(sheetRelationships)));
        EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size()) << sheetRelationships << ": " << ids.join(u' ').toStdString();
    }
    EXPECT_EQ(RelationshipIds(saved.value(QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"))), (QStringList{"rId2", "rId3"}));

    auto last = office::Workbook::Open(path());
    ASSERT_EQ(last->sheetCount(), 4);
    EXPECT_DOUBLE_EQ(last->sheet(0)->value(1, 1).toDouble(), 2);
    EXPECT_EQ(last->sheet(1)->value(1, 1).toString(), QStringLiteral("cắt"));
    EXPECT_EQ(last->sheet(2)->value(1, 1).toString(), QStringLiteral("may"));
    EXPECT_EQ(last->sheet(3)->value(1, 1).toString(), QStringLiteral("là"));
    ASSERT_NE(QueryReadBack(*last, QStringLiteral("KetQua")), nullptr);
    ASSERT_NE(QueryReadBack(*last, QStringLiteral("KetQuaCat")), nullptr);
    EXPECT_EQ(QueryReadBack(*last, QStringLiteral("KetQua"))->connection, QStringLiteral("DSN=Kho"));
    EXPECT_EQ(QueryReadBack(*last, QStringLiteral("KetQuaCat"))->connection, QStringLiteral("DSN=Cat"));
}

// A kept query changed after the workbook was saved (its text, parameter cells and connection, as
// running the spreadsheet SQL again at its place changes them) is written again in its own
// entries; the other query's entries and the user's cells stay byte for byte, and a save with no
// change rewrites nothing.
TEST_F(KeptQueryTablesTest, AChangedQueryIsWrittenAgainAndNoOtherEntry)
{
    qortest::WriteMacroWorkbook(path());
    {
        auto book = office::Workbook::Open(path());
        book->addSheet(QStringLiteral("Tổ cắt"))->setValue(9, 1, QStringLiteral("Ghi chú của người dùng"));
        KeepQuery(*book, kQuerySheet, QStringLiteral("KetQua"), QStringLiteral("DSN=Kho"));
        KeepQuery(*book, QStringLiteral("Tổ cắt"), QStringLiteral("KetQuaCat"), QStringLiteral("DSN=Cat"));
        book->Save(path());
    }
    const QMap<QString, QByteArray> first = PackageParts(path());
    // The other query's connection element as the first save wrote it.
    const auto elementOf = [](const QByteArray &connections, const char *name) {
        const qsizetype from = connections.lastIndexOf("<connection ", connections.indexOf(QByteArray("name=\"") + name + '"'));
        return connections.mid(from, connections.indexOf("</connection>", from) - from);
    };
    const QByteArray otherBefore = elementOf(first.value(QStringLiteral("xl/connections.xml")), "KetQuaCat");
    ASSERT_FALSE(otherBefore.isEmpty());

    auto book = office::Workbook::Open(path());
    office::QueryTable *changed = book->queryTableAt(kQuerySheet, 1, 4);
    ASSERT_NE(changed, nullptr);
    changed->commandText = QStringLiteral("SELECT Mã, Tồn FROM [Kho$] WHERE Ngày > ? AND Kho = ?");
    changed->sourceSql = QStringLiteral("SELECT Mã, Tồn FROM [Kho$] WHERE Ngày > RANGE(B2) AND Kho = RANGE(C2)");
    changed->parameters = {{QStringLiteral("ZentabParam_Range1"), {kQuerySheet, 2, 2, 1, 1}, 9, true},
                           {QStringLiteral("ZentabParam_Range2"), {kQuerySheet, 2, 3, 1, 1}, -8, true}};
    changed->connection = QStringLiteral("DSN=Kho mới;UID=sa;PWD=Kín#2026;");
    book->Save(path());

    const QMap<QString, QByteArray> second = PackageParts(path());
    const QByteArray connections = second.value(QStringLiteral("xl/connections.xml"));
    EXPECT_EQ(connections.count("<connection "), 2) << "the changed query replaced its own connection";
    EXPECT_FALSE(connections.contains("Kín#2026"));
    EXPECT_EQ(elementOf(connections, "KetQuaCat"), otherBefore);
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        if (it.key() != QStringLiteral("xl/connections.xml"))
            EXPECT_EQ(second.value(it.key()), *it) << it.key().toStdString();

    auto reread = office::Workbook::Open(path());
    const office::QueryTable *query = QueryReadBack(*reread, QStringLiteral("KetQua"));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->commandText, QStringLiteral("SELECT Mã, Tồn FROM [Kho$] WHERE Ngày > ? AND Kho = ?"));
    EXPECT_EQ(query->sourceSql, QStringLiteral("SELECT Mã, Tồn FROM [Kho$] WHERE Ngày > RANGE(B2) AND Kho = RANGE(C2)"));
    EXPECT_EQ(query->connection, QStringLiteral("DSN=Kho mới;UID=sa;"));
    ASSERT_EQ(query->parameters.size(), 2);
    EXPECT_EQ((std::tuple(query->parameters[0].name, query->parameters[0].cell.row, query->parameters[0].cell.column,
                          query->parameters[0].type)),
              (std::tuple(QStringLiteral("ZentabParam_Range1"), 2, 2, 9)));
    EXPECT_EQ((std::tuple(query->parameters[1].cell.row, query->parameters[1].cell.column, query->parameters[1].type)),
              (std::tuple(2, 3, -8)));
    const office::QueryTable *other = QueryReadBack(*reread, QStringLiteral("KetQuaCat"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->connection, QStringLiteral("DSN=Cat"));
    EXPECT_EQ(other->sourceSql, QStringLiteral("SELECT Mã, Giá FROM [Hàng$] WHERE Giá < RANGE(A1) AND Tên <> '\"&<>' -- 100% + 5"));
    EXPECT_EQ(reread->sheet(QStringLiteral("Tổ cắt"))->value(9, 1).toString(), QStringLiteral("Ghi chú của người dùng"));

    // Saved again unchanged (the password it runs with is not in the file): nothing is rewritten.
    book->Save(path());
    EXPECT_EQ(PackageParts(path()), second);
}

} // namespace
