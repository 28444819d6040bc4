// The fixed menus and actions of the main window. Items whose form belongs to another part of the
// program run the handler put in place under their name (SetMainMenuHandler), after the rights
// the item needs; until one is in place they say that the function is not available yet.
#include "shell/QorMainForm.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorRights.h"
#include "platform/ui/ProgramImages.h"
#include "platform/win/WinMessages.h"
#include "shell/QorHelpPage.h"
#include "shell/QorCommandDispatch.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace {

using THandler = std::function<void(TfrmMain &)>;

// The table is built on the first call, so SetMainMenuHandler can be called at any time, even
// before a window exists. It is one table for the whole program, not one per window; that is why a
// handler is passed the TfrmMain it has to work on.
QHash<QString, THandler> &menuHandlers()
{
    static QHash<QString, THandler> handlers;
    return handlers;
}

// What an item does: a handler of its own, or the one put in place under its name, after the
// rights of RightCommand (VIEW, and DELETE when NeedsDelete) or of an administrator.
struct TMenuItemDef
{
    const char16_t *Submenu; // the submenu of the menu that holds the item; null: the menu itself
    const char16_t *Caption;
    const char *Name;        // the name handlers are put in place under; null: no action
    int RightCommand = 0;    // 0: no right is checked here
    // Counts only together with a RightCommand above 0: RunMenuItem looks at DELETE inside that
    // check, so with RightCommand 0 this flag has no effect.
    bool NeedsDelete = false;
    bool NeedsAdmin = false;
    // Taken before Name when the menu is built, and run directly, without the rights check of
    // RunMenuItem.
    void (TfrmMain::*Own)() = nullptr;
};

struct TMenuDef
{
    const char16_t *Caption;
    std::vector<TMenuItemDef> Items;
};

// The command whose rights guard creating, backing up, restoring and deleting a database. Deleting
// asks for its DELETE right as well as VIEW.
constexpr int kDatabaseManager = 127;

// The picture of each menu item, by caption: the item shows it, and a command it opens as a tab
// carries it there.
int menuImage(QStringView ACaption)
{
    // The keys have to equal the captions of the items character for character, with "&" and "&&"
    // included, because the text of the action is looked up as it stands. A caption changed in
    // CreateMainMenu alone loses its picture without any message.
    static const QHash<QString, int> images = {
        {QStringLiteral("&Tạo CSDL - Công ty mới"), ui::imgCreateDatabase},
        {QStringLiteral("&Sao lưu CSDL"), ui::imgBackup},
        {QStringLiteral("Khôi &phục CSDL"), ui::imgRestore},
        {QStringLiteral("Xóa CSDL"), ui::imgDelete},
        {QStringLiteral("Nhập dữ liệu từ CSDL ngoài"), ui::imgImport},
        {QStringLiteral("Xuất dữ liệu lá CSDL khác"), ui::imgExport},
        {QStringLiteral("Chọn kỳ làm việc"), ui::imgChoosePeriod},
        {QStringLiteral("&Chuyển kỳ mới"), ui::imgNewPeriod},
        {QStringLiteral("Đổi mật &khẩu"), ui::imgPassword},
        {QStringLiteral("&Log off"), ui::imgLogOff},
        {QStringLiteral("Th&oát"), ui::imgExit},
        {QStringLiteral("&Thông tin công ty"), ui::imgCompany},
        {QStringLiteral("Thiết lập thông số hóa đơn"), ui::imgVoucherSettings},
        {QStringLiteral("Thiết lập các danh mục"), ui::imgCatalogSettings},
        {QStringLiteral("Thiết lập các chứng từ"), ui::imgVoucherSettings},
        {QStringLiteral("Thiết lập Tham số hệ thống"), ui::imgSystemSettings},
        {QStringLiteral("Danh mục Nhóm && Thiết lập quyền"), ui::imgGroups},
        {QStringLiteral("&Danh sách user truy cập"), ui::imgUsers},
        {QStringLiteral("Thiết lập máy in - &Printer..."), ui::imgPrinter},
        {QStringLiteral("Sửa, Tính lại giá vốn"), ui::imgCalculator},
        {QStringLiteral("Thiết kế menu lệnh"), ui::imgMenuDesigner},
        {QStringLiteral("Chỉnh lại báo cáo đã xuất sang Excel từ phần mềm"), ui::imgSpreadsheet},
        {QStringLiteral("Quản lý dự án"), ui::imgCenters},
        {QStringLiteral("Quản lý bán hàng"), ui::imgCenters},
        {QStringLiteral("Quản lý hợp đồng xây lắp"), ui::imgCenters},
        {QStringLiteral("Sắp xếp lại"), ui::imgArrangeIcons},
        {QStringLiteral("Sắp xếp theo hình thác"), ui::imgCascade},
        {QStringLiteral("Sắp xếp theo chiều ngang"), ui::imgTileOneAboveAnother},
        {QStringLiteral("Sắp xếp theo chiều dọc"), ui::imgTileSideBySide},
        {QStringLiteral("&Thu nhỏ tất cả"), ui::imgMinimizeAll},
        {QStringLiteral("Đóng cửa sổ đang &mở"), ui::imgCloseTab},
        {QStringLiteral("Đóng tất cả cửa sổ"), ui::imgCloseAllTabs},
        {QStringLiteral("Hướng dẫn sử dụng"), ui::imgHelp},
        {QStringLiteral("Hướng dẫn trực tuyến"), ui::imgOnlineHelp},
    };
    // A caption without an entry gives -1, which setMenuImage tells apart by its sign, so that 0
    // stays usable as an image index.
    return images.value(ACaption.toString(), -1);
}

