// The report designer driven as a user drives it, with keys and the mouse on the offscreen
// platform: objects added, moved, resized, a memo's text, format and font changed in the
// inspector, undo and redo, saved and read back by the engine; the question on closing; and
// "Sửa mẫu in" opening it on the template of the prepared report.
#include "reports/engine/designer/DesignerEdits.h"
#include "reports/engine/designer/DesignerInspector.h"
#include "reports/engine/designer/DesignerItems.h"
#include "reports/engine/designer/DesignerKinds.h"
#include "reports/engine/designer/DesignerScene.h"
#include "reports/engine/designer/DesignerView.h"
#include "reports/engine/designer/QorQRcodeEditors.h"
#include "reports/engine/designer/ReportDesigner.h"

#include "platform/dac/DataSet.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/ReportAddinModel.h"
#include "reports/engine/core/ReportTemplateWriter.h"
#include "reports/engine/core/TemplateStore.h"
#include "shell/QorSessionInfo.h"
#include "support/VietnameseMarks.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace rpt::design;

namespace {

// A title band with one memo, a data band over frxItems with two.
const QByteArray Fixture = R"(<QorReport version="1">
  <Variable name="TITLE1">'DANH SÁCH'</Variable>
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="40">
      <Memo name="lbTitle" x="0" y="0" w="300" h="20" size="12">[TITLE1]</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="20" dataset="frxItems">
      <Memo name="mdName" x="0" y="0" w="200" h="20">[frxItems."NAME"]</Memo>
      <Memo name="mdQty" x="200" y="0" w="80" h="20" align="right">[frxItems."QTY"]</Memo>
    </Band>
  </Page>
</QorReport>
)";

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportDesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DANHSACH.fr3"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Fixture);
        file.close();
        items.AddField(QStringLiteral("NAME"), dac::FieldType::String);
        items.AddField(QStringLiteral("QTY"), dac::FieldType::Decimal);
        items.AppendRow({QStringLiteral("Gạo"), QStringLiteral("2.500")});
        items.SetActive(true);
        slot = {QStringLiteral("frxItems"), &items};
        run.LoadFromFile(path);
        run.AddDataSet(&slot);
        run.SetVariable(QStringLiteral("TITLE1"), QStringLiteral("'CHẠY BÁO CÁO'"));
    }

    // The designer on the fixture's template, shown at 1366 × 768 (a small laptop's screen).
    std::unique_ptr<ReportDesigner> ShownAt1366()
    {
        auto designer = std::make_unique<ReportDesigner>(path, &run);
        designer->resize(1366, 768);
        designer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
        return designer;
    }

    // Events queued by a change (the scene is drawn again after it) are done.
    static void Settle() { QCoreApplication::processEvents(); }

    // The keyboard's way: the tool chosen, then Enter puts its object on the chosen band.
    static void AddOnChosenBand(ReportDesigner &designer, const char *tool)
    {
        designer.Action(QString::fromLatin1(tool))->trigger();
        QTest::keyClick(&designer.GetView(), Qt::Key_Return);
        Settle();
    }

    // The mouse's way: the tool chosen, then a left click at the scene point.
    static void AddByClick(ReportDesigner &designer, const char *tool, const QPointF &scenePoint)
    {
        designer.Action(QString::fromLatin1(tool))->trigger();
        View &view = designer.GetView();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(scenePoint));
        Settle();
    }

    static const rpt::MemoView &Memo(const rpt::Report &report, const char *name)
    {
        const rpt::MemoView *memo = report.FindMemo(QString::fromLatin1(name));
        EXPECT_NE(memo, nullptr) << name;
        return *memo;
    }

    // The centre of an object's item in the view's viewport.
    static QPoint CentreOf(ReportDesigner &designer, const Ref &ref)
    {
        ObjectItem *item = designer.GetScene().ItemOf(ref);
        EXPECT_NE(item, nullptr);
        return designer.GetView().mapFromScene(item->mapToScene(item->rect().center()));
    }

    QTemporaryDir dir;
    QString path;
    dac::DataSet items;
    rpt::ReportDataSet slot;
    rpt::Report run;
    ui::RecordingMessageSink sink;
};

} // namespace

