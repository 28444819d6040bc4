// The bank card: a short name chosen from the list fills the bank's data from the built-in table;
// a text of the user's own clears what a chosen bank filled; banks without BIN or SWIFT code store
// NULL; the bank list comes from a small HTTP server on loopback here, never the Internet.
#include "CatalogFixture.h"

#include "catalogs/QorBankDetails.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "support/StubHttpServer.h"

#include <QComboBox>
#include <QToolButton>

namespace catalogtest {
namespace {

using qortest::StubHttpServer;

class BankCardTest : public CatalogFixture
{
protected:
    std::unique_ptr<TfrmBankDetails> bank(qint64 AID = 0)
    {
        auto card = open<TfrmBankDetails>("TfrmBankDetails", details(ctBank), AID);
        card->InternetConnected = [] { return true; };
        card->BankListTimeoutMs = 5000;
        return card;
    }
    static QString text(TfrmBankDetails &ACard, const char *AName)
    {
        return ACard.ControlAs<TQorEdit>(QString::fromLatin1(AName))->text();
    }
    static void choose(TfrmBankDetails &ACard, const QString &AText)
    {
        ACard.cbCode()->setEditText(AText);
        ACard.edtCODEExit();
    }
};

TEST_F(BankCardTest, AShortNameFillsTheBankFromTheBuiltInTable)
{
    cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
    auto card = bank();
    // The list holds the 63 built-in banks by short name, sorted.
    ASSERT_EQ(card->cbCode()->count(), 63);
    EXPECT_EQ(card->cbCode()->itemText(0), QStringLiteral("ABBANK"));
    card->ControlAs<TQorEdit>(QStringLiteral("ebtCOUNTRY_ID"))->SQLLookup()->SetID(0);

    for (const QString &typed : {QStringLiteral("Vietcombank"), QStringLiteral("vietcombank")}) {
        SCOPED_TRACE(typed.toStdString());
        card->DoClear();
        choose(*card, typed);
        EXPECT_EQ(text(*card, "edtSHORTNAME"), QStringLiteral("Vietcombank"));
        EXPECT_EQ(card->ControlAs<TQorMemo>(QStringLiteral("edtNAME"))->toPlainText(),
                  QStringLiteral("Ngân hàng TMCP Ngoại Thương Việt Nam"));
        EXPECT_EQ(text(*card, "edtBIN"), QStringLiteral("970436"));
        EXPECT_EQ(text(*card, "edtSWIFTCODE"), QStringLiteral("BFTVVNVX"));
        EXPECT_EQ(card->ControlAs<TQorEdit>(QStringLiteral("ebtCOUNTRY_ID"))->SQLLookup()->ID(), 1);
    }

    // A text of one's own after a chosen bank: the chosen bank's data go.
    choose(*card, QStringLiteral("Ngân hàng làng"));
    EXPECT_EQ(text(*card, "edtSHORTNAME"), QString());
    EXPECT_EQ(text(*card, "edtBIN"), QString());
    EXPECT_EQ(text(*card, "edtSWIFTCODE"), QString());
    EXPECT_TRUE(card->ControlAs<TQorMemo>(QStringLiteral("edtNAME"))->toPlainText().isEmpty());

    // Saved with the short name upper-cased as the code.
    choose(*card, QStringLiteral("Vietcombank"));
    save(*card);
    ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("tblbank"), QStringLiteral("CODE='VIETCOMBANK' AND BIN='970436'")), 1);
}

TEST_F(BankCardTest, BanksWithoutBinOrSwiftCodeStoreNullSoThatManyFit)
{
    cnn().ExecuteDirect(QStringLiteral("INSERT IGNORE INTO tblcountry SET ID=1, CODE='VN', NAME='Việt Nam'"));
    for (const char *name : {"Quỹ tín dụng A", "Quỹ tín dụng B"}) {
        auto card = bank();
        card->ControlAs<TQorEdit>(QStringLiteral("ebtCOUNTRY_ID"))->SQLLookup()->SetID(1);
        card->ControlAs<TQorMemo>(QStringLiteral("edtNAME"))->setPlainText(QString::fromUtf8(name));
        card->ControlAs<TQorEdit>(QStringLiteral("edtSHORTNAME"))->setText(QString::fromUtf8(name));
        save(*card);
        ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("tblbank"), QStringLiteral("SHORTNAME LIKE 'Quỹ tín dụng%' AND BIN IS NULL AND "
                                                              "SWIFTCODE IS NULL AND CODE IS NULL")),
              2);
}

TEST_F(BankCardTest, TheDownloadedListReplacesTheChoicesAndABadAnswerChangesNothing)
{
    auto card = bank();
    // No way to the Internet: said plainly, nothing asked, nothing changed.
    card->InternetConnected = [] { return false; };
    card->cmdUpdateBankList->click();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("No Internet connection."));
    EXPECT_EQ(card->cbCode()->count(), 63);

    // A malformed answer and an empty one keep the list.
    card->InternetConnected = [] { return true; };
    for (const QByteArray &body : {QByteArray("{\"data\": \"not a list\""), QByteArray(R"({"code":"00","data":[]})")}) {
        sink.clear();
        StubHttpServer stub(StubHttpServer::json(body));
        card->BankListHost = stub.host();
        card->cmdUpdateBankList->click();
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_EQ(card->cbCode()->count(), 63) << sink.last().text.toStdString();
        EXPECT_EQ(card->BankList().size(), 63);
    }
    EXPECT_EQ(sink.last().text, QStringLiteral("Updated 0 banks."));

    sink.clear();
    StubHttpServer stub(StubHttpServer::json(
        R"({"code":"00","data":[{"code":"ZZB","shortName":"ZetaBank","bin":"900001","name":"Ngân hàng Zeta",)"
        R"("swift_code":"ZZBKVNVX","logo":"https://example.invalid/ZZB.png"},)"
        R"({"code":"VCB","shortName":"Vietcombank","bin":"970436","name":"Ngoại Thương","swift_code":"BFTVVNVX"}]})"));
    card->BankListHost = stub.host();
    card->cmdUpdateBankList->click();
    ASSERT_EQ(sink.shown().size(), 1);
    EXPECT_EQ(sink.last().text, QStringLiteral("Updated 2 banks."));
    EXPECT_EQ(sink.last().title, QStringLiteral("Update bank list"));
    ASSERT_EQ(card->cbCode()->count(), 2);
    EXPECT_EQ(card->cbCode()->itemText(1), QStringLiteral("ZetaBank"));
    // A bank that only the downloaded list has fills nothing: the data come from the built-in table.
    choose(*card, QStringLiteral("ZetaBank"));
    EXPECT_EQ(text(*card, "edtBIN"), QString());
}

} // namespace
} // namespace catalogtest
