#include "catalogs/QorCompany.h"
#include "util/QorMessageTypes.h"

#include "catalogs/QorCatalogDescriptions.h"
#include "catalogs/QorPictureSql.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorImage.h"
#include "controls/QorMsgBox.h"
#include "db/QorBuiltinAccounts.h"
#include "db/QorCodes.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "framework/QorModalResult.h"
#include "framework/QorWriteGate.h"
#include "platform/dac/DataSet.h"
#include "platform/ui/ModalRunner.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorMainForm.h"
#include "shell/QorSessionInfo.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

namespace {

using namespace MsgType;
constexpr int kPeriodsCommand = 121;
// The second column of the card starts with this field.
const QString kSecondColumnFrom = QStringLiteral("edtREP_PERSON");
constexpr int kColumnShift = 560;

// The maintenance password, typed into a box that shows dots, never the text.
QString AskMaintenancePassword()
{
    QWidget *owner = QApplication::activeModalWidget();
    QInputDialog dialog(owner ? owner : QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Thay thế đơn vị tiền tệ cơ sở của dữ liệu"));
    dialog.setLabelText(QStringLiteral("Nhập mật khẩu hệ thống để chạy lệnh"));
    dialog.setTextEchoMode(QLineEdit::Password);
    return ui::runModal(dialog) == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace

TfrmCompany::TfrmCompany(QWidget *AParent)
    : TfrmDescribedCard(AParent, CompanyDescription())
{
    // The card's own name stands as its caption until the list caption of its kind replaces it.
    setObjectName(QStringLiteral("frmCompany"));
    setWindowTitle(objectName());
    QWidget *page = ProfilePage();
    // Two columns: the identity on the left, the books and the period on the right.
    const int top = Control(kSecondColumnFrom)->y() - 12;
    bool second = false;
    int lowest = 0;
    for (const TQorCardField &field : Description().Fields) {
        second = second || field.Name == kSecondColumnFrom;
        QWidget *control = Control(field.Name);
        if (second)
            control->move(control->x() + kColumnShift, control->y() - top);
        lowest = qMax(lowest, control->geometry().bottom());
    }
    // The period takes the row of the branch flag, which is never shown; its first day the row
    // under it.
    QWidget *period = Control(QStringLiteral("ebtPeriod_ID"));
    const QPoint periodRow = period->pos();
    period->move(Control(QStringLiteral("chbBRANCH"))->pos());
    dedBeginDate = new TQorDateEdit(page);
    dedBeginDate->setObjectName(QStringLiteral("dedBeginDate"));
    dedBeginDate->SetLabelCaption(QStringLiteral("Ngày đầu kỳ:"));
    dedBeginDate->setReadOnly(true);
    dedBeginDate->setGeometry(periodRow.x(), periodRow.y(), 120, 24);
    // The "%" after the income tax goes with it.
    QWidget *tax = Control(QStringLiteral("ebtINCOMETAX"));
    for (QLabel *label : page->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        if (label->text() == QLatin1String("%"))
            label->move(tax->geometry().right() + 6, tax->y() + 3);

    QWidget *currency = Control(QStringLiteral("ebtCURRENCY_ID"));
    currency->resize(currency->width() - 30, currency->height());
    cmdUpdateCurr = new QPushButton(QStringLiteral("."), page);
    cmdUpdateCurr->setObjectName(QStringLiteral("cmdUpdateCurr"));
    cmdUpdateCurr->setToolTip(QStringLiteral("Cập nhật đồng tiền cơ sở cho tất cả các phiếu trong CSDL"));
    cmdUpdateCurr->setGeometry(currency->geometry().right() + 6, currency->y(), 24, 24);
    connect(cmdUpdateCurr, &QPushButton::clicked, this, [this] { Guarded([this] { cmdUpdateCurrClick(); }); });

    QWidget *lastLeft = Control(QStringLiteral("edtEMAIL"));
    for (const TQorCardField &field : Description().Fields)
        if (field.Name == kSecondColumnFrom)
            break;
        else
            lastLeft = Control(field.Name);
    imgPIC = new TQorImage(page);
    imgPIC->setObjectName(QStringLiteral("imgPIC"));
    imgPIC->SetLabelCaption(QStringLiteral("Logo:"));
    imgPIC->setToolTip(QStringLiteral("Nhấp chuột vào đây để chọn ảnh. Nhấp chuột trái để xóa ảnh."));
    imgPIC->setGeometry(lastLeft->x(), lastLeft->geometry().bottom() + 8, 120, 120);

    Edit(QStringLiteral("ebtPeriod_ID"))->OnFound = [this](QObject *, bool) { Guarded([this] { ebtPeriod_IDFound(); }); };
    const int bottom = qMax(imgPIC->geometry().bottom(), lowest);
    resize(kColumnShift + 600, bottom + 160);
}

TfrmCompany::~TfrmCompany()
{
    // Closing the card, saved or not, brings the working company's values up to date.
    if (Connection() && Connection()->Connected() && !Connection()->InTransaction()) {
        try {
            LoadCompanyInfo(Connection());
        } catch (const std::exception &) {
            // The card goes anyway; the values are read again at the next sign-in.
        }
    }
}

TQorEdit *TfrmCompany::Edit(const QString &AName) const
{
    return ControlAs<TQorEdit>(AName);
}

bool TfrmCompany::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    // The base links the cards it saves to companies; a company is no such card.
    AllowRecordCardCard = false;
    TQorSQLLookup *period = Edit(QStringLiteral("ebtPeriod_ID"))->SQLLookup();
    period->CardDetails.CardListCaption = QStringLiteral("DANH MỤC KỲ LÀM VIỆC");
    TQorRightDetails rights;
    GetRights(UserDetails.UserID, kPeriodsCommand, rights);
    period->CardDetails.RightDetails = rights;
    Control(QStringLiteral("ebtPeriod_ID"))->setEnabled(rights.VIEW);
    return true;
}

void TfrmCompany::DoClear()
{
    TfrmDescribedCard::DoClear();
    imgPIC->Clear();
}

bool TfrmCompany::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return true; // a new company has nothing stored to show
    const dac::Field &logo = RowData()->FieldByName(QStringLiteral("PIC"));
    if (!logo.IsNull() && !logo.AsBytes().isEmpty())
        imgPIC->LoadField(logo);
    ebtPeriod_IDFound();
    return true;
}

void TfrmCompany::ebtPeriod_IDFound()
{
    const qint64 id = Edit(QStringLiteral("ebtPeriod_ID"))->SQLLookup()->ID();
    if (id <= 0 || !Connection())
        return;
    auto period = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT DATE FROM tblperiod WHERE ID = %1").arg(id));
    if (!period->IsEmpty())
        dedBeginDate->SetValue(period->Fields(0).AsDateTime().date());
}

QString TfrmCompany::ExtraAssignments() const
{
    // The logo is always written: the logo shown, or an empty one.
    return QStringLiteral(",PIC = ") + SqlPictureValue(imgPIC->HasPicture() ? imgPIC->PictureBytes() : QByteArray());
}

void TfrmCompany::LinkToUserGroup(qint64 ACompanyID)
{
    const int group = UserDetails.GroupID;
    if (group <= 0)
        return;
    // Only this company's link is added: the group's links to the other companies stay.
    auto linked = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT ID FROM tblcardcard WHERE TABLENAME='tblgroup' AND "
                                                               "CARD_ID = %1 AND COMPANY_ID = %2")
                                                    .arg(group)
                                                    .arg(ACompanyID));
    if (!linked->IsEmpty())
        return;
    Connection()->ExecuteDirect(QStringLiteral("INSERT INTO tblcardcard (TABLENAME, CARD_ID, COMPANY_ID) VALUES ('tblgroup', %1, %2)")
                                    .arg(group)
                                    .arg(ACompanyID));
}

