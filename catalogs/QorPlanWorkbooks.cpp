/*
 * Describes and runs the cards of template and user workbooks, both of which keep a file path in
 * the control memNAME. The anonymous helpers build each card's field description, which goes
 * through TfrmPlanWorkbookCard to TfrmDescribedCard; the shared constructor then adds a browse
 * button beside the path. A click reaches the subclass's memNAMEClickBtn, which runs a modal file
 * dialog and, on an accepted path, writes the text and marks the card dirty. Nothing here opens,
 * creates or copies a workbook.
 */
#include "catalogs/QorPlanWorkbooks.h"

#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/NativePath.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolButton>

namespace {

// The field is built as an ordinary name field and then renamed, because the constructor, both
// click handlers and ActiveControl look it up as memNAME.
TQorCardField PathField(const QString &ALabel)
{
    TQorCardField f = NameField(ALabel, false);
    f.Name = QStringLiteral("memNAME");
    return f;
}

// The plan cards show no Copy button and have no code; no row stamp.
TQorCardDescription PlanCatalog(const QString &ACaption, std::vector<TQorCardField> AFields)
{
    TQorCardDescription s;
    s.Caption = ACaption;
    s.Fields = std::move(AFields);
    s.Stamp = TQorStampRule::None;
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    s.ActiveControl = QStringLiteral("memNAME");
    return s;
}

TQorCardDescription TemplateDescription()
{
    return PlanCatalog(QStringLiteral("TẬP TIN EXCEL MẪU (TEMPLATE)"),
                       {PathField(QStringLiteral("Tập tin Excel mẫu:")), NoteField(), InactiveField()});
}

TQorCardDescription UserWorkbookDescription()
{
    TQorCardField templ = LookupField(QStringLiteral("EXCELTEMPLATE_ID"), QStringLiteral("ebtEXCELTEMPLATE_ID"),
                                      QStringLiteral("Tập tin Excel mẫu (Template):"), ctPlanExcelTemplate);
    // The lookup lists the templates themselves: the command numbers of the plan catalogs
    // belong to the lists of other catalogs.
    templ.LookupSQL = PlanWorkbookListSQL(QStringLiteral("tbl_pl_exceltemplate"));
    templ.LookupTable = QStringLiteral("tbl_pl_exceltemplate");
    return PlanCatalog(QStringLiteral("TẬP TIN EXCEL SỬ DỤNG (SHARE USER)"),
                       {PathField(QStringLiteral("Tập tin Excel sử dụng (Share):")), templ, NoteField(), InactiveField()});
}

// The dialog starts on the stored path when there is one. Accept and file modes are left to the
// caller, which also owns the result: deleting it through unique_ptr detaches it from AParent, so
// it is not deleted twice.
QFileDialog *PathDialog(QWidget *AParent, const QString &ATitle, const QString &AFilters, const QString &ACurrent)
{
    auto *dialog = new QFileDialog(AParent, ATitle);
    dialog->setNameFilter(AFilters);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (!ACurrent.isEmpty())
        dialog->selectFile(win::NativePath(ACurrent));
    return dialog;
}

} // namespace

// ATable is put between the backticks as it stands, so it must be a plain table name, as with
// tbl_pl_exceltemplate above.
QString PlanWorkbookListSQL(const QString &ATable)
{
    return QStringLiteral("SELECT ID, NAME, NOTE FROM `%1` ORDER BY NAME").arg(ATable);
}

TfrmPlanWorkbookCard::TfrmPlanWorkbookCard(QWidget *AParent, const TQorCardDescription &ADescription)
    : TfrmDescribedCard(AParent, ADescription)
{
    QWidget *path = Control(QStringLiteral("memNAME"));
    cmdBrowse = new QToolButton(path->parentWidget());
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setText(QStringLiteral("..."));
    // The button takes its room from the field's right end. With a right edge of 400 the field now
    // ends at 370 and the button covers 374 to 400, leaving a gap of 3 pixels.
    const QRect at = path->geometry();
    path->setGeometry(at.adjusted(0, 0, -30, 0));
    cmdBrowse->setGeometry(at.right() - 26, at.top(), 27, at.height());
    // The virtual call happens on a click, after construction, so it reaches the subclass's
    // override.
    connect(cmdBrowse, &QToolButton::clicked, this, [this] { Guarded([this] { memNAMEClickBtn(); }); });
}

QString TfrmPlanWorkbookCard::FileFilters() const
{
    return QStringLiteral("Excel (*.xls *.xlsm *.xlsx *.xlsb)");
}

TfrmQorPlanExcelTemplate::TfrmQorPlanExcelTemplate(QWidget *AParent)
    : TfrmPlanWorkbookCard(AParent, TemplateDescription())
{
    setObjectName(QStringLiteral("frmQorPlanExcelTemplate"));
}

void TfrmQorPlanExcelTemplate::memNAMEClickBtn()
{
    auto *name = ControlAs<TQorEdit>(QStringLiteral("memNAME"));
    std::unique_ptr<QFileDialog> dialog(PathDialog(this, QStringLiteral("MỞ TẬP TIN eXCEL MẪU"), FileFilters(), name->text()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves both the path and the dirty flag as they were.
    if (ui::runModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    name->setText(dialog->selectedFiles().constFirst());
    SetIsDirty(true);
}

TfrmQorExcelUserEdit::TfrmQorExcelUserEdit(QWidget *AParent)
    : TfrmPlanWorkbookCard(AParent, UserWorkbookDescription())
{
    setObjectName(QStringLiteral("frmQorExcelUserEdit"));
}

void TfrmQorExcelUserEdit::memNAMEClickBtn()
{
    auto *name = ControlAs<TQorEdit>(QStringLiteral("memNAME"));
    std::unique_ptr<QFileDialog> dialog(
        PathDialog(this, QStringLiteral("LƯU TẬP TIN EXCEL CHIA SẺ NGƯỜI DÙNG"), FileFilters(), name->text()));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type a name that does not exist yet, which is the only kind accepted
    // below.
    dialog->setFileMode(QFileDialog::AnyFile);
    if (ui::runModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // A path is taken only if no file has it and its folder exists; otherwise the handler ends
    // without a message and the old path stays.
    const QString chosen = dialog->selectedFiles().constFirst();
    // The user workbook is made later from the seed; an existing workbook is never taken over.
    if (QFileInfo::exists(chosen) || !QFileInfo(chosen).dir().exists())
        return;
    name->setText(chosen);
    SetIsDirty(true);
}
