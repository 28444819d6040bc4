/*
 * Turns a list of button records into a page of buttons and menus, and runs the action behind
 * each. BuildButtons and BuildMenu enter every button and menu item in FItems under its object
 * name; a click passes only that name to RunItem, which looks up the action and opens a menu,
 * calls the centre's own handler or goes on to the main window through RunAction. The company
 * header is built hidden and filled by ChangeCompany through UpdateInfo. The panel is centred by
 * hand, so each change of its size or of the form's must end in PlacePicturePanel.
 */
#include "shell/QorCommandCentre.h"

#include "db/QorDBUtils.h"
#include "platform/dac/DataSet.h"
#include "shell/QorMainForm.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCommandCentre::TfrmCommandCentre(QWidget *AParent, const QString &ACaption, const QList<TQorCentreButton> &AButtons,
                                     const TStyle &AStyle)
    : TfrmQorForm(AParent), FStyle(AStyle)
{
    setWindowTitle(ACaption);
    // The panel is put in no layout of the form, which leaves PlacePicturePanel free to move it.
    pnPic = new QFrame(this);
    pnPic->setObjectName(QStringLiteral("pnPic"));
    auto *column = new QVBoxLayout(pnPic);
    pnCustInfo = new QFrame(pnPic);
    pnCustInfo->setObjectName(QStringLiteral("pnCustInfo"));
    pnCustInfo->setFrameShape(QFrame::StyledPanel);
    auto *headerRow = new QHBoxLayout(pnCustInfo);
    imgCusLogo = new QLabel(pnCustInfo);
    imgCusLogo->setObjectName(QStringLiteral("imgCusLogo"));
    imgCusLogo->setFixedSize(96, 96);
    imgCusLogo->setAlignment(Qt::AlignCenter);
    imgCusLogo->hide();
    headerRow->addWidget(imgCusLogo);
    auto *texts = new QVBoxLayout();
    lblApp = AddHeaderLabel(pnCustInfo, texts, "lblApp", 15, true);
    lblCty = AddHeaderLabel(pnCustInfo, texts, "lblCty", 13, true);
    lblDiaChi = AddHeaderLabel(pnCustInfo, texts, "lblDiaChi", 10, false);
    lblLienLac = AddHeaderLabel(pnCustInfo, texts, "lblLienLac", 10, false);
    lblLienlac2 = AddHeaderLabel(pnCustInfo, texts, "lblLienlac2", 10, false);
    for (QLabel *label : {lblApp, lblCty, lblDiaChi, lblLienLac, lblLienlac2}) {
        // The style is tested only here: without the filter the labels' clicks do not reach
        // eventFilter, which does not ask again.
        if (FStyle.HeaderOpensCompany) {
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
    }
    headerRow->addLayout(texts, 1);
    pnCustInfo->hide();
    column->addWidget(pnCustInfo);
    BuildButtons(AButtons);
    pnPic->adjustSize();
}

// Works in two passes: the group titles are gathered in order of first appearance, then the whole
// list is walked once per title. The order of the list therefore sets both the order of the boxes
// and the order of the buttons in them.
void TfrmCommandCentre::BuildButtons(const QList<TQorCentreButton> &AButtons)
{
    auto *column = static_cast<QVBoxLayout *>(pnPic->layout());
    // Buttons without a group first, four to a row; then each group in a box of its own.
    QList<QString> groups{QString()};
    for (const TQorCentreButton &b : AButtons)
        if (const QString g = QString::fromUtf16(b.Group); !groups.contains(g))
            groups << g;
    for (const QString &group : groups) {
        QWidget *host = nullptr;
        if (group.isEmpty()) {
            host = new QWidget(pnPic);
        } else {
            auto *box = new QGroupBox(group, pnPic);
            host = box;
        }
        auto *grid = new QGridLayout(host);
        int index = 0;
        for (const TQorCentreButton &b : AButtons) {
            if (QString::fromUtf16(b.Group) != group)
                continue;
            auto *button = new QToolButton(host);
            button->setObjectName(QString::fromLatin1(b.Name));
            button->setText(QString::fromUtf16(b.Caption));
            button->setToolTip(QString::fromUtf16(b.Hint));
            button->setMinimumSize(150, 64);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            QFont font = button->font();
            font.setPointSize(11);
            font.setBold(true);
            button->setFont(font);
            // Row by row, four to a row: the sixth button of a group has index 5 and lands in row
            // 1, column 1.
            grid->addWidget(button, index / 4, index % 4);
            ++index;
            const QString name = button->objectName();
            // Buttons and menu items share this table, and an insert under a name already there
            // replaces the earlier entry, so names must be unique across both.
            FItems.insert(name, {button, b.Action});
            // The menu travels with its button as a property, from which RunItem fetches it again.
            if (b.Action.Kind == TQorCentreAction::Menu)
                button->setProperty("centreMenu", QVariant::fromValue<QObject *>(BuildMenu(b)));
            // The name is captured by value, since b refers into the caller's list, which need not
            // outlive the constructor.
            connect(button, &QToolButton::clicked, this, [this, name] { RunItem(name); });
        }
        // Only the host of the empty title can end without buttons, when every button has a group;
        // any other title was taken from a button.
        if (index == 0)
            delete host;
        else
            column->addWidget(host);
    }
}

// Items are entered in FItems just as buttons are, so RunItem serves both. Separators get no
// entry. The form owns the menu.
QMenu *TfrmCommandCentre::BuildMenu(const TQorCentreButton &AButton)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(AButton.Name) + QStringLiteral("Menu"));
    for (const TQorCentreItem &item : AButton.MenuItems) {
        if (QString::fromLatin1(item.Name) == QStringLiteral("-")) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromUtf16(item.Caption));
        const QString name = QString::fromLatin1(item.Name);
        action->setObjectName(name);
        FItems.insert(name, {action, item.Action});
        connect(action, &QAction::triggered, this, [this, name] { RunItem(name); });
    }
    return menu;
}

