#pragma once
// Opens the card form of one card for another form (a list, a lookup, the dispatcher): the class
// comes from OnGetFormCardClass (or the caller names it); a modeless list keeps one open card
// form per class and the next card of that class reuses it. A modal card counts as chosen when
// it closed with OK or saved at least once: a card saved and then cancelled still hands back the
// saved card's details.
#include "controls/QorLookupSeams.h"
#include "db/QorTypes.h"
#include "framework/QorFormRegistry.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class TfrmQorForm;
class TQorConnection;
class TQorSQLLookup;
namespace dac {
class DataSet;
}

using TOnGetCardClass = std::function<void(QObject *ASender, TQorFormClass &ACardClass)>;
using TOnAfterFormCreated = std::function<void(QObject *ASender)>;

class TQorCustomCardDetailsForm : public QObject, public TQorCardDetailsLauncher
{
    Q_OBJECT
public:
    TQorCustomCardDetailsForm(QWidget *AParentForm, QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                              const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 ACardID);
    explicit TQorCustomCardDetailsForm(QObject *AOwner = nullptr);
    ~TQorCustomCardDetailsForm() override;

    // Takes the parameters; with ACreateForm also makes (or, when it holds one, re-creates) the
    // card form.
    void GetParams(QWidget *AParentForm, QObject *AOwner, TQorConnection *AConnection, dac::DataSet *ASQL,
                   const TQorCardDetails &ACardDetails, bool AIsEdit, qint64 ACardID, bool ACreateForm);
    // Opens the card; AClassType: the class, else the one OnGetFormCardClass chooses. Answers
    // false when there is no class; modeless: whether the card is showing; modal: see above.
    bool Execute(QWidget *AParent, bool AIsEasyNew, bool ANotShowModal, bool AMustFreeSQLParam,
                 const TProcBeforeShowForm &AProc = {}, TQorFormClass AClassType = nullptr);
    virtual void DoAfterFormCreated(TfrmQorForm *AForm);
    // For a host that closes a modeless card through it: takes the card's saves and, when it
    // saved or closed with OK, its details; the card goes.
    void DoClose(TfrmQorForm *ASender);

    // A lookup opens cards through this launcher: it becomes the owner.
    void SetOwningLookup(TQorSQLLookup *ALookup) override;
    bool OpenCard(TQorSQLLookup *ALookup, TQorConnection *AConnection, dac::DataSet *ARow,
                  const TQorCardDetails &ACardDetails, bool AIsEdit, QWidget *AParent) override;
    const TQorCardDetails &SavedCardDetails() const override { return CardDetails; }

    bool IsEdit = false;
    dac::DataSet *SQL = nullptr;
    TQorCardDetails CardDetails;
    qint64 CardID = 0;
    TQorConnection *Connection = nullptr;
    TOnGetCardClass OnGetFormCardClass;
    TOnAfterFormCreated OnAfterFormCreated;
    bool AllowUpdateList = true;
    int CountSaved() const { return FCountSaved; }
    TfrmQorForm *Form() const { return FForm; }
    QObject *Owner() const { return FOwner; }
    QWidget *ParentForm() const { return FParentForm; }

private:
    TQorFormClass ChooseClass(TQorFormClass AClassType) const;
    TfrmQorForm *CreateCard(TQorFormClass AClass, QWidget *AParent);
    void TakeResultFrom(TfrmQorForm *AForm);

    QPointer<QWidget> FParentForm;
    QObject *FOwner = nullptr;
    QPointer<TfrmQorForm> FForm;
    int FCountSaved = 0;
};
