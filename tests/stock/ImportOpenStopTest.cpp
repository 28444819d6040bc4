// The imports open a large workbook as a long run with a window that can stop it: "Hủy" or Esc,
// pressed while the workbook is read or while its tables are loaded, stops the open at once with
// the reader's message, frees what was read and leaves the import with nothing to import; not
// stopped, the same file opens whole.
#include "StockFixture.h"

#include "controls/QorComboBox.h"
#include "controls/QorGuard.h"
#include "db/QorStatusProgress.h"
#include "framework/QorCardRecord.h"
#include "controls/QorEdit.h"
#include "platform/xlsx/XlsxReader.h"
#include "shell/QorLongRun.h"
#include "stock/QorImportCards.h"
#include "stock/QorImportData.h"
#include "support/XlsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <malloc.h>

using namespace stocktest;

namespace {

// 25,000 goods of four cells each: 100,000 cells, which take a moment to read.
constexpr int kGoods = 25'000;

qint64 heldBytes() { return qint64(mallinfo2().uordblks); }

QProgressDialog *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgWorkbookOpen"))
            return qobject_cast<QProgressDialog *>(w);
    return nullptr;
}

// The status bar of the test: records what it is told and, once the open has passed the share
// given (of 1000: the read of the workbook fills the first half, the load of its tables the
// second), presses the open window's "Hủy" (or Esc) as soon as the open lets events through.
class StopAt : public TQorProgress
{
public:
    enum Press { None, Button, Escape };
    explicit StopAt(Press APress, int AShare = 0) : FPress(APress), FShare(AShare), FPrevious(SetStatusProgress(this)) {}
    ~StopAt() override { SetStatusProgress(FPrevious); }

    void SetMax(int max) override { FMax = max; }
    void SetPosition(int position) override
    {
        Furthest = std::max(Furthest, position);
        ++Steps;
        if (FPress == None || Pressed || position * 1000 < qint64(FShare) * FMax)
            return;
        Pressed = true;
        QTimer::singleShot(0, [this] {
            HeldAtPress = heldBytes();
            QProgressDialog *window = openWindow();
            ASSERT_NE(window, nullptr);
            if (FPress == Escape) {
                QTest::keyClick(window, Qt::Key_Escape);
                return;
            }
            for (QPushButton *button : window->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Hủy"))
                    button->click();
        });
    }
    void ProcessEvents() override
    {
        QCoreApplication::processEvents();
        if (Pressed)
            ++StepsAfterPress;
    }

    int Furthest = -1;
    int Steps = 0;
    int StepsAfterPress = 0;
    bool Pressed = false;
    qint64 HeldAtPress = 0;

private:
    Press FPress;
    int FShare;
    int FMax = 0;
    TQorProgress *FPrevious;
};

class ImportOpenStopTest : public StockFixture
{
protected:
    static void SetUpTestSuite()
    {
        StockFixture::SetUpTestSuite();
        QList<QVariantList> rows{{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("DONVI"),
                                  QStringLiteral("SODUDAU")}};
        for (int i = 1; i <= kGoods; ++i)
            rows.append({QStringLiteral("K%1").arg(i), QStringLiteral("Hàng thứ %1").arg(i), QStringLiteral("Hộp"), double(i % 50)});
        testsupport::WriteXlsxFile(bigFile(), {{QStringLiteral("DMHANG"), rows}});
    }

    static QString bigFile()
    {
        static QTemporaryDir dir;
        return dir.filePath(QStringLiteral("nhieu-hang.xlsx"));
    }

    static QString catalogRows() { return tableSums(QStringLiteral("tblinventory, tblunit, tblinvoiceheader, tblstockreceive")); }