bool TfrmCompany::DoRecordData()
{
    FPeriodChanged = Edit(QStringLiteral("ebtPeriod_ID"))->IsDirty();
    RunStatement(BuildStatement());
    const qint64 id = GetCardID();
    CreateCompanyNumbering(*Connection(), int(id));
    LinkToUserGroup(id);
    return true;
}

void TfrmCompany::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    TfrmDescribedCard::DoAfterRecord(ASender, ACardDetails);
    // After the commit: what follows reads the saved company and may close forms, this one too.
    SetModalResult(mrOk);
    const int working = SessionInfo[lrCompanyID].toInt();
    LoadCompanyInfo(Connection());
    if (frmMain) {
        // The window's header and its open centres show the working company as saved now, not
        // as it was read at the sign-in.
        if (working > 0 && GetCardID() == working)
            frmMain->ChangeCompany(*Connection(), working);
        frmMain->UpdateStatusInfo();
        if (FPeriodChanged)
            frmMain->CloseChildForms();
    }
    FPeriodChanged = false;
}

void TfrmCompany::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    TfrmCustomCard::DoTranCardDetailsCopy(ASender, ADefault);
    TQorEdit *name = Edit(QStringLiteral("memNAME"));
    NameTheCopy(name, QStringLiteral("tblcompany"));
    ADefault = false;
}

