// Every report command of the template's menus printed as a user prints it: opened from its menu
// command over a small company with a voucher of each kind, its whole working period chosen,
// printed from its dialog to the preview and from there to a PDF file. A report prints whole when
// it lays out one page or more, says nothing, and no text of its pages is wider or taller than its
// frame or lies on another's. The table says how each report command ends; the walk fails on any
// change. PDF files go to QOR_SHOT_DIR/print-walk when it names a folder.
#include "ReportRoadFixture.h"

#include "ChartPageText.h"
#include "support/LaidOutText.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorTransCard.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportMod.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportPreview.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportJournalOptions.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/charts/QorCustomReportChart.h"
#include "reports/forms/grids/QorReportCustomForm.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSmallChoiceDate.h"
#include "reports/forms/grids/QorReportDetailsForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorStartup.h"
#include "util/QorFormat.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <iostream>

using namespace shelltest;

namespace {

// Accounts of the template: 3 receivable (131), 4 payable (331), 5 cash (1111), 6 goods (1561),
// 8 management costs (642), 9 revenue (5111), 10 cost of sales (632), 16 VAT paid (1331), 22 bank
// (1121), 24 VAT owed (33311). Store 6 is the template's.
constexpr int kReceivable = 3, kPayable = 4, kCash = 5, kGoods = 6, kCosts = 8, kRevenue = 9, kCostOfSales = 10,
              kVatIn = 16, kBank = 22, kVatOut = 24, kStore = 6;
constexpr int kCustomer = 97101, kSupplier = 97201, kEmployee = 97301, kJob = 97401, kDepartment = 97501,
              kSecondStore = 97601, kTea = 97701, kRice = 97702, kFishSauce = 97703, kOil = 97704;

struct PrintRow
{
    int command;
    const char *outcome;
};

// How each report command of the menus ends: "printed whole" (from its dialog, or from the print
// menu of the grid or the print button of the chart it opens); or what kept it from printing whole.
const PrintRow kPrintWalk[] = {
    {81, "printed whole"},
    {82, "printed whole"},
    {84, "printed whole"},
    {102, "printed whole"},
    {103, "printed whole"},
    {104, "printed whole"},
    {105, "printed whole"},
    {106, "printed whole"},
    {107, "printed whole"},
    {108, "printed whole"},
    {111, "printed whole"},
    {112, "printed whole"},
    {118, "printed whole"},
    {119, "printed whole"},
    {128, "printed whole"},
    {130, "printed whole"},
    {136, "printed whole"},
    {137, "printed whole"},
    {138, "printed whole"},
    {139, "printed whole"},
    {140, "printed whole"},
    {143, "printed whole"},
    {144, "printed whole"},
    {147, "printed whole"},
    {148, "printed whole"},
    {149, "printed whole"},
    {150, "printed whole"},
    {151, "printed whole"},
    {156, "printed whole"},
    {159, "printed whole"},
    {160, "printed whole"},
    {161, "printed whole"},
    {162, "printed whole"},
    {163, "printed whole"},
    {164, "printed whole"},
    {165, "printed whole"},
    {166, "printed whole"},
    {170, "printed whole"},
    {171, "printed whole"},
    {174, "printed whole"},
    {175, "printed whole"},
    {176, "printed whole"},
    {181, "printed whole"},
    {182, "printed whole"},
    {183, "printed whole"},
    {184, "printed whole"},
    {185, "printed whole"},
    {191, "printed whole"},
    {195, "printed whole"},
    {196, "printed whole"},
    {197, "printed whole"},
    {198, "printed whole"},
    {199, "printed whole"},
    {200, "printed whole"},
    {202, "printed whole"},
    {203, "printed whole"},
    {204, "printed whole"},
    {207, "printed whole"},
    {208, "printed whole"},
    {209, "printed whole"},
    {210, "printed whole"},
    {211, "printed whole"},
    {212, "printed whole"},
    {213, "printed whole"},
    {214, "printed whole"},
    {219, "printed whole"},
    {220, "printed whole"},
    {223, "printed whole"},
    {224, "printed whole"},
    {225, "printed whole"},
    {226, "printed whole"},
    {227, "printed whole"},
    {228, "printed whole"},
    {229, "printed whole"},
};

// What a report needs chosen before it prints, as a user chooses it: the lookup of the dialog's
// filter page or of the grid's filter panel, by name, and the card put into it. The stock card
// and the materials card are of one goods item; the cross table of goods by job asks for its jobs
// when none is chosen; the balances by job and by account need the accounts; the stock totals by
// job need a receiving and an issuing job.
struct DialogChoice
{
    int command;
    const char *lookup;
    int id;
};
const DialogChoice kDialogChoices[] = {
    {102, "ebtObject", kTea},
    {104, "ebtJob", kJob},
    {181, "ebtAccount", kCash},
    {182, "ebtAccount", kCash},
    {148, "ebtAccount", kPayable},
    {149, "ebtAccount", kCash},
    {191, "ebtAccount", kCash},
    {219, "cklJobReceive", kJob},
    {219, "cklJobIssue", kJob},
    {220, "cklJobReceive", kJob},
    {220, "cklJobIssue", kJob},
    {213, "ebtObject", kTea},
};

class PrintWalkTest : public ReportRoadFixture
{
protected:
    QString day(int ADays) const { return SessionInfo[lrPeriodStart].toDate().addDays(ADays).toString(Qt::ISODate); }

