/*
 * Runs the database manager as a modal card: backup, restore, create and delete share one window,
 * and the mode picks the tab, captions and required fields. OpenDatabaseManager settles connection
 * and rights, constructs the form, then calls SetFormType, which needs the fields that
 * DoSetConnectionToCtrls has filled. On record, DoCheckData and DoRecordData each pass a fresh
 * Input() to FManager, so the controls themselves hold the state of the run. Whether edtDB2 is
 * enabled is part of that state: enabled means a restore into a new database, disabled one over
 * the open database.
 */
#include "shell/QorDBManagerForm.h"

#include "controls/QorAutoComplete.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorBackup.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorRights.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/FolderPicker.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorLongRun.h"
#include "shell/QorConnectToServer.h"
#include "shell/QorDataMod.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysSettings.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kDatabaseManagerCommand = 127;

struct ModeLook
{
    const char16_t *caption;
    const char16_t *recordCaption;
    const char16_t *work;   // names the run in the question to stop it
};

// Indexed by TFormType, so the entries have to stay in the order of that enum: backup, restore,
// create, delete. The strings are UTF-16 literals, read back with QString::fromUtf16.
constexpr ModeLook kModes[] = {
    {u"SAO LƯU CƠ SỞ DỮ LIỆU", u"&Sao lưu", u"sao lưu dữ liệu"},
    {u"KHÔI PHỤC CƠ SỞ DỮ LIỆU", u"&Khôi phục", u"khôi phục dữ liệu"},
    {u"TẠO MỚI CƠ SỞ DỮ LIỆU", u"&Tạo mới", u"tạo mới cơ sở dữ liệu"},
    {u"XÓA CSDL", u"&Xóa CSDL", u"xóa cơ sở dữ liệu"},
};


TQorEdit *labelledEdit(QWidget *APage, const char *AName, const QString &ALabel, int y, int w)
{
    auto *edit = PlaceControl(new TQorEdit(APage), AName, 150, y, w, 24);
    edit->SetLabelCaption(ALabel);
    return edit;
}

QString maskedError(const std::exception &AError)
{
    // Error text from a database call can carry login details, so passwords are masked before the
    // text goes into a new exception.
    return TfrmCustomCard::MaskPasswords(ExceptionText(AError));
}

} // namespace

