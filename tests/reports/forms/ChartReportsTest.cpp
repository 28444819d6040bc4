// The chart reports over a fake result and over a small company database: bars per group with
// zero groups dropped and their IDs kept aligned, the running totals, the plan lines of the
// working period, buckets by posted date, the day columns' limit and a failing query. Each
// member is pictured to be looked at.
#include "reports/engine/ReportDatabase.h"

#include "../engine/qrcode/ScreenshotFolder.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorFormRegistry.h"
#include "platform/ui/MessageSink.h"
#include "reports/forms/QorCardListObjects.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/charts/QorChartLegendChecks.h"
#include "reports/forms/charts/QorChartSettings.h"
#include "framework/QorCardButtons.h"
#include "reports/forms/charts/QorChartReports.h"
#include "reports/forms/charts/QorChartEditor.h"
#include "support/VietnameseMarks.h"

#include <QAbstractSpinBox>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QRegularExpression>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QCheckBox>
#include <QColorDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QDialog>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QTest>

#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "util/QorFormat.h"
#include "platform/ui/MdiTabSet.h"
#include "platform/ui/ModalRunner.h"
#include "framework/QorCardRecord.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <functional>
#include "shell/QorSessionInfo.h"

namespace qortest {
namespace {

class ChartReports : public ReportDatabase
{
public:
    static void SetUpTestSuite()
    {
        ReportDatabase::SetUpTestSuite();
        RegisterChartReportForms();
        Exec(QStringLiteral("INSERT INTO tbljob (ID, CODE, NAME) VALUES (71, 'J1', 'Công trình cầu Rồng'), (72, 'J2', 'Nhà máy nước')"));
        Exec(QStringLiteral("INSERT INTO tbldepartment (ID, CODE, NAME) VALUES (81, 'BP1', 'Phân xưởng một')"));
        Exec(QStringLiteral("INSERT INTO tblinventorycat (ID, CODE, NAME) VALUES (91, 'VT', 'Vật tư')"));
        Exec(QStringLiteral("INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, INVENTORYCAT_ID) VALUES (61, 'XM', 'Xi măng', 1, 91)"));
        Exec(QStringLiteral("INSERT IGNORE INTO tblperiod (ID, NAME, CODE, DATE) VALUES (2, 'Năm 2024', '2024', '2024-01-01')"));
        // Issues to job J1 of department BP1: 100 million posted in January (billed in the last
        // days of 2024) and 50 million in March; job J2 gets one in another company only.
        issue(11, QStringLiteral("2024-12-30"), QStringLiteral("2025-01-05"), 71, QStringLiteral("100000000"));
        issue(12, QStringLiteral("2025-03-10"), QStringLiteral("2025-03-10"), 71, QStringLiteral("50000000"));
        issue(13, QStringLiteral("2025-03-11"), QStringLiteral("2025-03-11"), 72, QStringLiteral("70000000"));
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET COMPANY_ID = 2 WHERE ID = 13"));
        // A receipt of 30 million for J1 in February, and revenue of 120 million in April from a
        // customer through a salesman.
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE) VALUES (14, 1, 1, '2025-02-14', '2025-02-14', 3, 1, 'PN14')"));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID, DEPARTMENT_ID) VALUES (14, 61, 1, 3, 10000000, 30000000, 6, 6, 4, 71, 81)"));
        Exec(QStringLiteral("INSERT INTO tblcustomer (ID, CODE, NAME, LASTNAME, INDIVIDUAL) VALUES (51, 'KH1', 'Hoàng Long', 'Công ty', 0)"));
        Exec(QStringLiteral("INSERT INTO tblemployee (ID, CODE, NAME, LASTNAME) VALUES (41, 'NV1', 'Lan', 'Trần Thị')"));
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, S_P_PERSON_ID) VALUES (15, 1, 1, '2025-04-02', '2025-04-02', 3, 2, 'HD15', 41)"));
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, ITEM_ID, QTY, AMOUNT, DEBITACCOUNT_ID, CREDITACCOUNT_ID, "
                            "STOCK_ID, JOB_ID, OBJECT_ID, OBJECTTYPE_ID, DEPARTMENT_ID) VALUES (15, 61, 4, 120000000, 3, 9, 6, 71, 51, 1, 81)"));
        // The department's plan, 80 for 1 January and 80 for 1 March, saved as the department
        // card saves it: department, month, day and amount, nothing more.
        Exec(QStringLiteral("INSERT INTO `tblplan` (DEPARTMENT_ID, MONTH, DAY, AMOUNT) VALUES "
                            "(81, 1, 1, 80.000000000), (81, 3, 1, 80.000000000)"));
    }

