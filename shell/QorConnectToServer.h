#pragma once
// The server login dialog and the login loop of the main window. The dialog takes a server (host
// with an optional ":port"), a database of that server, a user and a password; connecting checks
// that the database belongs to this program, upgrades an older structure, signs the user in,
// fills the login record and keeps the login settings (never the password). Two special entries
// of the database list ask for a new or a restored database instead.
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class TQorEdit;
class TfrmMain;
class TQorComboBox;
struct TQorUserDetails;

inline constexpr const char16_t *NewDatabaseEntry = u"<<Tạo CSDL mới>>";
inline constexpr const char16_t *RestoreDatabaseEntry = u"<<Khôi phục CSDL cũ>>";

// The host of a server text: what comes before the first ":" (searched from the second
// character), trimmed. True when it is not empty.
bool ParseServerHost(const QString &AText, QString &AHost);
// The port of a server text: the digits between the first ":" and the next ":" (or the end); 0
// and false when there are none or they give no number above 0.
bool ParseServerPort(const QString &AText, int &APort);

// Which box a connection error concerns.
enum class TLoginField { None, Server, User, Password, Database };

// The message for a failed connection, read from the error text (which is masked first), and
// the box it concerns.
QString LoginErrorMessage(const QString &AErrString, const QString &AServerText, const QString &ADatabaseText,
                          TLoginField &AFocus);

class TfrmConnectToServer : public QDialog
{
public:
    explicit TfrmConnectToServer(QWidget *AParent = nullptr);

    // Called after a successful sign-in; nothing here.
    virtual void Connected() {}
    // True when the user, the database or the server differs from the previous sign-in.
    bool LetCloseAll() const { return FLetCloseAll; }

    // The message for a connection error, with the focus moved to the box it concerns.
    QString GetErrorMsg(int AErrNum, const QString &AErrString);

    TQorEdit *edtServer = nullptr;
    TQorEdit *edtPort = nullptr;
    TQorEdit *edtUser = nullptr;
    TQorEdit *edtPass = nullptr;
    TQorComboBox *edtDB = nullptr;
    QPushButton *cmdConnect = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lbTitle = nullptr;
    // Under the database box: what comes after choosing one of the two special entries.
    QLabel *lbDBHint = nullptr;

    void cmdConnectClick();
    // Fills the database list from the server; false when the server could not be reached (the
    // message was shown).
    bool edtDBDropDown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void LoadLoginSettings();
    void SaveLoginSettings(const QString &ADatabase);
    void edtDBChange(const QString &AText);
    int ChosenDatabaseIndex() const;
    bool ConnectTo(const QString &AHost, int APort, const QString &ADatabase);
    bool CheckStructure();
    void SignedIn(const TQorUserDetails &AUser, const QString &AHost, int APort, const QString &ADatabase);
    void focusField(TLoginField AField);

    bool FLetCloseAll = false;
};

// Messages of the database layer (the structure upgrade, the database manager) go to the
// program's message box, unless the program has put another handler in place.
void EnsureDbMessagesShown();

// Shows the login dialog modally; true when it closed with OK. Any error answers false.
bool ShowLoginDialog(QWidget *AParent = nullptr);

// What the two special entries of the database list open.
enum class TDatabaseManagerMode { Create, Restore };
using TDatabaseManagerOpener = std::function<void(TDatabaseManagerMode AMode)>;
// Puts the database manager in place; answers the opener replaced. Until one is in place the
// entries say that the function is not available yet.
TDatabaseManagerOpener SetDatabaseManagerOpener(TDatabaseManagerOpener AOpener);

// The login loop of the main window: shows the dialog until a database is in use (true) or the
// user gives up or chooses no company (false).
bool RunLoginLoop(TfrmMain &AMainWindow);
