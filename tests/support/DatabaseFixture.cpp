/*
 * Keeps one database name and one administrator connection in function-local statics, which each
 * suite's set-up fills anew. Set-up opens the connection before making the database, since the
 * static helpers run on it. Tear-down drops the database with its grant and object account, then
 * closes the connection.
 */
#include "DatabaseFixture.h"

#include "db/QorAccountGrants.h"
#include "db/QorObjectAccount.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace qortest {
namespace {

QString &name()
{
    static QString n;
    return n;
}

std::unique_ptr<dac::Connection> &admin()
{
    static std::unique_ptr<dac::Connection> c;
    return c;
}

QString suiteName()
{
    const ::testing::TestSuite *suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    QString s = suite ? QString::fromUtf8(suite->name()).toLower() : QStringLiteral("suite");
    // Stock/CardTest becomes stock_cardtest. With the cut at 30, a ten-digit process id gives at
    // most 3 + 30 + 1 + 10 + 1 + 5 = 50 characters, within the server's 64.
    s.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return s.left(30);
}

} // namespace

void DatabaseFixture::SetUpTestSuite()
{
    name() = QStringLiteral("qt_%1_%2_%3")
                 .arg(suiteName())
                 .arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(100000));
    admin() = std::make_unique<dac::Connection>();
    admin()->Open(AdminParams());
    CreateProgramDatabase(name());
    // Only now does the database exist to be selected.
    admin()->SelectDatabase(name());
}

void DatabaseFixture::TearDownTestSuite()
{
    if (admin()) {
        // A failed drop is swallowed, so the connection is still closed.
        try {
            DropProgramDatabase(name());
        } catch (const std::exception &) {
        }
        admin().reset();
    }
}

const QString &DatabaseFixture::DatabaseName() { return name(); }

dac::Connection &DatabaseFixture::Admin() { return *admin(); }

void DatabaseFixture::CreateProgramDatabase(const QString &name)
{
    Admin().Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`").arg(name));
    GrantProgramAccess(Admin(), name, Server().appUser);
}

void DatabaseFixture::DropProgramDatabase(const QString &name)
{
    Admin().Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    RevokeProgramAccess(Admin(), name, Server().appUser);
    DropObjectAccount(Admin(), name);
}

QVariant DatabaseFixture::Scalar(const QString &sql)
{
    auto ds = Admin().Query(sql);
    // No row gives an invalid QVariant.
    if (ds->IsEmpty() || ds->FieldCount() == 0)
        return QVariant();
    return ds->Fields(0).Value();
}

} // namespace qortest
