/*
 * Takes the user from the login box to an opened company. RunLoginLoop shows the dialog again and
 * again; there cmdConnectClick splits the server text, opens the connection of DataMod with the
 * program's account, has CheckStructure look at the database and only then checks the typed user.
 * SignedIn puts the result into SessionInfo and UserDetails and closes the dialog, after which
 * startSession settles the company. The two special list entries take a shorter path: they travel
 * as the database name in SessionInfo to the loop, which opens the database manager and shows the
 * dialog again.
 */
#include "shell/QorConnectToServer.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorCodes.h"
#include "db/QorDBInfo.h"
#include "db/QorDBManager.h"
#include "db/QorDBUtils.h"
#include "db/QorDbMessages.h"
#include "db/QorSignIn.h"
#include "db/QorTypes.h"
#include "db/QorUpgrade.h"
#include "platform/core/Secrets.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorDataMod.h"
#include "shell/QorLoginLookups.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace {

const QString kLogin = QStringLiteral("LOGIN");
// Stands in for a missing DB setting both in the dialog and in RunLoginLoop. The two must agree,
// or a first sign-in to the suggested database would count as a change of database and ask for the
// company.
const QString kDefaultDatabase = QStringLiteral("demoqlkho");
// Used when the server text carries no usable port: "localhost" connects to 3306, "localhost:3307"
// to 3307.
constexpr int kDefaultPort = 3306;

const QString kChooseDatabaseMsg = QStringLiteral(
    "Bạn hãy chọn một CSDL để kết nối. Nếu máy tính chưa có CSDL hãy chọn \"<<Tạo CSDL mới>>\" để tạo CSDL mới hoặc "
    "\"<<Khôi phục CSDL cũ>>\" để khôi phục dữ liệu cũ.");
const QString kWrongStructureMsg = QStringLiteral("Tệp CSDL không đúng cấu trúc của \"%1\".");
const QString kUpgradeFailedMsg = QStringLiteral(
    "Lỗi nâng cấp CSDL. Việc tiếp tục chạy chương trình có thể gặp lỗi dữ liệu.\r\nBạn muốn tiếp tục chạy chương trình không");
const QString kNoStockMsg = QStringLiteral(
    "Nhóm của tài khoản (user) đăng nhập chưa được chỉ định sử kho nào nên các chức năng sẽ bị lỗi.\r\nBạn cần đăng nhập "
    "nhóm có quyền cao hơn, vào danh mục kho, mở màn hình chi tiết mã kho, chỉ định nhóm của user này cho kho đó.");
const QString kNoCompanyMsg = QStringLiteral("Hệ thống yêu cầu phải chọn một công ty/đơn vị để làm việc.");
const QString kGroupWithoutCompanyMsg = QStringLiteral(
    "Nhóm của tài khoản (user) đăng nhập chưa được gán cho công ty/đơn vị nào nên không thể làm việc.\r\nBạn hãy liên hệ "
    "người quản trị hệ thống để được gán nhóm cho công ty/đơn vị.");
const QString kNotAvailableMsg = QStringLiteral("Chức năng này chưa có trong phiên bản này.");
const QString kEmptyAdminPasswordMsg = QStringLiteral(
    "Tài khoản quản trị \"%1\" chưa có mật khẩu nên ai cũng đăng nhập được.\r\nBạn có muốn đặt mật khẩu ngay bây giờ không?");

// What each entry of the database list makes of the dialog: caption and title, connect button.
struct TDatabaseEntryLook
{
    const char16_t *Entry;  // null: any other entry
    const char16_t *Caption;
    const char16_t *ConnectText;
    const char16_t *Hint; // what comes next, under the box; null: nothing
};

// The row with the null entry must stay last: edtDBChange stops at the first row that fits, and
// null fits every text.
const TDatabaseEntryLook kEntryLooks[] = {
    {NewDatabaseEntry, u"TẠO CSDL", u"&Tạo CSDL", u"Tên của CSDL mới được nhập ở bước sau, khi bấm \"Tạo CSDL\"."},
    {RestoreDatabaseEntry, u"KHÔI PHỤC CSDL", u"&Khôi phục CSDL",
     u"Tệp sao lưu và tên CSDL được chọn ở bước sau, khi bấm \"Khôi phục CSDL\"."},
    {nullptr, u"ĐĂNG NHẬP", u"&Kết nối", nullptr},
};