TEST_F(ReportDesignerTest, AddMoveResizeEditUndoSaveAndReadBack)
{
    ui::ScopedMessageSink sinkScope(sink);
    ReportDesigner designer(path, &run);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    View &view = designer.GetView();
    Scene &scene = designer.GetScene();
    view.setFocus();

    // Tab goes through the page's objects in order: title, name, quantity.
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(scene.SelectedObjects(), QList<Ref>{(Ref{0, 0, 0})});
    QTest::keyClick(&view, Qt::Key_Tab);
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(scene.SelectedObjects(), QList<Ref>{(Ref{0, 1, 1})});

    // A memo added with the keyboard goes on the band of the chosen object, named as no other.
    AddOnChosenBand(designer, "addMemo");
    const Ref added{0, 1, 2};
    EXPECT_EQ(scene.SelectedObjects(), QList<Ref>{added});
    ASSERT_NE(designer.GetDocument().ObjectAt(added), nullptr);
    EXPECT_EQ(designer.GetDocument().ObjectAt(added)->name, QStringLiteral("Memo1"));

    // The title moved with the mouse 40 pixels right and 8 down at 100%: 40 and 8 report units,
    // both on the grid of 4.
    const Ref title{0, 0, 0};
    scene.Select({title});
    const QPoint from = CentreOf(designer, title);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), from + QPoint(20, 4));
    QTest::mouseMove(view.viewport(), from + QPoint(40, 8));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, from + QPoint(40, 8));
    Settle();
    EXPECT_EQ(Memo(designer.GetDocument().Template(), "lbTitle").bounds, QRectF(40, 8, 300, 20));

    // Arrows: right twice (+2), Ctrl+Down (+4, a grid step); Shift+Right three times widens by 3.
    scene.Select({title});
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(Memo(designer.GetDocument().Template(), "lbTitle").bounds, QRectF(42, 12, 303, 20));  // 40+2, 8+4, 300+3

    // Resized from the lower right corner with the mouse: 303 × 20 dragged to the grid point
    // 320 × 24 of the item.
    ObjectItem *item = scene.ItemOf(title);
    ASSERT_NE(item, nullptr);
    const QPoint corner = view.mapFromScene(item->mapToScene(QPointF(302, 19)));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(view.viewport(), view.mapFromScene(item->mapToScene(QPointF(310, 22))));
    QTest::mouseMove(view.viewport(), view.mapFromScene(item->mapToScene(QPointF(319, 23))));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(item->mapToScene(QPointF(319, 23))));
    Settle();
    EXPECT_EQ(Memo(designer.GetDocument().Template(), "lbTitle").bounds, QRectF(42, 12, 320, 24));

    // The inspector: the text typed, numbers shown with two decimals, a bigger bold font.
    const Ref qty{0, 1, 1};
    scene.Select({qty});
    Inspector &inspector = designer.GetInspector();
    auto *text = qobject_cast<QLineEdit *>(inspector.EditorOf(QStringLiteral("text")));
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("SL: [frxItems.\"QTY\"]"));
    QTest::keyClick(text, Qt::Key_Return);
    Settle();
    auto *kind = qobject_cast<QComboBox *>(inspector.EditorOf(QStringLiteral("formatKind")));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Số")));
    emit kind->activated(kind->currentIndex());
    Settle();
    auto *pattern = qobject_cast<QLineEdit *>(inspector.EditorOf(QStringLiteral("formatString")));
    ASSERT_NE(pattern, nullptr);
    pattern->setFocus();
    QTest::keyClicks(pattern, QStringLiteral("%2.2n"));
    QTest::keyClick(pattern, Qt::Key_Return);
    Settle();
    qobject_cast<QCheckBox *>(inspector.EditorOf(QStringLiteral("bold")))->click();
    Settle();
    {
        const rpt::MemoView &m = Memo(designer.GetDocument().Template(), "mdQty");
        EXPECT_EQ(m.text, QStringLiteral("SL: [frxItems.\"QTY\"]"));
        EXPECT_EQ(m.formatKind, rpt::MemoView::FormatKind::Numeric);
        EXPECT_EQ(m.formatString, QStringLiteral("%2.2n"));
        EXPECT_TRUE(m.bold);
    }

    // Undo takes the bold back, redo puts it again, undo once more leaves it out.
    designer.Action(QStringLiteral("actUndo"))->trigger();
    Settle();
    EXPECT_FALSE(Memo(designer.GetDocument().Template(), "mdQty").bold);
    designer.Action(QStringLiteral("actRedo"))->trigger();
    Settle();
    EXPECT_TRUE(Memo(designer.GetDocument().Template(), "mdQty").bold);
    QTest::keyClick(&designer, Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(Memo(designer.GetDocument().Template(), "mdQty").bold);
    EXPECT_TRUE(designer.GetDocument().IsModified());

    // Ctrl+S writes the file; the file before is kept beside it, byte for byte.
    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(designer.GetDocument().IsModified());
    EXPECT_EQ(ReadAll(rpt::TemplateBackupPath(path)), Fixture);
    EXPECT_TRUE(sink.shown().isEmpty());

    // The engine reads the saved file with every change, and the program's run value of TITLE1
    // stayed out of it.
    rpt::Report again;
    again.LoadFromFile(path);
    EXPECT_EQ(Memo(again, "lbTitle").bounds, QRectF(42, 12, 320, 24));
    EXPECT_EQ(Memo(again, "mdQty").text, QStringLiteral("SL: [frxItems.\"QTY\"]"));
    EXPECT_EQ(Memo(again, "mdQty").formatString, QStringLiteral("%2.2n"));
    EXPECT_FALSE(Memo(again, "mdQty").bold);
    EXPECT_NE(again.FindMemo(QStringLiteral("Memo1")), nullptr);
    EXPECT_EQ(again.VariableExpression(QStringLiteral("TITLE1")), QStringLiteral("'DANH SÁCH'"));
    designer.close();
    EXPECT_TRUE(sink.shown().isEmpty());  // nothing left to save: no question
}

// The designer saves into the user's own folder, keeping what it does not draw on the page and
// beside the pages; a save that would write through a link planted at the backup is refused with
// a message, the change still held in the window and both files as they were.
TEST_F(ReportDesignerTest, SaveGoesToTheUsersFolderAndARefusedSaveSaysSo)
{
    ui::ScopedMessageSink sinkScope(sink);
    QByteArray withScripts = Fixture;
    withScripts.replace("<Page name", "<DataSets><DataSet name=\"frxItems\"/></DataSets>\n  <Page name");
    withScripts.replace("</Band>\n    <Band kind=\"MasterData\"",
                        "</Band>\n    <Script>begin end.</Script>\n    <Band kind=\"MasterData\"");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(withScripts);
    }
    const QVariant programBefore = SessionInfo[ProgramFolder];
    const QString userBefore = rpt::UserTemplateFolder();
    const auto restore = qScopeGuard([&] {
        SessionInfo[ProgramFolder] = programBefore;
        rpt::SetUserTemplateFolder(userBefore);
    });
    SessionInfo[ProgramFolder] = dir.path() + u'/';
    rpt::SetUserTemplateFolder(dir.filePath(QStringLiteral("user")));
    const QString own = dir.filePath(QStringLiteral("user/DANHSACH.fr3"));

    ReportDesigner designer(path, &run);
    EXPECT_TRUE(designer.Action(QStringLiteral("actSave"))->toolTip().contains(QDir::toNativeSeparators(own)));
    designer.GetDocument().Apply(QStringLiteral("Nội dung"),
                                 [](rpt::Report &r) { r.FindMemo(QStringLiteral("lbTitle"))->text = QStringLiteral("ĐÃ SỬA"); });
    EXPECT_TRUE(designer.Save());
    EXPECT_EQ(ReadAll(path), withScripts) << "the program's template is not touched";
    rpt::Report again;
    again.LoadFromFile(path);
    EXPECT_EQ(Memo(again, "lbTitle").text, QStringLiteral("ĐÃ SỬA"));
    const QByteArray saved = ReadAll(own);
    EXPECT_TRUE(saved.contains("<Script>begin end.</Script>")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("<DataSets>")) << saved.toStdString();
    EXPECT_TRUE(sink.shown().isEmpty());

    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ASSERT_TRUE(QFile::remove(rpt::TemplateBackupPath(own)));
    ASSERT_TRUE(QFile::link(outside, rpt::TemplateBackupPath(own)));
    designer.GetDocument().Apply(QStringLiteral("Nội dung"),
                                 [](rpt::Report &r) { r.FindMemo(QStringLiteral("lbTitle"))->text = QStringLiteral("LẦN HAI"); });
    EXPECT_FALSE(designer.Save());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("không phải là một tệp thường"))) << sink.last().text.toStdString();
    EXPECT_TRUE(designer.GetDocument().IsModified());
    EXPECT_TRUE(designer.windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(ReadAll(own), saved);
    EXPECT_EQ(ReadAll(outside), QByteArray("x"));
}