// Answers null for an unknown name, and also for the name of a menu item, whose entry holds a
// QAction and fails the cast.
QToolButton *TfrmCommandCentre::Button(const QString &AName) const
{
    return qobject_cast<QToolButton *>(FItems.value(AName).first);
}

// An unknown name is ignored. Menu and Custom actions end here; the other kinds go to RunAction.
void TfrmCommandCentre::RunItem(const QString &AName)
{
    const auto it = FItems.constFind(AName);
    if (it == FItems.constEnd())
        return;
    QObject *source = it->first;
    // Copied out of the table, so that nothing below depends on the iterator while the command
    // runs.
    const TQorCentreAction action = it->second;
    if (action.Kind == TQorCentreAction::Menu) {
        auto *menu = qobject_cast<QMenu *>(source->property("centreMenu").value<QObject *>());
        if (TfrmMain *main = MainWindow())
            main->PopupMenuBelow(qobject_cast<QWidget *>(source), menu);
        return;
    }
    if (action.Kind == TQorCentreAction::Custom) {
        DoCustomAction(AName);
        return;
    }
    RunAction(source, action);
}

// ByNumber passes only the number and leaves the rest to the main window; ByRecord fills in the
// command record here. The kind None matches neither branch, so such a button does nothing.
void TfrmCommandCentre::RunAction(QObject *ASource, const TQorCentreAction &AAction)
{
    TfrmMain *main = MainWindow();
    if (!main)
        return;
    if (AAction.Kind == TQorCentreAction::ByNumber) {
        // Needs a panel row of the command for the user's groups; without one nothing happens.
        main->DoCommand(AAction.Command, QVariant(true));
    } else if (AAction.Kind == TQorCentreAction::ByRecord) {
        TQorCommandInfo info;
        // Both numbers are the same: command 12 without CentreType gives ID 12, COMMAND_ID 12 and
        // type 0, while 249 with it gives 249, 249 and type 5000.
        info.ID = info.COMMAND_ID = AAction.Command;
        info.IMAGELIST_INDEX = main->GetCommandImageIndex(ASource, nullptr, kDefaultImage);
        info.COMMANDTYPE_ID = AAction.CentreType ? kCentreCommandType : 0;
        main->DoCommand(info);
    }
}