protected:
    static void issue(int id, const QString &billed, const QString &posted, int job, const QString &amount)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE) VALUES (%1, 1, 1, '%2', '%3', 3, 2, 'PX%1')")
                 .arg(id)
                 .arg(posted, billed));
        Exec(QStringLiteral("INSERT INTO tblstockreceive (INVOICEHEADER_ID, ITEM_ID, UNIT_ID, QTY, UNITCOST, AMOUNT, STOCK_ID, "
                            "DEBITACCOUNT_ID, CREDITACCOUNT_ID, JOB_ID, DEPARTMENT_ID) VALUES (%1, 61, 1, 1, %2, %2, 6, 10, 6, %3, 81)")
                 .arg(id)
                 .arg(amount)
                 .arg(job));
    }

    static TQorCardDetails command(int ACommand)
    {
        TQorCardDetails d;
        d.CommandInfo.ID = d.CommandInfo.COMMAND_ID = ACommand;
        d.UserDetails = UserDetails;
        return d;
    }

    // A member opened as the dispatcher opens it, then set to the year 2025 in the unit.
    std::unique_ptr<TfrmCustomReportChart> open(int ACommand, TQorCurrencyRoundType AUnit = crtMillion)
    {
        const QString cls = ACommand == 111 || ACommand == 112 ? QStringLiteral("TQorJobMonthPurchaseChartReportForm")
                            : ACommand == 113 || ACommand == 114 ? QStringLiteral("TQorJobDepPurchaseChartReportForm")
                            : ACommand == 131 || ACommand == 132 ? QStringLiteral("TQorInvCatWithJobPurchaseChartReportForm")
                            : ACommand == 133 || ACommand == 134 ? QStringLiteral("TQorInvCatWithDepPurchaseChartReportForm")
                            : ACommand == 244 || ACommand == 245 ? QStringLiteral("TQorPurchaseByTimeChartReportForm")
                            : ACommand == 246 || ACommand == 247 ? QStringLiteral("TQorPurchaseObjectByTimeChartReportForm")
                            : ACommand == 258                    ? QStringLiteral("TQorPurchaseEmployeeByTimeChartReportForm")
                                                                 : QStringLiteral("TQorPurchaseItemsByTimeChartReportForm");
        std::unique_ptr<TfrmCustomReportChart> form(qobject_cast<TfrmCustomReportChart *>(CreateForm(FindFormClass(cls), nullptr)));
        EXPECT_TRUE(form) << cls.toStdString();
        if (!form)
            return form;
        form->construct(nullptr, command(ACommand), &Cnn());
        form->QorChoiceDate1->SetChoiceDateType(cdtYear);
        form->QorChoiceDate1->SetYear(2025);
        form->cbbCurrUnit->setCurrentIndex(int(AUnit));   // refreshes
        form->Refresh();
        return form;
    }

    static QList<double> values(QBarSet *set)
    {
        QList<double> out;
        for (int i = 0; i < set->count(); ++i)
            out << set->at(i);
        return out;
    }

    static QLineSeries *line(QChart *chart, const QString &name)
    {
        for (QAbstractSeries *s : chart->series())
            if (auto *l = qobject_cast<QLineSeries *>(s); l && l->name() == name)
                return l;
        return nullptr;
    }

    static QList<double> ys(QLineSeries *l)
    {
        QList<double> out;
        if (l)
            for (const QPointF &p : l->points())
                out << p.y();
        return out;
    }

    static QStackedBarSeries *bars(QChart *chart)
    {
        for (QAbstractSeries *s : chart->series())
            if (auto *b = qobject_cast<QStackedBarSeries *>(s))
                return b;
        return nullptr;
    }

    static void picture(TfrmCustomReportChart &form, const QString &name)
    {
        form.resize(1100, 700);
        form.Chart1->resize(1080, 520);
        EXPECT_TRUE(form.Chart1->grab().save(ScreenshotPath(name)));
    }
};

// A fake result: a group whose values are all zero gets no bars and no legend ID, so that bar
// sets and IDs stay aligned; a result without value columns draws nothing.
TEST_F(ChartReports, BarsFollowTheRowsThatHaveValues)
{
    TfrmCustomReportChart form;
    form.construct(nullptr, command(112), &Cnn());
    form.QorChoiceDate1->SetChoiceDateType(cdtYear);
    struct Case
    {
        const char *what;
        bool withBuckets;
        QStringList sets;
        QList<int> ids;
        QList<double> running;
    };
    const Case cases[] = {
        {"three rows over two months, the middle one empty", true, {QStringLiteral("A"), QStringLiteral("(BLANK)")}, {7, 9}, {10, 15}},
        {"no value columns", false, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dac::DataSet rows;
        for (const char *f : {"ID", "NAME", "YSUM"})
            rows.AddField(QLatin1String(f), dac::FieldType::String);
        if (c.withBuckets)
            for (const char *f : {"1", "2"})
                rows.AddField(QLatin1String(f), dac::FieldType::Float);
        const QVariantList data[] = {{7, QStringLiteral("A"), 10, 10.0, 0.0}, {8, QStringLiteral("B"), 0, 0.0, 0.0},
                                     {9, QString(), 5, 0.0, 5.0}};
        for (const QVariantList &r : data) {
            rows.Append();
            for (int f = 0; f < rows.FieldCount(); ++f)
                rows.SetCell(rows.RecordCount() - 1, f, r[f]);
        }
        form.DoFillChart(&rows, form.ReportVars());
        QStringList sets;
        if (QStackedBarSeries *b = bars(form.Chart()))
            for (QBarSet *s : b->barSets())
                sets << s->label();
        EXPECT_EQ(sets, c.sets);
        EXPECT_EQ(form.LegendIDs(), c.ids);
        EXPECT_EQ(ys(line(form.Chart(), QStringLiteral("LŨY KẾ THỰC TẾ"))), c.running);
    }
}

// The value axes write amounts as the program writes them elsewhere ("6,500,000" with the
// program's separators, never the system language's "6.500.000" nor "6500000.0"); rows of more
// groups than a chart draws are refused with a message; a range of ±1e308 in the settings is no
// range, and a section full of junk keys is read once, its junk kept.
TEST_F(ChartReports, ValueAxesWriteAmountsAsTheProgramDoesAndBoundsHold)
{
    struct Restore
    {
        TQorFormatSettings saved = FormatSettings();
        ~Restore() { FormatSettings() = saved; }
    } restore;
    FormatSettings().ThousandSeparator = u',';
    FormatSettings().DecimalSeparator = u'.';
    TfrmCustomReportChart form;
    form.construct(nullptr, command(112), &Cnn());
    form.QorChoiceDate1->SetChoiceDateType(cdtYear);
    const auto fake = [](int groups) {
        auto rows = std::make_unique<dac::DataSet>();
        for (const char *f : {"ID", "NAME", "YSUM"})
            rows->AddField(QLatin1String(f), dac::FieldType::String);
        for (const char *f : {"1", "2"})
            rows->AddField(QLatin1String(f), dac::FieldType::Float);
        for (int g = 0; g < groups; ++g) {
            rows->Append();
            const QVariantList r{g + 1, QStringLiteral("G%1").arg(g), 0, 6500000.0, 1500000.0};
            for (int f = 0; f < rows->FieldCount(); ++f)
                rows->SetCell(g, f, r[f]);
        }
        return rows;
    };
    auto one = fake(1);
    form.DoFillChart(one.get(), form.ReportVars());
    const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})*$"));
    double highest = 0;
    for (int side = 0; side < 2; ++side) {
        auto *axis = qobject_cast<QCategoryAxis *>(form.Chart()->axes(Qt::Vertical).value(side));
        ASSERT_NE(axis, nullptr);
        const QStringList labels = axis->categoriesLabels();
        ASSERT_GE(labels.size(), 2);
        for (const QString &label : labels)
            EXPECT_TRUE(grouped.match(label).hasMatch()) << label.toStdString();
        highest = std::max(highest, QString(labels.last()).remove(u',').toDouble());
    }
    EXPECT_GE(highest, 8000000.0) << "the running total, 6,500,000 + 1,500,000, stands on the right";
    EXPECT_NO_THROW(form.CheckChartSize(*fake(200)));
    try {
        form.CheckChartSize(*fake(201));
        ADD_FAILURE() << "201 groups drawn";
    } catch (const qor::Error &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("hơn 200 nhóm"))) << e.text().toStdString();
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sysinfo.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[ChartReport]\nChart.LeftAxis.Auto=0\nChart.LeftAxis.Min=-1e308\nChart.LeftAxis.Max=1e308\n"
                   "Chart.RightAxis.Max=inf\n");
        for (int k = 0; k < 20000; ++k)
            file.write(QByteArray("junk") + QByteArray::number(k) + "=x\n");
    }
    TIniFile ini(path);
    TChartSettings read = ReadChartSettings(ini, QStringLiteral("ChartReport"));
    EXPECT_FALSE(read.LeftAuto);
    EXPECT_EQ(read.LeftMin, 0);
    EXPECT_EQ(read.LeftMax, 100);
    EXPECT_EQ(read.RightMax, 100);
    read.LeftMax = 2500000;
    WriteChartSettings(ini, QStringLiteral("ChartReport"), read);
    EXPECT_EQ(ini.ReadFloat(QStringLiteral("ChartReport"), QStringLiteral("Chart.LeftAxis.Max"), 0), 2500000);
    EXPECT_EQ(ini.ReadString(QStringLiteral("ChartReport"), QStringLiteral("junk19999"), QString()), QStringLiteral("x"));
    ApplyChartSettings(*form.Chart(), read);
    auto *left = qobject_cast<QCategoryAxis *>(form.Chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->min(), 0);
    EXPECT_EQ(left->max(), 2500000);
    EXPECT_EQ(left->categoriesLabels().last(), QStringLiteral("2,500,000")) << "a range set by hand is labelled the same way";
}