TEST_F(ReportDesignerTest, CopyPasteDeleteAlignAndBands)
{
    ui::ScopedMessageSink sinkScope(sink);
    ReportDesigner designer(path, &run);
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();

    // Copied and pasted: a new name, 8 units right and down (two grid steps).
    scene.Select({Ref{0, 1, 0}});
    designer.Action(QStringLiteral("actCopy"))->trigger();
    designer.Action(QStringLiteral("actPaste"))->trigger();
    Settle();
    const rpt::ReportObject *pasted = document.ObjectAt({0, 1, 2});
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->name, QStringLiteral("mdName1"));
    EXPECT_EQ(pasted->bounds, QRectF(8, 8, 200, 20));
    EXPECT_EQ(static_cast<const rpt::MemoView *>(pasted)->text, QStringLiteral("[frxItems.\"NAME\"]"));

    // Aligned right and sized to the first chosen (mdQty: right edge 280, width 80).
    scene.Select({Ref{0, 1, 1}, Ref{0, 1, 2}});
    designer.findChild<QAction *>(QStringLiteral("actArrange2"))->trigger();  // right
    designer.findChild<QAction *>(QStringLiteral("actArrange6"))->trigger();  // same width
    Settle();
    EXPECT_EQ(document.ObjectAt({0, 1, 2})->bounds, QRectF(80, 8, 80, 20));  // right edge 280: x = 280 - 200 = 80; then width 80

    // Cut takes it away; Delete removes a chosen band with its objects; a new group header
    // goes after the chosen band.
    scene.Select({Ref{0, 1, 2}});
    designer.Action(QStringLiteral("actCut"))->trigger();
    Settle();
    EXPECT_EQ(document.BandAt({0, 1})->objects.size(), 2u);
    EXPECT_TRUE(IsClip(QGuiApplication::clipboard()->text()));
    scene.Select({Ref{0, 0}});
    designer.AddBand(rpt::BandKind::GroupHeader);
    Settle();
    ASSERT_EQ(document.PageAt({0})->bands.size(), 3u);
    EXPECT_EQ(document.BandAt({0, 1})->kind, rpt::BandKind::GroupHeader);
    EXPECT_EQ(document.BandAt({0, 1})->name, QStringLiteral("GroupHeader1"));
    scene.Select({Ref{0, 0}});
    designer.Action(QStringLiteral("actDelete"))->trigger();
    Settle();
    ASSERT_EQ(document.PageAt({0})->bands.size(), 2u);
    EXPECT_EQ(document.Template().FindMemo(QStringLiteral("lbTitle")), nullptr);
}

