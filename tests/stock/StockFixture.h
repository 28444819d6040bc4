#pragma once
// A company database made from the template, the administrator signed in to company 1 and its
// working period as the login does, and a few goods of our own: a moving-average item bought by
// the box of 12, first-in-first-out items counted by the piece, a store, a supplier and a
// customer. Vouchers are typed into the stock voucher form as a user types them: a code entered
// in a cell, then the line rules that follow the edit.
#include "controls/QorEditBtn.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorCheckBox.h"
#include "controls/QorDateEdit.h"
#include "db/QorDBUtils.h"
#include "db/QorSignIn.h"
#include "framework/QorTransaction.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "framework/QorInvoiceRecord.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "stock/QorStockReceive.h"
#include "support/TemplateDatabase.h"
#include "util/QorDecimal.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stocktest {

enum : int {
    kStore = 501, kPiece = 501, kBox = 502, kAverage = 501, kFifo = 502, kFifo2 = 503, kFifo3 = 504, kNoStock = 505,
    kSupplier = 501, kCustomer = 501, kStockAccount = 6, kCostAccount = 10
};

class StockFixture : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Cnn() = qortest::OpenQorConnection(Params());
        qortest::BuildCompanyTemplate(*Cnn());
        Exec(QStringLiteral(
            "INSERT INTO tblstock (ID, CODE, NAME) VALUES (501, 'KHO1', 'Kho Tân Bình');"
            // The template's own units of these names step aside for ours.
            "UPDATE tblunit SET NAME = CONCAT(NAME, ' (mẫu)') WHERE NAME IN ('Cái', 'Hộp');"
            "INSERT INTO tblunit (ID, NAME) VALUES (501, 'Cái'), (502, 'Hộp');"
            "INSERT INTO tblinventory (ID, CODE, NAME, KIND_ID, COS_ID, UNIT_ID, PURCHASEUNIT_ID, SALEUNIT_ID,"
            " PURCHASEACCOUNT_ID, COSACCOUNNT_ID, PURCHASEPRICE, SALEPRICE) VALUES"
            " (501, 'BB01', 'Bánh bông lan', 1, 1, 501, 502, 501, 6, 10, 4800, 600),"
            " (502, 'SM01', 'Sữa Mộc Châu', 1, 2, 501, 501, 501, 6, 10, 100000, 150000),"
            " (503, 'TR01', 'Trà Thái Nguyên', 1, 2, 501, 501, 501, 6, 10, 1000, 1500),"
            " (504, 'CF01', 'Cà phê Buôn Ma Thuột', 1, 2, 501, 501, 501, 6, 10, 2000, 2500),"
            " (505, 'NM01', 'Nước mắm Phú Quốc', 1, 2, 501, 501, 501, 6, 10, 3000, 3500);"
            "INSERT INTO tblunitcalc (ITEM_ID, UNIT_ID, UNIT2_ID, RATE, `INDEX`) VALUES"
            " (501, 501, 501, 1, 1), (501, 501, 502, 12, 2), (502, 501, 501, 1, 1), (503, 501, 501, 1, 1),"
            " (504, 501, 501, 1, 1), (505, 501, 501, 1, 1);"
            "INSERT INTO tblsupplier (ID, CODE, NAME, INDIVIDUAL, ADDRESS, TAXCODE) VALUES"
            " (501, 'NCC01', 'Công ty Tâm Đạt', 0, '12 Lê Lợi, Quận 1', '0301234567');"
            "INSERT INTO tblcustomer (ID, CODE, NAME, INDIVIDUAL, ADDRESS) VALUES"
            " (501, 'KH01', 'Cửa hàng Đức Thành', 0, '5 Trần Phú');"));
    }
    static void TearDownTestSuite()
    {
        Cnn().reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        savedSession = SessionInfo;
        savedUser = UserDetails;
        SessionInfo.fill(QVariant());
        ASSERT_TRUE(settings.isValid());
        SessionInfo[SettingsFilePath] = settings.filePath(QStringLiteral("sysinfo.ini"));
        ASSERT_EQ(GetLoginUser(cnn(), QStringLiteral("admin"), QString(), UserDetails), lrSignedIn);
        SessionInfo[lrUserName] = UserDetails.UserName;
        SessionInfo[lrUserID] = UserDetails.UserID;
        SessionInfo[lrCompanyID] = 1;
        TIniFile(SessionInfo[SettingsFilePath].toString()).WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"),
                                                                        QStringLiteral("1"));
        ReadStartFormats();   // the marks and date format a program's start takes from the file
        LoadCompanyInfo(&cnn());
        ASSERT_EQ(CurrentCompanyID, 1);
        ASSERT_GT(CurrentPeriodID, 0);
        periodStart = SessionInfo[lrPeriodStart].toDate();
        ASSERT_TRUE(periodStart.isValid());
    }
    void TearDown() override
    {
        if (cnn().InTransaction())
            cnn().Rollback();
        Exec(QStringLiteral("UPDATE tblperiod SET ISLOCKED = 0"));
        SessionInfo = savedSession;
        UserDetails = savedUser;
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    static std::unique_ptr<TQorConnection> &Cnn()
    {
        static std::unique_ptr<TQorConnection> connection;
        return connection;
    }
    static TQorConnection &cnn() { return *Cnn(); }

    // The card details the command dispatcher hands a stock voucher of the command.
    static TQorCardDetails details(int ACommand)
    {
        TQorCardDetails d;
        d.TABLENAME = QStringLiteral("tblinvoiceheader");
        d.Tag = ACommand;
        d.CommandInfo.COMMAND_ID = ACommand;
        d.UserDetails = UserDetails;
        d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
        d.RightDetails.PRINT = d.RightDetails.APPROVAL = true;
        d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
        return d;
    }

    template <class T = TfrmStockReceive>
    static std::unique_ptr<T> open(int ACommand, qint64 AID = 0, TQorConnection *AConnection = nullptr)
    {
        auto form = std::make_unique<T>();
        form->construct(nullptr, AConnection ? AConnection : &cnn(), nullptr, details(ACommand), AID > 0, AID);
        return form;
    }

    // The header of a voucher dated ADays after the first day of the period.
    void header(TfrmStockReceive &AForm, int ADays, qint64 AObject)
    {
        AForm.dedBILLDATE->SetValue(periodStart.addDays(ADays));
        AForm.dedPOSTEDDATE->SetValue(periodStart.addDays(ADays));
        AForm.chbSearchInCard->setChecked(true);
        if (AObject > 0)
            AForm.ebtOBJECT_ID->SQLLookup()->SetID(AObject);
        AForm.ebtStock->SQLLookup()->SetID(kStore);
    }

    // A code entered in the line's key cell, as the cell editor leaves it.
    static void item(TfrmStockReceive &AForm, int ARow, qint64 AItem)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCellCardDetailsID(scItem, ARow, AForm.edlInventory, AItem);
        AForm.grdTK->EditCellDone(scItem, ARow);
    }
    static void unit(TfrmStockReceive &AForm, int ARow, qint64 AUnit)
    {
        AForm.grdTK->SetCellCardDetailsID(scUnit, ARow, AForm.edlUnit, AUnit);
        AForm.grdTK->EditCellDone(scUnit, ARow);
    }
    // A number typed into a cell.
    static void type(TfrmStockReceive &AForm, int ACol, int ARow, const QString &AText)
    {
        AForm.grdTK->HideInplaceEdit();
        AForm.grdTK->SetCells(ACol, ARow, AText);
        AForm.grdTK->EditCellDone(ACol, ARow);
    }
    static void save(TfrmStockReceive &AForm) { AForm.InvoiceRecord()->RecordButton()->click(); }

    static qint64 lastVoucher() { return Scalar(QStringLiteral("SELECT MAX(ID) FROM tblinvoiceheader")).toLongLong(); }
    // What a voucher's save may touch, summed up: any row added, removed or changed shows.
    static QString savedRows()
    {
        return tableSums(QStringLiteral("tblinvoiceheader, tblstockreceive, tblcositems, tbljournaldetails, tblinvoicestatus, "
                                        "tblinventory"));
    }
    // The checksums of the tables ATables (a comma list).
    static QString tableSums(const QString &ATables)
    {
        QStringList sums;
        auto rows = Admin().Query(QStringLiteral("CHECKSUM TABLE ") + ATables);
        for (rows->First(); !rows->Eof(); rows->Next())
            sums << rows->Fields(0).AsString() + u'=' + rows->Fields(1).AsString();
        return sums.join(u' ');
    }
    static double value(const QString &ASql) { return Scalar(ASql).toDouble(); }
    // A voucher's journal lines as "debit/credit by code, amount, money moved", its numbered lines
    // first in line order.
    static QStringList byCode(qint64 AVoucher)
    {
        return Scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(dr.CODE, '/', cr.CODE, ' ', ROUND(jd.AMOUNT), ' ', "
                                     "ROUND(jd.ITEMSAMOUNT)) ORDER BY jd.LINE IS NULL, jd.LINE, jd.ID SEPARATOR ' | ') FROM "
                                     "tbljournaldetails jd JOIN tblaccount dr ON dr.ID = jd.DEBITACCOUNT_ID JOIN tblaccount cr ON "
                                     "cr.ID = jd.CREDITACCOUNT_ID WHERE jd.INVOICEHEADER_ID = %1")
                          .arg(AVoucher))
            .toString()
            .split(QStringLiteral(" | "));
    }
    // What every voucher leaves on the account ACode: debits less credits, as text.
    static QString balance(const char *ACode)
    {
        const QString side = QStringLiteral("SELECT SUM(CASE WHEN DEBITACCOUNT_ID = a.ID THEN AMOUNT ELSE 0 END) - "
                                            "SUM(CASE WHEN CREDITACCOUNT_ID = a.ID THEN AMOUNT ELSE 0 END) FROM %1");
        return TQorDecimal::FromVariant(
                   Scalar(QStringLiteral("SELECT IFNULL((%1), 0) + IFNULL((%2), 0) FROM tblaccount a WHERE a.CODE = '%3'")
                              .arg(side.arg(QStringLiteral("tbljournaldetails")), side.arg(QStringLiteral("tblstockreceive")),
                                   QString::fromLatin1(ACode))))
            .ToString();
    }

    // Vouchers of type ATransType print ACopies copies once saved, until printNothingOnSaving.
    static void printOnSaving(int ATransType, int ACopies)
    {
        Exec(QStringLiteral("UPDATE tbltranstypecatcompany SET RECORDANDPRINT = 1, PRINTCOUNT = %1 WHERE COMPANY_ID = 1 AND "
                            "TRANSTYPECAT_ID = (SELECT TRANSTYPECAT_ID FROM tbltranstype WHERE ID = %2)")
                 .arg(ACopies)
                 .arg(ATransType));
    }
    static void printNothingOnSaving()
    {
        Exec(QStringLiteral("UPDATE tbltranstypecatcompany SET RECORDANDPRINT = 0 WHERE COMPANY_ID = 1"));
    }
    // While it lives, what the vouchers print is caught instead: each print's variables, and
    // whether its voucher was stored by then; every print fails with AFailure when one is given.
    class PrintCatcher
    {
    public:
        explicit PrintCatcher(QString AFailure = {})
            : failure(std::move(AFailure)), previous(SetStockVoucherPrinter([this](const TQorReportVars &AVars) {
                  printed << AVars;
                  stored = Scalar(QStringLiteral("SELECT COUNT(*) FROM tblinvoiceheader WHERE ID=%1").arg(AVars.InvoiceID))
                               .toInt() == 1;
                  if (!failure.isEmpty())
                      throw qor::Error(failure);
              }))
        {
        }
        ~PrintCatcher() { SetStockVoucherPrinter(previous); }
        PrintCatcher(const PrintCatcher &) = delete;
        PrintCatcher &operator=(const PrintCatcher &) = delete;

        QList<TQorReportVars> printed;
        bool stored = false;

    private:
        QString failure;
        TStockVoucherPrinter previous;
    };
    // AForm shown at 1100 by 640 and saved as the picture AName among the test program's screenshots.
    static void screenshot(QWidget &AForm, const QString &AName)
    {
        AForm.resize(1100, 640);
        AForm.show();
        QApplication::processEvents();
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(AForm.grab().save(folder.filePath(AName)));
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ui::MessageRequest &m : sink.shown())
            out << m.text;
        return out;
    }

    QTemporaryDir settings;
    QDate periodStart;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped{sink};
    TLoginRecord savedSession;
    TQorUserDetails savedUser;
};

} // namespace stocktest