    void header(int AID, int ADays, int AScreen, const char *ACode, const char *AName, int AObjectType = 0, int AObject = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblinvoiceheader (ID, COMPANY_ID, PERIOD_ID, POSTEDDATE, BILLDATE, STATUS_ID, "
                            "SCREENTYPE_ID, CODE, NAME, OBJECTTYPE_ID, OBJECT_ID, STOCK_ID) VALUES (%1, 1, %2, '%3', '%3', 3, %4, "
                            "'%5', '%6', %7, %8, %9)")
                 .arg(AID)
                 .arg(CurrentPeriodID)
                 .arg(day(ADays))
                 .arg(AScreen)
                 .arg(QString::fromLatin1(ACode), QString::fromUtf8(AName))
                 .arg(AObjectType ? QString::number(AObjectType) : QStringLiteral("NULL"))
                 .arg(AObject ? QString::number(AObject) : QStringLiteral("NULL"))
                 .arg(kStore));
    }
    void journal(int AHeader, int ADebit, int ACredit, const char *AAmount, int AObjectType = 0, int AObject = 0,
                 int AStockLine = 0)
    {
        Exec(QStringLiteral("INSERT INTO tbljournaldetails (INVOICEHEADER_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, "
                            "OBJECTTYPE_ID, OBJECT_ID, STOCKRECEIVE_ID, STOCK_ID, ITEM_ID, JOB_ID, DEPARTMENT_ID, EMPLOYEE_ID) "
                            "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                 .arg(AHeader)
                 .arg(ADebit)
                 .arg(ACredit)
                 .arg(QString::fromLatin1(AAmount))
                 .arg(AObjectType ? QString::number(AObjectType) : QStringLiteral("NULL"))
                 .arg(AObject ? QString::number(AObject) : QStringLiteral("NULL"))
                 .arg(AStockLine ? QString::number(AStockLine) : QStringLiteral("NULL"))
                 .arg(kStore)
                 .arg(AStockLine ? QString::number(kTea) : QStringLiteral("NULL"))
                 .arg(kJob)
                 .arg(kDepartment)
                 .arg(kEmployee));
    }
    void stockLine(int AID, int AHeader, int AItem, int ADebit, int ACredit, const char *AQty, const char *ACost,
                   const char *APrice, const char *ATax, int AObjectType, int AObject, int AStock = kStore, int AIssueStock = 0)
    {
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, LINE, ITEM_ID, NAME, UNIT_ID, QTY, ACTQTY, UNITCOST, "
                            "ITEMSAMOUNT, ITEMSAMOUNT2, AMOUNT, AMOUNT2, TAXAMOUNT, TAX_ID, STOCK_ID, STOCKISSUE_ID, DEBITACCOUNT_ID, "
                            "CREDITACCOUNT_ID, QTY_LOSS, OBJECTTYPE_ID, OBJECT_ID, JOB_ID, DEPARTMENT_ID, EMPLOYEE_ID, ABS, PACKAGE, "
                            "EXPIREDDATE) VALUES (%1, %2, 1, %3, (SELECT NAME FROM tblinventory WHERE ID = %3), 1, %4, %4, %5, %6, %6, "
                            "%4 * %5, %4 * %5, %7, %8, %9, %10, %11, %12, 0, %13, %14, %15, %16, %17, 1, 'L01', '%18')")
                 .arg(AID)
                 .arg(AHeader)
                 .arg(AItem)
                 .arg(QString::fromLatin1(AQty), QString::fromLatin1(ACost), QString::fromLatin1(APrice),
                      QString::fromLatin1(ATax))
                 .arg(QString::fromLatin1(*ATax == '0' ? "1" : "5"))
                 .arg(AStock)
                 .arg(AIssueStock ? QString::number(AIssueStock) : QStringLiteral("NULL"))
                 .arg(ADebit)
                 .arg(ACredit)
                 .arg(AObjectType)
                 .arg(AObject)
                 .arg(kJob)
                 .arg(kDepartment)
                 .arg(kEmployee)
                 .arg(day(300)));
    }

    bool voucherStored(int AID)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE ID = %1").arg(AID)).toInt() > 0;
    }

    // A small company: its partners, goods, job and department; a voucher of each kind of the
    // program's screen types, dated in the working period; a cash receipt of 999.999.999.999,99.
    void makeCompany()
    {
        // The suite's tests share the company's database: it is made once.
        if (voucherStored(97001))
            return;
        Exec(QStringLiteral(
            "INSERT INTO tblcustomer (ID, CODE, NAME, ADDRESS, COMPANY_ID) VALUES (%1, 'KH-HP', 'Công ty TNHH Tâm Đạt', "
            "'Số 12 Lê Lợi, Quận 1', 1);"
            "INSERT INTO tblsupplier (ID, CODE, NAME, ADDRESS, COMPANY_ID) VALUES (%2, 'NCC-TV', 'Công ty Thép Việt', "
            "'Khu công nghiệp Sóng Thần', 1);"
            "INSERT INTO tblemployee (ID, CODE, LASTNAME, NAME, COMPANY_ID) VALUES (%3, 'NV-01', 'Nguyễn Văn', 'An', 1);"
            "INSERT INTO tbljob (ID, CODE, NAME, COMPANY_ID) VALUES (%4, 'CT-01', 'Công trình trường học', 1);"
            "INSERT INTO tbldepartment (ID, CODE, NAME, COMPANY_ID) VALUES (%5, 'BP-BH', 'Bộ phận bán hàng', 1);"
            "INSERT INTO tblstock (ID, CODE, NAME, COMPANY_ID) VALUES (%6, 'KHO-HN', 'Kho Hà Nội', 1);"
            "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK, MAXRECEIVE, COMPANY_ID) VALUES "
            "(%7, 'TRA-TN', 'Trà Thái Nguyên', 1, 50, 200, 1), (%8, 'GAO-ST25', 'Gạo ST25 túi 5kg', 1, 10, 100, 1), "
            "(%9, 'NM-PQ', 'Nước mắm Phú Quốc', 1, 0, 0, 1), (%10, 'DA-TA', 'Dầu ăn Tường An', 1, 0, 0, 1)")
                 .arg(kCustomer)
                 .arg(kSupplier)
                 .arg(kEmployee)
                 .arg(kJob)
                 .arg(kDepartment)
                 .arg(kSecondStore)
                 .arg(kTea)
                 .arg(kRice)
                 .arg(kFishSauce)
                 .arg(kOil));
        // 1 Mua hàng: 100 of tea at 40,000 with 10% VAT, owed to the supplier.
        header(97001, 1, 1, "MH0001", "Mua trà của Công ty Thép Việt", 2, kSupplier);
        stockLine(97001, 97001, kTea, kGoods, kPayable, "100", "40000", "40000", "400000", 2, kSupplier);
        journal(97001, kVatIn, kPayable, "400000", 2, kSupplier);
        // 2 Nhập kho: 40 bags of rice at 150,000.
        header(97002, 2, 2, "NK0001", "Nhập gạo vào kho", 2, kSupplier);
        stockLine(97002, 97002, kRice, kGoods, kPayable, "40", "150000", "150000", "0", 2, kSupplier);
        // 2 Nhập kho: 60 bottles of fish sauce at 35,000 and 24 of cooking oil at 52,000, so that
        // each of the four goods has stock lines (the fuel balances head a column per such item).
        header(97008, 2, 2, "NK0002", "Nhập nước mắm và dầu ăn", 2, kSupplier);
        stockLine(97008, 97008, kFishSauce, kGoods, kPayable, "60", "35000", "35000", "0", 2, kSupplier);
        stockLine(97009, 97008, kOil, kGoods, kPayable, "24", "52000", "52000", "0", 2, kSupplier);
        // 3 Phiếu thu: the customer pays 999.999.999.999,99 in cash.
        header(97003, 3, 3, "PT0001", "Thu tiền của Công ty TNHH Tâm Đạt", 1, kCustomer);
        journal(97003, kCash, kReceivable, "999999999999.99", 1, kCustomer);
        // 4 Phiếu chi: 3,000,000 paid to the supplier.
        header(97004, 4, 4, "PC0001", "Trả tiền cho Công ty Thép Việt", 2, kSupplier);
        journal(97004, kPayable, kCash, "3000000", 2, kSupplier);
        // 5 Bán hàng: 30 of tea at 55,000 with 10% VAT, cost 40,000.
        header(97005, 5, 5, "BH0001", "Bán trà cho Công ty TNHH Tâm Đạt", 1, kCustomer);
        stockLine(97005, 97005, kTea, kCostOfSales, kGoods, "30", "40000", "55000", "165000", 1, kCustomer);
        journal(97005, kReceivable, kRevenue, "1650000", 1, kCustomer, 97005);
        journal(97005, kReceivable, kVatOut, "165000", 1, kCustomer);
        // 6 Xuất kho: 5 bags of rice to the job.
        header(97006, 6, 6, "XK0001", "Xuất gạo cho công trình", 3, kEmployee);
        stockLine(97006, 97006, kRice, kCostOfSales, kGoods, "5", "150000", "0", "0", 3, kEmployee);
        // 7 Chứng từ khác: 2,500,000 of office costs paid from the bank.
        header(97007, 7, 7, "CTK0001", "Chi phí văn phòng tháng", 0, 0);
        journal(97007, kCosts, kBank, "2500000");
        // 10 Chuyển kho: 10 of tea to the second store.
        header(97010, 8, 10, "CK0001", "Chuyển trà sang Kho Hà Nội", 0, 0);
        stockLine(97010, 97010, kTea, kGoods, kGoods, "10", "40000", "0", "0", 0, 0, kSecondStore, kStore);
        // The headers' totals, as the voucher forms store them.
        const struct
        {
            int id;
            const char *items, *tax;
        } totals[] = {{97001, "4000000", "400000"}, {97002, "6000000", "0"}, {97008, "3348000", "0"}, {97003, "999999999999.99", "0"},
                      {97004, "3000000", "0"},      {97005, "1650000", "165000"}, {97007, "2500000", "0"}};
        for (const auto &t : totals)
            Exec(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = %2, TAXAMOUNT = %3, PAYMENTED = %2 + %3 WHERE ID = %1")
                     .arg(t.id)
                     .arg(QString::fromLatin1(t.items), QString::fromLatin1(t.tax)));
    }

    // Prints from the preview the dialog opens: the preview's pages, exported to a PDF file.
    // A chart prints through the print preview of its page: the page printed to the PDF file and
    // the chart's texts measured as laid out for the page.
    struct Printed
    {
        int previews = 0;
        QString shown;   // the class of the window the print opened
        rpt::PreparedReport pages;
        bool chartPage = false;
        QStringList chartNotWhole;
        QStringList messages;
    };
    Printed printFromPreview(int ACommand, const std::function<void()> &APrint, TfrmCustomReportChart *AChart = nullptr)
    {
        Printed printed;
        ui::ScriptedModalRunner runner;
        runner.then([&](QDialog &ADialog) {
            printed.shown = QString::fromLatin1(ADialog.metaObject()->className());
            const QString pdf = pdfFolder().filePath(QStringLiteral("%1.pdf").arg(ACommand));
            if (auto *preview = qobject_cast<rpt::ReportPreview *>(&ADialog)) {
                printed.pages = module->rpt.Prepared();
                preview->ExportPdf(pdf);
            } else if (auto *page = qobject_cast<QPrintPreviewDialog *>(&ADialog); page && AChart) {
                page->printer()->setOutputFormat(QPrinter::PdfFormat);
                page->printer()->setOutputFileName(pdf);
                emit page->paintRequested(page->printer());
                printed.chartPage = true;
                printed.chartNotWhole = printwalk::NotDrawnWhole(*AChart->Chart());
                // The chart is laid out on the page's printable area, at 96 dots to the inch.
                const QSizeF paper = page->printer()->pageLayout().paintRect(QPageLayout::Inch).size() * 96.0;
                const QSizeF laidOut = AChart->Chart()->size();
                if (qAbs(laidOut.width() - paper.width()) > 1 || qAbs(laidOut.height() - paper.height()) > 1)
                    printed.chartNotWhole << QStringLiteral("page 1: the chart is laid out %1 × %2 on a page of %3 × %4")
                                                 .arg(laidOut.width()).arg(laidOut.height()).arg(paper.width()).arg(paper.height());
            }
            ADialog.done(0);
        });
        {
            ui::ScopedModalRunner inUse(runner);
            sink.clear();
            // Stock reports ask their order first: by name.
            sink.answer(6);
            APrint();
        }
        printed.previews = runner.opened();
        for (const ui::MessageRequest &m : sink.shown())
            if (!m.text.startsWith(QStringLiteral("Lựa chọn cách sắp xếp")))
                printed.messages << m.text;
        return printed;
    }

    // A report grid prints through its print menu's preview, over the whole working period chosen
    // in its filter bar and what the report needs chosen in its filter panel.
    Printed printFromGrid(int ACommand, TfrmQorReportCustomForm &AGrid)
    {
        TQorSmallChoiceDate *dates = AGrid.FilterBar->ChoiceDate();
        dates->SetChoiceDateType(cdtDate);
        dates->SetBeginDate(SessionInfo[lrPeriodStart].toDate());
        dates->SetEndDate(SessionInfo[lrPeriodEnd].toDate());
        choose(ACommand, AGrid);
        return printFromPreview(ACommand, [&] { AGrid.mnPrintPreview->trigger(); });
    }

    // The cash book or the ledger of the account over the working period, opened from its menu
    // command and printed from its window's print menu.
    Printed printBook(int ACommand, int AAccount)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *opened = nullptr;
        main->DoCommand(info, &opened);
        auto *book = qobject_cast<TfrmQorReportDetailsCustomForm *>(opened);
        if (!book) {
            ADD_FAILURE() << "command " << ACommand << " opens no report grid";
            main->CloseChildForms();
            return Printed();
        }
        book->ebtAccount->SQLLookup()->SetID(AAccount);
        const Printed printed = printFromGrid(ACommand, *book);
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return printed;
    }

    static QStringList textsOf(const Printed &APrinted)
    {
        QStringList texts;
        for (const rpt::PreparedPage &page : APrinted.pages.pages)
            for (const rpt::PreparedItem &item : page.items)
                texts << item.text;
        return texts;
    }

    QDir pdfFolder()
    {
        const QString shots = qEnvironmentVariable("QOR_SHOT_DIR");
        QDir folder(shots.isEmpty() ? scratch.path() : shots);
        folder.mkpath(pdfSubfolder);
        folder.cd(pdfSubfolder);
        return folder;
    }

    static void choose(int ACommand, QWidget &AForm)
    {
        for (const DialogChoice &c : kDialogChoices) {
            if (c.command != ACommand)
                continue;
            QWidget *control = AForm.findChild<QWidget *>(QLatin1String(c.lookup));
            ASSERT_NE(control, nullptr) << c.lookup;
            // A list is ticked; an edit takes the card as if picked from its list.
            if (auto *list = qobject_cast<TQorCheckListEdit *>(control)) {
                list->SQLLookup()->SetListIDs(QString::number(c.id));
            } else {
                auto *edit = qobject_cast<TQorEdit *>(control);
                ASSERT_NE(edit, nullptr) << c.lookup;
                edit->SQLLookup()->SetID(c.id);
            }
        }
    }

    // How the command's report ends, as the table words it. The account journal prints the
    // account and partner given.
    QString printCommand(int ACommand, int AJournalAccount = kPayable, int AJournalObject = kSupplier)
    {
        TQorCommandInfo info;
        info.ID = info.COMMAND_ID = ACommand;
        QWidget *form = nullptr;
        sink.clear();
        main->DoCommand(info, &form);
        const QDate start = SessionInfo[lrPeriodStart].toDate(), end = SessionInfo[lrPeriodEnd].toDate();
        Printed printed;
        if (auto *dialog = qobject_cast<TfrmReportOptions *>(form)) {
            TQorChoiceDate *dates = dialog->FilterForm()->QorChoiceDate1;
            dates->SetChoiceDateType(cdtDate);
            dates->SetBeginDate(start);
            dates->SetEndDate(end);
            choose(ACommand, *dialog->FilterForm());
            printed = printFromPreview(ACommand, [&] { dialog->cmdPrint->click(); });
        } else if (auto *journal = qobject_cast<TfrmReportJournalOptions *>(form)) {
            journal->QorChoiceDate1->SetChoiceDateType(cdtDate);
            journal->QorChoiceDate1->SetBeginDate(start);
            journal->QorChoiceDate1->SetEndDate(end);
            journal->ebtAccount->SQLLookup()->SetID(AJournalAccount);
            journal->ebtObject->SQLLookup()->SetID(AJournalObject);
            journal->mnPreviewOnPrint->setChecked(true);
            printed = printFromPreview(ACommand, [&] { journal->QorTransCard1->DoPrint(); });
            journalText.clear();
            for (const rpt::PreparedPage &page : printed.pages.pages)
                for (const rpt::PreparedItem &item : page.items)
                    journalText << item.text;
        } else if (auto *grid = qobject_cast<TfrmQorReportCustomForm *>(form)) {
            printed = printFromGrid(ACommand, *grid);
        } else if (auto *chart = qobject_cast<TfrmCustomReportChart *>(form)) {
            // A chart prints its year's bars, a bar a month, from its print button.
            chart->QorChoiceDate1->SetChoiceDateType(cdtYear);
            chart->QorChoiceDate1->SetYear(start.year());
            chart->Refresh();
            printed = printFromPreview(ACommand, [&] { chart->TransCard->DoPrint(); }, chart);
        } else {
            const QString what = form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("nothing");
            main->CloseChildForms();
            return QStringLiteral("opens %1, no print dialog").arg(what);
        }
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!printed.messages.isEmpty())
            return QStringLiteral("says: ") + printed.messages.join(QStringLiteral(" | "));
        if (printed.previews != 1)
            return QStringLiteral("%1 windows opened").arg(printed.previews);
        if (printed.shown != QLatin1String(rpt::ReportPreview::staticMetaObject.className()) && !printed.chartPage)
            return QStringLiteral("opens %1, no preview").arg(printed.shown);
        if (printed.pages.pages.isEmpty() && !printed.chartPage)
            return QStringLiteral("no page");
        const QStringList wrong = printed.chartPage ? printed.chartNotWhole : printwalk::NotPrintedWhole(printed.pages);
        for (const QString &w : wrong)
            std::cout << "command " << ACommand << ": " << w.toStdString() << std::endl;
        if (!wrong.isEmpty())
            return QStringLiteral("not whole: %1 texts, first %2")
                .arg(wrong.size())
                .arg(wrong.first().section(QStringLiteral("' "), 0, 0).section(u':', 1).trimmed() + u'\'')
                .replace(u'\n', QStringLiteral(" / "));
        return QStringLiteral("printed whole");
    }

    QTemporaryDir scratch;
    QString pdfSubfolder = QStringLiteral("print-walk");
    QStringList journalText;   // the texts of the account journal's pages last printed
};