// The add-in kinds come from the same tool bar: each lands on the chosen band, and a chart's data
// set, label field, series and kind typed in the inspector are what the saved template holds.
TEST_F(ReportDesignerTest, AddInObjectsAreAddedAndTheirPropertiesSaved)
{
    ui::ScopedMessageSink sinkScope(sink);
    ReportDesigner designer(path, &run);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    const std::pair<const char *, rpt::ReportObject::Kind> added[] = {
        {"addCheckBox", rpt::ReportObject::Kind::CheckBox}, {"addGradient", rpt::ReportObject::Kind::Gradient},
        {"addRichText", rpt::ReportObject::Kind::RichText}, {"addChart", rpt::ReportObject::Kind::Chart},
        {"addCrossTab", rpt::ReportObject::Kind::CrossTab}, {"addOle", rpt::ReportObject::Kind::Ole}};
    for (const auto &[action, kind] : added) {
        scene.Select({Ref{0, 0, 0}});
        AddOnChosenBand(designer, action);
        const QList<Ref> chosen = scene.SelectedObjects();
        ASSERT_EQ(chosen.size(), 1) << action;
        EXPECT_EQ(chosen.front().band, 0) << action;
        EXPECT_EQ(document.ObjectAt(chosen.front())->kind(), kind) << action;
    }
    // The chart is the fourth object added to the title band (after lbTitle and three others).
    const Ref chart{0, 0, 4};
    scene.Select({chart});
    Settle();
    Inspector &inspector = designer.GetInspector();
    const auto type = [&](const char *id, const QString &text) {
        QWidget *editor = inspector.EditorOf(QString::fromLatin1(id));
        ASSERT_NE(editor, nullptr) << id;
        editor->setFocus();
        // A line edit takes the text as typed Vietnamese does (key clicks are ASCII only).
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->selectAll();
            QTest::keyClick(editor, Qt::Key_Delete);
            edit->insert(text);
        } else {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
    };
    type("chartDataSet", QStringLiteral("frxItems"));
    type("labelField", QStringLiteral("NAME"));
    // Two series, each given its own field; only the second drawn as a line.
    EXPECT_EQ(inspector.EditorOf(QStringLiteral("series1Field")), nullptr) << "a new chart has no series";
    type("seriesCount", QStringLiteral("2"));
    type("series1Field", QStringLiteral("QTY"));
    type("series2Field", QStringLiteral("AMOUNT"));
    auto *secondKind = qobject_cast<QComboBox *>(inspector.EditorOf(QStringLiteral("series2Kind")));
    ASSERT_NE(secondKind, nullptr);
    secondKind->setFocus();
    QTest::keyClick(secondKind, Qt::Key_Down);   // Cột -> Cột chồng
    QTest::keyClick(secondKind, Qt::Key_Down);   // -> Đường
    Settle();
    // The first series named for the legend; the second keeps following its field.
    type("series1Title", QStringLiteral("Số lượng bán"));

    QTest::keyClick(&designer, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(sink.shown().isEmpty());
    rpt::Report again;
    again.LoadFromFile(path);
    const auto &objects = again.Pages().front()->bands.front()->objects;
    ASSERT_EQ(objects.size(), 7u);  // lbTitle and the six added
    const auto *saved = dynamic_cast<const rpt::ChartView *>(objects[4].get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->dataSet, QStringLiteral("frxItems"));
    EXPECT_EQ(saved->labelField, QStringLiteral("NAME"));
    ASSERT_EQ(saved->series.size(), 2u);
    EXPECT_EQ(saved->series[0].field, QStringLiteral("QTY"));
    EXPECT_EQ(saved->series[1].field, QStringLiteral("AMOUNT"));
    EXPECT_EQ(saved->series[0].title, QStringLiteral("Số lượng bán"));
    EXPECT_EQ(saved->series[1].title, QStringLiteral("AMOUNT")) << "the legend names the series by its field";
    EXPECT_EQ(saved->series[0].kind, rpt::ChartSeries::Kind::Bar);
    EXPECT_EQ(saved->series[1].kind, rpt::ChartSeries::Kind::Line);

    // Fewer series drop the last ones and keep the others as they were.
    scene.Select({chart});
    Settle();
    type("seriesCount", QStringLiteral("1"));
    EXPECT_EQ(inspector.EditorOf(QStringLiteral("series2Field")), nullptr);
    // A series' own name stays when its field changes; cleared, the name follows the field again.
    EXPECT_EQ(qobject_cast<QLineEdit *>(inspector.EditorOf(QStringLiteral("series1Title")))->text(),
              QStringLiteral("Số lượng bán"));
    type("series1Field", QStringLiteral("AMOUNT"));
    const auto &kept = static_cast<const rpt::ChartView &>(*document.ObjectAt(chart)).series;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].field, QStringLiteral("AMOUNT"));
    EXPECT_EQ(kept[0].title, QStringLiteral("Số lượng bán"));
    type("series1Title", QString());
    EXPECT_EQ(kept[0].title, QStringLiteral("AMOUNT"));
    type("series1Field", QStringLiteral("QTY"));
    EXPECT_EQ(kept[0].title, QStringLiteral("QTY"));
    designer.close();
}

// At 1366 × 768 every row of the inspector lies whole inside its panel, whatever is chosen: the
// page, a band, or an object of any kind (the OLE's file button and a chart's series rows were
// beyond its right edge).
TEST_F(ReportDesignerTest, EveryInspectorRowIsWithinThePanelAt1366By768)
{
    ui::ScopedMessageSink sinkScope(sink);
    const std::unique_ptr<ReportDesigner> shown = ShownAt1366();
    ReportDesigner &designer = *shown;
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    for (const char *action : {"addPicture", "addQRCode", "addNapasQR", "addCode128", "addCheckBox", "addGradient",
                               "addRichText", "addChart", "addCrossTab", "addOle"}) {
        scene.Select({Ref{0, 1}});
        AddOnChosenBand(designer, action);
    }
    // A chart with two series shows its series rows too.
    for (const Ref &ref : document.ObjectsOf(0))
        if (auto *chart = dynamic_cast<rpt::ChartView *>(document.ObjectAt(ref)))
            document.Change(QStringLiteral("chuỗi"), [chart](rpt::Report &) {
                chart->series.resize(2);
                chart->series[0].field = chart->series[0].title = QStringLiteral("TOTALSALEAMOUNT");
            });
    QList<QList<Ref>> choices{{}, {Ref{0, 0}}, {Ref{0, 1}}};
    for (const Ref &ref : document.ObjectsOf(0))
        choices.append({ref});
    ASSERT_EQ(choices.size(), 3 + 3 + 10);  // page, two bands; three memos and the ten added
    Inspector &inspector = designer.GetInspector();
    for (const QList<Ref> &chosen : choices) {
        scene.Select(chosen);
        Settle();
        const QString what = chosen.isEmpty() ? QStringLiteral("page")
                                               : QStringLiteral("%1.%2").arg(chosen.front().band).arg(chosen.front().object);
        QWidget *viewport = inspector.viewport();
        int rows = 0;
        for (QWidget *editor : inspector.widget()->findChildren<QWidget *>()) {
            if (!editor->objectName().startsWith(QLatin1String("prop_")) && !editor->objectName().startsWith(QLatin1String("pick_")))
                continue;
            ++rows;
            const QRect shown(editor->mapTo(viewport, QPoint(0, 0)), editor->size());
            EXPECT_GE(shown.left(), 0) << qPrintable(what) << ' ' << qPrintable(editor->objectName());
            EXPECT_LE(shown.right(), viewport->width() - 1) << qPrintable(what) << ' ' << qPrintable(editor->objectName());
        }
        EXPECT_GT(rows, 0) << qPrintable(what);
    }
    EXPECT_GE(designer.GetView().width(), 1366 / 2) << "the page keeps most of the window";
    designer.close();
}

