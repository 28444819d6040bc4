/*
 * Builds the dialog that report commands run through and turns its two pages into one print
 * request. The constructor lays out only the frame, with empty tabs and the buttons; DoCreate then
 * puts the filter and options forms into the tabs, names the window after the command and applies
 * the command's presets. Printing reads both embedded forms, so DoCreate has to come before
 * DoPrint. The free functions at the end give other report windows the same heading label and tab
 * pages, and register the report forms.
 */
#include "reports/forms/QorReportOptions.h"

#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDatabase.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/forms/QorCardListObjects.h"
#include "reports/forms/QorCustomReportObjectOptions.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportJournalOptions.h"
#include "reports/forms/QorReportOptions2.h"
#include "reports/forms/QorReportOrder.h"
#include "util/QorVietnamese.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The partner-balance commands open on the partners' account and kind.
struct TObjectPreset
{
    int Command;
    // Goes to the account lookup's SetID, so it is the account's ID and not its code.
    int AccountID;
    TQorCardType Kind;
};
// Each kind has two commands with the same account: 174 and 183 both give account 3 with
// customers. Keep a command to one row, because the loop in DoCreate does not stop at a match and
// a later row would overwrite the earlier.
constexpr TObjectPreset kObjectPresets[] = {{174, 3, ctCustomer}, {183, 3, ctCustomer}, {175, 4, ctSupplier},
                                            {184, 4, ctSupplier}, {176, 12, ctEmployee}, {185, 12, ctEmployee}};

// Whether the command's report can run in this version.
bool reportBuilt(int ACommand)
{
    // A command that is not found and a command whose runner is not registered both give false.
    const TReportCommand *command = FindReportCommand(ACommand);
    return command && IsReportRunnerRegistered(command->Runner);
}

// Makes the form of class AClass, or of Form itself when the hook returned null, and seats it in
// the tab. A class that does not descend from Form fails the cast; that object is deleted and a
// plain Form takes its place, so the caller always gets a usable pointer.
template <class Form>
Form *embed(TQorFormClass AClass, QWidget *ATab, QObject *AOwner, const TQorCardDetails &ACardDetails,
            TQorConnection *AConnection)
{
    TfrmQorForm *made = CreateForm(AClass ? AClass : &Form::staticMetaObject, ATab);
    auto *form = qobject_cast<Form *>(made);
    if (!form) {
        delete made;
        form = new Form(ATab);
    }
    form->construct(AOwner, ACardDetails, AConnection);
    form->SetPatent(ATab, true);
    return form;
}

} // namespace

