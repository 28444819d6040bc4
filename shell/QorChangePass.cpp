/*
 * Builds the password form in code and saves the new password of the signed-in user. DoCreate
 * hands the connection to the transaction card, and DoDirty decides whether the record button is
 * enabled. That button leads to QorTransCard1Select, which checks the old password against the
 * stored hash, writes the hash of the new one and then brings the session's copy up to date.
 */
#include "shell/QorChangePass.h"
#include "util/QorMessageTypes.h"

#include "controls/QorEdit.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "db/QorPasswords.h"
#include "framework/QorCardRecord.h"
#include "framework/QorModalResult.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorTransCard.h"
#include "platform/core/Secrets.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace MsgType;

// Column and size are fixed here, so a caller chooses only the row; the three rows lie 32 apart
// (50, 82, 114).
TQorEdit *passwordEdit(QWidget *AParent, const char *AName, const QString &ACaption, int y)
{
    auto *edit = PlaceControl(new TQorEdit(AParent), AName, 170, y, 220, 24);
    edit->SetLabelCaption(ACaption);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TfrmChangePass::TfrmChangePass(QWidget *AParent)
    : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmChangePass"));
    setWindowTitle(QStringLiteral("ĐỔI MẬT KHẨU"));
    resize(420, 215);
    lbTitle = PlaceControl(new QLabel(QStringLiteral("ĐỔI MẬT KHẨU"), this), "lbTitle", 20, 10, 380, 28);
    QFont title = lbTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lbTitle->setFont(title);
    lbTitle->setAlignment(Qt::AlignCenter);
    edtOldPass = passwordEdit(this, "edtOldPass", QStringLiteral("Mật khẩu cũ:"), 50);
    edtNewPass = passwordEdit(this, "edtNewPass", QStringLiteral("Mật khẩu mới:"), 82);
    edtReenterNewPass = passwordEdit(this, "edtReenterNewPass", QStringLiteral("Nhập lại mật khẩu mới:"), 114);

    QorTransCard1 = new TQorTransCard(this);
    QorTransCard1->OnSelect = [this](QObject *ASender, bool &ADefault) { QorTransCard1Select(ASender, ADefault); };
    QorCardRecord1 = new TQorCardRecord(this);
    QorCardRecord1->setObjectName(QStringLiteral("QorCardRecord1"));
    QorCardRecord1->SetTransCard(QorTransCard1);
    QorCardRecord1->SetOrientation(blHorizontal);
    QorCardRecord1->RecordButton()->setText(QStringLiteral("&Lưu"));
    QorCardRecord1->move(width() - QorCardRecord1->width() - 10, 160);
    SetCancelButton(QorCardRecord1->CloseButton());
    edtOldPass->setFocus();
}

TfrmChangePass::~TfrmChangePass() = default;

void TfrmChangePass::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    QorTransCard1->CardDetails = ACardDetails;
    QorTransCard1->Connection = AConnection;
    // Applies the button rule once for the opening state, before anything is typed.
    DoDirty(this, false);
}

void TfrmChangePass::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    // Starts from the buttons enabled now, so that only the select button changes and the others
    // keep their state.
    TQorCardRecord::TButtonSet enabled = QorCardRecord1->EnabledButtons();
    if (edtNewPass->text() == edtReenterNewPass->text())
        enabled.insert(TQorCardRecord::cbtSelect);
    else
        enabled.remove(TQorCardRecord::cbtSelect);
    QorCardRecord1->SetEnabledButtons(enabled);
}

void TfrmChangePass::QorTransCard1Select(QObject *, bool &ADefault)
{
    // Cleared before the checks, so that the card's default handling is off on the early returns
    // as well; this method does the saving itself.
    ADefault = false;
    TQorConnection &cnn = *Connection();
    const int userID = SessionInfo[lrUserID].toInt();
    // The password in use is the one stored now: another administrator may have set it since
    // the sign-in.
    const auto stored = ExecuteOrRaise(cnn, QStringLiteral("SELECT PASSWORD FROM tbluser WHERE ID = %1").arg(userID));
    // Eof is tested first, so the field is not read when the user's row is gone. A missing row and
    // a wrong password give the same message.
    if (stored->Eof() || !VerifyPassword(edtOldPass->text(), stored->Fields(0).AsString())) {
        MsgBox(QStringLiteral("Mật khẩu hiện tại không đúng."), kError);
        edtOldPass->setFocus();
        SetModalResult(mrNone);
        return;
    }
    // The rule of DoDirty again, tested at the moment of saving, so that the save does not depend
    // on the button's state.
    if (edtNewPass->text() != edtReenterNewPass->text()) {
        MsgBox(QStringLiteral("Mật khẩu nhập lại không khớp."), kError);
        edtReenterNewPass->setFocus();
        SetModalResult(mrNone);
        return;
    }
    const QString password = edtNewPass->text();
    qor::Secrets::add(password);
    cnn.ExecuteDirect(QStringLiteral("UPDATE tbluser SET PASSWORD='%1' WHERE ID=%2")
                          .arg(SqlEscape(HashPassword(password)), IntToSqlStr(quint32(userID), false)));
    MsgBox(QStringLiteral("Đã thay đổi mật khẩu thành công!"), kInformation);
    // The session holds the password as typed, not its hash; set last, after the update has been
    // sent.
    SessionInfo[lrPassword] = password;
}
