/*
 * Lets the user choose how a voucher is printed and turns the choices into one TQorReportVars
 * record. SetupPrintOptions has to run first: through DoSetConnectionToCtrls it empties the
 * record, reads the settings and builds the embedded variant page, so SetReportVars and
 * SetOptionsTransTypeID belong after it. The record button leads to QorTransCard1Select, which
 * saves the page if the user may edit it, copies page and controls into FReportVars, stores the
 * settings and calls the callback if one is set. QorTransCard1Print fills the record without
 * touching settings or callback.
 */
#include "reports/forms/QorPrintInvoiceOptions.h"

#include "controls/QorRadioGroup.h"
#include "controls/QorSpinEdit.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "controls/QorEdit.h"
#include "framework/QorFormRegistry.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/QorReportMod.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "shell/QorSessionInfo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("STOCKRECEIVE");

} // namespace

TfrmPrintInvoiceOptions::TfrmPrintInvoiceOptions(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmPrintInvoiceOptions"));
    setWindowTitle(QStringLiteral("TÙY CHỌN IN CHỨNG TỪ"));
    resize(1020, 700);
    // The card prints; it has no catalog row to make, delete or print.
    tstProfile = AddProfilePage(pclDetails);
    auto *profile = new QFormLayout(tstProfile);
    spCopies = new TQorSpinEdit(tstProfile);
    spCopies->setObjectName(QStringLiteral("spCopies"));
    spCopies->setRange(0, 99);
    spCopies->setValue(1);
    profile->addRow(QStringLiteral("Số liên in:"), spCopies);
    PrintOptions = new TQorRadioGroup(tstProfile);
    PrintOptions->setObjectName(QStringLiteral("PrintOptions"));
    PrintOptions->setTitle(QStringLiteral("Tùy chọn in"));
    // The items must stand in the order of TQorActionPrint, because QorTransCard1Select casts the
    // item index straight to that type.
    PrintOptions->SetItems({QStringLiteral("Print Preview"), QStringLiteral("Print - In"), QStringLiteral("Sửa - Design")});
    PrintOptions->SetItemIndex(0);
    profile->addRow(PrintOptions);

    tabOPTIONS = new QWidget;
    tabOPTIONS->setObjectName(QStringLiteral("tabOPTIONS"));
    pclDetails->addTab(tabOPTIONS, QStringLiteral("TÙY CHỌN"));

    tabFilter = new QWidget;
    tabFilter->setObjectName(QStringLiteral("tabFilter"));
    pclDetails->addTab(tabFilter, QStringLiteral("LỌC"));
    pclDetails->setTabVisible(pclDetails->indexOf(tabFilter), false);

    connect(PrintOptions, &TQorRadioGroup::ItemIndexChanged, this, [this] { PrintOptionsClick(); });
    CardRecord()->OnClickButton = [this](QObject *, int AType, bool &ADefault) {
        if (AType == 10) {
            QorTransCard1Select();
            ADefault = false;
        }
    };
}

TfrmPrintInvoiceOptions::~TfrmPrintInvoiceOptions() = default;

void TfrmPrintInvoiceOptions::SetupPrintOptions(const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    constructWithoutRecord(nullptr, ACardDetails, AConnection);
    DoSetConnectionToCtrls();
}

bool TfrmPrintInvoiceOptions::DoSetConnectionToCtrls()
{
    try {
        // Starts from an empty record, so anything a caller put in with SetReportVars before this
        // call is gone.
        FReportVars = TQorReportVars();
        const QString settings = SessionInfo[SettingsFilePath].toString();
        if (!settings.isEmpty())
            InfoFile = std::make_unique<TIniFile>(settings);
        spCopies->setValue(InfoFile ? InfoFile->ReadInteger(Section, QStringLiteral("PRINTCOUNT"), 1) : 1);
        // A stored -1, written when no action was picked, ends as preview just like a stored 2.
        int action = InfoFile ? InfoFile->ReadInteger(Section, QStringLiteral("ACTIONPRINT"), 0) : 0;
        // A design choice is not brought back: the card opens on preview then.
        if (action < 0 || action > 1)
            action = 0;
        PrintOptions->SetItemIndex(action);
        CardRecord()->RecordButton()->setText(QStringLiteral("Print/In"));
        // Called directly because the saved action may equal the one already selected, and then no
        // change needs to be signalled. It replaces the caption set just above with the text of
        // the item.
        PrintOptionsClick();
        // The report-variant page fills the options tab, borderless.
        if (!FOptionForm) {
            // Built once and owned by tabOPTIONS through the Qt parent; a second call keeps the
            // page, with the voucher type and edits it holds.
            FOptionForm = new TfrmCustomReportOptions(tabOPTIONS);
            FOptionForm->construct(nullptr, CardDetails(), Connection());
            FOptionForm->SetPatent(tabOPTIONS, true);
        }
        return true;
    } catch (const std::exception &e) {
        throw qor::Error(QString::fromUtf8(e.what()));
    }
}