// The connection errors the dialog explains, found by the texts their messages carry.
struct TConnectError
{
    // Plain substrings of the error text; one of them is enough to pick the row.
    QStringList Needles;
    TLoginField Focus;
    std::function<QString(const QString &AServerText, const QString &ADatabaseText)> Message;
};

// Rows are tried from the top and the first hit wins, so a text holding both "10061" and "42000"
// gets the server message. The program's name is asked for only when a message is made, not when
// the table is built.
const std::vector<TConnectError> &connectErrors()
{
    static const std::vector<TConnectError> errors = {
        {{QStringLiteral("11004"), QStringLiteral("10060"), QStringLiteral("10061")}, TLoginField::Server,
         [](const QString &server, const QString &) {
             // Both values go into one arg call, which fills the places in a single pass; with two
             // calls in a row, a "%2" typed in the server box would be replaced too.
             return QStringLiteral(
                        "Không thể kết nối tới máy chủ \"%1\". Lỗi có thể do các lý do sau:\r\n + Tên máy chủ sai, bạn nên sử "
                        "dụng IP hoặc tên miền. Nếu muốn kết nối tới CSDL của máy tính này thì chọn tên máy chủ là "
                        "\"localhost\".\r\n + Máy chủ chưa mở hoặc chưa cài đặt phần mềm \"%2\"\r\n + Máy chủ hoặc phầm mềm "
                        "nào đang đặt Firewall/Tường lửa.\r\n + Bạn có thể thoát chương trình rồi vào lại.\r\n\r\nBạn hãy liên "
                        "hệ người quản trị hệ thống kiểm tra máy chủ.")
                 .arg(server, AppIdentity().AppFullName);
         }},
        {{QStringLiteral("42000")}, TLoginField::Database,
         [](const QString &, const QString &database) {
             return QStringLiteral("Tên CSDL \"%1\" không đúng.").arg(database);
         }},
        {{QStringLiteral("28000")}, TLoginField::Server,
         [](const QString &, const QString &) {
             return QStringLiteral("Lỗi kết nối tới hệ thống quản trị CSDL.\r\nBạn hãy liên hệ bộ phận hỗ trợ của Tavrin "
                                   "(https://tavrin.vn/hotro) để được giúp đỡ.");
         }},
    };
    return errors;
}

// The database box: opening its list fills it from the server.
class TLoginDatabaseBox : public TQorComboBox
{
public:
    explicit TLoginDatabaseBox(QWidget *AParent) : TQorComboBox(AParent) {}
    // Fills the list; false when it could not (the user was told why), and the list then stays
    // closed rather than opening empty.
    std::function<bool()> OnDropDown;

    // Runs when the list is opened in the usual way and fills it first. dropDown goes round this
    // for callers that have just had the list filled, so the server is not asked a second time.
    void showPopup() override
    {
        if (OnDropDown && !OnDropDown())
            return;
        TQorComboBox::showPopup();
    }
    // Opens the list as it is.
    void dropDown() { TQorComboBox::showPopup(); }
};

// Hands out a reference, so that SetDatabaseManagerOpener can replace the stored function. It
// starts with a working default and an empty function is not accepted later, so RunLoginLoop may
// call it without a test.
TDatabaseManagerOpener &databaseManagerOpener()
{
    static TDatabaseManagerOpener opener = [](TDatabaseManagerMode) {
        MsgBox(kNotAvailableMsg, win::MB_ICONINFORMATION);
    };
    return opener;
}

// The user's ID lists that the sign-in rewrites, kept to be put back.
struct TUserIdLists
{
    QString Groups, Companies, Stocks;
    // The values stand in the order of the fields: groups, companies, stocks. All three are
    // strings, so a swap would compile unnoticed.
    static TUserIdLists Current() { return {UserGroupIDList, UserCompanyIDList, UserStockIDList}; }
    void Restore() const
    {
        UserGroupIDList = Groups;
        UserCompanyIDList = Companies;
        UserStockIDList = Stocks;
    }
};

} // namespace

// Finds out whether a handler exists by setting one and looking at what it replaced; a handler
// that was there goes straight back. Calling it before each dialog is therefore harmless: from the
// second call on it finds its own handler.
void EnsureDbMessagesShown()
{
    TQorMessageHandler previous =
        SetDbMessageHandler([](const QString &text, int flags, const QString &title) { return MsgBox(text, flags, title); });
    if (previous)
        SetDbMessageHandler(previous);
}

