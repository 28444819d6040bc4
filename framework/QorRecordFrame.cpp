#include "framework/QorRecordFrame.h"
#include "util/QorMessageTypes.h"

#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "db/QorRetriedTransaction.h"
#include "framework/QorForm.h"
#include "framework/QorRecordForm.h"
#include "platform/core/QorError.h"
#include "util/QorUtilsDates.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using namespace MsgType;

} // namespace

TQorSaveFormatScope::TQorSaveFormatScope(bool AActive)
    : FActive(AActive), FSaved(FormatSettings())
{
    if (FActive) {
        // What the user typed keeps its separators; an outer save's scope already holds them.
        FOwnsTyping = &TypingFormatSettings() == &FormatSettings();
        if (FOwnsTyping)
            SetTypingFormatSettings(&FSaved);
        FormatSettings().ThousandSeparator = u',';
        FormatSettings().DecimalSeparator = u'.';
    }
}

TQorSaveFormatScope::~TQorSaveFormatScope()
{
    if (FActive) {
        FormatSettings().ThousandSeparator = FSaved.ThousandSeparator;
        FormatSettings().DecimalSeparator = FSaved.DecimalSeparator;
        if (FOwnsTyping)
            SetTypingFormatSettings(nullptr);
    }
}

void RollbackOpenTransaction(TQorConnection *AConnection)
{
    try {
        if (AConnection && AConnection->Connected() && AConnection->InTransaction())
            AConnection->Rollback();
    } catch (const std::exception &) {
    }
}

bool RunSaveTransaction(TfrmQorForm &AForm, const std::function<bool()> &AWrite, const std::function<void()> &APutBack)
{
    TQorConnection *cnn = AForm.Connection();
    if (!cnn)
        throw qor::Error(QStringLiteral("Chưa kết nối tới cơ sở dữ liệu."));
    auto *record = dynamic_cast<TfrmRecordForm *>(&AForm);
    if (record && !record->TakePendingNumbers())
        return false;
    const qint64 idBefore = AForm.GetCardID();
    AForm.HasID = true;
    // The gate is asked again as the transaction's first step, whatever the form asked before
    // its questions: the record's row, the voucher's own lock and its period (for a new voucher
    // the period it goes into) are read FOR UPDATE, so a lock another client sets meanwhile is
    // either seen here or waits until the save has committed. A road that reached here without
    // asking the gate meets it here too.
    TQorWriteVerdict verdict;
    const bool written = RunRetriedTransaction(
        *cnn,
        [&] {
            if (record) {
                TQorWriteRequest request = record->WriteRequest(record->SaveAction());
                request.LockRows = true;
                // The form's own word on a locked working period came before the transaction.
                request.FormChecksNewPeriod = false;
                verdict = CheckWrite(*cnn, request);
                if (!verdict.Passed())
                    return false;
            }
            return AWrite();
        },
        [&] {
            if (!AForm.IsEdit())
                AForm.SetCardID(idBefore);
            if (APutBack)
                APutBack();
            AForm.HasID = true;
        });
    // Shown once the transaction is rolled back, so no row stays locked while the user reads it.
    ShowRefusal(verdict);
    return written;
}

QString ControlText(const QWidget *AControl)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(AControl))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(AControl))
        return combo->currentText();
    return QString();
}

void SetControlText(QWidget *AControl, const QString &AText)
{
    if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        edit->setText(AText);
    else if (auto *combo = qobject_cast<QComboBox *>(AControl))
        combo->setEditText(AText);
}

QString CopiedRecordCode(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QString &ACurrentCode)
{
    try {
        QString table = CardTableNames[ACardDetails.CardType].toString();
        if (table.isEmpty())
            table = ACardDetails.TABLENAME;
        const QString code = GetNewCardCode(AConnection, table, QStringLiteral("CODE"), ACurrentCode, QString(), 8, -1);
        return GetUniqueName(AConnection, code, table);
    } catch (const std::exception &) {
        // The copy keeps the code on screen; the save's code check still guards it.
        return ACurrentCode;
    }
}

