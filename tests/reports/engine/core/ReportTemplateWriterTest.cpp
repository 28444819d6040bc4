// Templates written back: every shipped template and a template with every property away from its
// default read back object for object, the program's run variables stay out of the file, and a
// save keeps the previous file beside the new one.
#include "TemplateDump.h"

#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportTemplateWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every property away from the reader's default, with an element the engine does not read.
const QString EveryProperty = QStringLiteral(R"(<QorReport version="1" copies="3">
  <Variable name="TITLE1">'SỔ &amp; "KHO"'</Variable>
  <Variable name="Rate">12.5</Variable>
  <Page name="Page1" width="297.5" height="210" orientation="landscape" margins="12.5,8,7,9.25">
    <Band kind="ReportTitle" name="Title1" height="60.5">
      <Memo name="M1" x="1.5" y="2.25" w="300" h="20.125" font="Liberation Serif" size="11.5" style="bold,italic"
            align="justify" valign="bottom" wrap="1" frame="left,bottom" frameWidth="0.5" frameStyle="dot"
            color="#c0336699" fill="#80ff0000" tag="2" format="%2.3n" hideZeros="1" visible="0">Tồn: [NXT."QTY"]
dòng hai &lt;b&gt;</Memo>
      <Memo name="M2" w="50" h="10" align="right" valign="center" frame="all" dateFormat="dd/MM/yyyy">[Date]</Memo>
      <Memo name="M3" w="50" h="10" align="center" format="">[X]</Memo>
      <Picture name="P1" x="4" y="5" w="60" h="40" file="logo.png" expression="&lt;frxCompany.&quot;PIC&quot;&gt;" keepAspect="0"/>
      <Barcode name="B1" x="70" w="120" h="30" type="ean13" expression="'893456789012'" color="#112233"/>
      <FutureWidget name="G1" Start="255"><Extra a="1">x</Extra></FutureWidget>
    </Band>
    <Band kind="GroupHeader" name="GH1" height="20" condition="&lt;NXT.&quot;IVCAT&quot;&gt;" newPage="1"/>
    <Band kind="MasterData" name="MD1" height="18" dataset="NXT" visible="0">
      <QRCode name="Q1" x="2" y="1" w="80" h="80" DataSet="NXT" DataField="CODE" Expression="'x'" HAlign="right"
              Font.Name="DejaVu Sans" Font.Size="7" Text.Text="mã [NXT.&quot;CODE&quot;]" BarcodeFormat.Color="255"
              BarcodeFormat.OutlineWithMargin="0" BarcodeFormat.OutlineWidth="2" BarcodeFormat.RoundCorner="4"
              BarcodeFormat.QRcodeEncoding="4" BarcodeFormat.PicturePath="logo.png"/>
      <QRcodeNapas247 name="Q2" x="90" w="80" h="80" BarcodeData.BankShortName="VCB" BarcodeData.AccountCode="0123"
              BarcodeData.AccountName="CTY A" BarcodeData.Amount="[NXT.&quot;T&quot;]" BarcodeData.Content="TT"
              BarcodeData.IsCardNumber="True"/>
    </Band>
  </Page>
  <Page name="Alt" visible="0">
    <Band kind="PageFooter" name="PF" height="20"/>
  </Page>
</QorReport>)");

// The template written and read back.
void RoundTrip(const rpt::Report &source, rpt::Report &target)
{
    target.LoadFromText(rpt::TemplateXml(source));
}

} // namespace

TEST(TemplateWriter, EveryShippedTemplateReadsBackObjectForObject)
{
    const QDir folder(QStringLiteral(QOR_REPORT_TEMPLATES));
    const QStringList files = folder.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        rpt::Report original, again;
        original.LoadFromFile(folder.filePath(name));
        RoundTrip(original, again);
        EXPECT_EQ(DumpTemplate(again), DumpTemplate(original));
    }
}

TEST(TemplateWriter, EveryPropertyAwayFromItsDefaultReadsBack)
{
    rpt::Report original, again;
    original.LoadFromText(EveryProperty);
    RoundTrip(original, again);
    EXPECT_EQ(DumpTemplate(again), DumpTemplate(original));

    // A few values by hand, so that a property both sides drop would still show.
    const rpt::MemoView *m1 = again.FindMemo(QStringLiteral("M1"));
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(m1->bounds, QRectF(1.5, 2.25, 300, 20.125));
    EXPECT_EQ(m1->text, QStringLiteral("Tồn: [NXT.\"QTY\"]\ndòng hai <b>"));
    EXPECT_TRUE(m1->hideZeros);
    EXPECT_FALSE(m1->visible);
    EXPECT_EQ(m1->tag, 2);
    EXPECT_EQ(m1->frame.width, 0.5);
    EXPECT_EQ(m1->fill, QColor(255, 0, 0, 0x80));
    EXPECT_EQ(again.PrintSettings().Copies, 3);
    const rpt::Page &page = *again.Pages().front();
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.marginLeft, 12.5);
    EXPECT_EQ(page.marginBottom, 9.25);
    EXPECT_EQ(again.VariableExpression(QStringLiteral("TITLE1")), QStringLiteral("'SỔ & \"KHO\"'"));
    // The element the engine does not read is written back whole and still named as not drawn.
    EXPECT_EQ(again.UndrawnObjectKinds(), QStringList{QStringLiteral("FutureWidget")});
    const QString xml = rpt::TemplateXml(again);
    EXPECT_TRUE(xml.contains(QStringLiteral("<Extra a=\"1\">x</Extra>"))) << xml.toStdString();
}

