#pragma once
// The pieces of the save frame that catalog cards and vouchers share: the number format every
// save writes with, the rollback of a transaction left open, the text of a code control, the
// status-bar texts of who made and changed a record, and the check of a typed code.
#include "db/QorTypes.h"
#include "util/QorFormat.h"

#include <QString>

#include <functional>

class QWidget;
class TQorConnection;
class TfrmQorForm;
namespace dac {
class DataSet;
}

// Runs with the separators ',' (thousands) and '.' (decimals), as every save writes numbers;
// puts the program's separators back at its end. Number boxes read meanwhile still read the
// program's separators (TypingFormatSettings).
class TQorSaveFormatScope
{
public:
    explicit TQorSaveFormatScope(bool AActive);
    ~TQorSaveFormatScope();
    TQorSaveFormatScope(const TQorSaveFormatScope &) = delete;
    TQorSaveFormatScope &operator=(const TQorSaveFormatScope &) = delete;

private:
    bool FActive;
    bool FOwnsTyping = false;
    TQorFormatSettings FSaved;
};

// Rolls back the connection's open transaction, if any; an error of the rollback is dropped
// (nothing more can be done for a transaction the server already ended).
void RollbackOpenTransaction(TQorConnection *AConnection);

// Runs AWrite as the save's whole transaction on the form's connection, again from the start
// when the server gives a run up because it crossed another save; before a new run a new record
// is new again (its ID, and whatever APutBack puts back). Inside the transaction, before AWrite,
// the write gate checks the form's record again with its rows read FOR UPDATE. False when AWrite
// found nothing to save, or when the gate refused the record (rolled back, its message shown).
bool RunSaveTransaction(TfrmQorForm &AForm, const std::function<bool()> &AWrite,
                        const std::function<void()> &APutBack = {});

// The text of a code control (a line edit or an editable combo box); empty for any other.
QString ControlText(const QWidget *AControl);
void SetControlText(QWidget *AControl, const QString &AText);

// The code a copied record proposes: a new code of the kind's table (TABLENAME when the kind has
// none) from its next AUTO_INCREMENT, width 8, made unique among the table's names. The current
// code when the server cannot say.
QString CopiedRecordCode(TQorConnection &AConnection, const TQorCardDetails &ACardDetails, const QString &ACurrentCode);

// Whether the data set holds the field with a value.
bool HasNonNullField(dac::DataSet *ARow, const QString &AField);

// The two status-bar texts of a stored record: "User tạo: " and its creator; its creation and
// change times ("Tạo: ", "Sửa: ", or "Tạo/Sửa: " when both are the same), followed with
// AWithCompany by the name of the row's company in brackets.
struct TQorRecordStatus
{
    QString Creator;
    QString Times;
};
TQorRecordStatus StoredRecordStatus(TQorConnection *AConnection, dac::DataSet *ARow, bool AWithCompany);
// The same for a record being made: the signed-in user and "Thời gian tạo: " now, with the
// working company's name.
TQorRecordStatus NewRecordStatus(bool AWithCompany);

// The check of a typed code before a save. Nothing is checked without a code control, for a
// stored record whose code did not change, or for "#AutoCode" (any case). Otherwise AFreeCode
// gives the free code for the typed one; when they differ a stored record takes its old code
// back (AReuseText, with the typed and the old code), else the free code (ANewText, with the
// typed and the free code, shown only with AConfirm). With AConfirm the control takes the focus
// and the answer is false (the user sees the code before saving); otherwise true.
struct TQorCodeCheck
{
    QWidget *Control = nullptr;
    bool IsEdit = false;
    QString OldCode;
    bool Confirm = true;
    QString ReuseText;
    QString NewText;
};
bool CheckTypedCode(const TQorCodeCheck &ACheck, const std::function<QString(const QString &)> &AFreeCode);