TfrmDBManager::TfrmDBManager(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmDBManager"));
    resize(600, 330);
    pclDetails = AddCardTabs(ClientArea(), "pclDetails");
    tabBackup = AddTabPage(pclDetails, "tabBackup", QStringLiteral("SAO LƯU DỮ LIỆU"));
    cbbDB = PlaceControl(new TQorComboBox(tabBackup), "cbbDB", 150, 15, 260, 24);
    cbbDB->SetLabelCaption(QStringLiteral("Cơ sở dữ liệu:"));
    cbbDB->setEnabled(false);
    cmdDelete = PlaceControl(new QPushButton(QStringLiteral("Xóa CSDL"), tabBackup), "cmdDelete", 420, 15, 90, 24);
    cmdDelete->hide();
    pnFile = PlaceControl(new QWidget(tabBackup), "pnFile", 0, 45, 570, 110);
    edtPath = labelledEdit(pnFile, "edtPath", QStringLiteral("Đường dẫn:"), 5, 340);
    edtPath->AutoComplete()->SetSource(acsShell);
    edtPath->AutoComplete()->SetEnabled(true);
    cmdBrowse = PlaceControl(new QPushButton(QStringLiteral("..."), pnFile), "cmdBrowse", 495, 5, 30, 24);
    cmdBrowse->setToolTip(QStringLiteral("Chọn địa chỉ thư mục để lưu tệp dữ liệu"));
    edtFileName = labelledEdit(pnFile, "edtFileName", QStringLiteral("Tên tệp:"), 40, 180);
    lblName2 = PlaceControl(new QLabel(pnFile), "lblName2", 336, 40, 200, 24);
    chkIncTime = PlaceControl(new TQorCheckBox(QStringLiteral("Tên tệp gồm thời gian"), pnFile), "chkIncTime", 150, 75, 260, 24);
    chkIncTime->setChecked(true);

    tabRestore = AddTabPage(pclDetails, "tabRestore", QStringLiteral("KHÔI PHỤC DỮ LIỆU"));
    edtFileRestore = labelledEdit(tabRestore, "edtFileRestore", QStringLiteral("Tệp tin khôi phục:"), 15, 340);
    edtFileRestore->AutoComplete()->SetSource(acsShell);
    edtFileRestore->AutoComplete()->SetEnabled(true);
    cmdOpen = PlaceControl(new QPushButton(QStringLiteral("..."), tabRestore), "cmdOpen", 495, 15, 30, 24);
    cmdOpen->setToolTip(QStringLiteral("Mở tệp dữ liệu nguồn"));
    edtDB2 = labelledEdit(tabRestore, "edtDB2", QStringLiteral("Tên cơ sở dữ liệu:"), 50, 260);
    edtDB2->setEnabled(false);
    lblRestoreNew = PlaceControl(new QLabel(QStringLiteral("Dữ liệu được khôi phục vào CSDL đang mở. Muốn khôi phục thành một CSDL "
                                                          "mới: thoát chương trình, ở màn hình đăng nhập chọn \"%1\" rồi "
                                                          "bấm \"Khôi phục CSDL\".")
                                               .arg(QString::fromUtf16(RestoreDatabaseEntry)),
                                           tabRestore),
                                "lblRestoreNew", 150, 80, 380, 54);
    lblRestoreNew->setWordWrap(true);

    tabCreateDB = AddTabPage(pclDetails, "tabCreateDB", QStringLiteral("TẠO CƠ SỞ DỮ LIỆU"));
    edtDBCreate = labelledEdit(tabCreateDB, "edtDBCreate", QStringLiteral("Tên cơ sở dữ liệu:"), 15, 260);

    // Also fires while DoSetConnectionToCtrls fills the list, so the file name already follows the
    // selection then.
    connect(cbbDB, &QComboBox::currentTextChanged, this, [this] { cbbDBChange(); });
    connect(chkIncTime, &QCheckBox::clicked, this, [this] { chkIncTimeClick(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { cmdBrowseClick(); }); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOpenClick(); }); });
}

TfrmDBManager::~TfrmDBManager() = default;

// Gathers the login data from SessionInfo into FSession before building the manager from it. The
// steps after that need FManager, and SetFormType later goes by the edtDB2 text set here.
bool TfrmDBManager::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    FSession.Server = SessionInfo[lrServer].toString();
    // 3306 is MySQL's default port, used when no login port is set: LoginPort 0 gives 3306, while
    // 3310 stays 3310.
    FSession.Port = LoginPort > 0 ? LoginPort : 3306;
    FSession.Database = SessionInfo[lrDatabase].toString();
    FSession.ProgramFolder = SessionInfo[ProgramFolder].toString();
    FSession.RootAccount = {SessionInfo[lrRootUser].toString(), SessionInfo[lrRootPassword].toString()};
    FSession.ApplicationTitle = AppIdentity().AppTitle;
    FManager = std::make_unique<TQorDBManager>(*Connection(), FSession);
    // Without a main window there are no tabs to close, so the answer is true; otherwise it is
    // what CloseTabForms returns.
    FManager->OnCloseChildForms = [] { return !frmMain || frmMain->CloseTabForms(true); };

    pclDetails->setTabVisible(pclDetails->indexOf(tabCreateDB), false);
    AllowDirty = false;
    try {
        // A restore that a program left half done is dealt with before anyone works here.
        FManager->FinishInterruptedRestores();
        edtPath->setText(FManager->SavedBackupFolder());
        chkIncTimeClick();
        cbbDB->clear();
        cbbDB->addItems(FManager->DatabaseNames());
        // MatchFixedString ignores case, so a session database "Sales" finds "sales" in the list.
        // A name that is not listed gives -1 and leaves nothing selected.
        cbbDB->setCurrentIndex(cbbDB->findText(FSession.Database, Qt::MatchFixedString));
        edtDB2->setText(Connection() ? Connection()->Database : QString());
        // currentTextChanged stays silent when the text does not change, so the name is also set
        // directly.
        edtFileName->setText(cbbDB->currentText());
        CardRecord()->RecordButton()->setText(QString::fromUtf16(kModes[ftBackup].recordCaption));
    } catch (const std::exception &error) {
        throw qor::Error(maskedError(error));
    }
    return true;
}

