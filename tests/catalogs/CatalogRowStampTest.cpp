// Editing a stamped catalog row: its creator stays and only the change stamp (the times, the
// working company and period) moves; a row that never had a creator takes the editor.
#include "CatalogFixture.h"

#include "controls/QorEdit.h"

namespace catalogtest {
namespace {

// Writes rows straight with SQL, so their stamps are known in advance, then edits each one through
// its card and reads the columns back from the server. Each table gets one row with a full stamp
// and one without, and both go through the same name change. The session's user, company and
// period are set before a card opens, because the expected stamps follow them.
class CatalogRowStampTest : public CatalogFixture
{
};

TEST_F(CatalogRowStampTest, AnEditKeepsTheCreatorAndMovesTheChangeStamp)
{
    const struct
    {
        const char *cls;
        TQorCardType kind;
        QString table;
        QString firstColumns; // what the row needs besides its name and stamp
    } cards[] = {
        {"TfrmCountry", ctCountry, QStringLiteral("tblcountry"), QStringLiteral("CODE = 'NB'")},
        {"TfrmCustomCat", ctTerms, QStringLiteral("tblterms"), QStringLiteral("NOTE = ''")},
    };
    const QString long_ago = QStringLiteral("2020-01-02 03:04:05");
    // The editor's 9, 1 and 1 differ from the 7, 5 and 6 inserted below, so a kept value can be
    // told from a moved one.
    UserDetails.UserID = 9;
    CurrentCompanyID = 1;
    CurrentPeriodID = 1;
    for (const auto &c : cards) {
        SCOPED_TRACE(c.cls);
        const qint64 stamped = insert(QStringLiteral("INSERT INTO %1 SET %2, NAME = 'Có người tạo', USER_ID = 7, COMPANY_ID = 5, "
                                                     "PERIOD_ID = 6, MODIFYTIME = '%3', ACCESSTIME = '%3'")
                                          .arg(c.table, c.firstColumns, long_ago));
        const qint64 bare = insert(QStringLiteral("INSERT INTO %1 SET %2, NAME = 'Chưa ai tạo'").arg(c.table, c.firstColumns));
        for (qint64 id : {stamped, bare}) {
            sink.clear();
            auto card = open(c.cls, details(c.kind), id);
            ASSERT_NE(card, nullptr);
            auto *name = card->ControlAs<TQorEdit>(QStringLiteral("edtNAME"));
            ASSERT_NE(name, nullptr);
            name->setText(name->text() + QStringLiteral(" (sửa)"));
            save(*card);
            ASSERT_TRUE(texts().isEmpty()) << texts().join(u'\n').toStdString();
        }
        // NAME is included to prove that the edit itself was saved.
        const auto stamp = [&c](qint64 AID) {
            return QStringList{stored(c.table, QStringLiteral("NAME"), AID), stored(c.table, QStringLiteral("USER_ID"), AID),
                               stored(c.table, QStringLiteral("COMPANY_ID"), AID), stored(c.table, QStringLiteral("PERIOD_ID"), AID)};
        };
        // The creator 7 stays, while company 5 and period 6 both become 1.
        EXPECT_EQ(stamp(stamped), (QStringList{QStringLiteral("Có người tạo (sửa)"), QStringLiteral("7"), QStringLiteral("1"),
                                               QStringLiteral("1")}));
        EXPECT_EQ(stamp(bare), (QStringList{QStringLiteral("Chưa ai tạo (sửa)"), QStringLiteral("9"), QStringLiteral("1"),
                                            QStringLiteral("1")}));
        // Compared as text, which works because year-first, zero-padded times sort in time order.
        for (const char *time : {"MODIFYTIME", "ACCESSTIME"})
            EXPECT_GT(stored(c.table, QLatin1String(time), stamped), long_ago) << time;
    }
}

} // namespace
} // namespace catalogtest