bool ParseServerHost(const QString &AText, QString &AHost)
{
    // The search starts at the second character, so "db1:3307" gives "db1", while ":3307" has no
    // separator for this function and is taken whole. An empty text gives an empty host and false.
    const int colon = AText.indexOf(QLatin1Char(':'), 1);
    AHost = (colon < 0 ? AText : AText.left(colon)).trimmed();
    return !AHost.isEmpty();
}

// APort is set to 0 on every failure, so callers test the answer and put kDefaultPort in its
// place.
bool ParseServerPort(const QString &AText, int &APort)
{
    APort = 0;
    const int colon = AText.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const int next = AText.indexOf(QLatin1Char(':'), colon + 1);
    // For "db1:3307:x" the colons stand at 3 and 8, so 4 characters from position 4 are taken:
    // "3307". Without a second colon the length -1 takes the rest. "db1:" leaves nothing to
    // convert and ends as false.
    const QString digits = AText.mid(colon + 1, next < 0 ? -1 : next - colon - 1).trimmed();
    bool ok = false;
    const int port = digits.toInt(&ok);
    if (!ok || port <= 0)
        return false;
    APort = port;
    return true;
}

// Masks first and searches afterwards, so the text handed back when no row of connectErrors fits
// is the masked one. AFocus is set on both ways out.
QString LoginErrorMessage(const QString &AErrString, const QString &AServerText, const QString &ADatabaseText,
                          TLoginField &AFocus)
{
    QString masked = AErrString;
    const QString programPassword = ProgramAccount().Password;
    // The test is needed: replacing an empty string would put the stars between all the characters
    // of the message.
    if (!programPassword.isEmpty())
        masked.replace(programPassword, QStringLiteral("***"));
    masked = qor::Secrets::mask(masked);
    for (const TConnectError &error : connectErrors()) {
        for (const QString &needle : error.Needles) {
            if (masked.contains(needle)) {
                AFocus = error.Focus;
                return error.Message(AServerText, ADatabaseText);
            }
        }
    }
    AFocus = TLoginField::None;
    return masked;
}

