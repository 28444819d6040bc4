#pragma once
// A card of the program's administration over the template database, signed in as the
// administrator in company 1 with the company loaded, and its settings file in the test's folder.
#include "LoginFixture.h"

#include "db/QorDBUtils.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardForm.h"
#include "shell/QorCompanyInfo.h"

#include <QPushButton>

#include <memory>

namespace shelltest {

class ShellCardFixture : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        workInCompanyOne();
        startDataMod();
        cnn = OpenConnection();
        UserDetails.UserName = QStringLiteral("admin");
        UserDetails.UserID = 1;
        UserDetails.IsAdmin = true;
        UserDetails.GroupIDs = {28};
        LoadCompanyInfo(cnn.get());
    }
    void TearDown() override
    {
        card.reset();
        cnn.reset();
        LoginFixture::TearDown();
    }

    // Opens a card of the class for the command, on the record AID when editing.
    template <typename Card>
    Card &open(int ACommand, const QString &ATable = QString(), bool AIsEdit = false, qint64 AID = 0)
    {
        TQorCardDetails details;
        details.Tag = ACommand;
        details.CommandInfo.COMMAND_ID = ACommand;
        details.TABLENAME = ATable;
        details.RightDetails.VIEW = details.RightDetails.INSERT = details.RightDetails.EDIT = true;
        details.RightDetails.HasQuery = details.RightDetails.HasQueryCmdRights = true;
        auto made = std::make_unique<Card>();
        Card &result = *made;
        made->construct(nullptr, cnn.get(), nullptr, details, AIsEdit, AID);
        card = std::move(made);
        return result;
    }
    void save() { card->CardRecord()->RecordButton()->click(); }

    std::unique_ptr<TQorConnection> cnn;
    std::unique_ptr<TfrmCustomCard> card;
};

} // namespace shelltest
