/*
 * Builds the parts of a small macro workbook in memory, packs them into a zip file with minizip
 * and unpacks a package again, so that a test can see what a save did to it. MacroWorkbookParts
 * makes a map from part name to bytes; a test may alter that map before WritePackage stores it,
 * and WriteMacroWorkbook joins the two steps. PackageParts turns a file back into such a map,
 * though keyed by QString, and InsertedRun narrows a changed part down to the text that was added.
 * The functions share no state but the file on disk.
 */
#include "support/MacroWorkbook.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unzip.h>
#include <zip.h>

namespace qortest {

// With withCalcChain the calculation chain shows up in three places that must agree: the content
// type, the relationship rId4 and the part itself. Setting only some of them would make a package
// that contradicts itself.
QMap<QByteArray, QByteArray> MacroWorkbookParts(bool withCalcChain)
{
    QMap<QByteArray, QByteArray> parts;
    // The macro project has no Override here: the Default for the extension "bin" gives it its
    // type. QByteArray(...) around the conditional is needed because two C strings cannot be
    // joined with +.
    parts["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
        "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        + QByteArray(withCalcChain ? "<Override PartName=\"/xl/calcChain.xml\" "
                                     "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
                                   : "")
        + "</Types>";
    parts["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    // The sheet name is spelled as UTF-8 bytes. The literal is broken before "ch" because a hex
    // escape takes as many hex digits as follow, and c is one: "\xa1ch" would be read as \xa1c.
    // The name HeSo quotes the sheet name, so both spellings must change together.
    parts["xl/workbook.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr codeName=\"ThisWorkbook\"/><sheets><sheet name=\"K\xe1\xba\xbf ho\xe1\xba\xa1" "ch\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets><definedNames><definedName name=\"HeSo\">'K\xe1\xba\xbf ho\xe1\xba\xa1" "ch'!$A$1</definedName></definedNames>"
        "<calcPr calcId=\"191029\"/></workbook>";
    // rId1 is the id that the sheet element of xl/workbook.xml refers to; the targets are relative
    // to xl/.
    parts["xl/_rels/workbook.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
        "Target=\"vbaProject.bin\"/>"
        + QByteArray(withCalcChain ? "<Relationship Id=\"rId4\" "
                                     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
                                     "Target=\"calcChain.xml\"/>"
                                   : "")
        + "</Relationships>";
    // Cell formats are picked by index: s="1" on B1 means the second xf of cellXfs, whose fontId 1
    // is the second font, the bold red one. Reordering fonts or formats changes how B1 looks.
    parts["xl/styles.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
        "<font><b/><sz val=\"11\"/><color rgb=\"FFFF0000\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
    // B1 holds both its formula and the stored result, 2 * 2 = 4, so a reader can show the value
    // without calculating.
    parts["xl/worksheets/sheet1.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"A1:B1\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
        "<sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\"><v>2</v></c><c r=\"B1\" s=\"1\"><f>A1*2</f><v>4</v></c></row></sheetData>"
        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
    if (withCalcChain)
        parts["xl/calcChain.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                    "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<c r=\"B1\" i=\"1\"/></calcChain>";
    // A macro project is a compound file; its bytes only have to come back as they went.
    QByteArray project("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // 37 is odd, so 256 steps run through every byte value once, and 4096 steps do so 16 times; i
    // = 7 gives 259 & 0xFF = 3. Zero bytes and bytes above 127 are thus among them, which handling
    // the part as text would damage.
    for (int i = 0; i < 4096; ++i)
        project += char((i * 37) & 0xFF);
    parts["xl/vbaProject.bin"] = project;
    return parts;
}

// The map is sorted by name, so with the names used above "[Content_Types].xml" is written first:
// '[' sorts before '_' and 'x'. The checks are EXPECTs, which record a failure in the running test
// and let the function go on to return the file name.
QString WritePackage(const QString &file, const QMap<QByteArray, QByteArray> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, it.key().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, it->constData(), unsigned(it->size())), ZIP_OK);
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the zip's central directory; until then the file cannot be opened as a
    // package.
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return file;
}

QString WriteMacroWorkbook(const QString &file, bool withCalcChain) { return WritePackage(file, MacroWorkbookParts(withCalcChain)); }

// A file that does not open as a zip fails the test and gives an empty map.
QMap<QString, QByteArray> PackageParts(const QString &file)
{
    QMap<QString, QByteArray> parts;
    unzFile zip = unzOpen64(QFile::encodeName(file).constData());
    EXPECT_NE(zip, nullptr) << file.toStdString();
    if (!zip)
        return parts;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        QByteArray bytes;
        unzOpenCurrentFile(zip);
        char buffer[65536];
        // The read answers the number of bytes, 0 at the end of the part and a negative number on
        // an error, so the loop ends on either.
        for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        unzCloseCurrentFile(zip);
        parts.insert(QString::fromUtf8(name), bytes);
    }
    unzClose(zip);
    return parts;
}

// The common beginning is measured first, then the rest of both texts must match once the surplus
// is skipped. The run starts at the first difference, so it can look shifted: from "<a><b>" to
// "<a><c><b>" four characters agree, three are new, and the answer is "c><", not "<c>".
QByteArray InsertedRun(const QByteArray &before, const QByteArray &after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // Equal texts have nothing inserted and also answer "<changed>", as does a shorter `after`.
    const qsizetype inserted = after.size() - before.size();
    if (inserted <= 0 || after.mid(head + inserted) != before.mid(head))
        return "<changed>";
    return after.mid(head, inserted);
}

} // namespace qortest
