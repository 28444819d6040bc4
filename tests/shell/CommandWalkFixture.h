#pragma once
// The main window with the program's dispatcher, and a walk over every command of the
// template's menus that records what each opens: a list (and, when the list's card is built, a
// new card from it), the command's own form, its panel list, or the one message that says why
// not. The shell's tests walk with the shell's forms; the program's test walks with every form
// the program registers.
#include "MainWindowFixture.h"

#include "framework/QorCardListInfo.h"
#include "framework/QorCoreCardList.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorFormRegistry.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCardFormClasses.h"
#include "shell/QorCommandDispatcher.h"
#include "shell/QorCommandTables.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"
#include "db/QorDBUtils.h"

#include <QCoreApplication>
#include <QDialog>

#include <algorithm>
#include <iostream>
#include <map>

namespace shelltest {

inline const QString kNoRights = QStringLiteral("Quyền của bạn không được thực hiện chức năng này.\r\n"
                                                "Bạn hãy liên hệ với người quản trị hệ thống đề nghị được cấp quyền.");

// Puts a class in place under a name while it lives, unless a class is registered there.
class ScopedStandIn
{
public:
    ScopedStandIn(const QString &AName, TQorFormClass AClass) : m_name(AName)
    {
        m_placed = !FindFormClass(AName);
        if (m_placed)
            RegisterFormClassAs(AName, AClass);
    }
    ~ScopedStandIn()
    {
        if (m_placed)
            RegisterFormClassAs(m_name, nullptr);
    }

private:
    QString m_name;
    bool m_placed = false;
};

class CommandWalkFixture : public MainWindowFixture
{
public:
    // The caller registers the forms it walks with before this runs.
    static void SetUpTestSuite()
    {
        MainWindowFixture::SetUpTestSuite();
        // A clerk who may view the customers, stock receipts and one report.
        Exec(QStringLiteral(
            "INSERT INTO tbluser (ID, NAME, CODE, INACTIVE) VALUES (9801, 'thu-kho', 'thu-kho', 0);"
            "INSERT INTO tblgroup (ID, NAME, INACTIVE) VALUES (981, 'Thủ kho', 0);"
            "INSERT INTO tblusergroup (USER_ID, GROUP_ID) VALUES (9801, 981);"
            "INSERT INTO tblgroupfunction (GROUP_ID, COMMAND_ID, `VIEW`, `MENU`) VALUES"
            " (981, 22, 1, 1), (981, 48, 1, 1), (981, 141, 1, 1)"));
    }

protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        InstallCommandDispatcher();
    }

    void signInClerk()
    {
        UserDetails = TQorUserDetails();
        UserDetails.UserID = 9801;
        UserDetails.UserName = QStringLiteral("thu-kho");
        UserDetails.GroupIDs = {981};
    }

