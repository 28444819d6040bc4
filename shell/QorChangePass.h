#pragma once
// The signed-in user changes his own password: the password in use, the new one twice. The new
// password is stored as its hash, never as typed; the record button is enabled only while the new
// password and its repetition agree.
#include "framework/QorForm.h"

class QLabel;
class TQorCardRecord;
class TQorEdit;
class TQorTransCard;

class TfrmChangePass : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfrmChangePass(QWidget *AParent = nullptr);
    ~TfrmChangePass() override;

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override;
    void DoDirty(QObject *ASender, bool AIsDirty) override;
    // The save of the record button.
    void QorTransCard1Select(QObject *ASender, bool &ADefault);

    QLabel *lbTitle = nullptr;
    TQorEdit *edtOldPass = nullptr;
    TQorEdit *edtNewPass = nullptr;
    TQorEdit *edtReenterNewPass = nullptr;
    TQorTransCard *QorTransCard1 = nullptr;
    TQorCardRecord *QorCardRecord1 = nullptr;
};
