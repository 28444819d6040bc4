#pragma once
// A second company database beside the suite's, for tests of what must stay within one company's
// database: every company database has the same tables. Its name sorts before the suite's, so a
// statement that does not keep to its own database meets the other one first. Dropped with the
// object.
#include "support/DatabaseFixture.h"

namespace qortest {

class SideDatabase
{
public:
    // setupSql runs on the administrator's connection; "%1" in it stands for the side database's
    // name (tables are named with it: "`%1`.tblcustomer").
    explicit SideDatabase(const QString &setupSql)
        : m_name(QStringLiteral("qs_") + DatabaseFixture::DatabaseName().mid(3))
    {
        DatabaseFixture::Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1`").arg(m_name));
        DatabaseFixture::Exec(QString(setupSql).replace(QStringLiteral("%1"), m_name));
    }

    ~SideDatabase()
    {
        try {
            DatabaseFixture::Exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(m_name));
        } catch (const std::exception &) {
        }
    }

    SideDatabase(const SideDatabase &) = delete;
    SideDatabase &operator=(const SideDatabase &) = delete;

    const QString &Name() const { return m_name; }

private:
    QString m_name;
};

} // namespace qortest