// Gives the item its picture and its image index (read by GetCommandImageIndex).
void setMenuImage(QAction *AItem)
{
    const int image = menuImage(AItem->text());
    if (image < 0)
        return;
    AItem->setIcon(ui::ProgramImage(image));
    AItem->setProperty(ImageIndexProperty, image);
}

} // namespace

// Puts a handler in place, replacing an earlier one of the same name. RunMenuItem looks the name
// up at each click, so a handler may come or go after the menus are built. CreateMainMenu sets
// five names itself and replaces what was put there under them before.
void SetMainMenuHandler(const QString &AName, std::function<void(TfrmMain &)> AHandler)
{
    // An empty function takes the entry out instead of storing it: RunMenuItem calls what it finds
    // without testing it, and a missing entry is what leads to its "not available" message.
    if (AHandler)
        menuHandlers().insert(AName, std::move(AHandler));
    else
        menuHandlers().remove(AName);
}

// Adds an item with the picture of its caption. With an empty AHandler nothing is connected: the
// item can be clicked but does nothing. The connection keeps its own copy of AHandler, so the
// caller's function may go out of scope.
QAction *TfrmMain::AddMenuItem(QMenu *AMenu, const QString &ACaption, const std::function<void()> &AHandler)
{
    QAction *item = AMenu->addAction(ACaption);
    setMenuImage(item);
    // An error of the item is shown, and the window stays as it was.
    if (AHandler)
        connect(item, &QAction::triggered, this, [AHandler] { Guarded(AHandler); });
    return item;
}