TEST_F(PrintWalkTest, EveryReportCommandPrintsAsTheTableSays)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeCompany();
    std::map<int, QString> outcomes;
    for (const TQorCommandInfo &info : menuCommands())
        if (FindReportCommand(info.COMMAND_ID))
            outcomes[info.COMMAND_ID] = printCommand(info.COMMAND_ID);
    int whole = 0;
    for (const auto &[command, outcome] : outcomes)
        whole += outcome == QStringLiteral("printed whole");
    std::cout << "Report commands: " << outcomes.size() << ", printed whole: " << whole
              << ", not printed whole: " << outcomes.size() - whole << std::endl;
    for (const auto &[command, outcome] : outcomes)
        if (outcome != QStringLiteral("printed whole"))
            std::cout << "  " << command << ": " << outcome.toStdString() << std::endl;
    std::map<int, QString> table;
    for (const PrintRow &row : kPrintWalk)
        table[row.command] = QString::fromUtf8(row.outcome);
    for (const auto &[command, outcome] : outcomes)
        EXPECT_EQ(outcome, table.count(command) ? table[command] : QStringLiteral("no row"))
            << "command " << command << ", as a row: {" << command << ", \"" << outcome.toStdString() << "\"},";
    for (const auto &[command, outcome] : table)
        EXPECT_TRUE(outcomes.count(command)) << "command " << command << " is no longer a report command of the menus";
}