// At 1366 × 768 every command of the tool bars is on the screen, whatever is chosen (a memo shows
// its text field in the inspector), the undo button keeps its width after a step with a long
// name, and the right button's menu holds every command too.
TEST_F(ReportDesignerTest, EveryCommandIsReachableAt1366By768)
{
    ui::ScopedMessageSink sinkScope(sink);
    const std::unique_ptr<ReportDesigner> shown = ShownAt1366();
    ReportDesigner &designer = *shown;
    designer.GetDocument().Apply(QStringLiteral("Một bước có cái tên rất dài để xem nút hoàn tác có dài ra không"),
                                 [](rpt::Report &r) { r.FindMemo(QStringLiteral("mdQty"))->text = QStringLiteral("x"); });
    const QList<QToolBar *> bars = designer.findChildren<QToolBar *>();
    ASSERT_EQ(bars.size(), 2);
    for (const QList<Ref> &chosen : QList<QList<Ref>>{{}, {Ref{0, 1, 1}}, {Ref{0, 0}}}) {
        designer.GetScene().Select(chosen);
        Settle();
        int commands = 0;
        for (QToolBar *bar : bars)
            for (QAction *action : bar->actions()) {
                if (action->isSeparator())
                    continue;
                ++commands;
                QWidget *button = bar->widgetForAction(action);
                ASSERT_NE(button, nullptr) << qPrintable(action->text());
                const QRect shown(button->mapTo(&designer, QPoint(0, 0)), button->size());
                EXPECT_TRUE(button->isVisible() && designer.rect().contains(shown))
                    << qPrintable(action->text() + action->objectName()) << " at " << shown.x() << ',' << shown.y();
            }
        // Save, preview, undo, redo, four edits, bands, arrange, zoom; the label and twelve kinds.
        EXPECT_EQ(commands, 11 + 13);
    }

    const std::unique_ptr<QMenu> menu = designer.MakeMenu(QPointF());
    QStringList offered;
    const std::function<void(const QMenu &)> walk = [&](const QMenu &m) {
        for (QAction *action : m.actions()) {
            if (action->menu())
                walk(*action->menu());
            else if (!action->isSeparator())
                offered << action->text();
        }
    };
    walk(*menu);
    QStringList expected{QStringLiteral("Cắt"), QStringLiteral("Chép"), QStringLiteral("Dán"), QStringLiteral("Xóa"),
                         QStringLiteral("Phóng to"), QStringLiteral("Thu nhỏ"), QStringLiteral("Cỡ thật (100%)"),
                         QStringLiteral("Hoàn tác"), QStringLiteral("Làm lại"), QStringLiteral("Xem trước"), QStringLiteral("Lưu")};
    for (const ObjectKind &kind : ObjectKinds())
        expected << kind.caption;
    for (const BandKindInfo &band : BandKinds())
        expected << band.caption;
    for (int n = 0; n < 9; ++n)
        expected << designer.Action(QStringLiteral("actArrange%1").arg(n))->text();
    for (const QString &text : expected)
        EXPECT_TRUE(offered.contains(text)) << qPrintable(text);
    designer.GetDocument().Undo().setClean();
}

// Ctrl with the wheel zooms around the mouse, Ctrl+= and Ctrl+- step, Ctrl+0 goes back to 100%;
// the zoom box follows.
TEST_F(ReportDesignerTest, ZoomByTheWheelAndTheKeys)
{
    ui::ScopedMessageSink sinkScope(sink);
    const std::unique_ptr<ReportDesigner> shown = ShownAt1366();
    ReportDesigner &designer = *shown;
    View &view = designer.GetView();
    auto *box = designer.findChild<QComboBox *>(QStringLiteral("cbZoom"));
    ASSERT_NE(box, nullptr);
    const auto wheel = [&view](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 150);
        QWheelEvent event(at, view.viewport()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &event);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.25);
    EXPECT_EQ(box->currentText(), QStringLiteral("125%"));
    wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.5);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.75);
    wheel(-120, Qt::NoModifier);  // the wheel alone scrolls
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.75);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.5);
    EXPECT_EQ(box->currentText(), QStringLiteral("50%"));
    QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1.0);
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
}

// With its tool chosen, a new object goes where the mouse is then pressed on a band, on the grid
// and inside the band; with the keyboard, on the band chosen by its caption at its top left
// corner; from the right button's menu, where it was pressed.
TEST_F(ReportDesignerTest, NewObjectsGoWhereTheUserClicks)
{
    ui::ScopedMessageSink sinkScope(sink);
    const std::unique_ptr<ReportDesigner> shown = ShownAt1366();
    ReportDesigner &designer = *shown;
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    const auto at = [&](int band, QPointF local) { return scene.BandOrigin(band) + local; };
    const auto added = [&](int band) -> const rpt::ReportObject & {
        const rpt::Band *b = document.BandAt({0, band});
        return *b->objects.back();
    };
    // On the data band's empty area at (401, 9): the memo at the grid point (400, 8), raised to 0
    // since it is as tall as the band (20).
    AddByClick(designer, "addMemo", at(1, QPointF(401, 9)));
    EXPECT_EQ(added(1).bounds, QRectF(400, 0, 120, 20));
    // Near the band's right edge: a check box stays inside (the page's width, 190 mm, is 718.11
    // units; 718.11 - 16 = 702.11) and above the band's foot (20 - 16 = 4).
    const double width = document.PageAt({0})->ContentWidth();
    AddByClick(designer, "addCheckBox", at(1, QPointF(width - 2, 18)));
    EXPECT_NEAR(added(1).bounds.x(), 718.11 - 16, 0.01);
    EXPECT_EQ(added(1).bounds.y(), 4);
    // A chart (220 high) is taller than the data band (20): raising it would not make it fit, so
    // it stays at the click's grid point (300, 8) and the band grows to 8 + 220 = 228; undone,
    // the band is 20 again.
    AddByClick(designer, "addChart", at(1, QPointF(301, 9)));
    EXPECT_EQ(added(1).kind(), rpt::ReportObject::Kind::Chart);
    EXPECT_EQ(added(1).bounds, QRectF(300, 8, 360, 220));
    EXPECT_EQ(document.BandAt({0, 1})->height, 228);
    document.Undo().undo();
    Settle();
    EXPECT_EQ(document.BandAt({0, 1})->height, 20);
    EXPECT_NE(added(1).kind(), rpt::ReportObject::Kind::Chart);
    // The title band chosen by its caption, then the tool and Enter: its top left corner.
    scene.Select({Ref{0, 0}});
    AddOnChosenBand(designer, "addGradient");
    EXPECT_EQ(added(0).bounds.topLeft(), QPointF(0, 0));
    // The right button's menu at (40, 12) of the title band.
    const std::unique_ptr<QMenu> menu = designer.MakeMenu(scene.BandOrigin(0) + QPointF(41, 13));
    auto *adding = menu->findChild<QMenu *>(QStringLiteral("mnAddObject"));
    ASSERT_NE(adding, nullptr);
    adding->actions().front()->trigger();  // "Ô chữ"
    Settle();
    EXPECT_EQ(added(0).bounds.topLeft(), QPointF(40, 12));
    EXPECT_EQ(added(0).kind(), rpt::ReportObject::Kind::Memo);
    document.Undo().setClean();
}