// The legend's check boxes: a click on an entry hides its bars or its line and a second click
// brings them back; printing draws the legend without boxes; with the setting off the legend
// stays and has no boxes.
TEST_F(ChartReports, LegendCheckBoxesHideAndShowTheirSeries)
{
    QTemporaryDir folder;
    SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    auto form = open(112);
    ASSERT_TRUE(form);
    form->resize(1100, 700);
    form->show();
    QChart *chart = form->Chart();
    const auto labels = [&] {
        QStringList all;
        for (QLegendMarker *m : chart->legend()->markers())
            all << m->label();
        return all;
    };
    // A real click of the mouse on the entry's text, as a user clicks it.
    const auto click = [&](const QString &AEnd) {
        QGraphicsView *view = chart->scene()->views().value(0);
        for (QGraphicsItem *item : chart->scene()->items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            if (!text || !text->isVisible() || !text->toPlainText().endsWith(AEnd) || !chart->legend()->isAncestorOf(text))
                continue;
            const QPoint at = view->mapFromScene(text->mapToScene(text->boundingRect().center()));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
            return;
        }
        ADD_FAILURE() << "no legend entry ends with " << AEnd.toStdString();
    };
    const QString job = QStringLiteral("Công trình cầu Rồng"), running = QStringLiteral("LŨY KẾ THỰC TẾ");
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("\u2611 ") + job, QStringLiteral("\u2611 ") + running}));
    // What the legend draws, not only what its entries hold.
    const auto drawn = [&] {
        QStringList all;
        for (QGraphicsItem *item : chart->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && chart->legend()->isAncestorOf(text))
                all << text->toPlainText();
        return all;
    };
    QBarSet *set = bars(chart)->barSets()[0];
    click(job);
    EXPECT_EQ(values(set).mid(0, 3), (QList<double>{0, 0, 0}));
    EXPECT_EQ(labels().value(0), QStringLiteral("\u2610 ") + job);
    EXPECT_TRUE(drawn().contains(QStringLiteral("\u2610 ") + job)) << drawn().join(u'|').toStdString();
    click(job);
    EXPECT_EQ(values(set).mid(0, 3), (QList<double>{100, 0, 50})) << "January 100, March 50 million";
    click(running);
    QLineSeries *total = line(chart, running);
    EXPECT_FALSE(total->isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(chart->legend()->markers(total).value(0)->isVisible()) << "a hidden line keeps its entry";
    // The preview draws the legend without boxes; they come back after it.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QStringList printed;
    runner.then([&](QDialog &preview) {
        printed = labels();
        preview.done(0);
    });
    form->PrintPreview();
    EXPECT_EQ(printed, (QStringList{job, running}));
    EXPECT_EQ(labels().value(1), QStringLiteral("\u2610 ") + running);
    // The setting without boxes: the legend shows, plain, every entry drawn, and a click does
    // nothing.
    TIniFile(SessionInfo[SettingsFilePath].toString()).WriteBool(QStringLiteral("ChartReport"), QStringLiteral("Legend.CheckBoxes"), false);
    auto plain = open(112);
    ASSERT_TRUE(plain);
    plain->resize(1100, 700);
    plain->show();
    EXPECT_TRUE(plain->Chart()->legend()->isVisible());
    EXPECT_FALSE(plain->LegendChecks()->Shown());
    chart = plain->Chart();
    EXPECT_EQ(labels(), (QStringList{job, running}));
    click(job);
    EXPECT_EQ(values(bars(chart)->barSets()[0]).mid(0, 3), (QList<double>{100, 0, 50}));
}

