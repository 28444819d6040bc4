/*
 * Adds two checked job lists to the inherited filter page and carries the choice into the settings
 * file, the report variables and the check for empty lists. Saving, reporting and checking all
 * read a list through Checked, so they work on freshly rebuilt lists. The dialog reaches the lists
 * through JobFilter: DoCreate forbids them to be empty, and DoCheckEmpty raises an error when one
 * has no IDs. The overrides run their base first and then add their own part.
 */
#include "reports/forms/QorReportOptions2.h"

#include "controls/QorCheckListEdit.h"
#include "controls/QorChoiceDate.h"
#include "controls/QorEditBtn.h"
#include "controls/QorSQLLookup.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "reports/forms/QorReportSettingsLists.h"

namespace {

const QString kReceive = QStringLiteral("JOBRECEIVE");
const QString kIssue = QStringLiteral("JOBISSUE");

TQorCheckListEdit *JobList(QWidget *APage, const char *AName, const QString &ACaption, int ATop)
{
    auto *list = PlaceControl(new TQorCheckListEdit(APage), AName, 120, ATop, 320, 24);
    list->SetLabelCaption(ACaption);
    list->setToolTip(QStringLiteral("Chọn ít nhất 1 mã vụ việc"));
    list->TextDelimiter = QStringLiteral(",");
    list->SQLLookup()->ShowSelectAll = true;
    return list;
}

// The checked jobs of a list, its lists rebuilt first.
TQorCardDetails Checked(TQorCheckListEdit *AList)
{
    AList->UpdateListStrings(true);
    return AList->CardDetails();
}

} // namespace

TfrmFilterBuilder2::TfrmFilterBuilder2(QWidget *AParent) : TfrmFilterBuilder(AParent)
{
    setObjectName(QStringLiteral("frmFilterBuilder2"));
    // The base constructor has already made the date chooser, so its parent is the page the new
    // lists must join.
    QWidget *page = QorChoiceDate1->parentWidget();
    // The two lists take the single job chooser's place and the row below the departments.
    cklJobReceive = JobList(page, "cklJobReceive", QStringLiteral("Vụ việc Nhập:"), ebtJob->y());
    cklJobIssue = JobList(page, "cklJobIssue", QStringLiteral("Vụ việc Xuất:"), cklDep->y() + 28);
    ebtJob->hide();
}

QString TfrmFilterBuilder2::Section() const
{
    // The name is the command's number in decimal: command 57 keeps its jobs under [57]. Loading
    // and saving must both use it to meet the same keys.
    return QString::number(CardDetails().CommandInfo.COMMAND_ID);
}

void TfrmFilterBuilder2::DoLoadInfo()
{
    TfrmFilterBuilder::DoLoadInfo();
    TIniFile *file = SettingsFile();
    for (const auto &[list, key] : {std::pair{cklJobReceive, kReceive}, std::pair{cklJobIssue, kIssue}}) {
        TQorSQLLookup &lookup = *list->SQLLookup();
        lookup.SetConnection(Connection());
        lookup.SetCardType(ctJob);
        lookup.EnableCheck = true;
        lookup.SetEnableSQLLookup(true);
        // An entry that is no list of IDs comes back as an empty string and is passed on like any
        // other value.
        if (file)
            lookup.SetListIDs(ReadSettingsIdList(*file, Section(), key));
    }
}

void TfrmFilterBuilder2::DoSaveInfo()
{
    TfrmFilterBuilder::DoSaveInfo();
    TIniFile *file = SettingsFile();
    if (!file)
        return;
    file->WriteString(Section(), kReceive, Checked(cklJobReceive).ListIDs);
    file->WriteString(Section(), kIssue, Checked(cklJobIssue).ListIDs);
}

TQorReportVars TfrmFilterBuilder2::GetReportVars()
{
    TQorReportVars v = TfrmFilterBuilder::GetReportVars();
    // Each target points into v, so the writes below fill the record that is returned. Only the
    // three lists are replaced; the other fields of both card records stay as the base left them.
    for (const auto &[list, target] : {std::pair{cklJobReceive, &v.CardDetails1}, std::pair{cklJobIssue, &v.CardDetails2}}) {
        const TQorCardDetails jobs = Checked(list);
        target->ListIDs = jobs.ListIDs;
        target->ListNames = jobs.ListNames;
        target->ListCODEs = jobs.ListCODEs;
    }
    return v;
}

TfrmReportOptions2::TfrmReportOptions2(QWidget *AParent) : TfrmReportOptions(AParent)
{
    setObjectName(QStringLiteral("frmReportOptions2"));
}

TfrmFilterBuilder2 *TfrmReportOptions2::JobFilter() const
{
    // Null when there is no filter form or it is of another class, so callers test the result.
    return qobject_cast<TfrmFilterBuilder2 *>(FilterForm());
}

void TfrmReportOptions2::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmReportOptions::DoCreate(AOwner, ACardDetails, AConnection);
    if (TfrmFilterBuilder2 *jobs = JobFilter()) {
        jobs->cklJobReceive->SetAllowEmpty(false);
        jobs->cklJobIssue->SetAllowEmpty(false);
    }
}

bool TfrmReportOptions2::DoCheckEmpty()
{
    if (TfrmReportOptions::DoCheckEmpty())
        return true;
    TfrmFilterBuilder2 *jobs = JobFilter();
    if (!jobs)
        return false;
    // With both lists empty only this one is named, because the throw skips the second test.
    if (Checked(jobs->cklJobReceive).ListIDs.isEmpty())
        throw qor::Error(QStringLiteral("Phải chọn ít nhất 1 đối tượng \"Vụ việc Nhập\"."));
    if (Checked(jobs->cklJobIssue).ListIDs.isEmpty())
        throw qor::Error(QStringLiteral("Phải chọn ít nhất 1 đối tượng \"Vụ việc Xuất\"."));
    return false;
}

void RegisterReportOptions2()
{
    RegisterFormClass(&TfrmReportOptions2::staticMetaObject);
    RegisterFormClass(&TfrmFilterBuilder2::staticMetaObject);
}
