/*
 * Builds a small .xlsx package with minizip, straight from raw XML. The relationships and the
 * workbook go in first, then the shared strings when there are some, then a worksheet part for
 * each body, and the sheet number ties the three together. Bodies are wrapped but neither parsed
 * nor escaped, so a test can put malformed XML in them. A failing zip call is recorded as a test
 * failure without stopping the function, which returns the path it was given.
 */
#include "support/XlsxPackage.h"

#include <QFile>

#include <gtest/gtest.h>

#include <zip.h>

namespace qortest {

QString WriteXlsxPackage(const QString &file, const QList<QByteArray> &sheetBodies, const QByteArray &sharedStrings)
{
    zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    const auto part = [&](const char *partName, const QByteArray &bytes) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, partName, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_BEST_COMPRESSION, 0),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
        EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    };
    QByteArray relationships = "<Relationships>";
    QByteArray sheets = "<workbook xmlns:r=\"r\"><sheets>";
    // Counts from 1 so that id, target and part name agree: the first body is rId1,
    // worksheets/sheet1.xml and "Sheet1".
    for (qsizetype i = 1; i <= sheetBodies.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        relationships += "<Relationship Id=\"rId" + n + "\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        sheets += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    }
    part("xl/_rels/workbook.xml.rels", relationships + "</Relationships>");
    part("xl/workbook.xml", sheets + "</sheets></workbook>");
    if (!sharedStrings.isEmpty())
        part("xl/sharedStrings.xml", sharedStrings);
    for (qsizetype i = 1; i <= sheetBodies.size(); ++i)
        part(("xl/worksheets/sheet" + QByteArray::number(i) + ".xml").constData(),
             "<worksheet>" + sheetBodies[i - 1] + "</worksheet>");
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return file;
}

} // namespace qortest