// Issues to job J1 of 100 million (posted in January, billed in December) and 50 million in
// March, shown in millions for 2025: twelve buckets, bars of 100 and 50, a running total of 100,
// 100, 150 ... 150; the job of another company does not show.
TEST_F(ChartReports, IssuesByJobAMonthAColumnInMillions)
{
    auto form = open(112);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("BÁO CÁO GIÁ TRỊ HÀNG XUẤT THEO VỤ VIỆC"));
    EXPECT_EQ(form->ebtObject1->LabelCaption(), QStringLiteral("Tên hàng:"));
    QStackedBarSeries *b = bars(form->Chart());
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->count(), 1);
    EXPECT_EQ(b->barSets()[0]->label(), QStringLiteral("Công trình cầu Rồng"));
    EXPECT_EQ(values(b->barSets()[0]), (QList<double>{100, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(form->LegendIDs(), QList<int>{71});
    EXPECT_EQ(ys(line(form->Chart(), QStringLiteral("LŨY KẾ THỰC TẾ"))),
              (QList<double>{100, 100, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150}));
    auto *axis = qobject_cast<QBarCategoryAxis *>(form->Chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->titleText(), QStringLiteral("Năm 2025 (theo ngày ghi sổ)")) << "the bars follow the posting dates";
    EXPECT_EQ(form->Chart()->axes(Qt::Vertical).value(0)->titleText(), QStringLiteral("triệu đồng"));
    // Receipts (111) show the job's receipt of 30 million in February only.
    auto receipts = open(111);
    ASSERT_NE(bars(receipts->Chart()), nullptr);
    EXPECT_EQ(values(bars(receipts->Chart())->barSets()[0]).mid(0, 4), (QList<double>{0, 30, 0, 0}));
}

// With quantities counted every column sums the quantity undivided, whatever the hidden unit
// holds; the left axis says so.
TEST_F(ChartReports, QuantitiesAreCountedWithoutTheValueUnit)
{
    auto form = open(112, crtBillion);
    ASSERT_TRUE(form);
    form->chkCalcQTY->click();   // refreshes
    EXPECT_TRUE(form->cbbCurrUnit->isHidden());
    EXPECT_EQ(form->CurrencyRound(), crtBillion);
    QStackedBarSeries *b = bars(form->Chart());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(values(b->barSets()[0]).mid(0, 3), (QList<double>{1, 0, 1}));
    EXPECT_EQ(form->Chart()->axes(Qt::Vertical).value(0)->titleText(), QStringLiteral("Số lượng"));
}

// The choices are kept in the settings file, section ChartReport, after each refresh, and the
// next chart opens with them; the print preview shows the chart.
TEST_F(ChartReports, ChoicesAreKeptAndTheChartPreviews)
{
    QTemporaryDir folder;
    SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    {
        auto form = open(112, crtThousands);
        ASSERT_TRUE(form);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        QString title;
        runner.then([&](QDialog &preview) {
            title = preview.windowTitle();
            preview.done(0);
        });
        form->PrintPreview();
        EXPECT_EQ(runner.opened(), 1);
        EXPECT_EQ(title, QStringLiteral("BÁO CÁO GIÁ TRỊ HÀNG XUẤT THEO VỤ VIỆC"));
    }
    TIniFile ini(folder.filePath(QStringLiteral("sysinfo.ini")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("ChartReport"), QStringLiteral("cbbCurrUnit"), -1), 1);
    TfrmCustomReportChart again;
    again.construct(nullptr, command(112), &Cnn());
    EXPECT_EQ(again.cbbCurrUnit->currentIndex(), 1);
    EXPECT_EQ(again.QorChoiceDate1->ChoiceDateType(), cdtYear);
}

// "Lọc dữ liệu" opens the report filter on the chart's choices; what it hands back is drawn.
TEST_F(ChartReports, TheFilterFormHandsItsChoicesBack)
{
    RegisterFilterBuilder();
    auto form = open(112);
    ASSERT_TRUE(form);
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    int shownYear = 0;
    runner.then([&](QDialog &dialog) {
        auto *filter = qobject_cast<TfrmFilterBuilder *>(&dialog);
        ASSERT_NE(filter, nullptr);
        shownYear = filter->QorChoiceDate1->Year();
        filter->QorChoiceDate1->SetChoiceDateType(cdtMonth);
        filter->QorChoiceDate1->SetMonth(3);
        filter->QorChoiceDate1->SetYear(2025);
        dialog.accept();
    });
    form->mnFilter->trigger();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_EQ(shownYear, 2025);
    EXPECT_EQ(form->QorChoiceDate1->ChoiceDateType(), cdtMonth);
    EXPECT_EQ(form->ReportVars().Date1.date(), QDate(2025, 3, 1));
    QStackedBarSeries *b = bars(form->Chart());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->barSets()[0]->at(9), 50) << "the issue of 10 March, in millions";
}

// The department's plan as its card saved it, 80 in January and in March: plan points 80 and 80,
// running plan 80 and 160 (80 + 80).
TEST_F(ChartReports, PlanLinesOfTheDepartmentAsItsCardSavedThem)
{
    auto form = open(134);
    ASSERT_TRUE(form);
    TQorCardDetails dep;
    dep.CardType = ctDepartment;
    dep.TABLENAME = QStringLiteral("tbldepartment");
    dep.ID = 81;
    dep.NAME = QStringLiteral("Phân xưởng một");
    form->SetCardDetails1(dep);
    form->Refresh();
    EXPECT_EQ(ys(line(form->Chart(), QStringLiteral("KẾ HOẠCH"))), (QList<double>{80, 80}));
    EXPECT_EQ(ys(line(form->Chart(), QStringLiteral("LŨY KẾ KẾ HOẠCH"))), (QList<double>{80, 160}));
    QStackedBarSeries *b = bars(form->Chart());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->barSets()[0]->label(), QStringLiteral("Vật tư"));
    EXPECT_EQ(values(b->barSets()[0]).mid(0, 3), (QList<double>{100, 0, 50}));
    EXPECT_EQ(form->HintText(2, QStringLiteral("3"), QStringLiteral("Vật tư"), 50, 2), QStringLiteral("Tháng: 3, tổng: 50,00; Vật tư: 50,00"));
    picture(*form, QStringLiteral("chart-134-plan.png"));
    // By month the plan is the month of @DATE1, which the chart's own query set on the session.
    form->QorChoiceDate1->SetChoiceDateType(cdtMonth);
    form->QorChoiceDate1->SetMonth(3);
    form->QorChoiceDate1->SetYear(2025);
    form->Refresh();
    EXPECT_EQ(ys(line(form->Chart(), QStringLiteral("KẾ HOẠCH"))), QList<double>{80});
    EXPECT_EQ(form->ReportVars().Date1.date(), QDate(2025, 3, 1));
}