// The cash account's journal carries the largest amount of the company, 999.999.999.999,99, and
// prints it whole: 999.999.999.999,99 in less 3.000.000 out leaves 999.996.999.999,99. The
// company's đồng shows no decimals: 1,000,000,000,000 in and 999,997,000,000 left.
TEST_F(PrintWalkTest, TheLargestAmountPrintsWholeInTheAccountJournal)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeCompany();
    EXPECT_EQ(printCommand(138, kCash, 0), QStringLiteral("printed whole"));
    for (const char *amount : {"1,000,000,000,000", "3,000,000", "999,997,000,000"})
        EXPECT_TRUE(journalText.contains(QLatin1String(amount))) << amount << "\n" << journalText.join(u'|').toStdString();
}

// Money as a company keeping cents shows it, "999.999.999.999,99"; the program's own settings
// come back when the test ends.
class CentsShown
{
public:
    CentsShown() : saved(FormatSettings())
    {
        FormatSettings().CurrencyDecimals = 2;
        FormatSettings().ThousandSeparator = u'.';
        FormatSettings().DecimalSeparator = u',';
    }
    ~CentsShown() { FormatSettings() = saved; }

private:
    const TQorFormatSettings saved;
};

// The cash book (84) and the ledger (81) of the cash account, opened from their menu commands and
// printed from their windows' print menu, carry the company's largest amount in cents and print
// whole: 999.999.999.999,99 in less 3.000.000,00 out leaves 999.996.999.999,99.
TEST_F(PrintWalkTest, TheLargestAmountInCentsPrintsWholeInTheCashBookAndTheLedger)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeCompany();
    const CentsShown cents;
    for (int command : {84, 81}) {
        const Printed printed = printBook(command, kCash);
        EXPECT_EQ(printed.messages, QStringList()) << command;
        ASSERT_EQ(printed.previews, 1) << command;
        EXPECT_EQ(printwalk::NotPrintedWhole(printed.pages), QStringList()) << command;
        const QStringList texts = textsOf(printed);
        for (const char *amount : {"999.999.999.999,99", "3.000.000,00", "999.996.999.999,99"})
            EXPECT_TRUE(texts.contains(QLatin1String(amount))) << command << ": " << amount << "\n"
                                                               << texts.join(u'|').toStdString();
    }
}

