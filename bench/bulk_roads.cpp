// The roads a user starts on many records at once, at 1,000 and 5,000 records (or the sizes given
// as arguments): every voucher of the voucher list approved from its status menu, a period's
// vouchers moved to another period and deleted from the period card, and goods imported from a
// workbook with their opening stock. Each is timed as the user waits for it (best of 3) beside a
// floor of the same change written set-based (the vouchers' locks read in one statement, each
// write one statement, in one transaction) replayed by the command-line client (mariadb --batch),
// with the ratio, the time per record, the statements the program sent and the machine's load.
// First, for each size, a digest of what each road wrote on its first run, to compare two builds.
// Needs the server of scripts/db-server (source DIR/env first).
#include "BenchRun.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSmallChoiceDate.h"
#include "db/QorSignIn.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Workbook.h"
#include "platform/ui/MessageSink.h"
#include "sales/QorTransList.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorPeriodDetails.h"
#include "shell/QorSysSettings.h"
#include "stock/QorImportData.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTemporaryDir>

using namespace qorbench;
using qortest::DatabaseFixture;

namespace {

constexpr int kYesButton = 6;   // IDYES
// The server's own time for one statement swings by half from run to run here (the same insert
// 66 to 150 ms), for the roads and their floors alike: the best of five of each is compared.
constexpr int kRuns = 5;

// The administrator signed in to company 1 and its working period, as the login does, with the
// approval of vouchers switched on.
void signIn(TQorConnection &ACnn, const QTemporaryDir &AFolder)
{
    SessionInfo.fill(QVariant());
    SessionInfo[SettingsFilePath] = AFolder.filePath(QStringLiteral("sysinfo.ini"));
    GetLoginUser(ACnn, QStringLiteral("admin"), QString(), UserDetails);
    SessionInfo[lrUserName] = UserDetails.UserName;
    SessionInfo[lrUserID] = UserDetails.UserID;
    SessionInfo[lrCompanyID] = 1;
    TIniFile(SessionInfo[SettingsFilePath].toString()).WriteString(QStringLiteral("LOGIN"), QStringLiteral("COMPANY_ID"),
                                                                    QStringLiteral("1"));
    ReadStartFormats();
    LoadCompanyInfo(&ACnn);
    SessionInfo[lrApproveTrans] = 1;
}

TQorCardDetails commandDetails(int ACommand, const QString &ATable)
{
    TQorCardDetails d;
    d.TABLENAME = ATable;
    d.Tag = ACommand;
    d.CommandInfo.COMMAND_ID = ACommand;
    d.UserDetails = UserDetails;
    d.RightDetails.VIEW = d.RightDetails.INSERT = d.RightDetails.EDIT = d.RightDetails.DELETE = true;
    d.RightDetails.PRINT = d.RightDetails.APPROVAL = true;
    d.RightDetails.HasQuery = d.RightDetails.HasQueryCmdRights = true;
    return d;
}

QString scalar(const QString &ASql)
{
    return DatabaseFixture::Scalar(ASql).toString();
}

// A digest of tables: each row's columns but the times a write stamps (CREATEDTIME, CREATEDDATE,
// ACCESSTIME, MODIFYTIME), summed as CRC32 over the rows, with the row count.
QString digest(const QStringList &ATables)
{
    QStringList parts;
    for (const QString &table : ATables) {
        const QString columns = scalar(QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT('IFNULL(`', COLUMN_NAME, '`, ''~'')') ORDER BY ORDINAL_POSITION) FROM "
            "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1' AND COLUMN_NAME NOT IN "
            "('CREATEDTIME', 'CREATEDDATE', 'ACCESSTIME', 'MODIFYTIME')").arg(table));
        parts << table + u'=' + scalar(QStringLiteral("SELECT CONCAT(COUNT(*), '/', IFNULL(SUM(CRC32(CONCAT_WS('|', %1))), 0)) "
                                                       "FROM %2").arg(columns, table));
    }
    return parts.join(u' ');
}