TfrmConnectToServer::TfrmConnectToServer(QWidget *AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("frmConnectToServer"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("ĐĂNG NHẬP"));

    auto *grid = new QGridLayout(this);
    lbTitle = new QLabel(windowTitle(), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    grid->addWidget(lbTitle, 0, 0, 1, 2);

    // The label becomes the buddy of its box, which makes the "&" letter of the caption an Alt
    // shortcut into that box. Row 0 holds the title, rows 1 to 4 the boxes, 5 the hint and 6 the
    // buttons.
    auto addRow = [this, grid](int row, const QString &name, const QString &caption, QWidget *box) {
        box->setObjectName(name);
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    edtServer = new TQorEdit(this);
    edtServer->setToolTip(QStringLiteral("Nhập tên hoặc địa chỉ IP hoặc tên miền (domain) của máy chủ"));
    addRow(1, QStringLiteral("edtServer"), QStringLiteral("&Máy chủ:"), edtServer);
    edtPort = new TQorEdit(this);
    edtPort->setObjectName(QStringLiteral("edtPort"));
    edtPort->setValidator(new QIntValidator(0, 65535, edtPort));
    edtPort->setToolTip(QStringLiteral("Port"));
    // Stays out of the grid and is not shown. It carries the PORT setting: SignedIn writes the
    // port really used into it just before SaveLoginSettings stores it.
    edtPort->hide();
    edtUser = new TQorEdit(this);
    addRow(2, QStringLiteral("edtUser"), QStringLiteral("&Tên truy cập:"), edtUser);
    edtPass = new TQorEdit(this);
    edtPass->setEchoMode(QLineEdit::Password);
    addRow(3, QStringLiteral("edtPass"), QStringLiteral("Mật &khẩu:"), edtPass);
    auto *dbBox = new TLoginDatabaseBox(this);
    dbBox->setEditable(true);
    // Enter must not add the typed text to the list: ChosenDatabaseIndex takes a name found there
    // as a database the server has.
    dbBox->setInsertPolicy(QComboBox::NoInsert);
    dbBox->OnDropDown = [this] {
        bool filled = false;
        // An error thrown while filling leaves filled at false, so the list stays closed.
        Guarded([&] { filled = edtDBDropDown(); });
        return filled;
    };
    edtDB = dbBox;
    // The two special entries read whole, in the closed box and in its list.
    edtDB->setMinimumContentsLength(int(QStringView(RestoreDatabaseEntry).size()) + 2);
    // The width follows the minimum length set above and not the entries, so long database names
    // do not widen the dialog when the list is filled.
    edtDB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addRow(4, QStringLiteral("edtDB"), QStringLiteral("Tên CS&DL:"), edtDB);
    lbDBHint = new QLabel(this);
    lbDBHint->setObjectName(QStringLiteral("lbDBHint"));
    lbDBHint->setWordWrap(true);
    lbDBHint->hide();
    grid->addWidget(lbDBHint, 5, 1);

    auto *buttons = new QHBoxLayout();
    cmdConnect = new QPushButton(QStringLiteral("&Kết nối"), this);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdConnect->setDefault(true);
    cmdClose = new QPushButton(QStringLiteral("&Thoát"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buttons->addStretch();
    buttons->addWidget(cmdConnect);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, 6, 0, 1, 2);

    // An error thrown while connecting, also one that SignedIn passes on, ends in Guarded instead
    // of leaving the slot; the dialog stays open for another try.
    connect(cmdConnect, &QPushButton::clicked, this, [this] { Guarded([this] { cmdConnectClick(); }); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtDB, &QComboBox::currentTextChanged, this, &TfrmConnectToServer::edtDBChange);

    // Comes after the connections, so that the stored database name passes through edtDBChange
    // like a typed one.
    LoadLoginSettings();
}

void TfrmConnectToServer::LoadLoginSettings()
{
    const TIniFile ini = SysInfoIni();
    edtServer->setText(ini.ReadString(kLogin, QStringLiteral("SVRNAME"), QStringLiteral("localhost")));
    edtPort->setText(ini.ReadString(kLogin, QStringLiteral("PORT"), QString::number(kDefaultPort)));
    edtUser->setText(ini.ReadString(kLogin, QStringLiteral("USER"), QStringLiteral("user")));
    const QString password = ini.ReadString(kLogin, QStringLiteral("PWD"), QString());
    // Registered so that LoginErrorMessage and the log line in cmdConnectClick mask it.
    // SaveLoginSettings writes no password back.
    qor::Secrets::add(password);
    edtPass->setText(password);
    edtDB->setEditText(ini.ReadString(kLogin, QStringLiteral("DB"), kDefaultDatabase));
}

// Called only from SignedIn, so a failed attempt leaves the stored settings alone. An empty
// ADatabase keeps the stored name.
void TfrmConnectToServer::SaveLoginSettings(const QString &ADatabase)
{
    TIniFile ini = SysInfoIni();
    ini.WriteString(kLogin, QStringLiteral("SVRNAME"), edtServer->text());
    ini.WriteString(kLogin, QStringLiteral("PORT"), edtPort->text());
    ini.WriteString(kLogin, QStringLiteral("USER"), edtUser->text());
    if (!ADatabase.isEmpty())
        ini.WriteString(kLogin, QStringLiteral("DB"), ADatabase);
}

void TfrmConnectToServer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The last empty box, in the order of the form, takes the focus.
    for (QWidget *box : {static_cast<QWidget *>(edtServer), static_cast<QWidget *>(edtUser),
                         static_cast<QWidget *>(edtPass), static_cast<QWidget *>(edtDB)}) {
        // The database box is no TQorEdit, so it must be told apart before the cast. With user,
        // password and database all empty, each takes the focus in turn and the database box keeps
        // it.
        const bool empty = box == edtDB ? edtDB->currentText().isEmpty() : static_cast<TQorEdit *>(box)->text().isEmpty();
        if (empty)
            box->setFocus();
    }
}

// Runs on each change of the text, typed or chosen. The special entries are recognised whatever
// the case of the letters; any other text, an empty one too, gets the plain login look.
void TfrmConnectToServer::edtDBChange(const QString &AText)
{
    for (const TDatabaseEntryLook &look : kEntryLooks) {
        if (!look.Entry || AText.compare(QString::fromUtf16(look.Entry), Qt::CaseInsensitive) == 0) {
            setWindowTitle(QString::fromUtf16(look.Caption));
            lbTitle->setText(windowTitle());
            cmdConnect->setText(QString::fromUtf16(look.ConnectText));
            lbDBHint->setText(look.Hint ? QString::fromUtf16(look.Hint) : QString());
            // True only when the hint has to change between shown and hidden, so ordinary typing
            // does not resize the dialog. isHidden is asked because isVisible is also false as
            // long as the dialog itself is not on screen.
            if (lbDBHint->isHidden() == (look.Hint != nullptr)) {
                lbDBHint->setVisible(look.Hint != nullptr);
                // The dialog grows or shrinks with the hint, which reads whole.
                layout()->activate();
                adjustSize();
            }
            // The entry reads from its start, even when the box is narrower than the text.
            if (edtDB->lineEdit() && look.Entry)
                edtDB->lineEdit()->setCursorPosition(0);
            return;
        }
    }
}

// Connects with the program's account, not with the typed user, and lists the server's databases.
// The text in the box outlives the refill, and on failure too, though the list is then empty.
bool TfrmConnectToServer::edtDBDropDown()
{
    QString host;
    ParseServerHost(edtServer->text(), host);
    int port = 0;
    if (!ParseServerPort(edtServer->text(), port))
        port = kDefaultPort;
    LoginPort = port;

    const QString typed = edtDB->currentText();
    // Without the block, clear() would report an empty text and edtDBChange would switch the title
    // and button back for a moment.
    edtDB->blockSignals(true);
    edtDB->clear();
    edtDB->setEditText(typed);
    edtDB->blockSignals(false);
    const TQorAccount account = ProgramAccount();
    int errCode = 0;
    QString errString;
    if (!DataMod->Open(host, QString::number(port), account.UserName, account.Password, QString(), errCode, errString)) {
        MsgBox(GetErrorMsg(errCode, errString), win::MB_ICONERROR);
        return false;
    }
    const auto query = ExecuteOrRaise(*DataMod->cnn, QStringLiteral("SHOW DATABASES"));
    // The server's own databases are no company's.
    const QStringList hidden = {QStringLiteral("information_schema"), QStringLiteral("mysql"),
                                QStringLiteral("performance_schema"), QStringLiteral("sys")};
    QStringList names;
    for (; !query->Eof(); query->Next()) {
        const QString name = query->FieldByName(QStringLiteral("Database")).AsString();
        if (!hidden.contains(name))
            names << name;
    }
    // Added after the server's names, so both entries are offered even when the server has no
    // database of its own to show.
    names << QString::fromUtf16(NewDatabaseEntry) << QString::fromUtf16(RestoreDatabaseEntry);
    edtDB->blockSignals(true);
    edtDB->addItems(names);
    // Filling an empty combo box selects its first entry. The selection is taken back before the
    // text is restored, since setCurrentIndex(-1) also empties the edit line.
    edtDB->setCurrentIndex(-1);
    edtDB->setEditText(typed);
    edtDB->blockSignals(false);
    return true;
}

// Compares whole names without regard to case: "DEMOQLKHO" finds "demoqlkho", and cmdConnectClick
// then goes on with the spelling of the list. Gives -1 for an empty text or a name not in the
// list.
int TfrmConnectToServer::ChosenDatabaseIndex() const
{
    const QString text = edtDB->currentText();
    return text.isEmpty() ? -1 : edtDB->findText(text, Qt::MatchFixedString);
}

void TfrmConnectToServer::focusField(TLoginField AField)
{
    QWidget *box = nullptr;
    switch (AField) {
    case TLoginField::Server: box = edtServer; break;
    case TLoginField::User: box = edtUser; break;
    case TLoginField::Password: box = edtPass; break;
    case TLoginField::Database: box = edtDB; break;
    case TLoginField::None: break;
    }
    // A box that is hidden or disabled is left alone, and None leaves the focus where it is. The
    // database box is a combo box, so it takes the focus without its text being selected.
    if (box && box->isEnabled() && box->isVisible()) {
        box->setFocus();
        // What the user types next replaces what was wrong.
        if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->selectAll();
    }
}

// The number plays no part; LoginErrorMessage decides by the text. The focus moves before the
// caller shows the message, so it is in the right box when the message closes.
QString TfrmConnectToServer::GetErrorMsg(int, const QString &AErrString)
{
    TLoginField focus = TLoginField::None;
    const QString message = LoginErrorMessage(AErrString, edtServer->text(), edtDB->currentText(), focus);
    focusField(focus);
    return message;
}

void TfrmConnectToServer::cmdConnectClick()
{
    // Cleared for each attempt, since only SignedIn sets it. A special entry thus closes the
    // dialog with false, and the open forms stay.
    FLetCloseAll = false;
    QString host;
    ParseServerHost(edtServer->text(), host);
    int port = 0;
    if (!ParseServerPort(edtServer->text(), port))
        port = kDefaultPort;
    LoginPort = port;

    // A name not in the list causes one refill. That is the usual case on the first click: the
    // stored name is in the box but the list is still empty. When the refill fails, the user has
    // already been told.
    if (ChosenDatabaseIndex() < 0 && !edtDBDropDown())
        return;
    const int chosen = ChosenDatabaseIndex();
    if (chosen < 0) {
        MsgBox(kChooseDatabaseMsg, win::MB_ICONERROR);
        focusField(TLoginField::Database);
        if (isVisible())
            static_cast<TLoginDatabaseBox *>(edtDB)->dropDown();
        return;
    }
    const QString database = edtDB->itemText(chosen);
    // No user is checked here. The entry itself goes into lrDatabase, where RunLoginLoop
    // recognises it and clears it again.
    if (database == QString::fromUtf16(NewDatabaseEntry) || database == QString::fromUtf16(RestoreDatabaseEntry)) {
        SessionInfo[lrServer] = host;
        SessionInfo[lrDatabase] = database;
        accept();
        return;
    }

    QString errorText;
    const TQorAccount account = ProgramAccount();
    int errCode = 0;
    QString errString;
    if (!DataMod->Open(host, QString::number(port), account.UserName, account.Password, database, errCode, errString)) {
        errorText = GetErrorMsg(errCode, errString);
    } else {
        // CheckStructure has already told the user why, or the user declined to go on; the dialog
        // just stays open.
        if (!CheckStructure())
            return;
        TQorUserDetails details;
        int result = lrLoginError;
        // The sign-in rewrites the user's ID lists; they are the previous user's again unless the
        // whole sign-in succeeds.
        const TUserIdLists previousLists = TUserIdLists::Current();
        try {
            result = GetLoginUser(*DataMod->cnn, edtUser->text(), edtPass->text(), details);
        } catch (const std::exception &e) {
            // The user sees the sign-in error; the cause goes to the log, masked.
            qWarning("%s", qPrintable(qor::Secrets::mask(QString::fromUtf8(e.what()))));
            result = lrLoginError;
        }
        if (result == lrSignedIn) {
            // SignedIn may throw after GetLoginUser has replaced the lists. They are put back
            // first, then the error goes on to Guarded in the click handler.
            try {
                SignedIn(details, host, port, database);
            } catch (...) {
                previousLists.Restore();
                throw;
            }
            return;
        }
        previousLists.Restore();
        errorText = GetLoginResultMessage(result);
        // Only a wrong password leads to the password box; every other refusal leads to the user
        // name.
        focusField(result == lrWrongPassword ? TLoginField::Password : TLoginField::User);
    }
    if (!errorText.isEmpty())
        MsgBox(errorText, win::MB_ICONERROR);
}

bool TfrmConnectToServer::CheckStructure()
{
    TQorConnection &cnn = *DataMod->cnn;
    // A restore that a program left half done is finished or undone before anyone works on it.
    FinishInterruptedRestoresAtStart(cnn.Server, cnn.Port);
    const TQorAppIdentity &id = AppIdentity();
    TQorDBInfo info;
    // Refuses a database whose information cannot be read as well as one that carries another
    // program's code. This must come before the steps below, which change the database.
    if (!ReadDBInfo(cnn, id.AppDBCode, 0, info) || info.APPCODE != id.AppDBCode) {
        MsgBox(kWrongStructureMsg.arg(id.AppFullName), win::MB_ICONERROR);
        focusField(TLoginField::Database);
        if (isVisible())
            static_cast<TLoginDatabaseBox *>(edtDB)->dropDown();
        return false;
    }
    // A company database of this program: triggers and views defined by another account get
    // the database's own (a database made before objects had one).
    GiveObjectsTheirAccountAtStart(cnn.Server, cnn.Port, cnn.Database);
    // Only an older structure is upgraded; an equal or newer version passes as it is. When the
    // upgrade fails the user decides: Yes goes on with the sign-in, anything else returns to the
    // dialog.
    if (CompareVersions(info.VERSION, id.DBStructureVersion) < 0 && !UpgradeDatabase(cnn, info))
        return MsgBox(kUpgradeFailedMsg, win::MB_YESNO | win::MB_ICONERROR, QStringLiteral("CSDL version: ") + info.VERSION)
               == win::IDYES;
    return true;
}

void TfrmConnectToServer::SignedIn(const TQorUserDetails &AUser, const QString &AHost, int APort,
                                   const QString &ADatabase)
{
    TQorConnection &cnn = *DataMod->cnn;
    // The new login record is made apart and put in place only once every step has succeeded:
    // a step that fails leaves the previous sign-in as it was, and the dialog open.
    TLoginRecord record = SessionInfo;
    // Must be worked out while SessionInfo still holds the previous sign-in. The same user ID on
    // "QLKHO" and then "qlkho" of the same server gives false, and the open forms stay. After a
    // special entry lrDatabase is empty, so the next sign-in gives true.
    const bool letCloseAll = !(SessionInfo[lrUserID].toInt() == AUser.UserID
                               && ADatabase.compare(SessionInfo[lrDatabase].toString(), Qt::CaseInsensitive) == 0
                               && SessionInfo[lrServer].toString().compare(AHost, Qt::CaseInsensitive) == 0);
    record[lrUserID] = AUser.UserID;
    record[lrUserName] = AUser.UserName;
    record[lrGroupName] = AUser.GroupName;
    record[lrPassword] = edtPass->text();
    QString employeeName;
    record[lrEmployeeID] = GetUserEmployee(cnn, AUser.UserID, employeeName);
    record[lrEmployeeName] = employeeName;
    record[lrDatabase] = ADatabase;
    record[lrServer] = AHost.trimmed();
    // Reads the company whose ID the copied record still holds from the previous session. When
    // this database has no such company, the company slots stay as copied and startSession settles
    // the matter.
    const bool companyRead = ReadCompanyInfo(cnn, record);
    edtPort->setText(QString::number(APort));
    SaveLoginSettings(ADatabase);

    // The switch to the new user. The reads and the saving of the settings, which may fail, stand
    // above it.
    SessionInfo = record;
    UserDetails = AUser;
    // Only a password that signed in is one to keep out of every message.
    qor::Secrets::add(edtPass->text());
    FLetCloseAll = letCloseAll;
    // Without a company row the scalar copies are left alone, as the record has no freshly read
    // company to give them.
    if (companyRead)
        ApplyCompanyInfo(SessionInfo);
    ReadSysSettings();
    Connected();
    // A warning only: the sign-in goes on, since the user may still have to see the program to get
    // the stocks assigned.
    if (!UserDetails.IsAdmin && UserStockIDList.isEmpty())
        MsgBox(kNoStockMsg, win::MB_ICONWARNING);
    accept();
}

// An error in here looks to RunLoginLoop like a cancelled dialog and ends the loop. Errors of the
// connect button do not get this far, as Guarded handles them inside the dialog.
bool ShowLoginDialog(QWidget *AParent)
{
    try {
        if (!DataMod)
            return false;
        EnsureDbMessagesShown();
        TfrmConnectToServer dialog(AParent);
        if (ui::runModal(dialog) != QDialog::Accepted)
            return false;
        // Another user, database or server: the forms of the previous sign-in go.
        if (dialog.LetCloseAll() && frmMain)
            frmMain->CloseChildForms();
        return true;
    } catch (...) {
        return false;
    }
}

// An empty AOpener changes nothing and merely answers the present one, so the stored function can
// always be called. Passing the answer back in later restores the former opener.
TDatabaseManagerOpener SetDatabaseManagerOpener(TDatabaseManagerOpener AOpener)
{
    TDatabaseManagerOpener previous = databaseManagerOpener();
    if (AOpener)
        databaseManagerOpener() = std::move(AOpener);
    return previous;
}

namespace {

// What the login loop does with a sign-in: the company checked or chosen, applied and loaded.
enum class TSessionStart { Started, NoCompany, GroupWithoutCompany, Failed };

TSessionStart startSession(TfrmMain &AMainWindow, const QString &ADatabase, const QString &ARemembered)
{
    TQorConnection &cnn = *DataMod->cnn;
    // The company is asked for when the remembered one is not open to this user, and also after a
    // change of database, because the same company ID may mean another company there. With
    // "demoqlkho" remembered, signing in to "DemoQLKho" with a permitted company asks nothing.
    if (!CheckCompany(cnn) || ADatabase.compare(ARemembered, Qt::CaseInsensitive) != 0) {
        // A user who is not an administrator works only in his groups' companies: with none, the
        // chooser would offer nothing, and only the administrator can mend that.
        if (!UserDetails.IsAdmin && UserDetails.CompanyIDs.empty()) {
            MsgBox(kGroupWithoutCompanyMsg, win::MB_ICONERROR);
            return TSessionStart::GroupWithoutCompany;
        }
        QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : &AMainWindow;
        if (!ChooseCompany(cnn, parent)) {
            MsgBox(kNoCompanyMsg, win::MB_ICONERROR);
            return TSessionStart::NoCompany;
        }
        // Needs the choice made first: ChooseCompany has just set CurrentCompanyID.
        CreateCompanyNumbering(cnn, CurrentCompanyID);
    }
    if (!AMainWindow.ChangeCompany(cnn, SessionInfo[lrCompanyID].toInt()))
        return TSessionStart::Failed;
    // Read again because SignedIn did so before the company was settled. The status follows last,
    // when the company's data are in SessionInfo.
    ReadSysSettings();
    LoadCompanyInfo();
    AMainWindow.UpdateStatusInfo();
    return TSessionStart::Started;
}

// An administrator who signed in with an empty password (a new company's own "admin") is asked
// to set one at once, through the window's own password command.
void askForAdminPassword(TfrmMain &AMainWindow)
{
    // SignedIn put the password as typed into lrPassword, so an empty slot means that the sign-in
    // worked without one.
    if (!UserDetails.IsAdmin || !SessionInfo[lrPassword].toString().isEmpty())
        return;
    // No is the default button, so a quick Enter sets nothing in motion.
    if (MsgBox(kEmptyAdminPasswordMsg.arg(UserDetails.UserName), win::MB_YESNO | win::MB_ICONQUESTION | win::MB_DEFBUTTON2)
        != win::IDYES)
        return;
    if (auto *change = AMainWindow.findChild<QAction *>(QStringLiteral("mnChangePassword")))
        change->trigger();
}

} // namespace

bool RunLoginLoop(TfrmMain &AMainWindow)
{
    // Taken before the first dialog, because a sign-in overwrites both lrDatabase and the DB
    // setting. It stays the same through all rounds: if "kho2" fails after the dialog and is tried
    // again, it still counts as a change from "demoqlkho" and the company is asked for.
    QString remembered = SessionInfo[lrDatabase].toString();
    if (remembered.isEmpty())
        remembered = SysInfoIni().ReadString(kLogin, QStringLiteral("DB"), kDefaultDatabase);
    while (ShowLoginDialog(&AMainWindow)) {
        const QString database = SessionInfo[lrDatabase].toString();
        if (database == QString::fromUtf16(NewDatabaseEntry) || database == QString::fromUtf16(RestoreDatabaseEntry)) {
            // Cleared so that the text of the entry is not left standing as the name of a
            // database.
            SessionInfo[lrDatabase] = QString();
            const TDatabaseManagerMode mode = database == QString::fromUtf16(NewDatabaseEntry)
                                                  ? TDatabaseManagerMode::Create
                                                  : TDatabaseManagerMode::Restore;
            // Whether the manager succeeds or fails, the dialog comes back, and the user signs in
            // to the new or restored database there.
            Guarded([&] { databaseManagerOpener()(mode); });
            continue;
        }
        // An error after the dialog (the company's rows cannot be read, say) is told, and the
        // dialog comes back: the user may try again or give up.
        TSessionStart started = TSessionStart::Failed;
        if (!Guarded([&] { started = startSession(AMainWindow, database, remembered); }))
            continue;
        // Another user may sign in instead of the one whose groups have no company.
        if (started == TSessionStart::GroupWithoutCompany)
            continue;
        if (started == TSessionStart::Started)
            askForAdminPassword(AMainWindow);
        // Choosing no company, or a refused change of company, ends the loop with false; only a
        // started session answers true.
        return started == TSessionStart::Started;
    }
    return false;
}