// The day columns of a free range: labelled day/month without leading zeros, none for a range
// that ends before it starts, and a range of more than 366 days refused.
TEST_F(ChartReports, DayColumnsOfAFreeRange)
{
    TQorChartQuery q{QStringLiteral("JOB"), QStringLiteral("SELECT JOB.ID,JOB.NAME,"), QStringLiteral("tblstockreceive"), false,
                     false, 17};
    struct Case
    {
        const char *from, *to;
        QStringList columns;
        bool refused;
    };
    const Case cases[] = {
        {"2025-01-05", "2025-01-05", {QStringLiteral("5/1")}, false},
        {"2025-03-10", "2025-03-11", {QStringLiteral("10/3"), QStringLiteral("11/3")}, false},
        {"2025-03-11", "2025-03-10", {}, false},
        {"2025-01-01", "2026-01-02", {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        TQorReportVars v;
        v.Date1 = Day(QLatin1String(c.from));
        v.Date2 = Day(QLatin1String(c.to));
        if (c.refused) {
            try {
                GetChartPivotSQL(v, q, cdtDate, false, crtSmallest);
                ADD_FAILURE() << "a long range is refused";
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), ChartTooManyDaysText);
            }
            continue;
        }
        auto rows = OpenReportQuery(Cnn(), GetChartPivotSQL(v, q, cdtDate, false, crtSmallest));
        EXPECT_EQ(rows->FieldNames().mid(3), c.columns);
        EXPECT_EQ(rows->FieldNames().mid(0, 3), (QStringList{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("YSUM")}));
    }
}

// A query the server refuses: an empty chart with its titles, and the error shown once.
TEST_F(ChartReports, AFailingQueryLeavesAnEmptyChartAndSaysWhy)
{
    TfrmCustomReportChart form;
    form.construct(nullptr, command(112), &Cnn());
    form.OnGetSQL = [](QObject *, const TQorReportVars &) { return QStringLiteral("SELECT NOPE FROM tblkhongco"); };
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    form.Refresh();
    EXPECT_TRUE(form.Chart()->series().isEmpty());
    EXPECT_TRUE(form.Chart()->title().contains(QStringLiteral("BÁO CÁO GIÁ TRỊ XUẤT THEO VỤ VIỆC"))) << form.Chart()->title().toStdString();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_TRUE(sink.last().text.contains(QStringLiteral("tblkhongco"))) << sink.last().text.toStdString();
}

// Every member opens on its command with its caption and draws its first chart; each is
// pictured.
TEST_F(ChartReports, EveryMemberOpensWithItsCaptionAndIsPictured)
{
    struct Case
    {
        int command;
        const char *caption, *group;
    };
    const Case cases[] = {
        {111, "BÁO CÁO GIÁ TRỊ HÀNG NHẬP THEO VỤ VIỆC", "Công trình cầu Rồng"},
        {112, "BÁO CÁO GIÁ TRỊ HÀNG XUẤT THEO VỤ VIỆC", "Công trình cầu Rồng"},
        {114, "BÁO CÁO GIÁ TRỊ VỤ VIỆC XUẤT THEO BỘ PHẬN", "Phân xưởng một"},
        {132, "BÁO CÁO GIÁ TRỊ NHÓM HÀNG XUẤT THEO VỤ VIỆC", "Vật tư"},
        {134, "BÁO CÁO GIÁ TRỊ NHÓM HÀNG XUẤT THEO BỘ PHẬN", "Vật tư"},
        {244, "BIỂU ĐỒ MUA HÀNG THEO VỤ VIỆC", "Công trình cầu Rồng"},
        {245, "BIỂU ĐỒ DOANH THU THEO VỤ VIỆC", "Công trình cầu Rồng"},
        {246, "BIỂU ĐỒ DOANH THU THEO KHÁCH HÀNG", "Hoàng Long"},
        {247, "BIỂU ĐỒ DOANH THU THEO KHÁCH HÀNG", "Hoàng Long"},
        {258, "BIỂU ĐỒ DOANH THU THEO NHÂN VIÊN", "Trần Thị Lan"},
        {248, "BIỂU ĐỒ MUA HÀNG HÀNG HÓA", "Xi măng"},
        {249, "BIỂU ĐỒ DOANH THU HÀNG HÓA", "Xi măng"},
    };
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        auto form = open(c.command);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        QStackedBarSeries *b = bars(form->Chart());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->barSets().value(0)->label(), QString::fromUtf8(c.group));
        picture(*form, QStringLiteral("chart-%1.png").arg(c.command));
    }
    EXPECT_TRUE(sink.shown().isEmpty()) << sink.last().text.toStdString();
}

