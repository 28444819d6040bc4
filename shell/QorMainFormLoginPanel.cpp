// The login panel at the right of the main window's tool bar: who is signed in, and a pop-up to
// see or change the account (the password change, under the same right as its menu item) or to
// sign out (the same log off as the menu's).
#include "shell/QorMainForm.h"

#include "controls/QorGuard.h"
#include "platform/ui/ProgramImages.h"
#include "shell/QorSessionInfo.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void TfrmMain::CreateLoginPanel()
{
    btnLogin = new QToolButton(AdvToolBar1);
    btnLogin->setObjectName(QStringLiteral("btnLogin"));
    btnLogin->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnLogin->setIcon(ui::ProgramImage(ui::imgUsers));
    btnLogin->setPopupMode(QToolButton::InstantPopup);
    btnLogin->setToolTip(QStringLiteral("Tài khoản đăng nhập"));
    auto *popup = new QMenu(btnLogin);
    popup->setObjectName(QStringLiteral("pmLogin"));
    QAction *account = popup->addAction(ui::ProgramImage(ui::imgPassword), QStringLiteral("Xem sửa thông tin tài khoản"));
    account->setObjectName(QStringLiteral("mnLoginAccount"));
    connect(account, &QAction::triggered, this, [this] {
        // The menu's own item, so that its right is checked as there.
        if (auto *change = findChild<QAction *>(QStringLiteral("mnChangePassword")))
            change->trigger();
    });
    QAction *logOut = popup->addAction(ui::ProgramImage(ui::imgLogOff), QStringLiteral("Log out - Đăng xuất"));
    logOut->setObjectName(QStringLiteral("mnLoginLogOut"));
    connect(logOut, &QAction::triggered, this, [this] { Guarded([this] { DoLogOff(); }); });
    btnLogin->setMenu(popup);
    AdvToolBar1->addWidget(btnLogin);
}

void TfrmMain::ShowLoginPanel()
{
    if (btnLogin)
        btnLogin->setText(SessionInfo[lrUserName].toString());
}
