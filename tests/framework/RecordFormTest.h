#pragma once
// What the card and voucher base tests share: a company database made from the template with a
// connection of the program's account for the suite, the administrator of company 1 signed in
// for each test (and the session put back after it, with any transaction left open rolled back),
// the messages the forms show recorded, and rows counted.
#include "db/QorDatabase.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorSessionInfo.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

#include <QStringList>

#include <memory>

namespace qortest {

class RecordFormTest : public DatabaseFixture
{
public:
    static void SetUpTestSuite()
    {
        DatabaseFixture::SetUpTestSuite();
        Connection() = OpenQorConnection(Params());
        BuildCompanyTemplate(*Connection());
    }
    static void TearDownTestSuite()
    {
        Connection().reset();
        DatabaseFixture::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        savedUser = UserDetails;
        savedCompany = CurrentCompanyID;
        UserDetails = TQorUserDetails();
        UserDetails.UserName = QStringLiteral("admin");
        UserDetails.UserID = 1;
        UserDetails.IsAdmin = true;
        UserDetails.GroupIDs = {28};
        CurrentCompanyID = 1;
    }
    void TearDown() override
    {
        if (cnn().InTransaction())
            cnn().Rollback();
        UserDetails = savedUser;
        CurrentCompanyID = savedCompany;
    }

    static TQorConnection &cnn() { return *Connection(); }

    static int count(const QString &table, const QString &where)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ui::MessageRequest &m : sink.shown())
            out << m.text;
        return out;
    }

    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink scoped{sink};

private:
    // One suite at a time holds it, from its set-up to its tear-down.
    static std::unique_ptr<TQorConnection> &Connection()
    {
        static std::unique_ptr<TQorConnection> connection;
        return connection;
    }

    TQorUserDetails savedUser;
    int savedCompany = 0;
};

} // namespace qortest
