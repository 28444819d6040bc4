#pragma once
// The client's main window: it holds the connection of the data module, signs the user in
// (DoLogin), builds the menus from the database (DoCreateMenus) and shows the state of the
// session in its status bar, whose last panel shows the progress of long operations.
#include <QMainWindow>

#include <array>

class QLabel;
class QStatusBar;
class TQorConnection;
class TQorProgress;
class TQorStatusProgressPanel;

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    // Frees the data module with the window, closing the program's connection.
    ~TfrmMain() override;

    virtual void SetConnection(TQorConnection *AConnection) { FConnection = AConnection; }
    TQorConnection *Connection() const { return FConnection; }

    // Runs the login until the user is signed in (true) or gives up (false).
    virtual bool DoLogin();
    // Builds the menus and the command tree from the database for the signed-in user.
    virtual void DoCreateMenus();

    // The status bar (AdvOfficeStatusBar1): panels 0 to 4 are texts (database, user, period,
    // date, time), panel 5 the progress display.
    QStatusBar *AdvOfficeStatusBar1() const { return FStatusBar; }
    QLabel *StatusPanel(int AIndex) const { return FStatusTexts.at(AIndex); }
    TQorStatusProgressPanel *ProgressPanel() const { return FProgressPanel; }

signals:
    // The window has closed: the program's message loop ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TQorConnection *FConnection = nullptr;
    QStatusBar *FStatusBar = nullptr;
    std::array<QLabel *, 5> FStatusTexts{};
    TQorStatusProgressPanel *FProgressPanel = nullptr;
    TQorProgress *FPreviousProgress = nullptr;
};

// The main window of the program; null while there is none.
extern TfrmMain *frmMain;
