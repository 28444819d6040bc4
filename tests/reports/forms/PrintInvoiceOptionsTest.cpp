// The voucher print options card, opened as voucher printing opens it (through the form registry)
// over a company database made from the template: the action and copies it keeps in the settings
// file, the copies that count only for printing, the voucher type's reports to choose from, and
// printing from the open card.
#include "controls/QorRadioGroup.h"
#include "controls/QorSpinEdit.h"
#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/ModalRunner.h"
#include "reports/forms/QorPrintInvoiceOptions.h"
#include "shell/QorSessionInfo.h"
#include "support/TemplateDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PrintInvoiceOptionsTest : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Cnn() = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*Cnn());
        RegisterPrintInvoiceOptions();
    }
    static void TearDownTestSuite()
    {
        Cnn().reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        saved = SessionInfo;
        SessionInfo[SettingsFilePath] = folder.filePath(QStringLiteral("sysinfo.ini"));
    }
    void TearDown() override { SessionInfo = saved; }

    static std::unique_ptr<TQorConnection> &Cnn()
    {
        static std::unique_ptr<TQorConnection> connection;
        return connection;
    }
    TIniFile ini() const { return TIniFile(SessionInfo[SettingsFilePath].toString()); }

    static TQorReportVars receipt()
    {
        TQorReportVars vars;
        vars.TransTypeID = 1;
        vars.InvoiceID = 77;
        vars.CardDetails.TABLENAME = QStringLiteral("tblinvoiceheader");
        return vars;
    }
    static TfrmPrintInvoiceOptions &card(QDialog &ADialog) { return dynamic_cast<TfrmPrintInvoiceOptions &>(ADialog); }

    QTemporaryDir folder;
    TLoginRecord saved;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped{sink};
};

TEST_F(PrintInvoiceOptionsTest, ADesignChoiceOpensAsPreviewAndCopiesCountOnlyForPrinting)
{
    struct Case
    {
        int action;
        int copies;     // the copies the record carries
    };
    for (const Case c : {Case{0, 1}, Case{1, 5}}) {
        SCOPED_TRACE(c.action);
        ini().WriteInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("ACTIONPRINT"), 2);
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        QString openedOn;
        QString caption;
        runner.then([&](QDialog &ADialog) {
            TfrmPrintInvoiceOptions &options = card(ADialog);
            caption = options.windowTitle();
            openedOn = options.CardRecord()->RecordButton()->text();
            EXPECT_EQ(options.PrintOptions->ItemIndex(), 0);
            EXPECT_EQ(options.spCopies->value(), 1) << "no copies kept yet";
            options.spCopies->setValue(5);
            options.PrintOptions->SetItemIndex(c.action);
            options.CardRecord()->RecordButton()->click();
        });
        TQorReportVars vars = receipt();
        ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
        EXPECT_EQ(runner.problems(), QStringList());
        EXPECT_EQ(caption, QStringLiteral("TÙY CHỌN IN CHỨNG TỪ"));
        EXPECT_EQ(openedOn, QStringLiteral("Print Preview"));
        EXPECT_EQ(vars.ActionPrint, TQorActionPrints{TQorActionPrint(c.action)});
        EXPECT_EQ(vars.Copies, c.copies);
        EXPECT_EQ(vars.InvoiceID, 77) << "the voucher stays the caller's";
        EXPECT_EQ(vars.TransTypeID, 1);
        EXPECT_EQ(ini().ReadInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("PRINTCOUNT"), 0), 5);
        EXPECT_EQ(ini().ReadInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("ACTIONPRINT"), -1), c.action);
        ini().WriteInteger(QStringLiteral("STOCKRECEIVE"), QStringLiteral("PRINTCOUNT"), 1);
    }
}

TEST_F(PrintInvoiceOptionsTest, TheCardOffersTheVoucherTypesReportsAndPrintsTheOneChosen)
{
    const QList<QVariant> ids = [] {
        QList<QVariant> out;
        auto rows = ExecuteOrRaise(*Cnn(), QStringLiteral("SELECT ID FROM tblreport WHERE TRANSTYPE_ID = 1 ORDER BY ACTIVE DESC, ID"));
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->Fields(0).Value();
        return out;
    }();
    ASSERT_GE(ids.size(), 2) << "the template has several receipt reports";
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    int offered = 0;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        EXPECT_FALSE(options.pclDetails->isTabVisible(options.pclDetails->indexOf(options.tabFilter)));
        offered = options.cbbReportType->count();
        options.cbbReportType->setCurrentIndex(1);
        options.CardRecord()->RecordButton()->click();
    });
    TQorReportVars vars = receipt();
    ASSERT_TRUE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars, {}));
    EXPECT_EQ(offered, ids.size());
    EXPECT_EQ(vars.ID, ids[1].toInt());
    EXPECT_EQ(vars.ReportID, ids[1].toInt());
}

TEST_F(PrintInvoiceOptionsTest, WithAPrintActionEachPressPrintsAndTheCardStaysOpen)
{
    ui::ScriptedModalRunner runner;
    ui::ScopedModalRunner inUse(runner);
    QList<TQorReportVars> printed;
    bool openAfterTwo = false;
    runner.then([&](QDialog &ADialog) {
        TfrmPrintInvoiceOptions &options = card(ADialog);
        options.PrintOptions->SetItemIndex(1);
        options.spCopies->setValue(2);
        options.CardRecord()->RecordButton()->click();
        options.spCopies->setValue(3);
        options.CardRecord()->RecordButton()->click();
        QApplication::processEvents();
        openAfterTwo = options.isVisible();
        options.CardRecord()->CloseButton()->click();
    });
    TQorReportVars vars = receipt();
    EXPECT_FALSE(ShowPrintOptions(Cnn().get(), vars.CardDetails, vars,
                                  [&](const TQorReportVars &AVars) { printed << AVars; }))
        << "closed without OK: nothing more to print";
    EXPECT_TRUE(openAfterTwo);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].Copies, 2);
    EXPECT_EQ(printed[1].Copies, 3) << "the choices as they stand at each press";
    EXPECT_TRUE(printed[1].ActionPrint.Contains(apPrint));
}

} // namespace