TEST(TemplateWriter, VariablesTheProgramSetStayOutOfTheTemplate)
{
    rpt::Report report;
    report.LoadFromText(EveryProperty);
    report.SetVariable(QStringLiteral("TITLE1"), QStringLiteral("'BÁO CÁO CHẠY'"));
    report.SetVariable(QStringLiteral("STOCK"), QStringLiteral("'Kho A'"));
    rpt::Report again;
    RoundTrip(report, again);
    EXPECT_EQ(again.VariableExpression(QStringLiteral("TITLE1")), QStringLiteral("'SỔ & \"KHO\"'"));
    EXPECT_FALSE(again.HasVariable(QStringLiteral("STOCK")));
}

TEST(TemplateWriter, SaveKeepsThePreviousFileBeside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("BCTH.fr3"));
    const QString backup = dir.filePath(QStringLiteral("BCTH.fr3.bak"));
    EXPECT_EQ(rpt::TemplateBackupPath(path), backup);

    // A new file has nothing to keep.
    rpt::Report report;
    report.LoadFromText(EveryProperty);
    rpt::SaveTemplate(report, path);
    EXPECT_FALSE(QFileInfo::exists(backup));
    const QByteArray first = ReadAll(path);

    // Saved over: the file before the save is the backup, byte for byte.
    report.FindMemo(QStringLiteral("M2"))->text = QStringLiteral("đổi");
    rpt::SaveTemplate(report, path);
    EXPECT_EQ(ReadAll(backup), first);
    rpt::Report again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.FindMemo(QStringLiteral("M2"))->text, QStringLiteral("đổi"));

    // A third save keeps the second version.
    const QByteArray second = ReadAll(path);
    rpt::SaveTemplate(report, path);
    EXPECT_EQ(ReadAll(backup), second);
}

TEST(TemplateWriter, AFailedSaveLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("A.fr3"));
    Write(path, EveryProperty.toUtf8());
    // The backup's place is taken by a folder: nothing can be kept, so nothing is replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("A.fr3.bak")));
    rpt::Report report;
    report.LoadFromText(EveryProperty);
    report.FindMemo(QStringLiteral("M2"))->text = QStringLiteral("mới");
    EXPECT_THROW(rpt::SaveTemplate(report, path), std::exception);
    EXPECT_EQ(ReadAll(path), EveryProperty.toUtf8());
}

// Elements of kinds the engine does not read are kept on a page and beside the pages as they are
// in bands: whole, still named as not drawn, and in their place among the pages and bands.
TEST(TemplateWriter, ElementsOutsideBandsAreKeptInTheirPlace)
{
    const QString source = QStringLiteral(R"(<QorReport version="1">
  <DataSets><DataSet name="frxItems" sql="SELECT 1"/></DataSets>
  <Page name="Page1">
    <Band kind="ReportTitle" name="Title1" height="20"/>
    <Script language="PascalScript">begin
  x := 1;
end.</Script>
    <Band kind="MasterData" name="MD1" height="18" dataset="frxItems"/>
    <Notes>a</Notes>
  </Page>
  <Styles><Style name="S1"/></Styles>
  <Page name="Page2"/>
  <Trailer/>
</QorReport>)");
    rpt::Report original, again;
    original.LoadFromText(source);
    RoundTrip(original, again);
    EXPECT_EQ(DumpTemplate(again), DumpTemplate(original));
    EXPECT_EQ(again.UndrawnObjectKinds(), (QStringList{QStringLiteral("DataSets"), QStringLiteral("Script"),
                                                       QStringLiteral("Notes"), QStringLiteral("Styles"),
                                                       QStringLiteral("Trailer")}));
    // In the order the template had them, by hand: each element between the same neighbours.
    const QString xml = rpt::TemplateXml(again);
    const QStringList order = {QStringLiteral("<DataSets>"), QStringLiteral("<DataSet name=\"frxItems\" sql=\"SELECT 1\"/>"),
                               QStringLiteral("name=\"Page1\""), QStringLiteral("name=\"Title1\""),
                               QStringLiteral("<Script language=\"PascalScript\">begin\n  x := 1;\nend.</Script>"),
                               QStringLiteral("name=\"MD1\""), QStringLiteral("<Notes>a</Notes>"),
                               QStringLiteral("<Style name=\"S1\"/>"), QStringLiteral("name=\"Page2\""),
                               QStringLiteral("<Trailer/>")};
    qsizetype at = 0;
    for (const QString &piece : order) {
        const qsizetype found = xml.indexOf(piece, at);
        EXPECT_GE(found, at) << piece.toStdString() << " in\n" << xml.toStdString();
        at = qMax(at, found);
    }
}