bool TfrmDBManager::DoLoadData()
{
    // The form closes after a successful run.
    RecordAndClose = true;
    return IsEdit();
}

void TfrmDBManager::showEvent(QShowEvent *AEvent)
{
    TfrmCustomCard::showEvent(AEvent);
    // The record button works from the start: the form has nothing to change first.
    SetIsDirty(true);
}

void TfrmDBManager::SetFormType(TFormType AValue)
{
    FFormType = AValue;
    cbbDB->setEnabled(false);
    cmdDelete->hide();
    // Indexed by the mode like kModes. Delete borrows the backup tab for its database box; further
    // down the file fields are hidden and the tab is renamed for it.
    QWidget *const pages[] = {tabBackup, tabRestore, tabCreateDB, tabBackup};
    QWidget *shown = pages[AValue];
    for (QWidget *page : {tabBackup, tabRestore, tabCreateDB})
        pclDetails->setTabVisible(pclDetails->indexOf(page), page == shown);
    pclDetails->setCurrentWidget(shown);
    pnFile->setVisible(AValue != ftDelete);
    pclDetails->setTabText(pclDetails->indexOf(tabBackup), AValue == ftDelete ? QString::fromUtf16(kModes[ftDelete].caption)
                                                                              : QStringLiteral("SAO LƯU DỮ LIỆU"));

    setWindowTitle(QString::fromUtf16(kModes[AValue].caption));
    CardRecord()->RecordButton()->setText(QString::fromUtf16(kModes[AValue].recordCaption));

    // Required marks are cleared first, so a field needed in an earlier mode does not block the
    // new one.
    for (TQorDataControl *c : std::initializer_list<TQorDataControl *>{cbbDB, edtPath, edtFileName, edtFileRestore,
                                                                        edtDB2, edtDBCreate})
        c->SetAllowEmpty(true);
    switch (AValue) {
    case ftBackup:
        cbbDB->SetAllowEmpty(false);
        edtFileName->SetAllowEmpty(false);
        edtFileName->setFocus();
        break;
    case ftRestore:
        edtFileRestore->SetAllowEmpty(false);
        // With no database open the restore makes a new one, whose name is asked for.
        edtDB2->setEnabled(edtDB2->text().isEmpty());
        // An open database named "sales" locks the box, drops the required mark and shows the
        // hint. An empty name unlocks the box, makes it required and hides the hint.
        edtDB2->SetAllowEmpty(!edtDB2->isEnabled());
        lblRestoreNew->setVisible(!edtDB2->isEnabled());
        edtFileRestore->setFocus();
        break;
    case ftCreate:
        // The create tab does not show this box, but Input() passes its text on as RestoreFile,
        // which is how the template's path reaches the manager. With no manager the path is empty.
        edtFileRestore->setText(FManager ? FManager->TemplateBackupFile() : QString());
        edtDBCreate->SetAllowEmpty(false);
        edtDBCreate->setFocus();
        break;
    case ftDelete:
        // The one mode in which the user picks the database; in the others the list is locked.
        cbbDB->setEnabled(true);
        cbbDB->SetAllowEmpty(false);
        break;
    }
}

TQorDBManagerInput TfrmDBManager::Input() const
{
    TQorDBManagerInput in;
    in.Mode = FFormType;
    in.Database = cbbDB->currentText();
    in.BackupFolder = edtPath->text();
    in.BackupName = edtFileName->text();
    in.IncludeTime = chkIncTime->isChecked();
    in.NameSuffix = lblName2->text();
    in.RestoreFile = edtFileRestore->text();
    in.RestoreTarget = edtDB2->text();
    // The box's state is the choice itself: SetFormType enables it for a restore only when it
    // holds no database name. Enabling it elsewhere would change what a restore does and which
    // right DoCheckData asks for.
    in.RestoreIntoNew = edtDB2->isEnabled();
    in.NewDatabase = edtDBCreate->text();
    return in;
}