// Searches from near to far: the chain of parents, then the owner, then the application's
// top-level windows. Null when none is a main window, which callers must test.
TfrmMain *TfrmCommandCentre::MainWindow() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = qobject_cast<TfrmMain *>(w))
            return main;
    if (auto *main = qobject_cast<TfrmMain *>(Owner()))
        return main;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<TfrmMain *>(w))
            return main;
    return nullptr;
}

void TfrmCommandCentre::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    ChangeCompany(AConnection, CurrentCompanyID);
}

// False means that there was no connection or no result set. An empty result still goes to
// UpdateInfo and answers true.
bool TfrmCommandCentre::ChangeCompany(TQorConnection *AConnection, int ACompanyID)
{
    if (!AConnection)
        return false;
    std::unique_ptr<TQorQuery> rows;
    AConnection->Execute(QStringLiteral("SELECT * FROM tblcompany WHERE ID=") + QString::number(ACompanyID), nullptr,
                         &rows);
    // Only an administrator gets the second query. It names no order, so the company shown is
    // whichever row comes first.
    if ((!rows || rows->IsEmpty()) && UserDetails.IsAdmin)
        AConnection->Execute(QStringLiteral("SELECT * FROM tblcompany"), nullptr, &rows);
    if (!rows)
        return false;
    rows->First();
    UpdateInfo(*rows);
    return true;
}

void TfrmCommandCentre::UpdateInfo(dac::DataSet &ACompany)
{
    FHeader = TQorCompanyHeader::FromRow(ACompany);
    lblApp->setText(FHeader.App);
    lblCty->setText(FHeader.Company);
    lblDiaChi->setText(FHeader.Address);
    lblLienLac->setText(FHeader.Contact);
    lblLienlac2->setText(FHeader.Contact2);
    QPixmap logo;
    // The row and the field are both checked before PIC is read, so a result without them just
    // leaves the logo null.
    if (FStyle.ShowsLogo && !ACompany.IsEmpty() && ACompany.HasField(QStringLiteral("PIC"))) {
        const QByteArray bytes = ACompany.FieldByName(QStringLiteral("PIC")).AsBytes();
        if (!bytes.isEmpty())
            logo.loadFromData(bytes);
    }
    // A null pixmap stands for no picture as well as for bytes that could not be decoded. Hiding
    // the label then also removes the logo of the company shown before.
    imgCusLogo->setVisible(!logo.isNull());
    if (!logo.isNull())
        imgCusLogo->setPixmap(logo.scaled(imgCusLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The order matters: a layout leaves hidden widgets out, so the header must be visible before
    // the panel is measured, and the panel must have its new size before it is centred.
    pnCustInfo->show();
    pnPic->adjustSize();
    PlacePicturePanel();
}

// In a form 1000 wide, a panel of 600 with ExtraWidth 50 starts at (1000 - 600 - 50) / 2 = 175
// instead of 200. A panel larger than the form gets a negative position and is cut on both sides.
void TfrmCommandCentre::PlacePicturePanel()
{
    // Halves truncated toward zero; the sales and contract centres sit a little higher and left.
    const int left = (width() - pnPic->width() - FStyle.ExtraWidth) / 2;
    const int top = (height() - pnPic->height() - FStyle.ExtraHeight) / 2;
    pnPic->move(left, top);
}

void TfrmCommandCentre::resizeEvent(QResizeEvent *AEvent)
{
    TfrmQorForm::resizeEvent(AEvent);
    PlacePicturePanel();
}

// The release on a header label is consumed by answering true, even when no main window is found;
// every other event goes on to the base form.
bool TfrmCommandCentre::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel *>(AWatched)) {
        if (TfrmMain *main = MainWindow())
            main->ChooseWorkingCompany();
        return true;
    }
    return TfrmQorForm::eventFilter(AWatched, AEvent);
}