// Checks the rights anew at each click, then runs the handler. The conditions add up: an
// administrator still needs the rights of ARightCommand when one is given. For example,
// "mnDeleteDB" comes with 127 and ANeedsDelete, so it takes both VIEW and DELETE of command 127,
// while "mnMenuDesigner" comes with 0 and ANeedsAdmin, so only IsAdmin decides and no rights are
// read.
void TfrmMain::RunMenuItem(const QString &AName, int ARightCommand, bool ANeedsDelete, bool ANeedsAdmin)
{
    bool allowed = !ANeedsAdmin || UserDetails.IsAdmin;
    if (allowed && ARightCommand > 0) {
        TQorRightDetails rights;
        // Rights that cannot be read count as refused, since GetCommandRights has to return true
        // before VIEW is looked at. The answer leaves the block through allowed, so the message
        // box below opens only after RunBracketed has returned.
        RunBracketed([&] {
            allowed = GetCommandRights(FConnection, UserDetails.UserID, ARightCommand, rights) && rights.VIEW
                      && (!ANeedsDelete || rights.DELETE);
        });
    }
    // Refusal comes before the handler is looked up, so a user without the right gets the same
    // answer whether or not a handler is in place.
    if (!allowed) {
        MsgUserNotExists();
        return;
    }
    // The handler is called through this iterator into the shared table, so it must not set or
    // remove handlers while it runs.
    const auto handler = menuHandlers().constFind(AName);
    if (handler == menuHandlers().constEnd()) {
        MsgBox(NotAvailableMessage(), win::MB_ICONINFORMATION);
        return;
    }
    (*handler)(*this);
}

// Finds an action by its exact caption, "&" included. The menu bar is searched first, with its
// menus and submenus, so a menu item wins over an action of the same text elsewhere in the window.
// Null when there is none.
QAction *TfrmMain::MenuAction(const QString &ACaption) const
{
    for (QAction *action : menuBar()->findChildren<QAction *>())
        if (action->text() == ACaption)
            return action;
    for (QAction *action : findChildren<QAction *>())
        if (action->text() == ACaption)
            return action;
    return nullptr;
}