void TfrmCompany::cmdUpdateCurrClick()
{
    TQorEdit *currency = Edit(QStringLiteral("ebtCURRENCY_ID"));
    const qint64 id = currency->SQLLookup()->ID();
    // Every voucher and order it would change is written by this card: its command's right to edit,
    // and each one's own lock and its period's, as their saves check them; asked before the
    // password and again inside the change, with the rows read FOR UPDATE.
    QList<TQorWriteRequest> requests;
    for (const QString table : {QStringLiteral("tblinvoiceheader"), QStringLiteral("tblorderheader")}) {
        TQorWriteRequest request =
            WriteRequestForCommand(*Connection(), CardDetails().CommandInfo.COMMAND_ID, table, TQorWriteAction::Edit);
        request.Voucher = true;
        if (id > 0)
            request.IdsSql = QStringLiteral("SELECT ID FROM %1 WHERE NOT (CURRENCY_ID <=> %2)").arg(table).arg(id);
        if (!::PassWriteGate(*Connection(), request))
            return;
        requests << request;
    }
    if (AskMaintenancePassword() != MaintenancePassword()) {
        MsgBox(QStringLiteral("Mật khẩu không đúng."), kError);
        return;
    }
    if (id <= 0) {
        MsgBox(QStringLiteral("Bạn chưa chọn đồng tiền cơ sở."), kError);
        return;
    }
    TQorConnection &cnn = *Connection();
    TQorWriteVerdict refusal;
    const bool done = RunGatedWrite(cnn, requests[0], TQorGatePass::AllOrNothing, [&](const TQorWriteVerdict &AVouchers) {
        TQorWriteRequest orders = requests[1];
        orders.LockRows = true;
        refusal = CheckWrite(cnn, orders);
        if (!refusal.Passed())
            return false;
        for (const auto &[table, ids] : {std::pair{QStringLiteral("tblinvoiceheader"), AVouchers.Allowed},
                                         std::pair{QStringLiteral("tblorderheader"), refusal.Allowed}})
            if (!ids.isEmpty())
                cnn.ExecuteDirect(QStringLiteral("UPDATE %1 SET CURRENCY_ID=%2 WHERE ID IN (%3);").arg(table).arg(id).arg(IdListText(ids)));
        return true;
    });
    ShowRefusal(refusal);
    if (!done)
        return;
    // The edit shows the currency's code; the message names the currency.
    const QString name = GetSqlValue(*Connection(), QStringLiteral("SELECT NAME FROM tblcurrency WHERE ID=%1").arg(id)).toString();
    MsgBox(QStringLiteral("Đã cập nhật toàn bộ đồng tiền của các phiếu về \"%1\".").arg(name), kInformation);
}