// The object just added stays chosen; the next tool's click on another band's empty area puts its
// object there, at the grid point under the mouse, and a press on a field puts it in the band under
// the mouse without dragging the field. Read back from the saved file.
TEST_F(ReportDesignerTest, ANewObjectGoesIntoTheBandUnderTheMouseAfterAnotherWasAdded)
{
    ui::ScopedMessageSink sinkScope(sink);
    const std::unique_ptr<ReportDesigner> shown = ShownAt1366();
    ReportDesigner &designer = *shown;
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    const auto at = [&](int band, QPointF local) { return scene.BandOrigin(band) + local; };
    AddByClick(designer, "addMemo", at(0, QPointF(401, 9)));       // chosen in the title band
    AddByClick(designer, "addCheckBox", at(1, QPointF(500, 3)));   // the data band's empty area
    // On the field mdName, the hand moving 6 pixels before it lets go: the press placed the box,
    // nothing is dragged.
    designer.Action(QStringLiteral("addCheckBox"))->trigger();
    View &view = designer.GetView();
    const QPoint onField = view.mapFromScene(at(1, QPointF(25, 5)));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, onField);
    QTest::mouseMove(view.viewport(), onField + QPoint(6, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, onField + QPoint(6, 0));
    Settle();
    document.Save();
    rpt::Report saved;
    saved.LoadFromFile(path);
    const rpt::Band *title = saved.FindBand(QStringLiteral("ReportTitle1"));
    const rpt::Band *data = saved.FindBand(QStringLiteral("MasterData1"));
    ASSERT_EQ(title->objects.size(), 2u);
    ASSERT_EQ(data->objects.size(), 4u);
    EXPECT_EQ(title->objects[1]->bounds.topLeft(), QPointF(400, 8));
    EXPECT_EQ(data->objects[2]->bounds.topLeft(), QPointF(500, 4));   // 3 to the grid's 4; 16 high, in a band of 20
    EXPECT_EQ(data->objects[3]->bounds.topLeft(), QPointF(24, 4));
    EXPECT_EQ(Memo(saved, "mdName").bounds, QRectF(0, 0, 200, 20));
}

// The user's road: a field dragged first, then a tool chosen and the page clicked elsewhere; the
// window small enough for the page to scroll, scrolled down and zoomed; a click on a band's
// caption strip places nothing and keeps the tool; Esc puts it down. Each object lands where its
// click was, in the band under the mouse, as the saved file says.
TEST_F(ReportDesignerTest, ATooledClickPlacesTheObjectThereAfterADragScrolledAndZoomed)
{
    ui::ScopedMessageSink sinkScope(sink);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"(<QorReport version="1">
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="40">
      <Memo name="lbCompany" x="0" y="0" w="300" h="20">[COMPANY]</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="20" dataset="frxItems">
      <Memo name="mdName" x="0" y="0" w="200" h="20">[frxItems."NAME"]</Memo>
    </Band>
    <Band kind="ReportSummary" name="ReportSummary1" height="400">
      <Memo name="smTotal" x="0" y="0" w="200" h="20">Tổng cộng</Memo>
    </Band>
  </Page>
</QorReport>
)");
    }
    ReportDesigner designer(path, &run);
    designer.resize(640, 360);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    Settle();
    View &view = designer.GetView();
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    const auto at = [&](int band, QPointF local) { return scene.BandOrigin(band) + local; };

    // mdName dragged 40 pixels right at 100%: 40 units.
    const QPoint from = CentreOf(designer, Ref{0, 1, 0});
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), from + QPoint(20, 0));
    QTest::mouseMove(view.viewport(), from + QPoint(40, 0));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, from + QPoint(40, 0));
    Settle();
    ASSERT_EQ(document.ObjectAt({0, 1, 0})->bounds.topLeft(), QPointF(40, 0));
    // The memo's tool, then a click in the title band at (201, 21): (200, 20), 20 high in a band of 40.
    AddByClick(designer, "addMemo", at(0, QPointF(201, 21)));

    // At 150 %, scrolled down to the summary band: the chart at the click (301, 101) -> (300, 100);
    // 360 wide and 220 high, it fits (300 + 360 <= 718.11, 100 + 220 <= 400).
    view.SetZoom(1.5);
    view.centerOn(at(2, QPointF(301, 101)));
    Settle();
    ASSERT_GT(view.verticalScrollBar()->value(), 0);
    AddByClick(designer, "addChart", at(2, QPointF(301, 101)));

    // At 75 %: a click on the summary band's caption strip places nothing and the tool stays
    // chosen; the next click, at (41, 301) of its area, puts the check box at (40, 300).
    view.SetZoom(0.75);
    view.centerOn(at(2, QPointF(41, 301)));
    Settle();
    AddByClick(designer, "addCheckBox", at(2, QPointF(60, -CaptionHeight / 2)));
    EXPECT_EQ(document.BandAt({0, 2})->objects.size(), 2u);
    EXPECT_TRUE(designer.Action(QStringLiteral("addCheckBox"))->isChecked());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(at(2, QPointF(41, 301))));
    Settle();
    EXPECT_FALSE(designer.Action(QStringLiteral("addCheckBox"))->isChecked());

    // Esc puts the QR code's tool down: the click after it chooses the field under it, adds nothing.
    designer.Action(QStringLiteral("addQRCode"))->trigger();
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(designer.Action(QStringLiteral("addQRCode"))->isChecked());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(at(2, QPointF(20, 10))));
    Settle();
    EXPECT_EQ(scene.SelectedObjects(), QList<Ref>{(Ref{0, 2, 0})});
    EXPECT_TRUE(designer.isVisible());

    document.Save();
    rpt::Report saved;
    saved.LoadFromFile(path);
    const rpt::Band *title = saved.FindBand(QStringLiteral("ReportTitle1"));
    const rpt::Band *data = saved.FindBand(QStringLiteral("MasterData1"));
    const rpt::Band *summary = saved.FindBand(QStringLiteral("ReportSummary1"));
    ASSERT_EQ(title->objects.size(), 2u);
    ASSERT_EQ(data->objects.size(), 1u);
    ASSERT_EQ(summary->objects.size(), 3u);
    EXPECT_EQ(title->objects[1]->bounds, QRectF(200, 20, 120, 20));
    EXPECT_EQ(data->objects[0]->bounds, QRectF(40, 0, 200, 20));
    EXPECT_EQ(summary->objects[1]->kind(), rpt::ReportObject::Kind::Chart);
    EXPECT_EQ(summary->objects[1]->bounds, QRectF(300, 100, 360, 220));
    EXPECT_EQ(summary->objects[2]->kind(), rpt::ReportObject::Kind::CheckBox);
    EXPECT_EQ(summary->objects[2]->bounds, QRectF(40, 300, 16, 16));
}