// The vouchers' IDs FROM..TO as a list.
QString idRange(int AFrom, int ATo)
{
    QStringList ids;
    for (int id = AFrom; id <= ATo; ++id)
        ids << QString::number(id);
    return ids.join(u',');
}

// The vouchers numbered AFirst up, ACount of them, receipts of company 1 in period APeriod dated
// over the period's first month, waiting for approval, each with one line of goods item 1.
void fillVouchers(int AFirst, int ACount, int APeriod, const QDate &AStart)
{
    DatabaseFixture::Exec(
        QStringLiteral("INSERT INTO tblinvoiceheader (ID, CODE, NAME, BILLDATE, POSTEDDATE, TRANSTYPE_ID, SCREENTYPE_ID, COMPANY_ID,"
                       " PERIOD_ID, USER_ID, STOCK_ID, ITEMSAMOUNT, STATUS_ID) SELECT seq, CONCAT('PN', LPAD(seq, 7, '0')),"
                       " CONCAT('Nhập hàng đợt ', seq), '%4' + INTERVAL (seq % 28) DAY, '%4' + INTERVAL (seq % 28) DAY, 1, 1, 1,"
                       " %3, 1, NULL, 1000, 1 FROM seq_%1_to_%2;"
                       "INSERT INTO tblstockreceive (INVOICEHEADER_ID, LINE, ITEM_ID, QTY, UNITCOST, AMOUNT, DEBITACCOUNT_ID,"
                       " CREDITACCOUNT_ID) SELECT seq, 1, NULL, 1, 1000, 1000, 6, 4 FROM seq_%1_to_%2")
            .arg(AFirst)
            .arg(AFirst + ACount - 1)
            .arg(APeriod)
            .arg(AStart.toString(Qt::ISODate)));
}

// One road's figures at one size.
struct Road
{
    QString Name;
    double Program = kNotRun;
    double Floor = kNotRun;
    int Statements = 0;
    QString Digest;
};

void print(QTextStream &AOut, int ASize, const Road &ARoad)
{
    AOut << "  " << ARoad.Name.leftJustified(34) << QString::number(ARoad.Program, 'f', 1) << " ms ("
         << QString::number(ARoad.Program * 1000 / ASize, 'f', 1) << " us a record, " << ARoad.Statements
         << " statements), floor " << QString::number(ARoad.Floor, 'f', 1) << " ms ("
         << QString::number(ARoad.Floor * 1000 / ASize, 'f', 1) << " us a record): "
         << QString::number(ARoad.Program / ARoad.Floor, 'f', 2) << "x (goal <= 2.00)\n";
}

// Counts what the program sends while it runs AWork, and keeps its best time.
template <typename Work>
void timeProgram(TQorConnection &ACnn, Road &ARoad, Work AWork)
{
    int sent = 0;
    ACnn.Native().SetObserver([&sent](const QString &) { ++sent; });
    KeepBestOf(ARoad.Program, AWork);
    ACnn.Native().SetObserver({});
    ARoad.Statements = sent;
}

// The floor's lock read: the vouchers with their own lock and their period's, held for the change.
QString lockRead(const QString &AWhere)
{
    return QStringLiteral("SELECT h.ID, IFNULL(h.ISLOCKED, 0), IFNULL(p.ISLOCKED, 0), h.USER_ID FROM tblinvoiceheader h "
                          "LEFT JOIN tblperiod p ON p.ID = h.PERIOD_ID WHERE %1 FOR UPDATE;").arg(AWhere);
}