    // Every command of the menus, with its type and picture.
    QList<TQorCommandInfo> menuCommands()
    {
        std::unique_ptr<TQorQuery> rows;
        cnn->Execute(QStringLiteral("SELECT DISTINCT c.ID, c.COMMANDTYPE_ID, c.IMAGELIST_INDEX FROM tblpanel p"
                                    " INNER JOIN tblcommands c ON c.ID = p.COMMAND_ID WHERE p.INACTIVE = 0"
                                    " AND c.INACTIVE = 0 ORDER BY c.ID"),
                     nullptr, &rows);
        QList<TQorCommandInfo> commands;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            TQorCommandInfo info;
            info.ID = info.COMMAND_ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
            info.COMMANDTYPE_ID = rows->FieldByName(QStringLiteral("COMMANDTYPE_ID")).AsInteger();
            info.IMAGELIST_INDEX = rows->FieldByName(QStringLiteral("IMAGELIST_INDEX")).AsInteger();
            commands << info;
        }
        return commands;
    }

    // The administrator signed in to the template's company and its working period, as the
    // program's sign-in leaves the session (the settings' formats, the company's record).
    void signInToCompany()
    {
        signInAdministrator();
        ReadStartFormats();
        ReadSysSettings();
        SessionInfo[lrCompanyID] = 1;
        SessionInfo[lrPeriodID] = Scalar(QStringLiteral("SELECT PERIOD_ID FROM tblcompany WHERE ID = 1"));
        ASSERT_TRUE(ReadCompanyInfo(*cnn, SessionInfo));
        ApplyCompanyInfo(SessionInfo);
    }

    // What the command opened: "list" (a catalog or voucher list of the command's kind whose
    // card is not named), "list and card" (and a new card of the list's kind opened from it),
    // "list, card not built", "form" (the command's own form; "form, not in this version" for a
    // report dialog whose report this version does not run), "panel" (the list of its panel rows),
    // "no rights" (one message), "not built" (one message), or a description of anything else.
    QString openCommand(const TQorCommandInfo &AInfo)
    {
        sink.clear();
        missingClass.clear();
        QWidget *form = nullptr;
        main->DoCommand(AInfo, &form);
        const QList<ui::MessageRequest> shown = sink.shown();
        QString outcome;
        if (!form && shown.size() == 1 && shown[0].text == kNoRights) {
            outcome = QStringLiteral("no rights");
        } else if (!form && shown.size() == 1 && shown[0].text == NotAvailableMessage()) {
            outcome = QStringLiteral("not built");
            missingClass = missingClassOf(AInfo);
        } else if (form && shown.isEmpty()) {
            outcome = kindOf(AInfo.COMMAND_ID, form);
            if (outcome == QStringLiteral("list"))
                outcome = withCard(*qobject_cast<TfrmCoreCardList *>(form));
            // A report dialog whose report this version does not run says so when printing.
            const QVariant built = form->property("reportBuilt");
            if (built.isValid() && !built.toBool())
                outcome += QStringLiteral(", not in this version");
        } else {
            outcome = QStringLiteral("form %1, %2 messages%3")
                          .arg(form ? QString::fromLatin1(form->metaObject()->className()) : QStringLiteral("none"))
                          .arg(shown.size())
                          .arg(shown.isEmpty() ? QString() : QStringLiteral(": ") + shown[0].text);
        }
        if (form && main->FindTabForm(AInfo.COMMAND_ID) != form)
            outcome += QStringLiteral(" (not its tab)");
        main->CloseChildForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return outcome;
    }

    // Opens a new card of the list's kind through the list's card launcher, as its New button
    // does, and closes it unsaved.
    QString withCard(TfrmCoreCardList &AList)
    {
        const QString name = FormCardClassName(AList.CardDetails());
        if (name.isEmpty() || !AList.CardDetailsForm)
            return QStringLiteral("list");
        const TQorFormClass expected = FindFormClass(name);
        if (!expected) {
            missingClass = name;
            return QStringLiteral("list, card not built");
        }
        QString opened;
        ui::ScriptedModalRunner runner;
        ui::ScopedModalRunner inUse(runner);
        runner.then([&](QDialog &ADialog) {
            opened = QString::fromLatin1(ADialog.metaObject()->className());
            ADialog.reject();
        });
        TQorCustomCardDetailsForm &cards = *AList.CardDetailsForm;
        cards.GetParams(&AList, &AList, cnn.get(), nullptr, AList.CardDetails(), false, 0, false);
        cards.Execute(&AList, false, false, false);
        const QList<ui::MessageRequest> shown = sink.shown();
        if (opened == QString::fromLatin1(expected->className()) && shown.isEmpty())
            return QStringLiteral("list and card");
        return QStringLiteral("list, card %1 opened as %2 with %3 messages%4")
            .arg(name, opened.isEmpty() ? QStringLiteral("nothing") : opened)
            .arg(shown.size())
            .arg(shown.isEmpty() ? QString() : QStringLiteral(": ") + shown[0].text);
    }

    // The class a command that says it is not built asks for and the build does not hold: its own
    // form's, else its list's.
    static QString missingClassOf(const TQorCommandInfo &AInfo)
    {
        QString name = CommandFormClassName(AInfo.COMMAND_ID);
        if (name.isEmpty()) {
            TQorCardDetails D = CommandCardDetails(AInfo);
            CardTypeOfCommand(AInfo.COMMAND_ID, D.CardType);
            name = CardListFormClassName(D, QString());
        }
        return FindFormClass(name) ? QString() : name;
    }

    static QString kindOf(int ACommandID, QWidget *AForm)
    {
        auto *list = qobject_cast<TfrmCoreCardList *>(AForm);
        if (!list) {
            const QString expected = CommandFormClassName(ACommandID);
            return !expected.isEmpty() && FindFormClass(expected) == AForm->metaObject()
                       ? QStringLiteral("form")
                       : QStringLiteral("unexpected form %1").arg(QString::fromLatin1(AForm->metaObject()->className()));
        }
        const TQorCardDetails &D = list->CardDetails();
        // A command with a list class of its own (the contract module's, say) lists what that
        // class makes of the command.
        // The class is asked of the details the command starts from, as the dispatcher asks it,
        // and of those the list keeps (which may name the goods kind, as the reorder list's do).
        TQorCommandInfo started;
        started.ID = started.COMMAND_ID = ACommandID;
        for (const TQorCardDetails &details : {CommandCardDetails(started), D}) {
            const QString ownClass = CardListFormClassName(details, QString());
            if (ownClass != QStringLiteral("TfrmCustomCardList") && FindFormClass(ownClass) == AForm->metaObject())
                return QStringLiteral("list");
        }
        TQorCardType kind = ctUnknown;
        TQorTransList trans;
        if (CardTypeOfCommand(ACommandID, kind)) {
            // The tax groups list its own table, without a kind.
            const bool right = D.CardType == kind || (ACommandID == 37 && D.TABLENAME == QStringLiteral("tbltaxcat"));
            return right ? QStringLiteral("list") : QStringLiteral("catalog list of kind %1").arg(D.CardType);
        }
        if (TransListOfCommand(ACommandID, CurrentPeriodID, trans))
            return D.TABLENAME == trans.TableName ? QStringLiteral("list") : QStringLiteral("voucher list of ") + D.TABLENAME;
        if (D.TABLENAME == QStringLiteral("tblpanel"))
            return D.SQL.endsWith(QStringLiteral("COMMAND_ID = ") + QString::number(ACommandID))
                       ? QStringLiteral("panel")
                       : QStringLiteral("panel list of another command");
        // A command with a list of its own (the services, say) lists its table instead.
        TQorCommandInfo command;
        command.ID = command.COMMAND_ID = ACommandID;
        TQorCardDetails own = CommandCardDetails(command);
        return SetupCardListDetails(nullptr, own, false) && own.TABLENAME == D.TABLENAME
                   ? QStringLiteral("list")
                   : QStringLiteral("list of ") + D.TABLENAME;
    }

    static int countOf(const std::map<int, QString> &AOutcomes, const char *AOutcome)
    {
        return int(std::count_if(AOutcomes.begin(), AOutcomes.end(),
                                 [&](const auto &o) { return o.second == QString::fromUtf8(AOutcome); }));
    }

    // Every command of the menus opened as the signed-in user: its outcome by command. Prints the
    // count of each outcome and names each command whose class the build does not hold.
    std::map<int, QString> walk(const char *AWho)
    {
        std::map<int, QString> outcomes;
        std::map<QString, int> counts;
        QStringList missing;
        const QList<TQorCommandInfo> commands = menuCommands();
        EXPECT_GT(commands.size(), 100) << "the template's menus";
        for (const TQorCommandInfo &info : commands) {
            const QString outcome = openCommand(info);
            outcomes[info.COMMAND_ID] = outcome;
            ++counts[outcome];
            if (!missingClass.isEmpty())
                missing << QStringLiteral("%1 %2").arg(info.COMMAND_ID).arg(missingClass);
        }
        std::cout << "Commands of the menus as " << AWho << " (" << commands.size() << "):";
        for (const auto &[outcome, count] : counts)
            std::cout << "  " << outcome.toStdString() << " " << count << ";";
        std::cout << std::endl;
        if (!missing.isEmpty())
            std::cout << "Classes this build does not hold, by command: " << missing.join(QStringLiteral(", ")).toStdString()
                      << std::endl;
        return outcomes;
    }

    // The class the last command opened asked for and the build does not hold; empty when none.
    QString missingClass;
};

} // namespace shelltest
