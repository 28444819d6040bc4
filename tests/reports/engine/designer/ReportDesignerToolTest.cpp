// The designer's object tools as the tool bar shows them: one button down for the tool chosen,
// pressed again it comes up and the page's next click adds nothing; the right button's press
// never places the tool's object; a click on a band's area where an object of the band above
// hangs over it places the new object in the band clicked.
#include "reports/engine/designer/DesignerKinds.h"
#include "reports/engine/designer/DesignerScene.h"
#include "reports/engine/designer/DesignerView.h"
#include "reports/engine/designer/ReportDesigner.h"

#include "platform/ui/MessageSink.h"
#include "reports/engine/core/Report.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace rpt::design;

namespace {

// The title's memo is 100 high in a band of 40: it hangs 38 units into the data band's area (the
// data band begins 40 + 6 + 16 = 62 below the title's top).
const QByteArray Fixture = R"(<QorReport version="1">
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="40">
      <Memo name="lbTitle" x="0" y="0" w="300" h="100">Danh sách</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="60" dataset="frxItems">
      <Memo name="mdName" x="0" y="0" w="200" h="20">[frxItems."NAME"]</Memo>
    </Band>
  </Page>
</QorReport>
)";

// The object tools whose buttons are down.
QStringList ToolsDown(const ReportDesigner &designer)
{
    QStringList down;
    for (const ObjectKind &kind : ObjectKinds())
        if (designer.Action(kind.id)->isChecked())
            down << kind.id;
    return down;
}

class ReportDesignerTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("DANHSACH.fr3"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Fixture);
    }

    // The designer shown at 1366 × 768, its page drawn.
    static bool Shown(ReportDesigner &designer)
    {
        designer.resize(1366, 768);
        designer.show();
        const bool exposed = QTest::qWaitForWindowExposed(&designer);
        QCoreApplication::processEvents();
        return exposed;
    }

    // The objects of the band in the saved file as the engine reads it: name, top left, size.
    QStringList SavedObjects(const char *band) const
    {
        rpt::Report saved;
        saved.LoadFromFile(path);
        QStringList objects;
        for (const auto &object : saved.FindBand(QString::fromLatin1(band))->objects) {
            const QRectF &r = object->bounds;
            objects << QStringLiteral("%1 %2,%3 %4x%5").arg(object->name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        return objects;
    }

    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope{sink};
    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(ReportDesignerTool, OneButtonIsDownForTheToolAndASecondPressOrTheRightButtonPlacesNothing)
{
    ReportDesigner designer(path, nullptr);
    ASSERT_TRUE(Shown(designer));
    Scene &scene = designer.GetScene();
    View &view = designer.GetView();
    const auto objectsOfDataBand = [&] { return designer.GetDocument().BandAt({0, 1})->objects.size(); };
    const QPoint onDataBand = view.mapFromScene(scene.BandOrigin(1) + QPointF(401, 33));

    // The chart's tool, then the check box's: only the check box's button is down.
    designer.Action(QStringLiteral("addChart"))->trigger();
    EXPECT_EQ(ToolsDown(designer), QStringList{QStringLiteral("addChart")});
    designer.Action(QStringLiteral("addCheckBox"))->trigger();
    EXPECT_EQ(ToolsDown(designer), QStringList{QStringLiteral("addCheckBox")});

    // A right-button press on the band's area adds nothing and the tool stays chosen.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, onDataBand);
    QCoreApplication::processEvents();
    EXPECT_EQ(objectsOfDataBand(), 1u);
    EXPECT_EQ(scene.Tool(), QStringLiteral("addCheckBox"));

    // Its button pressed again: no tool, and a left click on the band then adds nothing.
    designer.Action(QStringLiteral("addCheckBox"))->trigger();
    EXPECT_TRUE(ToolsDown(designer).isEmpty());
    EXPECT_TRUE(scene.Tool().isEmpty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onDataBand);
    QCoreApplication::processEvents();
    EXPECT_EQ(objectsOfDataBand(), 1u);

    // The tool chosen once more, the same left click places the box at (400, 32): (401, 33) on the
    // grid of 4, and its button comes up.
    designer.Action(QStringLiteral("addCheckBox"))->trigger();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onDataBand);
    QCoreApplication::processEvents();
    ASSERT_EQ(objectsOfDataBand(), 2u);
    EXPECT_EQ(designer.GetDocument().BandAt({0, 1})->objects.back()->bounds.topLeft(), QPointF(400, 32));
    EXPECT_TRUE(ToolsDown(designer).isEmpty());
    designer.GetDocument().Undo().setClean();
}

TEST_F(ReportDesignerTool, AClickOverAnObjectHangingFromTheBandAboveIsTheClickedBands)
{
    ReportDesigner designer(path, nullptr);
    ASSERT_TRUE(Shown(designer));
    Scene &scene = designer.GetScene();
    View &view = designer.GetView();
    // (101, 21) of the data band's area lies under the title's memo (62 + 21 = 83 of the title's
    // 100): the check box goes in the data band at (100, 20), the title keeps its one memo.
    designer.Action(QStringLiteral("addCheckBox"))->trigger();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(scene.BandOrigin(1) + QPointF(101, 21)));
    QCoreApplication::processEvents();
    designer.GetDocument().Save();
    EXPECT_EQ(SavedObjects("ReportTitle1"), QStringList{QStringLiteral("lbTitle 0,0 300x100")});
    EXPECT_EQ(SavedObjects("MasterData1"),
              (QStringList{QStringLiteral("mdName 0,0 200x20"), QStringLiteral("CheckBox1 100,20 16x16")}));
}
