#include "reports/forms/QorPrintInvoiceOptions.h"

#include "controls/QorRadioGroup.h"
#include "controls/QorSpinEdit.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("STOCKRECEIVE");

// The report variant chosen: its row's ID, title and template.
struct ReportRow
{
    int id = 0;
    QString title;
    QString file;
};

} // namespace

Q_DECLARE_METATYPE(ReportRow)

TfrmPrintInvoiceOptions::TfrmPrintInvoiceOptions(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmPrintInvoiceOptions"));
    setWindowTitle(QStringLiteral("TÙY CHỌN IN CHỨNG TỪ"));
    resize(520, 330);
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
    PrintOptions->SetItems({QStringLiteral("Print Preview"), QStringLiteral("Print - In"), QStringLiteral("Sửa - Design")});
    PrintOptions->SetItemIndex(0);
    profile->addRow(PrintOptions);

    tabOPTIONS = new QWidget;
    tabOPTIONS->setObjectName(QStringLiteral("tabOPTIONS"));
    auto *options = new QFormLayout(tabOPTIONS);
    cbbReportType = new QComboBox(tabOPTIONS);
    cbbReportType->setObjectName(QStringLiteral("cbbReportType"));
    cbbReportType->setMinimumWidth(300);
    options->addRow(QStringLiteral("Mẫu in:"), cbbReportType);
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
        FReportVars = TQorReportVars();
        const QString settings = SessionInfo[SettingsFilePath].toString();
        if (!settings.isEmpty())
            InfoFile = std::make_unique<TIniFile>(settings);
        spCopies->setValue(InfoFile ? InfoFile->ReadInteger(Section, QStringLiteral("PRINTCOUNT"), 1) : 1);
        int action = InfoFile ? InfoFile->ReadInteger(Section, QStringLiteral("ACTIONPRINT"), 0) : 0;
        // A design choice is not brought back: the card opens on preview then.
        if (action < 0 || action > 1)
            action = 0;
        PrintOptions->SetItemIndex(action);
        CardRecord()->RecordButton()->setText(QStringLiteral("Print/In"));
        PrintOptionsClick();
        LoadReportTypes();
        return true;
    } catch (const std::exception &e) {
        throw qor::Error(QString::fromUtf8(e.what()));
    }
}

void TfrmPrintInvoiceOptions::SetOptionsTransTypeID(int ATransTypeID)
{
    FTransTypeID = ATransTypeID;
    LoadReportTypes();
}

void TfrmPrintInvoiceOptions::SetReportVars(const TQorReportVars &AVars)
{
    FReportVars = AVars;
    if (FTransTypeID == 0 && AVars.TransTypeID != 0)
        SetOptionsTransTypeID(AVars.TransTypeID);
}

void TfrmPrintInvoiceOptions::LoadReportTypes()
{
    cbbReportType->clear();
    if (!Connection() || FTransTypeID == 0)
        return;
    // The voucher type's reports, the active one first, as the printer would choose it.
    const std::unique_ptr<dac::DataSet> rows = OpenReportQuery(
        *Connection(), QStringLiteral("SELECT ID, NAME, TITLE, FILE FROM tblreport WHERE TRANSTYPE_ID = %1 "
                                      "ORDER BY ACTIVE DESC, ID")
                           .arg(FTransTypeID));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        ReportRow row{rows->FieldByName(QStringLiteral("ID")).AsInteger(),
                      rows->FieldByName(QStringLiteral("TITLE")).AsString(),
                      rows->FieldByName(QStringLiteral("FILE")).AsString()};
        cbbReportType->addItem(rows->FieldByName(QStringLiteral("NAME")).AsString(), QVariant::fromValue(row));
    }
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
        CardRecord()->ClickButton(TQorCardRecord::cbtSelect);
        return;
    }
    TfrmCustomCard::keyPressEvent(AEvent);
}

void TfrmPrintInvoiceOptions::QorTransCard1Select()
{
    FReportVars.TransTypeID = FTransTypeID;
    FReportVars.CardDetails = CardDetails();
    if (cbbReportType->currentIndex() >= 0) {
        const ReportRow row = cbbReportType->currentData().value<ReportRow>();
        FReportVars.ReportID = row.id;
        FReportVars.ID = row.id;
        FReportVars.Title = row.title;
        FReportVars.ReportFile = GetReportFilePath(row.file);
    }
    const int index = PrintOptions->ItemIndex();
    const TQorActionPrint action = index < 0 ? apPrintPreview : TQorActionPrint(index);
    FReportVars.ActionPrint = TQorActionPrints{action};
    // Copies count only when printing: a preview or the designer opens once.
    FReportVars.Copies = action == apPrint ? spCopies->value() : 1;
    if (InfoFile) {
        InfoFile->WriteInteger(Section, QStringLiteral("PRINTCOUNT"), spCopies->value());
        InfoFile->WriteInteger(Section, QStringLiteral("ACTIONPRINT"), index);
    }
    if (FOnPrintAction) {
        SetModalResult(mrNone);
        FOnPrintAction(*this);
    }
}

void RegisterPrintInvoiceOptions()
{
    RegisterFormClass(&TfrmPrintInvoiceOptions::staticMetaObject);
}
