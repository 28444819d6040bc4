// A report exported to .xlsx prints as its pages are laid out: on A4, one page wide however many
// columns it has, and across the paper when the report's pages are landscape (the trial
// balance's are).
#include "HandReport.h"

#include "reports/engine/filters/ReportXlsxExport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(XlsxPrintSetup, OnePageWideAndTurnedAsTheReportsPages)
{
    QTemporaryDir dir;
    for (const bool landscape : {true, false}) {
        rpt::PreparedPage page = hand::Page();
        if (landscape)
            page.paperMm = page.paperMm.transposed();
        // Twelve columns of amounts, wider than a page.
        for (int c = 0; c < 12; ++c)
            page.items << hand::Text(c * 90.0, 40, QStringLiteral("1.234.567.890"), 1234567890.0, 90);
        rpt::PreparedReport report;
        report.pages << page;
        const QString path = dir.filePath(landscape ? QStringLiteral("landscape.xlsx") : QStringLiteral("portrait.xlsx"));
        rpt::ExportXlsx(report, path);
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        ASSERT_TRUE(unzip.waitForFinished(30000));
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        EXPECT_TRUE(sheet.contains(QStringLiteral("<pageSetUpPr fitToPage=\"1\"/>"))) << sheet.toStdString();
        // paperSize 9 is A4; fitToHeight 0 lets the rows run onto as many pages as they need
        // (fitToWidth is 1 when left out).
        const QRegularExpressionMatch setup = QRegularExpression(QStringLiteral("<pageSetup [^>]*/>")).match(sheet);
        ASSERT_TRUE(setup.hasMatch()) << sheet.toStdString();
        const QString attributes = setup.captured(0);
        for (const QString &wanted : {QStringLiteral("paperSize=\"9\""), QStringLiteral("fitToHeight=\"0\""),
                                      landscape ? QStringLiteral("orientation=\"landscape\"") : QStringLiteral("orientation=\"portrait\"")})
            EXPECT_TRUE(attributes.contains(wanted)) << attributes.toStdString();
        EXPECT_TRUE(!attributes.contains(QStringLiteral("fitToWidth")) || attributes.contains(QStringLiteral("fitToWidth=\"1\"")))
            << attributes.toStdString();
    }
}

} // namespace
