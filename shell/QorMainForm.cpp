#include "shell/QorMainForm.h"

#include "controls/QorMsgBox.h"
#include "db/QorStatusProgress.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorStatusProgressPanel.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QSysInfo>
#include <QTime>

TfrmMain *frmMain = nullptr;

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    const TQorAppIdentity &id = AppIdentity();
    setWindowTitle(id.AppFullName + QStringLiteral(" v") + id.AppVersion + QStringLiteral(" (")
                   + QString::number(QSysInfo::WordSize) + QStringLiteral("-bit)"));
    resize(1024, 700);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    const QString texts[] = {QStringLiteral("CSDL:"), QStringLiteral("User: "), QStringLiteral("Kỳ:"),
                             QLocale().toString(QDate::currentDate(), QLocale::ShortFormat),
                             QLocale().toString(QTime::currentTime(), QLocale::ShortFormat)};
    for (int i = 0; i < int(FStatusTexts.size()); ++i) {
        FStatusTexts[i] = new QLabel(texts[i], FStatusBar);
        FStatusBar->addWidget(FStatusTexts[i], i < 3 ? 1 : 0);
    }
    FProgressPanel = new TQorStatusProgressPanel(FStatusBar);
    FProgressPanel->setObjectName(QStringLiteral("StatusProgress"));
    FStatusBar->addWidget(FProgressPanel, 1);
    setStatusBar(FStatusBar);
    FPreviousProgress = SetStatusProgress(FProgressPanel);

    frmMain = this;
}

TfrmMain::~TfrmMain()
{
    if (&StatusProgress() == static_cast<TQorProgress *>(FProgressPanel))
        SetStatusProgress(FPreviousProgress);
    FreeDataMod();
    if (frmMain == this)
        frmMain = nullptr;
}

bool TfrmMain::DoLogin()
{
    return RunLoginLoop(*this);
}

void TfrmMain::DoCreateMenus()
{
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit Closed();
}
