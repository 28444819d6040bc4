#pragma once
// The program's command dispatcher: it turns a command number into a form. Stages are tried in a
// fixed order, each of which opens something, refuses the command for missing rights (one
// message, and the command counts as handled), or passes: the forms a command opens directly
// (report options, charts, data import, the command centres), the catalog lists, the voucher
// lists, and last the list of the command's own panel rows, which takes every command. A command
// whose form is not built yet says so and opens nothing.
//
// The lists open through a card-list launcher made for the command; the list it shows as a tab
// is handed to the main window, with the card launcher its New and Edit use.
#include "db/QorTypes.h"

#include <QString>

class QWidget;
class TfrmQorForm;
class TQorConnection;
class TQorCustomCardListForm;

// The card details every stage starts from: the command, its number as Tag, the signed-in user.
TQorCardDetails CommandCardDetails(const TQorCommandInfo &ACommandInfo);

// Runs the stages in turn; AForm receives the form to show as a tab (null when none). False for
// command 0, or when the stage that took the command could not open its list.
bool DoCmd(QWidget *AHandle, TQorConnection *AConnection, const TQorCommandInfo &ACommandInfo,
           const TProcBeforeShowForm &AProcBeforeShowForm, QWidget *&AForm);

bool DoCmdForms(QWidget *AHandle, TQorConnection *AConnection, const TQorCommandInfo &ACommandInfo, TfrmQorForm *&AForm,
                const TProcBeforeShowForm &AProcBeforeShowForm);
bool DoCmdCards(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm);
bool DoCmdTrans(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm);
bool DoCmdPanels(QWidget *AHandle, TQorConnection *AConnection, TQorCustomCardListForm &ACustomCardListForm,
                 const TQorCommandInfo &ACommandInfo, const TProcBeforeShowForm &AProcBeforeShowForm);

// Sets up a launcher as the main window's: its lists are set up for the main window, laid out by
// the list tables, and open their cards through the card form tables.
void SetupMainListLauncher(TQorCustomCardListForm &ALauncher, TQorConnection *AConnection);

// A card chooser (SetCardChooser) that shows the catalog's own list form, as the main window's
// launcher opens it, modally over AParent with ASearchText in its search box; the chosen row's ID
// and NAME go to ACardDetails. The choice's own text, caption and row survive the list's set-up.
bool ChooseCardInCardList(TQorConnection &AConnection, QWidget *AParent, TQorCardDetails &ACardDetails,
                          const QString &ASearchText);

// An administration form opened from the main menu: the command whose rights it needs, the
// table it works on, its form class.
struct TQorCommandOpener
{
    int CommandID;
    const char *TableName;
    const char *ClassName;
};
// Opens the form after the rights of its command (a refusal shows the no-rights message and
// answers false); a form not built yet says so and answers false. AModal: shown modally, freed
// afterwards, answers whether it closed with OK; else shown on its own and kept (true).
bool OpenCommandForm(QWidget *AOwner, TQorConnection *AConnection, bool AModal, const TQorCommandOpener &AOpener,
                     bool AIsEdit, qint64 AID);

// Puts the dispatcher in place for the main window and the openers behind their menu items.
void InstallCommandDispatcher();