// The lot summaries print whole with each template a user may make the command's own, not only
// with the one the template database starts with.
TEST_F(PrintWalkTest, EveryTemplateOfTheLotSummariesPrintsWhole)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeCompany();
    const QString active =
        Scalar(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM tblreport WHERE ACTIVE = 1 AND COMMAND_ID IN (195, 196)")).toString();
    const struct
    {
        int command;
        const char *file;
    } templates[] = {{195, "BCTHN-X-T_SLG_LO.fr3"}, {195, "QorTHN-X-T - LO.fr3"}, {195, "QorTHN-X-T - LO2.fr3"},
                     {196, "BCTH-BH-LO.fr3"},       {196, "BCTH-BH-LO1.fr3"}};
    for (const auto &t : templates) {
        Exec(QStringLiteral("UPDATE tblreport SET ACTIVE = (SUBSTRING_INDEX(FILE, '\\\\', -1) = '%1') WHERE COMMAND_ID = %2")
                 .arg(QString::fromLatin1(t.file))
                 .arg(t.command));
        EXPECT_EQ(printCommand(t.command), QStringLiteral("printed whole")) << t.file;
    }
    Exec(QStringLiteral("UPDATE tblreport SET ACTIVE = ID IN (%1) WHERE COMMAND_ID IN (195, 196)").arg(active));
}

