/*
 * Brings the suite database to the last upgrade step's version and then adds the template's rows,
 * in that order. Database messages are collected meanwhile by a temporary handler, and the former
 * handler is put back at the end.
 */
#include "SignInDatabase.h"

#include "db/QorDBInfo.h"
#include "db/QorDbMessages.h"
#include "db/QorTemplate.h"
#include "db/QorUpgrade.h"
#include "shell/QorAppIdentity.h"
#include "support/TemplateDatabase.h"

#include <gtest/gtest.h>

namespace shelltest {

void BringUpForSignIn()
{
    // The messages are kept, not shown, and named when the upgrade fails.
    static QStringList said;
    // The list is static, so it still holds the previous call's messages.
    said.clear();
    const TQorMessageHandler previous = SetDbMessageHandler([](const QString &AText, int, const QString &) {
        said << AText;
        return 0;
    });
    auto cnn = qortest::TemplateDatabase::OpenConnection();
    TQorDBInfo info;
    if (ReadDBInfo(*cnn, QorAppCode(), 0, info)) {
        EXPECT_TRUE(UpgradeDatabase(*cnn, info, QorUpgradeSteps(), QorUpgradeSteps().back().Version))
            << said.join(QStringLiteral("\n")).toStdString();
        ApplyTemplateAdditions(*cnn);
    } else {
        ADD_FAILURE() << "the suite database has no structure record";
    }
    SetDbMessageHandler(previous);
}

} // namespace shelltest