void TfrmDBManager::FocusField(TQorDBManagerField AField)
{
    QWidget *box = nullptr;
    switch (AField) {
    case TQorDBManagerField::Database: box = cbbDB; break;
    case TQorDBManagerField::BackupFolder: box = edtPath; break;
    case TQorDBManagerField::BackupName: box = edtFileName; break;
    case TQorDBManagerField::RestoreFile: box = edtFileRestore; break;
    case TQorDBManagerField::RestoreTarget: box = edtDB2; break;
    case TQorDBManagerField::NewDatabase: box = edtDBCreate; break;
    case TQorDBManagerField::None: break;
    }
    // A disabled box cannot take the focus, as with cbbDB outside delete mode; the focus then
    // stays where it was.
    if (box && box->isEnabled())
        box->setFocus();
}

bool TfrmDBManager::DoCheckData()
{
    // A restore over the open database replaces it: it asks the right to delete it, as deleting does.
    const bool replaces = FFormType == ftRestore && !edtDB2->isEnabled();
    // With DELETE and NotCheckRights both false, a delete and a restore over the open database are
    // refused, while a restore into a new one goes on. Rights are tested before CheckData, so a
    // user without them is not first asked to correct fields.
    if ((FFormType == ftDelete || replaces) && !CardDetails().RightDetails.DELETE && !CardDetails().RightDetails.NotCheckRights) {
        MsgUserNotExists();
        return false;
    }
    TQorDBManagerField focus = TQorDBManagerField::None;
    const bool ok = FManager->CheckData(Input(), &focus);
    if (!ok)
        FocusField(focus);
    return ok;
}

bool TfrmDBManager::DoRecordData()
{
    QPushButton *record = CardRecord()->RecordButton();
    // Disabled so that a second click cannot start another run while this one is going; both the
    // normal and the error exit enable it again.
    record->setEnabled(false);
    bool result = false;
    try {
        // A long run: the program's commands wait, and closing this window or the program asks
        // whether to stop it; stopped, the backup leaves no file and the restore no database.
        TQorLongRun run(QString::fromUtf16(kModes[FFormType].work));
        result = FManager->RunOperation(Input());
    } catch (const std::exception &error) {
        record->setEnabled(true);
        throw qor::Error(maskedError(error));
    }
    // A restore or create moved the login to the new database.
    SessionInfo[lrDatabase] = FSession.Database;
    record->setEnabled(true);
    return result;
}

void TfrmDBManager::cbbDBChange()
{
    edtFileName->setText(cbbDB->currentText());
}

void TfrmDBManager::chkIncTimeClick()
{
    // The time is taken now and kept in the label. Input() hands that text on as NameSuffix, so
    // the run gets the suffix the user sees.
    lblName2->setText(TQorDBManager::NameSuffix(chkIncTime->isChecked(), QDateTime::currentDateTime()));
}

void TfrmDBManager::cmdBrowseClick()
{
    win::FolderPickerRequest request;
    request.owner = this;
    request.title = QStringLiteral("Chọn đường địa chỉ lưu tệp tin");
    request.startFolder = edtPath->text();
    if (const std::optional<QString> folder = win::PickFolder(request))
        edtPath->setText(*folder);
}

void TfrmDBManager::cmdOpenClick()
{
    const QString ext = QString::fromUtf16(BackupFileExt);
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // ExistingFile allows one file, which must exist, so the first entry is the whole selection.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Tavrin Database (*%1)").arg(ext), QStringLiteral("File Sql (*.sql)"),
                           QStringLiteral("All files (*.*)")});
    if (ui::runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtFileRestore->setText(dialog.selectedFiles().constFirst());
}

// ------------------------------------------------------------------------------------------------
// Opening the manager