// Beside the walk's company, big figures and long names: goods whose name takes two lines, a
// customer with a long registered name, a purchase of 1.250 at 7.850.000 (9.812.500.000 and
// 981.250.000 of VAT), a sale of 1.000 at 9.900.000 (9.900.000.000 and 990.000.000 of VAT) and its
// payment in cash, 9.900.000.000 + 990.000.000 = 10.890.000.000. PDF files go to
// QOR_SHOT_DIR/big-company when it names a folder.
class BigCompanyPrintTest : public PrintWalkTest
{
protected:
    void SetUp() override
    {
        PrintWalkTest::SetUp();
        pdfSubfolder = QStringLiteral("big-company");
    }

    void makeBigCompany()
    {
        makeCompany();
        if (voucherStored(98001))
            return;
        Exec(QStringLiteral(
            "INSERT INTO tblcustomer (ID, CODE, LASTNAME, NAME, ADDRESS, COMPANY_ID) VALUES (%1, 'KH-PN', '', 'Công ty TNHH "
            "Thương mại Dịch vụ Xuất nhập khẩu Tâm Đạt Phương Nam', 'Lô B4 Khu công nghiệp Tân Tạo, Quận Bình Tân', 1);"
            "INSERT INTO tblinventory (ID, CODE, NAME, UNIT_ID, MIN_IN_STOCK, MAXRECEIVE, COMPANY_ID) VALUES (%2, "
            "'CF-BMT500', 'Cà phê rang xay nguyên chất Buôn Ma Thuột hộp 500g', 1, 0, 0, 1)")
                 .arg(kBigCustomer)
                 .arg(kCoffee));
        header(98001, 10, 1, "MH0002", "Mua cà phê Buôn Ma Thuột theo hợp đồng 125/2025", 2, kSupplier);
        stockLine(98001, 98001, kCoffee, kGoods, kPayable, "1250", "7850000", "7850000", "981250000", 2, kSupplier);
        journal(98001, kVatIn, kPayable, "981250000", 2, kSupplier);
        // The sale is a delivery (transaction type 14), so that the issue lists carry it.
        header(98005, 11, 5, "BH0002", "Bán cà phê cho Công ty TNHH Thương mại Dịch vụ Tâm Đạt", 1, kBigCustomer);
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET TRANSTYPE_ID = 14 WHERE ID = 98005"));
        stockLine(98005, 98005, kCoffee, kCostOfSales, kGoods, "1000", "7850000", "9900000", "990000000", 1, kBigCustomer);
        journal(98005, kReceivable, kRevenue, "9900000000", 1, kBigCustomer, 98005);
        journal(98005, kReceivable, kVatOut, "990000000", 1, kBigCustomer);
        header(98003, 12, 3, "PT0002", "Thu tiền cà phê của Công ty TNHH Thương mại Dịch vụ Tâm Đạt", 1, kBigCustomer);
        journal(98003, kCash, kReceivable, "10890000000", 1, kBigCustomer);
        Exec(QStringLiteral("UPDATE tblinvoiceheader SET ITEMSAMOUNT = 9812500000, TAXAMOUNT = 981250000 WHERE ID = 98001;"
                            "UPDATE tblinvoiceheader SET ITEMSAMOUNT = 9900000000, TAXAMOUNT = 990000000 WHERE ID = 98005;"
                            "UPDATE tblinvoiceheader SET ITEMSAMOUNT = 10890000000, TAXAMOUNT = 0 WHERE ID = 98003;"
                            "UPDATE tblinvoiceheader SET PAYMENTED = ITEMSAMOUNT + TAXAMOUNT WHERE ID IN (98001, 98003, 98005)"));
    }