// Builds the whole menu bar, from left to right in the order of the calls below.
// AdvOfficeMDITabSet1 has to exist already, because its signal is connected here; mnSearch is
// first used when its shortcut is pressed.
void TfrmMain::CreateMainMenu()
{
    // Makes a handler that opens a command by number, filling in only the two IDs and the image.
    // The numbers are captured by value because the handler stays in the table long after this
    // function has returned.
    auto openCommand = [](int command, int image) {
        return [command, image](TfrmMain &main) {
            TQorCommandInfo info;
            info.ID = info.COMMAND_ID = command;
            info.IMAGELIST_INDEX = image;
            main.DoCommand(info);
        };
    };
    SetMainMenuHandler(QStringLiteral("mnGroups"), openCommand(109, ui::imgGroups));
    SetMainMenuHandler(QStringLiteral("mnUsers"), openCommand(110, ui::imgUsers));
    SetMainMenuHandler(QStringLiteral("mnHelp"), [](TfrmMain &main) { OpenHelpPage(&main); });
    SetMainMenuHandler(QStringLiteral("mnChoosePeriod"), [](TfrmMain &main) { main.ChooseWorkingPeriod(); });
    // Also reached by a click on the company's header, where ScreenEvent runs the same name with
    // the same right, 93.
    SetMainMenuHandler(QStringLiteral("mnCompanyInfo"), [](TfrmMain &main) { main.ChooseWorkingCompany(); });

    // Fields left out of a row keep the defaults of TMenuItemDef. Rows with neither a name nor a
    // function of their own are shown but do nothing. Only three menus are listed; the others need
    // checkable, disabled or remembered items and are built by hand further down.
    const std::vector<TMenuDef> menus = {
        {u"&Dữ liệu",
         {{nullptr, u"&Tạo CSDL - Công ty mới", "acCreateDB", kDatabaseManager},
          {u"Sao lưu và Khôi phục CSDL", u"&Sao lưu CSDL", "mnBackup", kDatabaseManager},
          {u"Sao lưu và Khôi phục CSDL", u"Khôi &phục CSDL", "mnRestore", kDatabaseManager},
          {nullptr, u"Xóa CSDL", "mnDeleteDB", kDatabaseManager, true},
          {u"Nhập và Xuất dữ liệu", u"Nhập dữ liệu từ CSDL ngoài", "mnImport", 115},
          {u"Nhập và Xuất dữ liệu", u"Xuất dữ liệu lá CSDL khác", nullptr},
          {nullptr, u"Chọn kỳ làm việc", "mnChoosePeriod", 121},
          {nullptr, u"&Chuyển kỳ mới", "mnNewPeriod"},
          {nullptr, u"Đổi mật &khẩu", "mnChangePassword"},
          {nullptr, u"&Log off", nullptr, 0, false, false, &TfrmMain::DoLogOff},
          {nullptr, u"Th&oát", nullptr, 0, false, false, &TfrmMain::CloseWindow}}},
        {u"Thiết lập",
         {{nullptr, u"&Thông tin công ty", "mnCompanyInfo", 93},
          {nullptr, u"Thiết lập thông số hóa đơn", nullptr},
          {nullptr, u"Thiết lập các danh mục", "mnCatalogOptions"},
          {nullptr, u"Thiết lập các chứng từ", "mnVoucherOptions"},
          {nullptr, u"Thiết lập Tham số hệ thống", "mnSystemSettings"},
          {nullptr, u"Danh mục Nhóm && Thiết lập quyền", "mnGroups"},
          {nullptr, u"&Danh sách user truy cập", "mnUsers"},
          {nullptr, u"Thiết lập máy in - &Printer...", "mnPrinterSetup"}}},
        {u"&Công cụ",
         {{nullptr, u"Sửa, Tính lại giá vốn", "mnRecalcCost"},
          {nullptr, u"Thiết kế menu lệnh", "mnMenuDesigner", 0, false, true},
          {nullptr, u"Chỉnh lại báo cáo đã xuất sang Excel từ phần mềm", "mnConvertXlRpt"}}},
    };

    QMenuBar *bar = menuBar();
    auto addMenu = [&](const TMenuDef &def) {
        QMenu *menu = bar->addMenu(QString::fromUtf16(def.Caption));
        QHash<QString, QMenu *> submenus;
        for (const TMenuItemDef &item : def.Items) {
            QMenu *into = menu;
            if (item.Submenu) {
                const QString title = QString::fromUtf16(item.Submenu);
                // A submenu is created where its first item stands, and later rows with the same
                // title go into it. So the eleven rows of the first menu give nine entries, as
                // backup and restore share one submenu and import and export another.
                if (!submenus.contains(title))
                    submenus.insert(title, menu->addMenu(title));
                into = submenus.value(title);
            }
            std::function<void()> run;
            if (item.Own) {
                run = [this, own = item.Own] { (this->*own)(); };
            } else if (item.Name) {
                // The row is copied into the function, since menus is gone once CreateMainMenu
                // returns. The pointers inside the copy stay valid because they point to string
                // literals.
                run = [this, name = QString::fromLatin1(item.Name), item] {
                    RunMenuItem(name, item.RightCommand, item.NeedsDelete, item.NeedsAdmin);
                };
            }
            QAction *action = AddMenuItem(into, QString::fromUtf16(item.Caption), run);
            if (item.Name)
                action->setObjectName(QString::fromLatin1(item.Name));
        }
        return menu;
    };

    addMenu(menus[0]);
    // Works only after the first menu has been added, and the caption must stay the same as in its
    // row above: the result is used on the next line without a test for null.
    acCreateDB = MenuAction(QStringLiteral("&Tạo CSDL - Công ty mới"));
    acCreateDB->setEnabled(false);
    addMenu(menus[1]);

    QMenu *view = bar->addMenu(QStringLiteral("&Hiển thị"));
    // Each row names the member that receives the item, so the rest of the window can reach it.
    // The items start hidden, whatever their check mark.
    const std::tuple<QAction **, const char16_t *, int, bool> centres[] = {
        {&mnProject, u"Quản lý dự án", 5001, false},
        {&mnSales, u"Quản lý bán hàng", 5002, true},
        {&mnkovap, u"Quản lý hợp đồng xây lắp", 5003, true},
    };
    for (const auto &[member, caption, command, checked] : centres) {
        QAction *item = view->addAction(QString::fromUtf16(caption));
        setMenuImage(item);
        item->setCheckable(true);
        item->setChecked(checked);
        item->setVisible(false);
        // Qt changes the check mark before it sends triggered, so CenterItemToggled finds the new
        // state in the item. Setting the mark from code does not send triggered and so does not
        // come here.
        connect(item, &QAction::triggered, this,
                [this, item, command = command] { Guarded([&] { CenterItemToggled(item, command); }); });
        *member = item;
    }

    addMenu(menus[2]);

    FWindowMenu = bar->addMenu(QStringLiteral("&Cửa sổ"));
    FWindowMenu->setObjectName(QStringLiteral("mnWindow"));
    const std::pair<const char16_t *, void (ui::MdiTabSet::*)()> arrangements[] = {
        {u"Sắp xếp lại", &ui::MdiTabSet::arrangeIcons},
        {u"Sắp xếp theo hình thác", &ui::MdiTabSet::cascade},
        {u"Sắp xếp theo chiều ngang", &ui::MdiTabSet::tileOneAboveAnother},
        {u"Sắp xếp theo chiều dọc", &ui::MdiTabSet::tileSideBySide},
        {u"&Thu nhỏ tất cả", &ui::MdiTabSet::minimizeAll},
    };
    // The arranging items start disabled and are gathered in FArrangeItems so that they can be
    // switched together.
    for (const auto &[caption, arrange] : arrangements) {
        QAction *item = AddMenuItem(FWindowMenu, QString::fromUtf16(caption), [this, arrange = arrange] { (AdvOfficeMDITabSet1->*arrange)(); });
        item->setEnabled(false);
        FArrangeItems << item;
    }
    // The current tab is asked for at the click, not when the menu is built.
    AddMenuItem(FWindowMenu, QStringLiteral("Đóng cửa sổ đang &mở"), [this] { CloseTab(AdvOfficeMDITabSet1->currentIndex()); });
    acCloseAll = AddMenuItem(FWindowMenu, QStringLiteral("Đóng tất cả cửa sổ"), [this] { CloseChildForms(); });
    acCloseAll->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    acCloseAll->setEnabled(false);
    // Added last, so that whatever is appended to the menu afterwards stands below it.
    FWindowListStart = FWindowMenu->addSeparator();
    FWindowListStart->setVisible(false);
    connect(AdvOfficeMDITabSet1, &ui::MdiTabSet::currentChanged, this, &TfrmMain::UpdateWindowList);

    QMenu *help = bar->addMenu(QStringLiteral("Trợ giúp"));
    // Both items run the one handler "mnHelp", without any right.
    for (const char16_t *caption : {u"Hướng dẫn sử dụng", u"Hướng dẫn trực tuyến"})
        AddMenuItem(help, QString::fromUtf16(caption), [this] { RunMenuItem(QStringLiteral("mnHelp"), 0, false, false); });

    acCenterCommands = bar->addAction(QStringLiteral("TRUNG TÂM LỆNH"));
    acCenterCommands->setToolTip(QStringLiteral("Trung tâm lệnh"));
    acCenterCommands->setShortcut(QKeySequence(QStringLiteral("Ctrl+1")));
    connect(acCenterCommands, &QAction::triggered, this, [this] { Guarded([this] { DoShowCenterCommands(); }); });

    acActiveSearch = new QAction(this);
    acActiveSearch->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    connect(acActiveSearch, &QAction::triggered, this, [this] { mnSearch->setFocus(Qt::ShortcutFocusReason); });
    // The action is in no menu, so it has to be added to the window itself: Qt does not react to
    // the shortcut of an action that belongs to no widget.
    addAction(acActiveSearch);
}
