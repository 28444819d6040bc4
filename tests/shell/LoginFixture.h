#pragma once
// The template database, brought up for a sign-in, behind a settings file in a temporary program
// folder that names it; the login record and the session's globals put back after each test.
#include "platform/ui/MessageSink.h"
#include "shell/QorMainForm.h"
#include "shell/QorStartup.h"
#include "support/TemplateDatabase.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace shelltest {

class LoginFixture : public qortest::TemplateDatabase
{
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // The settings name company 1 as the working company.
    void workInCompanyOne() const;
    // Locates the settings file and makes the data module, as the start does.
    void startDataMod();
    QByteArray settingsNow() const;

    // Runs the dialog once: fills the boxes given, clicks connect, and answers what it saw.
    struct Attempt
    {
        int result = -1;
        bool stayedOpen = false;
    };
    Attempt attempt(const QString &server, const QString &user, const QString &password);

    // The start's options for this test's folders, with a main window that runs AOnMenus once
    // signed in and then closes.
    TQorStartupOptions startOptions(std::function<void(TfrmMain &)> AOnMenus) const;

    // A local port on which nothing listens.
    static QString closedPort();

    QTemporaryDir tmp;
    ui::RecordingMessageSink sink;
    ui::ScopedMessageSink sinkInUse{sink};
    QString serverText;
    QString settingsPath;
    QByteArray settings;
};

// The main window of a road test: runs a check on the session once signed in, then closes.
class RecordingMain : public TfrmMain
{
public:
    std::function<void(TfrmMain &)> OnMenus;
    void DoCreateMenus() override;
};

} // namespace shelltest
