#pragma once
// A suite database made from the template and brought through the structure upgrades, the
// administrator signed in, and a main window on it whose commands open plain test forms (the
// command centres as centres), so that tabs can be opened without the dispatcher.
#include "framework/QorForm.h"
#include "platform/ui/MessageSink.h"
#include "shell/QorCommandDispatch.h"
#include "shell/QorMainForm.h"
#include "support/TemplateDatabase.h"

#include <QList>

#include <memory>

namespace shelltest {

class MainWindowFixture : public qortest::TemplateDatabase
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Signs the administrator in, as the login does.
    void signInAdministrator();
    // Signs in a user of the given groups only.
    void signInGroups(const std::vector<int> &AGroupIDs);

    // Every command the dispatcher was asked for.
    QList<int> dispatched;
    // The caption of the forms the test dispatcher makes; "Lệnh <number>" when empty.
    QString nextCaption;

    std::unique_ptr<TQorConnection> cnn;
    std::unique_ptr<TfrmMain> main;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};

private:
    TQorCommandDispatcher previousDispatcher;
};

} // namespace shelltest