// A click on an axis tells the axis's title; a click in the plot area or outside the axes does
// not.
TEST_F(ChartReports, AClickOnAnAxisShowsItsTitle)
{
    auto form = open(112);
    ASSERT_TRUE(form);
    form->resize(1000, 640);
    form->show();
    QCoreApplication::processEvents();
    QChart *chart = form->Chart();
    const QRectF plot = chart->plotArea();
    ASSERT_TRUE(plot.isValid());
    QWidget *viewport = form->Chart1->viewport();
    const auto at = [&](QPointF AChartPoint) { return form->Chart1->mapFromScene(chart->mapToScene(AChartPoint)); };
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scope(sink);
    const struct
    {
        QPointF point;
        const char *title;
    } cases[] = {
        {{plot.center().x(), plot.bottom() + 12}, "Năm 2025 (theo ngày ghi sổ)"},   // under the plot: the months
        {{plot.left() - 12, plot.center().y()}, "triệu đồng"},   // left of it: the amounts
        {plot.center(), nullptr},                                // inside: a bar or nothing, no axis
        {{plot.left() - 12, plot.bottom() + 12}, nullptr},        // the corner belongs to no axis
    };
    for (const auto &c : cases) {
        sink.clear();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(c.point));
        const QStringList axisTexts = [&] {
            QStringList t;
            for (const auto &m : sink.shown())
                if (!m.text.startsWith(QStringLiteral("Tháng:")))
                    t << m.text;
            return t;
        }();
        if (c.title)
            EXPECT_EQ(axisTexts, QStringList{QString::fromUtf8(c.title)});
        else
            EXPECT_TRUE(axisTexts.isEmpty()) << axisTexts.join(u'|').toStdString();
    }
}


// The chart printed to a PDF file and read back as a picture at 50 dots to the inch.
QImage PrintedChart(TfrmCustomReportChart &AForm, const QTemporaryDir &AFolder)
{
    const QString pdf = AFolder.filePath(QStringLiteral("chart.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        AForm.PaintPage(&printer);
    }
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"),
                                                  pdf, AFolder.filePath(QStringLiteral("chart"))});
    return QImage(AFolder.filePath(QStringLiteral("chart.png"))).convertToFormat(QImage::Format_RGB32);
}

int PixelsNear(const QImage &AImage, const QColor &AColour)
{
    int count = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            count += std::abs(c.red() - AColour.red()) < 40 && std::abs(c.green() - AColour.green()) < 40
                     && std::abs(c.blue() - AColour.blue()) < 40;
        }
    return count;
}