// An OLE object keeps the picture of the file chosen for it (never anything run), draws it in
// the designer as the page does, and prints it; a file that is no picture is refused.
TEST_F(ReportDesignerTest, AnOleObjectStoresThePictureOfAChosenFile)
{
    ui::ScopedMessageSink sinkScope(sink);
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(red.save(picture));
    const QString notPicture = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("MZ not a picture");
    }
    ReportDesigner designer(path, &run);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    Scene &scene = designer.GetScene();
    Document &document = designer.GetDocument();
    scene.Select({Ref{0, 0, 0}});
    AddOnChosenBand(designer, "addOle");
    const Ref ole{0, 0, 1};
    ASSERT_EQ(scene.SelectedObjects(), QList<Ref>{ole});
    const auto choose = [&](const QString &file) {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        runner.then([&](QDialog &dialog) {
            static_cast<QFileDialog &>(dialog).selectFile(file);
            dialog.accept();
        });
        auto *pick = qobject_cast<QAbstractButton *>(designer.GetInspector().EditorOf(QStringLiteral("olePicture")));
        ASSERT_NE(pick, nullptr);
        QTest::mouseClick(pick, Qt::LeftButton);
        Settle();
        EXPECT_EQ(runner.opened(), 1);
    };

    choose(notPicture);
    EXPECT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(document.Undo().count(), 1) << "only the object's adding";
    EXPECT_TRUE(static_cast<const rpt::OleView &>(*document.ObjectAt(ole)).picture.isEmpty());

    choose(picture);
    EXPECT_EQ(static_cast<const rpt::OleView &>(*document.ObjectAt(ole)).picture, ReadAll(picture));
    // The new OLE is 96 × 64: the 6 × 4 picture fills it whole (96 / 6 = 64 / 4 = 16), so its
    // centre in the view is red.
    QCoreApplication::processEvents();
    const QImage view = designer.GetView().viewport()->grab().toImage();
    EXPECT_EQ(view.pixelColor(CentreOf(designer, ole)), QColor(Qt::red));

    designer.Action(QStringLiteral("actSave"))->trigger();
    rpt::Report again;
    again.LoadFromFile(path);
    const auto &objects = again.Pages().front()->bands.front()->objects;
    ASSERT_EQ(objects.size(), 2u);
    const auto *saved = dynamic_cast<const rpt::OleView *>(objects[1].get());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->picture, ReadAll(picture));
    designer.close();
}

// An edit that would leave a template the engine refuses (a memo wider than the paper) is no
// step: the message names it and the template stays as it was.
TEST_F(ReportDesignerTest, AnEditTheEngineWouldRefuseIsNotTaken)
{
    Document document(path, &run);
    const QString before = rpt::TemplateXml(document.Template());
    EXPECT_THROW(document.Change(QStringLiteral("Rộng"),
                                 [&document](rpt::Report &) { document.ObjectAt({0, 0, 0})->bounds.setWidth(5000); }),
                 std::exception);  // A4 is 210 × 96 / 25.4 = 793.7 units wide
    EXPECT_EQ(rpt::TemplateXml(document.Template()), before);
    EXPECT_EQ(document.Undo().count(), 0);
}

// The inspector's numbers show and read the program's marks, not the desktop's: with the decimal
// comma set on an English desktop the quantity's width of 80 shows "80,00", and "95,5" typed
// makes it 95.5 wide.
TEST_F(ReportDesignerTest, TheInspectorsNumbersShowAndReadTheProgramsMarks)
{
    const qortest::VietnameseMarks marks(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::RecordingMessageSink sink;   // "95,5" read as 955 would be refused in a box
    ui::ScopedMessageSink scopedSink{sink};
    auto designer = ShownAt1366();
    designer->GetScene().Select({Ref{0, 1, 1}});
    Settle();
    auto *width = qobject_cast<QAbstractSpinBox *>(designer->GetInspector().EditorOf(QStringLiteral("w")));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->text(), QStringLiteral("80,00"));
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("95,5"));
    QTest::keyClick(width, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Memo(designer->GetDocument().Template(), "mdQty").bounds, QRectF(200, 0, 95.5, 20));
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