    static constexpr int kBigCustomer = 98101, kCoffee = 98701;
};

// The cash book, the ledger, the lot summaries, the issue lists and the receivables' totals print
// the big figures and the long names whole; the cash receipt of 10.890.000.000 shows in both books.
TEST_F(BigCompanyPrintTest, BigFiguresAndLongNamesPrintWhole)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeBigCompany();
    for (int command : {84, 81}) {
        const Printed printed = printBook(command, kCash);
        ASSERT_EQ(printed.previews, 1) << command;
        EXPECT_EQ(printwalk::NotPrintedWhole(printed.pages), QStringList()) << command;
        EXPECT_TRUE(textsOf(printed).contains(QStringLiteral("10,890,000,000"))) << command;
    }
    for (int command : {195, 196, 209, 211})
        EXPECT_EQ(printCommand(command), QStringLiteral("printed whole")) << command;
    // The receivables' totals print the customer's long registered name whole, over two lines.
    EXPECT_EQ(printCommand(174), QStringLiteral("printed whole"));
}

// A company with a year of issues: ten thousand lines number their rows with five digits, their
// quantities add up past a hundred thousand and their money past a hundred billion.
class ManyIssuesPrintTest : public BigCompanyPrintTest
{
protected:
    void makeManyIssues()
    {
        makeCompany();
        if (voucherStored(99001))
            return;
        header(99001, 20, 6, "XK9001", "Xuất kho cả năm");
        // 10,000 lines of 13.5 tea at 1,234,560: 10,000 × 13.5 = 135,000.00 in all, each line
        // 13.5 × 1,234,560 = 16,666,560, all 10,000 × 16,666,560 = 166,665,600,000.
        Exec(QStringLiteral("INSERT INTO tblstockreceive (ID, INVOICEHEADER_ID, LINE, ITEM_ID, NAME, UNIT_ID, QTY, ACTQTY, "
                            "UNITCOST, AMOUNT, AMOUNT2, STOCK_ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID) SELECT 990000 + seq, "
                            "99001, seq, %1, 'Trà', 1, 13.5, 13.5, 1234560, 16666560, 16666560, %2, %3, %4 "
                            "FROM seq_1_to_10000")
                 .arg(kTea)
                 .arg(kStore)
                 .arg(kCostOfSales)
                 .arg(kGoods));
    }
};

TEST_F(ManyIssuesPrintTest, FiveDigitRowNumbersAndTotalsOfAYearPrintWhole)
{
    ASSERT_NO_FATAL_FAILURE(signInWithReports());
    makeManyIssues();
    EXPECT_EQ(printCommand(156), QStringLiteral("printed whole"));
}

} // namespace
