#include "catalogs/QorPlannedCard.h"

#include "controls/QorEdit.h"

#include <QTabWidget>

namespace {

const QString kPlanPage = QStringLiteral("TabSheet1");

TQorCardDescription WithPlanPage(TQorCardDescription ADescription)
{
    ADescription.Pages.push_back({kPlanPage, QStringLiteral("KẾ HOẠCH")});
    // The save succeeds only when the statement reached the row.
    ADescription.NeedsRow = true;
    ADescription.Stamp = TQorStampRule::Always;
    return ADescription;
}

TQorCardDescription JobDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT VỤ VIỆC");
    s.Fields = {NameField(), CodeField(),
                LookupField(QStringLiteral("JOBCAT_ID"), QStringLiteral("ebtJobCat"), QStringLiteral("Loại vụ việc:"), ctJobCat),
                NoteField(), InactiveField()};
    s.Code = TQorCodeRule::OnNameExit;
    return s;
}

// No field of a department is required; the card proposes no code while the name is typed.
TQorCardDescription DepartmentDescription()
{
    TQorCardDescription s;
    s.Fields = {NameField(QStringLiteral("Tên:"), false), CodeField(QStringLiteral("Mã:"), false), NoteField(),
                InactiveField()};
    s.Code = TQorCodeRule::Control;
    return s;
}

} // namespace

TfrmPlannedCard::TfrmPlannedCard(QWidget *AParent, const TQorCardDescription &ADescription, const TQorPlanTable &APlans)
    : TfrmDescribedCard(AParent, WithPlanPage(ADescription))
    , FPlanTable(APlans)
{
    resize(qMax(width(), 640), qMax(height(), 620));
}

void TfrmPlannedCard::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The plans are there before the base loads a stored card's row, and the plans with it.
    if (!FPlans) {
        FPlans = new TfrmCardPlans(this, FPlanTable);
        FPlans->construct(this, ACardDetails, AConnection);
        FPlans->SetPatent(Page(kPlanPage), true);
    }
    TfrmDescribedCard::DoCreate(AOwner, ACardDetails, AConnection);
}

bool TfrmPlannedCard::DoLoadData()
{
    if (!TfrmDescribedCard::DoLoadData())
        return false;
    FPlans->SetCardDetails(CardDetails());
    FPlans->SetCardID(GetCardID());
    FPlans->SetIsEdit(IsEdit());
    FPlans->DoLoadData();
    return true;
}

bool TfrmPlannedCard::DoRecordData()
{
    if (!RunStatement(BuildStatement()))
        return false;
    FPlans->SetCardID(GetCardID());
    return FPlans->DoRecordData();
}

void TfrmPlannedCard::DoAfterRecord(QObject *ASender, const TQorCardDetails &ACardDetails)
{
    // Only a committed save makes the written plans the stored ones: a second save writes the
    // changes since, not the same days again.
    FPlans->TakeSavedValues();
    TfrmDescribedCard::DoAfterRecord(ASender, ACardDetails);
}

void TfrmPlannedCard::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    TfrmDescribedCard::DoTranCardDetailsCopy(ASender, ADefault);
    FPlans->SetIsEdit(false);
    FPlans->CopyArray();
    ADefault = false;
}

TfrmJobDetails::TfrmJobDetails(QWidget *AParent)
    : TfrmPlannedCard(AParent, JobDescription(), JobPlanTable())
{
    setObjectName(QStringLiteral("frmJobDetails"));
}

TfrmDepartmentDetails::TfrmDepartmentDetails(QWidget *AParent)
    : TfrmPlannedCard(AParent, DepartmentDescription(), DepartmentPlanTable())
{
    // The card carries its own name as caption: the list caption of departments replaces it.
    setObjectName(QStringLiteral("frmDepartmentDetails"));
    setWindowTitle(objectName());
}
