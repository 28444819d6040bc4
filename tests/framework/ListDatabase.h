#pragma once
// A suite database made as a company database is made, with a table of twelve goods-like rows
// whose amounts, dates and flags the list tests total, filter and check by hand.
#include "support/TemplateDatabase.h"

#include <QTemporaryDir>

#include <memory>

namespace frameworktest {

class ListDatabase : public qortest::DatabaseFixture
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static TQorConnection &Cnn();

    // SELECT * FROM tbllisttest ORDER BY ID: ID, CODE, NAME, BALANCE DECIMAL(30,4),
    // AMOUNT DECIMAL(18,2), TAX DOUBLE, QTY INT, D DATE, INACTIVE TINYINT(1).
    static const QString &ListSql();

protected:
    // Each test gets its own settings file, named as the program names it.
    void SetUp() override;
    void TearDown() override;
    QString SettingsFile() const;

private:
    std::unique_ptr<QTemporaryDir> FSettingsDir;
    QString FPreviousSettings;
};

} // namespace frameworktest