TfrmReportOptions::TfrmReportOptions(QWidget *AParent) : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmReportOptions"));
    setWindowTitle(QStringLiteral("Tùy chỉnh Báo Cáo"));
    resize(940, 720);
    auto *box = new QVBoxLayout(this);
    lblReport = NewReportNameLabel(this);
    box->addWidget(lblReport);
    page = new QTabWidget(this);
    page->setObjectName(QStringLiteral("page"));
    tabFilter = AddReportPage(page, "tabFilter", QStringLiteral("LỌC"));
    tabOptions = AddReportPage(page, "tabOptions", QStringLiteral("TÙY CHỌN"));
    box->addWidget(page, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    mnPrints = new QMenu(this);
    mnPrints->setObjectName(QStringLiteral("mnPrints"));
    mnPrintPreview = mnPrints->addAction(QStringLiteral("Xem trước khi in - Print Preview"));
    mnPrint = mnPrints->addAction(QStringLiteral("In/Print"));
    mnPrints->addSeparator();
    mnEdit = mnPrints->addAction(QStringLiteral("Sửa mẫu in"));
    mnPrintPreview->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdPrint = new QToolButton(this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setText(QStringLiteral("Print"));
    cmdPrint->setIcon(mnPrintPreview->icon());
    cmdPrint->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // In this mode only the arrow part opens the menu; a click on the button itself emits clicked,
    // which previews.
    cmdPrint->setPopupMode(QToolButton::MenuButtonPopup);
    cmdPrint->setMenu(mnPrints);
    cmdPrint->setMinimumSize(110, 28);
    bottom->addWidget(cmdPrint);
    cmdClose = new QPushButton(QStringLiteral("Đóng"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setMinimumSize(90, 28);
    bottom->addWidget(cmdClose);
    box->addLayout(bottom);
    SetCancelButton(cmdClose);

    connect(cmdPrint, &QToolButton::clicked, this, [this] { Guarded([this] { DoPrint(apPrintPreview); }); });
    connect(mnPrintPreview, &QAction::triggered, this, [this] { Guarded([this] { DoPrint(apPrintPreview); }); });
    connect(mnPrint, &QAction::triggered, this, [this] { Guarded([this] { DoPrint(apPrint); }); });
    connect(mnEdit, &QAction::triggered, this, [this] { Guarded([this] { DoPrint(apDesign); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); close(); });
}

TfrmReportOptions::~TfrmReportOptions()
{
    // An exception leaving a destructor would end the program, so whatever saving throws is
    // dropped here.
    try {
        DoSaveInfo();
    } catch (...) {
    }
}

void TfrmReportOptions::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    // The base goes first, since the card details and the connection are read back from it below.
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    const TQorCardDetails D = CardDetails();
    FOptionForm = embed<TfrmCustomReportOptions>(GetClassCustomOptionForm(), tabOptions, this, D, AConnection);
    FFilterForm = embed<TfrmFilterBuilder>(GetClassFilterForm(), tabFilter, this, D, AConnection);

    const int command = D.CommandInfo.COMMAND_ID;
    QString name;
    std::unique_ptr<TQorQuery> panel;
    if (Connection())
        Connection()->Execute(QStringLiteral("SELECT * FROM tblpanel WHERE COMMAND_ID = ") + QString::number(command), nullptr,
                              &panel);
    // With no connection or no tblpanel row for the command the name stays empty, and the heading
    // and window title are cleared.
    if (panel && !panel->Eof())
        name = VNUpperCase(panel->FieldByName(QStringLiteral("NAME")).AsString());
    lblReport->setText(name);
    setWindowTitle(name);
    page->setCurrentIndex(0);

    DoLoadInfo();
    FOptionForm->DoLoadStockReportInfo();

    // Presets come after both loads, so their account and kind are the last ones set. Command 175,
    // for example, selects account 4 and switches the object lookup to suppliers.
    TQorCardType kind = ctUnknown;
    for (const TObjectPreset &p : kObjectPresets)
        if (p.Command == command) {
            kind = p.Kind;
            TQorSQLLookup &account = *FFilterForm->ebtAccount->SQLLookup();
            if (!account.EnableSQLLookup())
                account.SetEnableSQLLookup(true);
            account.SetID(p.AccountID);
            FFilterForm->ebtObject->SQLLookup()->SetCardType(p.Kind);
            TQorEditLabel *label = FFilterForm->ebtObject->EditLabel();
            // The bold font starts from the label's own font, or from the edit's when no label
            // exists yet.
            QFont bold = label->Label() ? label->Label()->font() : FFilterForm->ebtObject->font();
            bold.setBold(true);
            label->SetFollowsControlFont(false);
            label->SetFont(bold);
        }
    // Without a preset the caption follows the kind the object lookup already has.
    if (kind == ctUnknown)
        kind = FFilterForm->ebtObject->SQLLookup()->CardType();
    FFilterForm->SetObjectLabel(kind);
}

bool TfrmReportOptions::DoCheckEmpty()
{
    // True means a required choice is missing. The base check is skipped once the filter page has
    // reported one, and the null test covers a call before DoCreate.
    return (FFilterForm && FFilterForm->DoCheckEmpty()) || TfrmQorForm::DoCheckEmpty();
}

bool TfrmReportOptions::ReportBuilt() const
{
    return reportBuilt(CardDetails().CommandInfo.COMMAND_ID);
}

void TfrmReportOptions::DoPrint(TQorActionPrint AActionPrint)
{
    if (DoCheckEmpty())
        return;
    // The record starts from the filter page; the template ID and title from the options page and
    // the action are added below. The runner is looked up by the record's ReportID, not by the
    // card's command as in ReportBuilt.
    TQorReportVars vars = FFilterForm->GetReportVars();
    if (!reportBuilt(vars.ReportID)) {
        MsgBox(ReportNotBuiltText, 64);
        return;
    }
    vars.ID = FOptionForm->ReportID();
    vars.ActionPrint = {AActionPrint};
    vars.Title = FOptionForm->edtTitle->text();
    // Comes before the run, so the filter page has done its saving even if the report throws.
    FFilterForm->DoSaveInfo();
    RunReport(this, vars);
    // Clears the modal result so that the dialog stays open for another run.
    SetModalResult(mrNone);
}

QLabel *NewReportNameLabel(QWidget *AParent)
{
    auto *label = new QLabel(QStringLiteral("Tên Báo Cáo"), AParent);
    label->setObjectName(QStringLiteral("lblReport"));
    QFont title = label->font();
    title.setBold(true);
    // Sized relative to the inherited font: 9 points become 12.
    title.setPointSize(title.pointSize() + 3);
    label->setFont(title);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget *AddReportPage(QTabWidget *APages, const char *AName, const QString &ACaption)
{
    auto *tab = new QWidget(APages);
    tab->setObjectName(QString::fromLatin1(AName));
    APages->addTab(tab, ACaption);
    return tab;
}

void RegisterReportForms()
{
    // The dialog registers its own class here; the other forms do so through their own functions,
    // so a caller needs only this one call.
    RegisterFormClass(&TfrmReportOptions::staticMetaObject);
    RegisterFilterBuilder();
    RegisterCustomReportOptions();
    RegisterReportOptions2();
    RegisterReportOrder();
    RegisterReportJournalOptions();
    RegisterCustomReportObjectOptions();
}
