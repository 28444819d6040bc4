#pragma once
// A command centre: a tab page of large buttons that open the everyday commands of one line of
// work, under a header with the working company's name, address, contacts and logo. Each centre
// is its buttons as data (TQorCentreButton) over this one form.
#include "framework/QorForm.h"
#include "shell/QorCompanyHeader.h"

#include <QList>

class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TfrmMain;

// What a button or menu item of a centre does.
struct TQorCentreAction
{
    enum TKind { None, ByNumber, ByRecord, Menu, Custom };
    TKind Kind = None;
    int Command = 0;
    // A command of the centres' type opens without a rights check.
    bool CentreType = false;
};

struct TQorCentreItem
{
    const char *Name;           // object name of the item ("-" for a separator)
    const char16_t *Caption;
    TQorCentreAction Action;
};

struct TQorCentreButton
{
    const char *Name;
    const char16_t *Caption;
    const char16_t *Group;      // buttons of one group sit in a box of that title; empty for none
    TQorCentreAction Action;
    QList<TQorCentreItem> MenuItems = {}; // for a Menu action
    const char16_t *Hint = u"";
};

class TfrmCommandCentre : public TfrmQorForm, public IQorCompanyInfo
{
    Q_OBJECT
public:
    // The command type that marks a centre's command as opening without a rights check.
    static constexpr int kCentreCommandType = 5000;
    // The image a command opened from a centre takes when its button has none.
    static constexpr int kDefaultImage = 4;

    struct TStyle
    {
        bool ShowsLogo = false;       // the company's picture beside its name
        bool HeaderOpensCompany = false; // a click on the header changes the working company
        int ExtraWidth = 0;           // subtracted from the width left around the picture panel
        int ExtraHeight = 0;
    };

    TfrmCommandCentre(QWidget *AParent, const QString &ACaption, const QList<TQorCentreButton> &AButtons,
                      const TStyle &AStyle);

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    // Reads the company (the first company instead, for an administrator, when it is not there)
    // and shows it in the header.
    bool ChangeCompany(TQorConnection *AConnection, int ACompanyID);
    void UpdateInfo(dac::DataSet &ACompany) override;

    const TQorCompanyHeader &Header() const { return FHeader; }
    QFrame *pnPic = nullptr;
    QFrame *pnCustInfo = nullptr;
    QLabel *lblApp = nullptr, *lblCty = nullptr, *lblDiaChi = nullptr, *lblLienLac = nullptr, *lblLienlac2 = nullptr;
    QLabel *imgCusLogo = nullptr;

    // Runs what the button or item named AName does (as its click does).
    void RunItem(const QString &AName);
    QToolButton *Button(const QString &AName) const;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    // A Custom action: the centre's own.
    virtual void DoCustomAction(const QString &AName) { Q_UNUSED(AName); }
    TfrmMain *MainWindow() const;
    void RunAction(QObject *ASource, const TQorCentreAction &AAction);
    void PlacePicturePanel();

private:
    void BuildButtons(const QList<TQorCentreButton> &AButtons);
    QMenu *BuildMenu(const TQorCentreButton &AButton);

    TStyle FStyle;
    TQorCompanyHeader FHeader;
    QHash<QString, std::pair<QObject *, TQorCentreAction>> FItems;
};
