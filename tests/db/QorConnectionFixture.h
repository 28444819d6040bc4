#pragma once
// A suite database with the program's TQorConnection open on it (the program's account), and
// the working company and period globals put back after every test.
#include "db/QorDBUtils.h"
#include "support/DatabaseFixture.h"
#include "support/TemplateDatabase.h"

namespace qortest {

class QorConnectionFixture : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        SetConnectParams(cnn, Params());
        cnn.Open();
    }

    void TearDown() override
    {
        CurrentCompanyID = 0;
        CurrentPeriodID = 0;
    }

    TQorConnection cnn;
};

} // namespace qortest