Road approve(BenchRun &ARun, ui::RecordingMessageSink &ASink, int ASize, int APeriod, const QDate &AStart)
{
    Road road{QStringLiteral("approve from the voucher list:")};
    fillVouchers(1, ASize, APeriod, AStart);
    const QString ids = idRange(1, ASize);
    const QString reset = QStringLiteral("UPDATE tblinvoiceheader SET STATUS_ID = 1; DELETE FROM tblinvoicestatus");
    QString listSql;
    for (int run = 0; run < kRuns; ++run) {
        DatabaseFixture::Exec(reset);
        auto list = std::make_unique<TfrmTransList>();
        TQorCardDetails d = commandDetails(48, QString());
        list->construct(nullptr, d, ARun.Cnn.get());
        list->FilterBar->ChoiceDate()->SetBeginDate(AStart);
        list->FilterBar->ChoiceDate()->SetEndDate(AStart.addDays(30));
        list->DoFilter();
        listSql = list->CardDetails().SQL;
        list->SetShowCheckCol(true);
        for (int r = 0; r < list->grd->DataRowCount(); ++r)
            list->grd->SetCheckBoxState(0, list->grd->RealRowIndex(list->grd->FixedRows() + r), true);
        QAction *approved = nullptr;
        for (QAction *a : list->mpExport->actions())
            if (!a->isSeparator() && a->data().toInt() == 3)
                approved = a;
        ASink.clear();
        timeProgram(*ARun.Cnn, road, [&] { approved->trigger(); });
        if (run == 0)
            road.Digest = digest({QStringLiteral("tblinvoiceheader"), QStringLiteral("tblinvoicestatus")})
                + QStringLiteral(" | ") + (ASink.shown().isEmpty() ? QString() : ASink.last().text);
    }
    for (int run = 0; run < kRuns; ++run) {
        DatabaseFixture::Exec(reset);
        road.Floor = std::min(road.Floor, ARun.Client(QStringLiteral("START TRANSACTION;") + lockRead(QStringLiteral("h.ID IN (%1)").arg(ids))
                                                      + QStringLiteral("UPDATE tblinvoiceheader SET STATUS_ID = 3 WHERE ID IN (%1);"
                                                                       "INSERT INTO tblinvoicestatus (INVOICEHEADER_ID, STATUS_ID,"
                                                                       " USER_ID, MODIFYTIME) SELECT ID, 3, 1, now() FROM "
                                                                       "tblinvoiceheader WHERE ID IN (%1);COMMIT;")
                                                            .arg(ids)
                                                      + listSql));
    }
    DatabaseFixture::Exec(QStringLiteral("DELETE FROM tblinvoicestatus; DELETE FROM tblinvoiceheader"));
    return road;
}

