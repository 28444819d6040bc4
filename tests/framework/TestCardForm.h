/*
 * Notes in calls the name of each command handled, so that a test can read back what ran and in
 * what order. The constructor joins both bars to one TQorTransCard; DoCreate then gives that
 * component the card's details and its handlers, limits the buttons to the user's rights and loads
 * the name. DoDirty, a load and a completed save all end in UpdateRecordButton, which keeps the
 * record button in step with the dirty state. Setting failInCreate or failOn beforehand makes
 * creation or one command throw.
 */
#pragma once
// A small card form on the base form, as the card forms of the program are built: a required
// name, a check box, the command bar, the record bar, one command component for both, and the
// shortcut actions. Its save only counts.
#include "controls/QorCheckBox.h"
#include "controls/QorEdit.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCommandRights.h"
#include "framework/QorForm.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransCard.h"

#include <QPushButton>
#include <QStringList>

class TestCardForm : public TfrmQorForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TestCardForm(QWidget *AParent = nullptr)
        : TfrmQorForm(AParent)
    {
        edtNAME = new TQorEdit(this);
        edtNAME->setGeometry(100, 10, 200, 22);
        edtNAME->SetLabelCaption(QStringLiteral("Tên"));
        edtNAME->SetAllowEmpty(false);
        chkINACTIVE = new TQorCheckBox(QStringLiteral("Ngừng theo dõi"), this);
        chkINACTIVE->setGeometry(100, 40, 200, 22);
        bar = new TQorCardButtons(this);
        bar->move(0, 300);
        record = new TQorCardRecord(this);
        record->move(560, 300);
        tranCard = new TQorTransCard(this);
        bar->SetTransCard(tranCard);
        record->SetTransCard(tranCard);
        CreateCardButtonActions(this, bar, [this] { calls << QStringLiteral("close"); close(); });
    }

    void DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection) override
    {
        TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
        calls << QStringLiteral("DoCreate");
        // Thrown once the base part exists and the step is logged, but before a handler is set or
        // the name is loaded, so the test meets a half-built form.
        if (failInCreate)
            throw std::runtime_error("hỏng khi tạo");
        tranCard->CardDetails = CardDetails();
        // The name is captured by value because the returned handlers run after this function has
        // ended.
        const auto record = [this](const QString &name) {
            return [this, name](QObject *, bool &) { Handle(name); };
        };
        tranCard->OnNew = record(QStringLiteral("new"));
        tranCard->OnNewEasy = record(QStringLiteral("neweasy"));
        tranCard->OnEdit = record(QStringLiteral("edit"));
        tranCard->OnRefresh = record(QStringLiteral("refresh"));
        tranCard->OnPrint = record(QStringLiteral("print"));
        tranCard->OnHelp = record(QStringLiteral("help"));
        // With failOn set to "delete", Handle throws first and deleted keeps the value the caller
        // gave it.
        tranCard->OnDelete = [this](QObject *, bool &, bool &deleted) {
            Handle(QStringLiteral("delete"));
            deleted = true;
        };
        tranCard->OnSelect = [this](QObject *, bool &) { Save(); };
        bar->SetEnabledButtons(CardButtonsAllowed(CardDetails().RightDetails));
        bar->SetVisibleButtons({cbtNew, cbtNewEasy, cbtEdit, cbtDelete, cbtRefresh, cbtPrint, cbtHelp, cbtSelect,
                                cbtCancel});
        DoUpdateData(GetCardID(), IsEdit());
    }

    void DoUpdateData(qint64, bool) override
    {
        // Filling the field is a load, not a user's edit, so it is done between the SetNotDirty
        // calls and the dirty marks are cleared before the button is worked out.
        SetNotDirty(true);
        edtNAME->setText(IsEdit() ? QStringLiteral("Khách lẻ") : QString());
        SetNotDirty(false);
        ClearDirtyAll();
        UpdateRecordButton();
    }

    void DoDirty(QObject *ASender, bool AIsDirty) override
    {
        TfrmQorForm::DoDirty(ASender, AIsDirty);
        UpdateRecordButton();
    }

    // The record button works only on a change the user may save.
    void UpdateRecordButton()
    {
        const TQorRightDetails &rights = CardDetails().RightDetails;
        // A new card is judged by INSERT and a stored one by EDIT: with INSERT off and EDIT on, a
        // changed new card still cannot be recorded, unless NotCheckRights is set.
        const bool mayWrite = rights.NotCheckRights || (IsEdit() ? rights.EDIT : rights.INSERT);
        record->RecordButton()->setEnabled(IsDirty() && mayWrite);
    }

    void Save()
    {
        // A required field left empty ends the save here, with the count, the log and the dirty
        // state untouched.
        if (DoCheckEmpty())
            return;
        ++CountSaved;
        calls << QStringLiteral("saved");
        ClearDirtyAll();
        UpdateRecordButton();
    }

    void Handle(const QString &name)
    {
        // Logged before the throw, so a command that fails still shows in calls.
        calls << name;
        if (name == failOn)
            throw std::runtime_error("lỗi trong xử lý");
    }

    TQorEdit *edtNAME;
    TQorCheckBox *chkINACTIVE;
    TQorCardButtons *bar;
    TQorCardRecord *record;
    TQorTransCard *tranCard;
    QStringList calls;
    QString failOn;
    bool failInCreate = false;
};