// "Sửa biểu đồ" driven as a user drives it: the groups drawn as lines in warm colours, the legend
// moved under the chart without its boxes, a title and the running total in magenta. Each change
// shows at once; Đồng ý keeps them in the settings file, a chart opened again draws them, and the
// print follows them. Hủy takes its changes back.
TEST_F(ChartReports, TheChartEditorDrawsKeepsAndPrintsItsSettings)
{
    QTemporaryDir folder;
    SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    const QString job = QStringLiteral("Công trình cầu Rồng");
    const QColor magenta(255, 0, 255), warmRed(0xc0, 0x39, 0x2b);
    {
        auto form = open(112);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->mnEditChart->isEnabled());
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        bool linesAtOnce = false;
        runner.then([&](QDialog &editor) {
            auto *kind = editor.findChild<QComboBox *>(QStringLiteral("Chart.GroupKind"));
            auto *palette = editor.findChild<QComboBox *>(QStringLiteral("Chart.Palette"));
            auto *place = editor.findChild<QComboBox *>(QStringLiteral("Chart.Legend.Place"));
            auto *boxes = editor.findChild<QCheckBox *>(QStringLiteral("Legend.CheckBoxes"));
            auto *title = editor.findChild<QLineEdit *>(QStringLiteral("Chart.Title"));
            auto *colour = editor.findChild<QPushButton *>(QStringLiteral("Chart.ActualTotal.Colour"));
            ASSERT_TRUE(kind && palette && place && boxes && title && colour);
            QTest::keyClick(kind, Qt::Key_Down);   // Cột -> Đường
            linesAtOnce = bars(form->Chart()) == nullptr && line(form->Chart(), job) != nullptr;
            QTest::keyClick(palette, Qt::Key_Down); // Mặc định -> Ấm
            for (int i = 0; i < 3; ++i)              // Bên phải -> Bên trái -> Trên -> Dưới
                QTest::keyClick(place, Qt::Key_Down);
            QTest::mouseClick(boxes, Qt::LeftButton, {}, QPoint(6, boxes->height() / 2));
            // Vietnamese comes through the input method, as a commit.
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("Biểu đồ xuất kho"));
            QCoreApplication::sendEvent(title, &typed);
            QTest::mouseClick(colour, Qt::LeftButton);
            QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        runner.then([&](QDialog &picker) {
            static_cast<QColorDialog &>(picker).setCurrentColor(magenta);
            picker.accept();
        });
        // The Options button's main part runs its menu's default item, the filter; the editor is
        // the menu's "Sửa biểu đồ".
        form->mnEditChart->trigger();
        EXPECT_EQ(runner.opened(), 2);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_TRUE(linesAtOnce) << "the chart on screen follows the editor at once";
    }
    TIniFile ini(folder.filePath(QStringLiteral("sysinfo.ini")));
    const QString section = QStringLiteral("ChartReport");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Chart.GroupKind"), QString()), "line");
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Chart.Legend.Place"), QString()), "bottom");
    EXPECT_FALSE(ini.ReadBool(section, QStringLiteral("Legend.CheckBoxes"), true));
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Chart.ActualTotal.Colour"), QString()), "#ff00ff");

    auto again = open(112);
    ASSERT_TRUE(again);
    QChart *chart = again->Chart();
    EXPECT_EQ(bars(chart), nullptr);
    QLineSeries *group = line(chart, job);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ys(group).mid(0, 3), (QList<double>{100, 0, 50})) << "January 100, March 50 million";
    EXPECT_EQ(group->pen().color(), warmRed);
    EXPECT_EQ(line(chart, QStringLiteral("LŨY KẾ THỰC TẾ"))->pen().color(), magenta);
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignBottom);
    EXPECT_FALSE(again->LegendChecks()->Shown());
    EXPECT_TRUE(chart->title().contains(QStringLiteral("Biểu đồ xuất kho"))) << chart->title().toStdString();

    // The print: the running total in magenta and the group a thin warm line; as bars the same
    // group fills far more of the page.
    const QImage asLines = PrintedChart(*again, folder);
    EXPECT_GT(PixelsNear(asLines, magenta), 50);
    const int lineRed = PixelsNear(asLines, warmRed);
    TChartSettings asBars = again->ChartSettings();
    asBars.GroupKind = QStringLiteral("bar");
    again->SetChartSettings(asBars);
    const int barRed = PixelsNear(PrintedChart(*again, folder), warmRed);
    EXPECT_GT(lineRed, 20);
    EXPECT_GT(barRed, 5 * lineRed);

    // Hủy takes the editor's changes back, on screen and in the file.
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    runner.then([&](QDialog &editor) {
        QTest::keyClick(editor.findChild<QComboBox *>(QStringLiteral("Chart.GroupKind")), Qt::Key_Down);   // Cột -> Đường
        QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    again->mnEditChart->trigger();
    EXPECT_EQ(runner.opened(), 1);
    EXPECT_NE(bars(again->Chart()), nullptr);
    EXPECT_EQ(ini.ReadString(section, QStringLiteral("Chart.GroupKind"), QString()), "line");
}

// The editor's switches tried again and again, as a user tries them: the groups as bars, lines
// and areas, stacked and side by side, in 3-D, the legend moved, its boxes taken off and put
// back and an entry clicked between them, the chart drawn after each; then the window closed and
// opened again for more. Every switch leaves one group drawn with its own figures.
TEST_F(ChartReports, SwitchingTheChartKindsAgainAndAgainKeepsTheChartWhole)
{
    QTemporaryDir folder;
    SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    const QString job = QStringLiteral("Công trình cầu Rồng");
    const QList<double> figures{100, 0, 50};   // January 100, February none, March 50 million
    const auto groupFigures = [&](QChart *chart, int kind) -> QList<QList<double>> {
        QList<QList<double>> found;
        for (QAbstractSeries *s : chart->series()) {
            if (auto *set = qobject_cast<QAbstractBarSeries *>(s); set && kind == 0)
                for (QBarSet *group : set->barSets())
                    if (group->label() == job)
                        found << values(group).mid(0, 3);
            if (auto *l = qobject_cast<QLineSeries *>(s); l && kind == 1 && l->name() == job)
                found << ys(l).mid(0, 3);
            if (auto *a = qobject_cast<QAreaSeries *>(s); a && kind == 2 && a->name() == job)
                found << ys(a->upperSeries()).mid(0, 3);
        }
        return found;
    };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        auto form = open(112);
        ASSERT_TRUE(form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &editor) {
            auto *kind = editor.findChild<QComboBox *>(QStringLiteral("Chart.GroupKind"));
            auto *stacked = editor.findChild<QCheckBox *>(QStringLiteral("Chart.Stacked"));
            auto *threeD = editor.findChild<QCheckBox *>(QStringLiteral("Chart.ThreeD"));
            auto *place = editor.findChild<QComboBox *>(QStringLiteral("Chart.Legend.Place"));
            auto *boxes = editor.findChild<QCheckBox *>(QStringLiteral("Legend.CheckBoxes"));
            auto *plan = editor.findChild<QComboBox *>(QStringLiteral("Chart.ActualTotal.Kind"));
            ASSERT_TRUE(kind && stacked && threeD && place && boxes && plan);
            const QPoint box(6, stacked->height() / 2);
            for (int round = 0; round < 4; ++round) {
                for (int k = 0; k < 3; ++k) {   // Cột, Đường, Vùng
                    QTest::keyClick(kind, k == 0 ? Qt::Key_Home : Qt::Key_Down);
                    QCoreApplication::processEvents();
                    form->Chart1->grab();
                    EXPECT_EQ(groupFigures(form->Chart(), k), QList<QList<double>>{figures}) << "round " << round << " kind " << k;
                    if (const QList<QLegendMarker *> markers = form->Chart()->legend()->markers(); !markers.isEmpty())
                        emit markers.at((round + k) % markers.size())->clicked();
                    QTest::keyClick(place, round % 2 ? Qt::Key_Up : Qt::Key_Down);
                    QCoreApplication::processEvents();
                }
                QTest::mouseClick(stacked, Qt::LeftButton, {}, box);
                if (round % 2)
                    QTest::mouseClick(threeD, Qt::LeftButton, {}, box);
                QTest::mouseClick(boxes, Qt::LeftButton, {}, box);
                QTest::keyClick(plan, round % 2 ? Qt::Key_Up : Qt::Key_Down);   // the running total as a line, an area
                QCoreApplication::processEvents();
                form->Chart1->grab();
            }
            QTest::keyClick(kind, Qt::Key_Home);
            QTest::keyClick(kind, Qt::Key_Down);   // Cột -> Đường, kept
            QTest::mouseClick(editor.findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        form->mnEditChart->trigger();
        EXPECT_EQ(runner.opened(), 1);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_EQ(groupFigures(form->Chart(), 1), QList<QList<double>>{figures});
        form->close();
        QCoreApplication::processEvents();
    }
}

// The chart report in a window of the main window's area, beside a list opened before it, as the
// program shows it: closing its dialogs leaves the chart's window in front.
class ChartReportsInTabs : public ChartReports
{
protected:
    void SetUp() override
    {
        ChartReports::SetUp();
        auto *layout = new QVBoxLayout(&FMain);
        FTabs = new ui::MdiTabSet(&FMain);
        layout->addWidget(FTabs);
        // A list is open first; then the chart opens, as the main window adds a form's tab.
        Exec(QStringLiteral("INSERT IGNORE INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, COMPANY_ID) "
                            "VALUES (52, 'KH2', 'Cửa hàng Bình An', 0, 1)"));
        TQorCardDetails kind;
        kind.CardType = ctCustomer;
        auto *list = new TfrmCardListObjects;
        list->SetFormStyle(fsMDIChild);
        list->construct(nullptr, kind, &Cnn());
        auto *listPage = new QWidget;
        list->SetPatent(listPage, false);
        FTabs->addTab(listPage, QStringLiteral("Danh sách khách hàng"));
        list->show();
        QCoreApplication::processEvents();
        ASSERT_GT(list->grd->DataRowCount(), 0) << "the list's grid takes the focus only on a row";
        FTabs->setCurrentIndex(0);
        FMain.resize(1000, 700);
        FMain.show();
        QApplication::setActiveWindow(&FMain);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&FMain));
        FChart = open(112).release();
        ASSERT_NE(FChart, nullptr);
        auto *page = new QWidget;
        FChart->SetPatent(page, false);
        FTabs->addTab(page, QStringLiteral("Biểu đồ"));
        FChart->show();
        FTabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }

    // The chart's tab is current and its window the area's active one.
    void ExpectChartInFront()
    {
        QCoreApplication::processEvents();
        // The desktop hands the activation back to the main window once the dialog is gone,
        // the program being in the background for a moment between the two.
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&FMain);
        QCoreApplication::processEvents();
        EXPECT_EQ(FTabs->currentIndex(), 1);
        EXPECT_EQ(FTabs->mdiArea()->activeSubWindow(), FTabs->subWindow(1));
    }

    QWidget FMain;
    ui::MdiTabSet *FTabs = nullptr;
    TfrmCustomReportChart *FChart = nullptr;   // owned by its tab's window
};

