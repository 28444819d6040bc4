// Kept workbooks whose parts say more than their text shows: a row that a DOCTYPE entity brings,
// a relationships or content-types part ending with a comment that looks like its root's end, two
// parts of one name, and a change the file format cannot hold. The save either writes a file that
// opens again with what was written, or refuses naming the part and leaves the user's file byte
// for byte as it was.
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "support/MacroWorkbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <functional>

namespace {

using qortest::MacroWorkbookParts;
using qortest::PackageParts;

class KeptHostileFilesTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("ke-hoach.xlsm")); }
    QString write(const QMap<QByteArray, QByteArray> &parts) { return qortest::WritePackage(path(), parts); }
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The error a call raises; empty when it raises none.
    static QString errorOf(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const qor::Error &e) {
            return e.text();
        }
        return QString();
    }
    QTemporaryDir dir;
};

// Row 2 (A2 = 3) comes from an entity the sheet declares: its place in the sheet's text is the
// entity's reference, where a cell cannot be written.
TEST_F(KeptHostileFilesTest, ARowFromAnEntityIsRefusedNamingThePartAndTheFileStays)
{
    QMap<QByteArray, QByteArray> parts = MacroWorkbookParts();
    QByteArray &sheet = parts["xl/worksheets/sheet1.xml"];
    sheet.replace("standalone=\"yes\"?>\r\n",
                  "standalone=\"yes\"?>\r\n<!DOCTYPE worksheet [<!ENTITY r2 \"<row r='2'><c r='A2'><v>3</v></c></row>\">]>");
    sheet.replace("</row></sheetData>", "</row>&r2;</sheetData>");
    const QString file = write(parts);
    const QByteArray before = bytesOf(file);

    auto book = office::Workbook::Open(file);
    ASSERT_DOUBLE_EQ(book->sheet(0)->value(2, 1).toDouble(), 3);
    book->sheet(0)->setValue(2, 1, 7.0);
    EXPECT_EQ(errorOf([&] { book->Save(file); }),
              QStringLiteral("Không lưu được sổ tính \"%1\": phần \"xl/worksheets/sheet1.xml\" không giữ được nguyên vẹn (phần tử "
                             "<row> không được viết trong văn bản của phần mà đến từ một thực thể); không ghi gì.")
                  .arg(file));
    EXPECT_EQ(bytesOf(file), before);
}

// A comment after the root that holds what looks like the root's end tag: the new sheet's
// relationship and content type go before the real end, the comment stays as it was, and the
// saved book opens with its new sheet.
TEST_F(KeptHostileFilesTest, ACommentAfterTheRootKeepsItsPlaceAndTheNewSheetOpens)
{
    const struct
    {
        const char *part, *root;
    } cases[] = {{"xl/_rels/workbook.xml.rels", "Relationships"}, {"[Content_Types].xml", "Types"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        QMap<QByteArray, QByteArray> parts = MacroWorkbookParts();
        const QByteArray comment = "<!-- bản cũ: </" + QByteArray(c.root) + "> -->";
        parts[c.part] += comment;
        const QString file = write(parts);

        auto book = office::Workbook::Open(file);
        book->addSheet(QStringLiteral("Tổ cắt"))->setValue(1, 1, QStringLiteral("Công đoạn cắt"));
        book->Save(file);

        const QByteArray saved = PackageParts(file).value(QString::fromUtf8(c.part));
        EXPECT_TRUE(saved.endsWith("/></" + QByteArray(c.root) + ">" + comment)) << saved.toStdString();
        auto reread = office::Workbook::Open(file);
        ASSERT_EQ(reread->sheetCount(), 2);
        EXPECT_EQ(reread->sheet(1)->value(1, 1).toString(), QStringLiteral("Công đoạn cắt"));
        EXPECT_DOUBLE_EQ(reread->sheet(0)->value(1, 2).toDouble(), 4);
        QFile::remove(file);
    }
}

// A second part of a name the package holds already, spelled the same or in other letters' case:
// which one a save would write back is anyone's guess, so the file is refused at its opening.
TEST_F(KeptHostileFilesTest, TwoPartsOfOneNameAreRefusedAtOpenNamingThePart)
{
    for (const char *second : {"xl/worksheets/sheet1.xml", "XL/Worksheets/Sheet1.XML"}) {
        SCOPED_TRACE(second);
        const QString file = write(MacroWorkbookParts());
        zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_ADDINZIP);
        ASSERT_NE(zip, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, second, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0), ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, "<worksheet", 10), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
        const QByteArray before = bytesOf(file);

        EXPECT_EQ(errorOf([&] { office::Workbook::Open(file); }),
                  QStringLiteral("Tệp bảng tính \"%1\" bị hỏng hoặc không đúng định dạng: hai phần cùng tên \"%2\".")
                      .arg(file, QString::fromLatin1(second)));
        EXPECT_EQ(bytesOf(file), before);
        QFile::remove(file);
    }
}

// Changes the edits write where they belong but the file cannot hold: a value below the last row
// a sheet can have (1,048,576), which would leave a file that no longer opens, and a new sheet
// whose name holds a control character, which would come back under another name. The save reads
// its file back and keeps the user's file.
TEST_F(KeptHostileFilesTest, ASaveWhoseFileDoesNotReadBackKeepsTheOldFile)
{
    const struct
    {
        const char *what;
        std::function<void(office::Workbook &)> change, undo;
    } cases[] = {
        {"a row beyond the sheet's last", [](office::Workbook &b) { b.sheet(0)->setValue(1048577, 1, 5.0); },
         [](office::Workbook &b) { b.sheet(0)->setValue(1048577, 1, QVariant()); }},
        {"a sheet name with a control character", [](office::Workbook &b) { b.addSheet(QStringLiteral("Tổ\x01cắt"))->setValue(1, 1, 1.0); },
         [](office::Workbook &b) { b.sheet(1)->setName(QStringLiteral("Tổ cắt")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = write(MacroWorkbookParts());
        const QByteArray before = bytesOf(file);
        auto book = office::Workbook::Open(file);
        c.change(*book);
        const QString error = errorOf([&] { book->Save(file); });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Không lưu được sổ tính \"%1\": bản vừa ghi không đọc lại được (").arg(file)))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral("); tệp cũ được giữ nguyên."))) << error.toStdString();
        EXPECT_EQ(bytesOf(file), before);
        // Put right, the same book saves and opens again with A3 written.
        c.undo(*book);
        book->sheet(0)->setValue(3, 1, 5.0);
        book->Save(file);
        EXPECT_DOUBLE_EQ(office::Workbook::Open(file)->sheet(0)->value(3, 1).toDouble(), 5);
        QFile::remove(file);
    }
}

} // namespace