int TfrmPrintInvoiceOptions::OptionsTransTypeID() const
{
    return FOptionForm ? FOptionForm->TransTypeID() : 0;
}

void TfrmPrintInvoiceOptions::SetOptionsTransTypeID(int ATransTypeID)
{
    if (FOptionForm)
        FOptionForm->SetTransTypeID(ATransTypeID);
}

void TfrmPrintInvoiceOptions::SetReportVars(const TQorReportVars &AVars)
{
    FReportVars = AVars;
    // A voucher type already on the page wins: with 5 on the page and 7 in the record it stays 5,
    // while a page at 0 takes the 7.
    if (OptionsTransTypeID() == 0 && AVars.TransTypeID != 0)
        SetOptionsTransTypeID(AVars.TransTypeID);
}

void TfrmPrintInvoiceOptions::PrintOptionsClick()
{
    const int index = PrintOptions->ItemIndex();
    if (index >= 0)
        CardRecord()->RecordButton()->setText(PrintOptions->Items().at(index));
    CardRecord()->RecordButton()->update();
}

void TfrmPrintInvoiceOptions::keyPressEvent(QKeyEvent *AEvent)
{
    // Enter in the copies box prints, as the record button does.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && spCopies->hasFocus()) {
        // The key stops here and does not reach the base class, so one Enter cannot also set off
        // what the base does with it.
        CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
        return;
    }
    TfrmCustomCard::keyPressEvent(AEvent);
}

void TfrmPrintInvoiceOptions::FillFromOptionForm()
{
    // The card details are set even when there is no variant page; the other fields then keep what
    // they had.
    FReportVars.CardDetails = CardDetails();
    if (!FOptionForm)
        return;
    const TfrmCustomReportOptions &page = *FOptionForm;
    FReportVars.ReportID = page.ReportID();
    FReportVars.ID = page.ReportID();
    FReportVars.Title = page.edtTitle->text();
    FReportVars.ReportFile = GetReportFilePath(page.ebtReportFile->text());
    FReportVars.HideInfo = page.chbHideReportInfo->isChecked();
    // Looks a signature up by its column name, matching case exactly; a column the page does not
    // have gives an empty text.
    const auto signature = [&page](const char *AColumn) {
        for (const auto &[column, edit] : page.Signatures)
            if (qstrcmp(column, AColumn) == 0)
                return edit->text();
        return QString();
    };
    FReportVars.ACCOUTAN = signature("ACCOUTAN");
    FReportVars.CHIEFACC = signature("CHIEFACC");
    FReportVars.DIRECTOR = signature("DIRECTOR");
    FReportVars.SIG = signature("SIG");
    FReportVars.SIGMASK = signature("SIGMASK");
}

void TfrmPrintInvoiceOptions::QorTransCard1Select()
{
    // The page is saved as it stands, so that the variant printed stays the active one; a user
    // who may not change the shared definitions prints it for this time only.
    if (FOptionForm && FOptionForm->CanEdit())
        FOptionForm->cmdSaveClick();
    FReportVars.TransTypeID = OptionsTransTypeID();
    FillFromOptionForm();
    const int index = PrintOptions->ItemIndex();
    // With nothing picked the index is -1, which has no enum value, so preview stands in for it.
    const TQorActionPrint action = index < 0 ? apPrintPreview : TQorActionPrint(index);
    FReportVars.ActionPrint = TQorActionPrints{action};
    // Copies count only when printing: a preview or the designer opens once.
    FReportVars.Copies = action == apPrint ? spCopies->value() : 1;
    if (InfoFile) {
        // The number typed is stored even when it did not count: 3 copies with preview chosen
        // gives Copies = 1 but PRINTCOUNT = 3.
        InfoFile->WriteInteger(Section, QStringLiteral("PRINTCOUNT"), spCopies->value());
        InfoFile->WriteInteger(Section, QStringLiteral("ACTIONPRINT"), index);
    }
    if (FOnPrintAction) {
        // Reset before the callback runs, so the card is not left with a closing result while the
        // caller prints.
        SetModalResult(mrNone);
        FOnPrintAction(*this);
    }
}

void TfrmPrintInvoiceOptions::QorTransCard1Print()
{
    // Values from an earlier SetReportVars or record button click are dropped here; only what
    // FillFromOptionForm sets is filled in.
    FReportVars = TQorReportVars();
    FillFromOptionForm();
}

void RegisterPrintInvoiceOptions()
{
    // The registry takes the meta object, through which the Q_INVOKABLE constructor can be called.
    RegisterFormClass(&TfrmPrintInvoiceOptions::staticMetaObject);
}