// Rich text whose markup is not whole (a field typed with its angle brackets as memos show it, a
// bare "&", a tag left open) is refused with a message naming the object, and the template stays
// as it was: written, it would have taken in every band after it. The same text written with
// &lt;, &amp; is taken, saved, and the bands after it read back whole.
TEST_F(ReportDesignerTest, RichTextMarkupThatIsNotWholeIsRefused)
{
    ui::ScopedMessageSink sinkScope(sink);
    Document document(path, &run);
    const ObjectKind *kind = FindObjectKind(QStringLiteral("addRichText"));
    ASSERT_NE(kind, nullptr);
    Ref rich;
    ASSERT_TRUE(document.Apply(kind->caption, [&](rpt::Report &r) {
        rich = AddObject(r, Ref{0, 0, -1}, *kind, QPointF(0, 20), QStringLiteral("RichText1"));
    }));
    const auto setMarkup = [&](const QString &markup) {
        return document.Apply(QStringLiteral("Nội dung định dạng"), [&](rpt::Report &) {
            static_cast<rpt::RichTextView &>(*document.ObjectAt(rich)).markup = markup;
        });
    };
    const QString before = rpt::TemplateXml(document.Template());
    const QString broken[] = {QStringLiteral(R"(<p>Khách: [<frxItems."NAME">]</p>)"), QStringLiteral("<p>Gạo & muối</p>"),
                              QStringLiteral("<p><b>đậm</p>")};
    for (const QString &markup : broken) {
        EXPECT_FALSE(setMarkup(markup)) << markup.toStdString();
        EXPECT_EQ(rpt::TemplateXml(document.Template()), before) << markup.toStdString();
    }
    ASSERT_EQ(sink.shown().size(), 3);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("\"RichText1\""))) << sink.last().text.toStdString();
    EXPECT_EQ(document.Undo().count(), 1) << "only the object's adding";

    EXPECT_TRUE(setMarkup(QStringLiteral(R"(<p>Khách: [&lt;frxItems."NAME"&gt;] &amp; con</p>)")));
    document.Save();
    rpt::Report again;
    again.LoadFromFile(path);
    const auto &bands = again.Pages().front()->bands;
    ASSERT_EQ(bands.size(), 2u);
    ASSERT_EQ(bands[0]->objects.size(), 2u);  // lbTitle and the rich text
    const QString saved = static_cast<const rpt::RichTextView &>(*bands[0]->objects[1]).markup;
    EXPECT_TRUE(saved.contains(QStringLiteral("&lt;frxItems.")) && saved.contains(QStringLiteral("&amp; con"))) << saved.toStdString();
    EXPECT_EQ(bands[1]->objects.size(), 2u);  // mdName, mdQty
}

TEST_F(ReportDesignerTest, PageSettingsAndTheQuestionOnClosing)
{
    ui::ScopedMessageSink sinkScope(sink);
    ReportDesigner designer(path, &run);
    designer.show();
    // Nothing chosen: the page's settings; landscape and a left margin of 20 mm.
    designer.GetScene().Select({});
    Inspector &inspector = designer.GetInspector();
    auto *orientation = qobject_cast<QComboBox *>(inspector.EditorOf(QStringLiteral("landscape")));
    ASSERT_NE(orientation, nullptr);
    orientation->setCurrentIndex(orientation->findText(QStringLiteral("Ngang")));
    emit orientation->activated(orientation->currentIndex());
    Settle();
    EXPECT_TRUE(designer.GetDocument().PageAt({0})->landscape);

    // Closing with a change asks: Cancel stays open with nothing written, No closes without
    // writing.
    sink.answer(win::IDCANCEL);
    designer.close();
    EXPECT_TRUE(designer.isVisible());
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Mẫu in đã thay đổi. Bạn có muốn lưu lại không?"));
    sink.answer(win::IDNO);
    designer.close();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(ReadAll(path), Fixture);
    EXPECT_FALSE(QFile::exists(rpt::TemplateBackupPath(path)));
}

// "Sửa mẫu in" with the EDIT right opens the designer on the template the report was loaded from,
// offering the report's data sets' fields; without the right nothing opens.
TEST_F(ReportDesignerTest, DesignActionOpensTheDesignerOnThePreparedReport)
{
    ui::ScopedMessageSink sinkScope(sink);
    TRptMod module(nullptr);
    module.rpt.LoadFromFile(path);
    module.frxDBDataset.UserName = QStringLiteral("frxItems");
    module.frxDBDataset.DataSet = &items;
    TQorReportVars vars;
    vars.ActionPrint = {apDesign};
    {
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner scope(runner);
        EXPECT_FALSE(DoReportAction(module, vars, false));
        EXPECT_EQ(runner.opened(), 0);
        EXPECT_EQ(sink.shown().size(), 1);
    }
    vars.CardDetails.RightDetails.EDIT = true;
    QStringList offered;
    ui::ScriptedModalRunner runner;
    runner
        .then([&](QDialog &d) {
            auto &designer = dynamic_cast<ReportDesigner &>(d);
            EXPECT_EQ(designer.GetDocument().Path(), module.rpt.FileName());
            designer.GetScene().Select({Ref{0, 1, 0}});
            designer.GetInspector().findChild<QAbstractButton *>(QStringLiteral("pick_text"))->click();
            designer.reject();
        })
        .then([&](QDialog &editor) {
            // The text editor's Expr lists the variables and every field of the bound data sets.
            auto *memo = dynamic_cast<TfrmQorMemoEditor *>(&editor);
            ASSERT_NE(memo, nullptr);
            memo->ExprB->click();
            memo->reject();
        })
        .then([&](QDialog &picker) {
            for (QListWidgetItem *item : picker.findChild<QListWidget *>()->findItems(QStringLiteral("*"), Qt::MatchWildcard))
                offered << item->text();
            picker.reject();
        });
    ui::ScopedModalRunner scope(runner);
    EXPECT_TRUE(DoReportAction(module, vars, false));
    EXPECT_EQ(runner.stepsLeft(), 0);
    EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("<frxItems.\"QTY\">"))) << offered.join(u' ').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("TITLE1"))) << offered.join(u' ').toStdString();
}