bool OpenDatabaseManager(QWidget *AOwner, TFormType AMode)
{
    if (!DataMod || !DataMod->cnn)
        return false;
    EnsureDbMessagesShown();
    TQorConnection &cnn = *DataMod->cnn;
    const QString server = SessionInfo[lrServer].toString();
    const int port = LoginPort > 0 ? LoginPort : 3306;
    const QString database = SessionInfo[lrDatabase].toString();
    // Signs the program's connection in again with the server, port and database read at entry.
    // The error code and text are not looked at here; databaseOpen below goes by Connected()
    // instead.
    const auto reopen = [&] {
        const TQorAccount account = ProgramAccount();
        int errCode = 0;
        QString errString;
        DataMod->Open(server, QString::number(port), account.UserName, account.Password, database, errCode, errString);
    };

    if (AMode == ftCreate) {
        // Only where the administrator's (or the root) account reaches the server can a database
        // be made; the program's connection keeps its own account all along.
        TQorDBManagerSession session;
        session.Server = server;
        session.Port = port;
        session.RootAccount = {SessionInfo[lrRootUser].toString(), SessionInfo[lrRootPassword].toString()};
        // A temporary manager tries the account and is gone after this line; only the yes or no is
        // kept. The connection may be closed afterwards, hence the reopen before the message or
        // the rights lookup.
        const bool reachable = TQorDBManager(cnn, session).ConnectAsAdministrator() != nullptr;
        if (!cnn.Connected())
            reopen();
        if (!reachable) {
            MsgBox(QStringLiteral("Chức năng Tạo CSDL chỉ chạy tại máy chủ, với tên kết nối là \"localhost\"."),
                   win::MB_ICONERROR);
            return false;
        }
    }

    TQorCardDetails details;
    details.CommandInfo.ID = details.CommandInfo.COMMAND_ID = kDatabaseManagerCommand;
    details.TABLENAME = QStringLiteral("tbltranstypecat");
    details.UserDetails = UserDetails;
    const bool databaseOpen = cnn.Connected() && !database.isEmpty();
    if (AMode != ftCreate || databaseOpen) {
        // Fills RightDetails for the card and refuses when the answer is false. With no database
        // open the lookup is skipped and the block below sets the rights instead.
        if (databaseOpen && !GetCommandRights(&cnn, UserDetails.UserID, kDatabaseManagerCommand, details.RightDetails)) {
            MsgUserNotExists();
            return false;
        }
    }
    // With no database open there are no stored rights to go by, so the card is given these three.
    // DELETE is not granted, and a restore into a new database does not ask for it: DoCheckData
    // wants it for a restore only when edtDB2 is locked.
    if (!databaseOpen && (AMode == ftRestore || AMode == ftCreate)) {
        details.RightDetails.VIEW = details.RightDetails.INSERT = details.RightDetails.EDIT = true;
        details.RightDetails.NotCheckRights = false;
    }
    if (databaseOpen)
        details.RightDetails.HasQuery = details.RightDetails.HasQueryCmdRights = true;
    // The form builds its manager on this connection, so a closed one is opened again first.
    if (!cnn.Connected())
        reopen();

    TfrmDBManager form(AOwner);
    form.construct(AOwner, &cnn, nullptr, details, false, 0);
    form.SetFormType(AMode);
    // Anything but mrOk, a cancel included, reads as not run, and the menu handlers then keep the
    // user signed in.
    return form.ShowModal() == mrOk;
}

void RegisterDatabaseManager()
{
    RegisterFormClass(&TfrmDBManager::staticMetaObject);
    // A mode other than Create opens as a restore.
    SetDatabaseManagerOpener([](TDatabaseManagerMode AMode) {
        OpenDatabaseManager(frmMain, AMode == TDatabaseManagerMode::Create ? ftCreate : ftRestore);
    });
    // A new or restored database is signed in to afresh.
    SetMainMenuHandler(QStringLiteral("acCreateDB"), [](TfrmMain &main) {
        if (OpenDatabaseManager(&main, ftCreate))
            main.DoLogOff();
    });
    // A backup leaves the login on the same database, so no log-off follows and the result is not
    // needed.
    SetMainMenuHandler(QStringLiteral("mnBackup"), [](TfrmMain &main) { OpenDatabaseManager(&main, ftBackup); });
    SetMainMenuHandler(QStringLiteral("mnRestore"), [](TfrmMain &main) {
        if (OpenDatabaseManager(&main, ftRestore))
            main.DoLogOff();
    });
    SetMainMenuHandler(QStringLiteral("mnDeleteDB"), [](TfrmMain &main) { OpenDatabaseManager(&main, ftDelete); });
}