// The period card's tools over the vouchers of period AFrom: moving them to ATo, deleting them.
Road periodTool(BenchRun &ARun, ui::RecordingMessageSink &ASink, int ASize, int AFrom, int ATo, const QDate &AStart, bool ADelete)
{
    Road road{ADelete ? QStringLiteral("delete a period's vouchers:") : QStringLiteral("move a period's vouchers:")};
    const QString inPeriod = QStringLiteral("PERIOD_ID = %1 AND COMPANY_ID = 1").arg(AFrom);
    const auto refill = [&] {
        DatabaseFixture::Exec(QStringLiteral("DELETE FROM tblinvoiceheader"));
        fillVouchers(1, ASize, AFrom, AStart);
    };
    for (int run = 0; run < kRuns; ++run) {
        refill();
        TQorCardDetails d = commandDetails(121, QStringLiteral("tblperiod"));
        auto card = std::make_unique<TfrmPeriodDetails>();
        card->construct(nullptr, ARun.Cnn.get(), nullptr, d, true, AFrom);
        ASink.clear();
        ASink.answer(kYesButton);
        if (ADelete) {
            card->chkAllInvoices->setChecked(true);
            timeProgram(*ARun.Cnn, road, [&] { card->cmdDeleteClick(); });
        } else {
            card->ebtPeriod_ID->SQLLookup()->SetID(ATo);
            timeProgram(*ARun.Cnn, road, [&] { card->cmdChangePeriodClick(); });
        }
        if (run == 0)
            road.Digest = digest({QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive")}) + QStringLiteral(" | ")
                + (ASink.shown().isEmpty() ? QString() : ASink.last().text);
    }
    const QString write = ADelete
        ? QStringLiteral("UPDATE tblorderheader SET ORDERHEADER_ID = NULL WHERE %1 AND TRANSTYPE_ID <> 9;"
                         "UPDATE tblorderdetails od INNER JOIN tblorderheader oh ON od.ORDERHEADER_ID = oh.ID SET "
                         "od.ORDERHEADER_ID = NULL WHERE oh.PERIOD_ID = %2 AND oh.COMPANY_ID = 1 AND oh.TRANSTYPE_ID <> 9;"
                         "DELETE FROM tblorderheader WHERE %1 AND TRANSTYPE_ID <> 9;"
                         "DELETE FROM tblinvoiceheader WHERE %1 AND TRANSTYPE_ID <> 9;")
              .arg(inPeriod)
              .arg(AFrom)
        : QStringLiteral("UPDATE tblinvoiceheader SET PERIOD_ID = %1 WHERE PERIOD_ID = %2;").arg(ATo).arg(AFrom);
    for (int run = 0; run < kRuns; ++run) {
        refill();
        road.Floor = std::min(road.Floor, ARun.Client(QStringLiteral("START TRANSACTION;")
                                                      + lockRead(QStringLiteral("h.PERIOD_ID = %1").arg(AFrom)) + write
                                                      + QStringLiteral("COMMIT;")));
    }
    DatabaseFixture::Exec(QStringLiteral("DELETE FROM tblinvoiceheader"));
    return road;
}

// A goods row of the workbook: ten units, makers, groups and suppliers in turn; every seventh
// good has no opening stock.
QVariantList goodsRow(int AIndex)
{
    const auto named = [AIndex](const char *APrefix, int AKinds) {
        return QString::fromUtf8(APrefix) + QString::number(AIndex % AKinds + 1);
    };
    return {QStringLiteral("HN%1").arg(AIndex, 6, 10, QLatin1Char('0')), QStringLiteral("Hàng nhập %1").arg(AIndex),
            QString(), QString(), named("Đơn vị ", 10), QString(), named("Hãng ", 10), named("Nhóm ", 10),
            double(1000 + AIndex % 997), named("Nhà cung cấp ", 10), 1.0, double(AIndex % 7 == 0 ? 0 : 1 + AIndex % 13)};
}

QString goodsWorkbook(const QTemporaryDir &AFolder, int ASize)
{
    const QString path = AFolder.filePath(QStringLiteral("hang-%1.xlsx").arg(ASize));
    const QStringList heads{QStringLiteral("MAHANG"), QStringLiteral("TENTIENGVIET"), QStringLiteral("TENTIENGANH"),
                            QStringLiteral("VITRI"), QStringLiteral("DONVI"), QStringLiteral("QUYCACH"),
                            QStringLiteral("NHASANXUAT"), QStringLiteral("NHOM"), QStringLiteral("DONGIA"),
                            QStringLiteral("NHACC"), QStringLiteral("TON_AN_TOAN"), QStringLiteral("SODUDAU")};
    office::Workbook book;
    office::Worksheet *sheet = book.addSheet(QStringLiteral("DMHANG"));
    for (int c = 0; c < heads.size(); ++c)
        sheet->setValue(1, c + 1, heads.at(c));
    for (int r = 0; r < ASize; ++r) {
        const QVariantList row = goodsRow(r + 1);
        for (int c = 0; c < row.size(); ++c)
            if (!row.at(c).isNull() && !(row.at(c).typeId() == QMetaType::QString && row.at(c).toString().isEmpty()))
                sheet->setValue(r + 2, c + 1, row.at(c));
    }
    book.Save(path);
    return path;
}

// The import's set-based floor: the same change the import makes, with no staging and no grid.
// The sheet's values reach the server once (the goods in one statement, each naming its cards by
// their place among the new ones), the cards they name are looked up in one statement a catalog
// and the missing ones created in one statement a catalog, then the opening voucher and its lines
// in one statement each. AFirstGoods: the first new good's ID.
QString importFloor(int ASize, int AFirstGoods)
{
    QString sql = QStringLiteral("START TRANSACTION;");
    const struct
    {
        const char *table, *prefix, *variable, *extra;
    } cards[] = {{"tblunit", "Đơn vị ", "@u", ""},
                 {"tblmaker", "Hãng ", "@m", ""},
                 {"tblinventorycat", "Nhóm ", "@g", ""},
                 {"tblsupplier", "Nhà cung cấp ", "@p", ", CONCAT('NCC', @n)"}};
    for (const auto &card : cards) {
        QStringList names, rows;
        for (int k = 1; k <= 10; ++k) {
            const QString name = u'\'' + QString::fromUtf8(card.prefix) + QString::number(k) + u'\'';
            names << name;
            rows << u'(' + name + QString::fromUtf8(card.extra).replace(QStringLiteral("@n"), QString::number(k)) + u')';
        }
        sql += QStringLiteral("SELECT ID, NAME FROM %1 WHERE NAME IN (%2);INSERT INTO %1 (NAME%3) VALUES %4;SET %5 = LAST_INSERT_ID() - 1;")
                   .arg(QLatin1String(card.table), names.join(u','),
                        *card.extra ? QStringLiteral(", CODE") : QString(), rows.join(u','), QLatin1String(card.variable));
    }
    QStringList goods;
    for (int i = 1; i <= ASize; ++i) {
        const QVariantList row = goodsRow(i);
        const int card = i % 10 + 1;
        goods << QStringLiteral("('%1', '%2', '', @u + %3, @u + %3, @m + %3, @g + %3, @p + %3, %4, %4, %5, %6, 6, 10, 9, 11, 5, 2)")
                     .arg(row.at(0).toString(), row.at(1).toString())
                     .arg(card)
                     .arg(row.at(8).toDouble())
                     .arg(row.at(10).toDouble())
                     .arg(row.at(11).toDouble());
    }
    sql += QStringLiteral("INSERT INTO tblinventory (CODE, NAME, NAME2, PURCHASEUNIT_ID, SALEUNIT_ID, MAKER_ID, INVENTORYCAT_ID,"
                          " SUPPLIER_ID, PURCHASEPRICE, SALEPRICE, MIN_IN_STOCK, ONHAND, PURCHASEACCOUNT_ID, COSACCOUNNT_ID,"
                          " INCOMEACCOUNT_ID, SALERETURNACCOUNT_ID, TAX_ID, COS_ID) VALUES ")
        + goods.join(u',') + u';';
    return sql
        + QStringLiteral("SET @s = (SELECT ID FROM tblstock ORDER BY ID LIMIT 1);INSERT INTO tblinvoiceheader"
                         " (NAME, CODE, BILLDATE, POSTEDDATE, DEBITACCOUNT_ID, STOCK_ID, TRANSTYPE_ID,"
                         " SCREENTYPE_ID, COMPANY_ID, PERIOD_ID, STATUS_ID) VALUES ('Tồn đầu kho', 'SAN', '2024-12-31',"
                         " '2024-12-31', 6, @s, 9, 8, 1, 1, 3); SET @v = LAST_INSERT_ID();"
                         "INSERT INTO tblstockreceive (LINE, ITEM_ID, NAME, UNIT_ID, QTY, UNIT2_ID, ACTQTY, RATEQTY, UNITCOST,"
                         " ITEMSAMOUNT, AMOUNT, AMOUNT2, DEBITACCOUNT_ID, STOCK_ID, INVOICEHEADER_ID, QTY_BALANCE, COST_BALANCE)"
                         " SELECT ROW_NUMBER() OVER (ORDER BY ID), ID, NAME, PURCHASEUNIT_ID, ONHAND, PURCHASEUNIT_ID, ONHAND, 1,"
                         " PURCHASEPRICE, PURCHASEPRICE, ONHAND * PURCHASEPRICE, ONHAND * PURCHASEPRICE, 6, @s, @v, ONHAND,"
                         " PURCHASEPRICE FROM tblinventory WHERE ID >= %1 AND ONHAND > 0;"
                         "UPDATE tblinvoiceheader SET ITEMSAMOUNT = (SELECT SUM(AMOUNT) FROM tblstockreceive WHERE"
                         " INVOICEHEADER_ID = @v) WHERE ID = @v;COMMIT;")
              .arg(AFirstGoods);
}

Road import(BenchRun &ARun, ui::RecordingMessageSink &ASink, const QTemporaryDir &AFolder, int ASize)
{
    Road road{QStringLiteral("import goods with opening stock:")};
    const QString file = goodsWorkbook(AFolder, ASize);
    const int goodsBefore = scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM tblinventory")).toInt();
    const QString cardsBefore = QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM ");
    const int units = scalar(cardsBefore + QStringLiteral("tblunit")).toInt();
    const int makers = scalar(cardsBefore + QStringLiteral("tblmaker")).toInt();
    const int groups = scalar(cardsBefore + QStringLiteral("tblinventorycat")).toInt();
    const int suppliers = scalar(cardsBefore + QStringLiteral("tblsupplier")).toInt();
    const auto clear = [&] {
        DatabaseFixture::Exec(QStringLiteral("DELETE FROM tblinvoiceheader; DELETE FROM tblinventory WHERE ID > %1;"
                                             "DELETE FROM tblunit WHERE ID > %2; DELETE FROM tblmaker WHERE ID > %3;"
                                             "DELETE FROM tblinventorycat WHERE ID > %4; DELETE FROM tblsupplier WHERE ID > %5;"
                                             "UPDATE tblinventory SET ONHAND = 0")
                                  .arg(goodsBefore)
                                  .arg(units)
                                  .arg(makers)
                                  .arg(groups)
                                  .arg(suppliers));
    };
    for (int run = 0; run < kRuns; ++run) {
        clear();
        auto form = std::make_unique<TfrmImportData>();
        TQorCardDetails d = commandDetails(115, QStringLiteral("tblinvoiceheader"));
        form->construct(nullptr, d, ARun.Cnn.get());
        form->OpenWorkbook(file);
        form->cbb->setCurrentText(QStringLiteral("DMHANG$"));
        form->cbbChange();
        form->chb->setChecked(false);
        form->chkCreateOpenInvoice->setChecked(true);
        ASink.clear();
        timeProgram(*ARun.Cnn, road, [&] { form->btnImportClick(); });
        if (run == 0)
            road.Digest = digest({QStringLiteral("tblinventory"), QStringLiteral("tblunit"), QStringLiteral("tblmaker"),
                                  QStringLiteral("tblinventorycat"), QStringLiteral("tblsupplier"),
                                  QStringLiteral("tblinvoiceheader"), QStringLiteral("tblstockreceive"),
                                  QStringLiteral("tblcositems")})
                + QStringLiteral(" | ") + (ASink.shown().isEmpty() ? QString() : ASink.shown().first().text.left(40).simplified());
    }
    for (int run = 0; run < kRuns; ++run) {
        clear();
        road.Floor = std::min(road.Floor, ARun.Client(importFloor(ASize, goodsBefore + 1)));
    }
    clear();
    return road;
}

} // namespace

int main(int argc, char **argv)
{
    BenchRun run(argc, argv, 0);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLatin1(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {1000, 5000};
    QTemporaryDir folder;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkScope(sink);
    signIn(*run.Cnn, folder);
    const int period = CurrentPeriodID;
    const QDate start = SessionInfo[lrPeriodStart].toDate();
    DatabaseFixture::Exec(QStringLiteral("INSERT INTO tblperiod (ID, NAME, CODE, `DATE`, MONTHS, ISLOCKED, INACTIVE) VALUES"
                                         " (901, 'Kỳ chuyển đi', 'BK-A', '2027-01-01', 12, 0, 0),"
                                         " (902, 'Kỳ chuyển đến', 'BK-B', '2028-01-01', 12, 0, 0)"));

    QTextStream out(stdout);
    out << "bulk roads beside their set-based floors (mariadb --batch), best of " << kRuns << "\n";
    for (const int size : sizes) {
        QList<Road> roads;
        roads << approve(run, sink, size, period, start);
        roads << periodTool(run, sink, size, 901, 902, start, false);
        roads << periodTool(run, sink, size, 901, 902, start, true);
        roads << import(run, sink, folder, size);
        out << size << " records (load " << LoadNow() << "):\n";
        for (const Road &road : roads)
            print(out, size, road);
        out << "  digests of what the first run wrote:\n";
        for (const Road &road : roads)
            out << "    " << road.Name << " " << road.Digest << "\n";
        out.flush();
    }
    return 0;
}
