/*
 * Builds a report dialog for a single trading object out of two existing forms: a filter form cut
 * down to period, object and account, and an options form whose title and template come from one
 * tblpanel row. GetClassFilterForm ties the two together. On printing, DoPrint checks the input,
 * saves the filter choices, gathers them into one TQorReportVars and runs the report, then keeps
 * the dialog open. The object's ID travels through the settings file between DoSaveInfo and
 * DoLoadInfo, so both must use the same key.
 */
#include "reports/forms/QorCustomReportObjectOptions.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorRadioGroup.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDatabase.h"
#include "framework/QorFormRegistry.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/forms/QorCustomReportOptions.h"

#include <QCheckBox>

namespace {

constexpr int kAccountCommand = 148;

} // namespace

TfrmObjectReportFilter::TfrmObjectReportFilter(QWidget *AParent) : TfrmFilterBuilder(AParent)
{
    setObjectName(QStringLiteral("frmObjectReportFilter"));
}

void TfrmObjectReportFilter::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmFilterBuilder::DoCreate(AOwner, ACardDetails, AConnection);
    // The base form places its choosers first; this pass then hides all but the two this dialog
    // needs, and those are moved into the freed space.
    for (const TChooser &c : Choosers())
        if (c.Control != ebtObject && c.Control != ebtAccount)
            c.Control->hide();
    grpUnit->hide();
    chkShowValue->hide();
    ebtPackage->hide();
    ebtS_P_PERSON->hide();
    ebtObject->move(120, 118);
    ebtObject->SetLabelCaption(QStringLiteral("Đối tượng:"));
    ebtObject->setToolTip(QStringLiteral("Nhập tên đơn vị. Nhấn phím TAB để tìm."));
    ebtObject->SetAllowMultiSelect(false);
    ebtAccount->move(120, 146);
    ebtAccount->SetAllowMultiSelect(false);
    // The account matters to the liabilities detail alone; its saved choice travels all the same.
    ebtAccount->setVisible(CardDetails().CommandInfo.COMMAND_ID == kAccountCommand);
}

void TfrmObjectReportFilter::DoLoadInfo()
{
    TfrmFilterBuilder::DoLoadInfo();
    // The picker starts on the customers; its pick list switches to suppliers or employees.
    if (ebtObject->SQLLookup()->CardType() == ctUnknown)
        ebtObject->SQLLookup()->SetCardType(ctCustomer);
    // Without a settings file the object picker still has its customer default from above, but no
    // saved choice is restored.
    TIniFile *file = SettingsFile();
    if (!file)
        return;
    const int account = file->ReadInteger(kStockReportSection, QStringLiteral("edtAccount"), 0);
    const int object = file->ReadInteger(kStockReportSection, QStringLiteral("ebtOBJECT_ID"), 0);
    // A missing key reads as 0 and leaves its picker alone. For a saved ID the lookup is switched
    // on before the ID is handed to it.
    for (auto [edit, id] : {std::pair{ebtAccount, account}, std::pair{ebtObject, object}})
        if (id > 0) {
            edit->SQLLookup()->SetEnableSQLLookup(true);
            edit->SQLLookup()->SetID(id);
        }
}

void TfrmObjectReportFilter::DoSaveInfo()
{
    TfrmFilterBuilder::DoSaveInfo();
    // The ID is narrowed to int because the settings file is read back with ReadInteger.
    if (TIniFile *file = SettingsFile())
        file->WriteInteger(kStockReportSection, QStringLiteral("ebtOBJECT_ID"), int(ebtObject->SQLLookup()->CardDetails.ID));
}

TfrmCustomReportObjectOptions::TfrmCustomReportObjectOptions(QWidget *AParent) : TfrmReportOptions(AParent)
{
    setObjectName(QStringLiteral("frmCustomReportObjectOptions"));
}

void TfrmCustomReportObjectOptions::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmReportOptions::DoCreate(AOwner, ACardDetails, AConnection);
    std::unique_ptr<TQorQuery> panel;
    if (Connection())
        Connection()->Execute(QStringLiteral("SELECT * FROM tblpanel WHERE COMMAND_ID = ")
                                  + QString::number(CardDetails().CommandInfo.COMMAND_ID),
                              nullptr, &panel);
    // Only the first row counts. With no connection or no row for the command, both fields are
    // emptied rather than left with earlier text.
    const bool found = panel && !panel->Eof();
    OptionForm()->edtTitle->setText(found ? panel->FieldByName(QStringLiteral("TITLE")).AsString() : QString());
    OptionForm()->ebtReportFile->setText(found ? panel->FieldByName(QStringLiteral("FILE")).AsString() : QString());
}

TQorReportVars TfrmCustomReportObjectOptions::ReportVarsForPrint(bool ADesign, bool APreview)
{
    // Only the two dates are taken from the filter form's own record; the other fields are filled
    // below.
    const TQorReportVars filters = FilterForm()->GetReportVars();
    TQorReportVars v;
    // Designing wins over previewing: with both flags true the action is apDesign, and with
    // neither it is apPrint.
    v.ActionPrint = {ADesign ? apDesign : APreview ? apPrintPreview : apPrint};
    v.Design = ADesign;
    v.Date1 = filters.Date1;
    v.Date2 = filters.Date2;
    v.ReportID = CardDetails().CommandInfo.COMMAND_ID;
    v.Title = OptionForm()->edtTitle->text();
    // No report variant names the template: the panel's own path is resolved as a variant's is.
    v.ReportFile = GetReportFilePath(OptionForm()->ebtReportFile->text());
    // One chooser result goes to both fields, so Account and CardDetails1, like Objects and
    // CardDetails2 below, cannot differ.
    v.Account = v.CardDetails1 = ChooserCardDetails(FilterForm()->ebtAccount);
    v.Objects = v.CardDetails2 = ChooserCardDetails(FilterForm()->ebtObject);
    v.CardDetails = CardDetails();
    return v;
}

void TfrmCustomReportObjectOptions::DoPrint(TQorActionPrint AActionPrint)
{
    // A true answer means something required is missing, and it ends the run before anything is
    // saved.
    if (DoCheckEmpty())
        return;
    // Saved before the run, so the choices are kept even when the report fails with an exception.
    FilterForm()->DoSaveInfo();
    RunReport(this, ReportVarsForPrint(AActionPrint == apDesign, AActionPrint == apPrintPreview));
    // Clears the result set by the print button, so the dialog stays open for another run.
    SetModalResult(mrNone);
}

void RegisterCustomReportObjectOptions()
{
    RegisterFormClass(&TfrmCustomReportObjectOptions::staticMetaObject);
    RegisterFormClass(&TfrmObjectReportFilter::staticMetaObject);
}