TEST_F(ChartReportsInTabs, ClosingTheChartEditorLeavesTheChartInFront)
{
    for (const char *button : {"btnOK", "btnCancel"}) {
        SCOPED_TRACE(button);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &editor) {
            QTest::mouseClick(editor.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
        FChart->mnEditChart->trigger();
        EXPECT_EQ(runner.opened(), 1);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        ExpectChartInFront();
    }
}

// The filter closes with its own buttons and with Escape; only "Chọn" hands its choices back.
TEST_F(ChartReportsInTabs, TheFilterClosesWithItsButtonsAndEscape)
{
    RegisterFilterBuilder();
    struct Way
    {
        const char *name;
        std::function<void(TfrmFilterBuilder &)> close;
        bool applied;
    };
    const Way ways[] = {
        {"Chọn", [](TfrmFilterBuilder &f) { QTest::mouseClick(f.QorCardRecord1->RecordButton(), Qt::LeftButton); }, true},
        {"Đóng", [](TfrmFilterBuilder &f) { QTest::mouseClick(f.QorCardRecord1->CloseButton(), Qt::LeftButton); }, false},
        {"Escape", [](TfrmFilterBuilder &f) { QTest::keyClick(&f, Qt::Key_Escape); }, false},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        FChart->QorChoiceDate1->SetChoiceDateType(cdtYear);
        FChart->QorChoiceDate1->SetYear(2025);
        ui::ScriptedModalRunner runner(3000);
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &dialog) {
            auto *filter = qobject_cast<TfrmFilterBuilder *>(&dialog);
            ASSERT_NE(filter, nullptr);
            filter->QorChoiceDate1->SetChoiceDateType(cdtMonth);
            filter->QorChoiceDate1->SetMonth(3);
            filter->QorChoiceDate1->SetYear(2025);
            way.close(*filter);
        });
        FChart->mnFilter->trigger();
        EXPECT_EQ(runner.opened(), 1);
        EXPECT_TRUE(runner.problems().isEmpty()) << runner.problems().join(u'\n').toStdString();
        EXPECT_EQ(FChart->QorChoiceDate1->ChoiceDateType(), way.applied ? cdtMonth : cdtYear);
        ExpectChartInFront();
    }
}

// The decimal comma set in the program on an English desktop (a decimal point): an axis from
// -12,5 to 1500,25 shows so; "1.000,5" typed as its end is 1000.5.
TEST(ChartEditorMarks, TheAxisBoxesShowAndReadTheProgramsMarks)
{
    const qortest::VietnameseMarks marks(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TChartSettings settings;
    settings.LeftMin = -12.5;
    settings.LeftMax = 1500.25;
    TfrmChartEditor editor(settings);
    auto *from = editor.findChild<QAbstractSpinBox *>(QStringLiteral("Chart.LeftAxis.Min"));
    auto *to = editor.findChild<QAbstractSpinBox *>(QStringLiteral("Chart.LeftAxis.Max"));
    ASSERT_TRUE(from && to);
    EXPECT_EQ(from->text(), QStringLiteral("-12,50"));
    EXPECT_EQ(to->text(), QStringLiteral("1500,25"));

    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("1.000,5"));
    QTest::keyClick(to, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(editor.Settings().LeftMax, 1000.5);
    EXPECT_EQ(to->text(), QStringLiteral("1000,50"));
}

} // namespace
} // namespace qortest