bool HasNonNullField(dac::DataSet *ARow, const QString &AField)
{
    return ARow && ARow->HasField(AField) && !ARow->FieldByName(AField).IsNull();
}

TQorRecordStatus StoredRecordStatus(TQorConnection *AConnection, dac::DataSet *ARow, bool AWithCompany)
{
    TQorRecordStatus status;
    if (AConnection && HasNonNullField(ARow, QStringLiteral("USER_ID"))) {
        const QVariant name = GetSqlValue(*AConnection, QStringLiteral("SELECT NAME FROM tbluser WHERE ID=%1")
                                                            .arg(ARow->FieldByName(QStringLiteral("USER_ID")).AsLargeInt()));
        if (name.isValid() && !name.isNull())
            status.Creator = QStringLiteral("User tạo: ") + name.toString();
    }
    const bool hasCreated = HasNonNullField(ARow, QStringLiteral("CREATEDTIME"));
    const bool hasModified = HasNonNullField(ARow, QStringLiteral("MODIFYTIME"));
    const QDateTime created = hasCreated ? ARow->FieldByName(QStringLiteral("CREATEDTIME")).AsDateTime() : QDateTime();
    const QDateTime modified = hasModified ? ARow->FieldByName(QStringLiteral("MODIFYTIME")).AsDateTime() : QDateTime();
    QString &times = status.Times;
    if (hasCreated && hasModified && created == modified) {
        times = QStringLiteral("Tạo/Sửa: ") + DateTimeText(created);
    } else {
        if (hasCreated)
            times = QStringLiteral("Tạo: ") + DateTimeText(created);
        if (hasModified) {
            if (!times.isEmpty())
                times += QStringLiteral(" - ");
            times += QStringLiteral("Sửa: ") + DateTimeText(modified);
        }
    }
    if (AWithCompany && AConnection && HasNonNullField(ARow, QStringLiteral("COMPANY_ID"))) {
        const QVariant company = GetSqlValue(*AConnection, QStringLiteral("SELECT NAME FROM tblcompany WHERE ID=%1")
                                                               .arg(ARow->FieldByName(QStringLiteral("COMPANY_ID")).AsLargeInt()));
        if (company.isValid() && !company.isNull())
            times += QStringLiteral(" [") + company.toString() + QLatin1Char(']');
    }
    return status;
}

TQorRecordStatus NewRecordStatus(bool AWithCompany)
{
    TQorRecordStatus status;
    status.Creator = QStringLiteral("User tạo: ") + UserDetails.UserName;
    status.Times = QStringLiteral("Thời gian tạo: ") + DateTimeText(QDateTime::currentDateTime());
    if (AWithCompany)
        status.Times += QStringLiteral(" [") + CurrentCompanyName + QLatin1Char(']');
    return status;
}

bool CheckTypedCode(const TQorCodeCheck &ACheck, const std::function<QString(const QString &)> &AFreeCode)
{
    const QString typed = ControlText(ACheck.Control);
    if (!ACheck.Control || (ACheck.IsEdit && typed == ACheck.OldCode) ||
        typed.compare(QStringLiteral("#AutoCode"), Qt::CaseInsensitive) == 0)
        return true;
    QString free = AFreeCode(typed);
    if (free == typed)
        return true;
    // An empty code is no code another row has: a new row takes the next free one and the save
    // goes on, rather than being told that "" is taken.
    if (typed.trimmed().isEmpty() && !(ACheck.IsEdit && !ACheck.OldCode.isEmpty())) {
        SetControlText(ACheck.Control, free);
        return true;
    }
    if (ACheck.IsEdit && !ACheck.OldCode.isEmpty()) {
        free = ACheck.OldCode;
        MsgBox(ACheck.ReuseText.arg(typed, ACheck.OldCode), kWarning);
    } else if (ACheck.Confirm) {
        MsgBox(ACheck.NewText.arg(typed, free), kWarning);
    }
    SetControlText(ACheck.Control, free);
    if (ACheck.Confirm) {
        ACheck.Control->setFocus();
        return false;
    }
    return true;
}