    // The two imports, each opening the file as its "open" button does, and what each lists.
    struct Import
    {
        const char *name;
        std::function<void(const QString &)> open;
        std::function<QStringList()> listed;
        std::function<bool()> mayImport;
    };
    std::vector<Import> imports()
    {
        dataForm = std::make_unique<TfrmImportData>();
        TQorCardDetails d = details(115);
        dataForm->construct(nullptr, d, &cnn());
        cardForm = open<TfrmImport>(115);
        auto items = [](QComboBox *box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        return {
            {"NẠP DỮ LIỆU (tab)", [this](const QString &f) { dataForm->OpenWorkbook(f); },
             [this, items] { return items(dataForm->cbb); }, [this] { return dataForm->btnImport->isEnabled(); }},
            {"NHẬP DỮ LIỆU TỪ TỆP BÊN NGOÀI (card)", [this](const QString &f) { cardForm->OpenDBsource(f); },
             [this, items] { return items(cardForm->cbTable); },
             [this] { return cardForm->CardRecord()->RecordButton()->isEnabled(); }},
        };
    }

    std::unique_ptr<TfrmImportData> dataForm;
    std::unique_ptr<TfrmImport> cardForm;
};

} // namespace

TEST_F(ImportOpenStopTest, StoppedTheOpenEndsAtOnceWithNothingKeptAndNotStoppedItOpensWhole)
{
    const QString file = bigFile();
    for (const Import &import : imports()) {
        // "Hủy" while the workbook is read, Esc while its tables are loaded.
        struct Stop
        {
            StopAt::Press press;
            int share;
            const char *what;
        };
        for (const Stop &stop : {Stop{StopAt::Button, 250, "Hủy while read"}, Stop{StopAt::Escape, 750, "Esc while loaded"}}) {
            SCOPED_TRACE(std::string(import.name) + " / " + stop.what);
            sink.clear();
            const QString before = catalogRows();
            const qint64 heldBefore = heldBytes();
            {
                StopAt status(stop.press, stop.share);
                // Opened as the forms' buttons do: an error reaches the message box.
                EXPECT_FALSE(Guarded([&] { import.open(file); }));
                EXPECT_TRUE(status.Pressed);
                // The read stopped at the step after the press: no further step was read.
                EXPECT_LE(status.StepsAfterPress, 1);
                EXPECT_LT(status.Furthest, 1000);
                // What the open held by then was freed with it: 100,000 cells take megabytes, and
                // what stays is the message and the like, well under a quarter of a megabyte.
                EXPECT_GT(status.HeldAtPress - heldBefore, 4 << 20);
                EXPECT_LT(heldBytes() - heldBefore, 256 << 10);
                std::printf("[ memory   ] %s, %s: %.1f MB held when stopped, %.1f MB after\n", import.name, stop.what,
                            double(status.HeldAtPress - heldBefore) / (1 << 20), double(heldBytes() - heldBefore) / (1 << 20));
            }
            EXPECT_EQ(texts(), QStringList{xlsx::CancelledReadText(file)});
            EXPECT_TRUE(import.listed().isEmpty());
            EXPECT_FALSE(import.mayImport());
            EXPECT_FALSE(TQorLongRun::Running());
            EXPECT_EQ(openWindow(), nullptr);
            EXPECT_EQ(catalogRows(), before);
        }

        // Not stopped: the same file opens whole and its sheet is offered.
        sink.clear();
        StopAt status(StopAt::None);
        ASSERT_TRUE(Guarded([&] { import.open(file); })) << texts().join(u'|').toStdString();
        EXPECT_EQ(status.Furthest, 1000);
        EXPECT_GE(status.Steps, 10);
        EXPECT_TRUE(import.listed().contains(QStringLiteral("DMHANG$")));
        EXPECT_FALSE(TQorLongRun::Running());
    }
}

// A voucher read from a workbook template ("Nhập phiếu từ Excel"): stopped while the workbook is
// read, the voucher keeps its header and lines as they were.
TEST_F(ImportOpenStopTest, AVoucherTemplateStoppedWhileReadLeavesTheVoucherAsItWas)
{
    auto form = open(48);
    header(*form, 1, kSupplier);
    item(*form, 1, kNoStock);
    item(*form, 2, kNoStock);
    auto lines = [&] {
        QStringList out{QString::number(form->grdTK->RowCount())};
        for (int row = 0; row < form->grdTK->RowCount(); ++row)
            out << form->grdTK->Cells(scItem, row);
        return out;
    };
    const QStringList before = lines();
    const QString code = form->edtCODE->text();
    {
        StopAt status(StopAt::Button, 250);
        form->ImportFromWorkbook(bigFile());
        EXPECT_TRUE(status.Pressed);
        EXPECT_LE(status.StepsAfterPress, 1);
    }
    EXPECT_EQ(texts(), QStringList{xlsx::CancelledReadText(bigFile())});
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(form->edtCODE->text(), code);
    EXPECT_FALSE(TQorLongRun::Running());
}
