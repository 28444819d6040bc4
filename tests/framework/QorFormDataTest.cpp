// What the base form reads from the database: the new record's ID, read once after an insert,
// and rights already loaded for the command, which are not asked for again.
#include "db/QorDatabase.h"
#include "framework/QorForm.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

namespace {

class FormDataTest : public qortest::DatabaseFixture
{
protected:
    void SetUp() override
    {
        qortest::SetConnectParams(cnn, Params());
        cnn.Open();
        Exec(QStringLiteral("DROP TABLE IF EXISTS t; CREATE TABLE t (ID INT AUTO_INCREMENT PRIMARY KEY, NAME VARCHAR(20))"));
    }
    TQorConnection cnn;
};

} // namespace

TEST_F(FormDataTest, NewRecordIdIsReadOnceAfterTheInsert)
{
    TfrmQorForm form;
    form.SetConnection(&cnn);
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('a'), ('b')"));
    const qint64 first = cnn.LastInsertID();
    form.HasID = true;
    EXPECT_EQ(form.GetCardID(), first);
    cnn.ExecuteDirect(QStringLiteral("INSERT INTO t (NAME) VALUES ('c')"));
    EXPECT_EQ(form.GetCardID(), first);   // kept, not read again
    form.SetCardID(77);
    EXPECT_EQ(form.GetCardID(), 77);
}

TEST_F(FormDataTest, RightsLoadedForTheCommandAreReused)
{
    TfrmQorForm form;   // no connection: a second reading would fail
    TQorRightDetails rights;
    rights.CommandInfo.COMMAND_ID = 127;
    rights.HasQuery = true;
    rights.HasQueryCmdRights = true;
    rights.EDIT = true;
    EXPECT_TRUE(form.GetRights(5, 127, rights));
    EXPECT_TRUE(rights.EDIT);
    // Another command clears them and, without a connection, grants nothing.
    EXPECT_FALSE(form.GetRights(5, 128, rights));
    EXPECT_FALSE(rights.EDIT);
}
