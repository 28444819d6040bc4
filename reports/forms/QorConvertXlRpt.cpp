/*
 * Converts an exported stock report into a compact workbook and provides the modal form that
 * starts the conversion. The form collects a source file, a sheet and a target; its command
 * handler calls ConvertReport, which checks the input, opens the source and hands the sheet to
 * ConvertXlReport. That function gathers cells, merges and sums in a ConvertedSheet in memory and
 * writes the file as its last step, so a failure or a stop before then leaves the target
 * untouched. Layout positions are counted from 1 while ConvertedSheet counts from 0, hence the
 * many "- 1" terms.
 */
#include "reports/forms/QorConvertXlRpt.h"
#include "reports/forms/ConvertedSheet.h"

#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "db/QorStatusProgress.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "platform/core/QorError.h"
#include "platform/office/Workbook.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/NativePath.h"
#include "platform/win/ShellExecute.h"
#include "platform/win/WinMessages.h"
#include "shell/QorLongRun.h"
#include "shell/QorMainForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString InvalidDataText = QStringLiteral("Dữ liệu không hợp lệ.");

// Target column (from 1) <- source column of an item row; the first column is the running number.
constexpr std::pair<int, int> ItemColumns[] = {{2, 2},   {3, 4},   {4, 10},  {5, 11},  {6, 14},  {7, 17},
                                               {8, 21},  {9, 23},  {10, 28}, {11, 29}, {12, 34}};

// Zero is not empty here, and neither is a string of blanks; only an invalid or null value or a
// string of length zero counts.
bool IsEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// A copied cell keeps the value it holds (rows and columns from 1); an empty one stays empty.
void CopyValue(ConvertedSheet &out, int row, int col, const QVariant &value, bool alignRight = false)
{
    // A value that cannot be turned into text is left out as well. Integers are widened to double,
    // the type the running numbers use, so whole numbers reach the sheet in one form.
    if (!IsEmptyValue(value) && value.canConvert<QString>())
        out.Set(row - 1, col - 1, value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ? value.toDouble() : value,
                alignRight);
}

// The last row whose column B holds something, searched from the bottom up.
int LastRowOfColumnB(const office::Worksheet &sheet)
{
    // Counts down from the sheet's last row, so stray content in other columns below the items
    // does not lengthen the run. The result is 0 when column B is empty throughout.
    for (int row = sheet.lastRow(); row >= 1; --row)
        if (!IsEmptyValue(sheet.value(row, 2)))
            return row;
    return 0;
}

} // namespace

int ConvertXlReport(const office::Worksheet &source, const QString &targetPath, TQorProgress &progress)
{
    ConvertedSheet out;
    // Rows and columns from 1 below, as the layout names them.
    const std::tuple<int, int, int, int> fixed[] = {{1, 1, 5, 3}, {2, 1, 7, 3}, {5, 1, 10, 1}, {6, 1, 11, 1}, {9, 1, 18, 1}};
    // Each entry reads target row, target column, source row, source column: {1, 1, 5, 3} copies
    // source cell C5 to A1, and {9, 1, 18, 1} copies A18 to A9.
    for (const auto &[row, col, fromRow, fromCol] : fixed)
        CopyValue(out, row, col, source.value(fromRow, fromCol));
    CopyValue(out, 9, 12, source.value(18, 30), true);

    const QString columnHeads[] = {QStringLiteral("STT"), QStringLiteral("MÃ"), QStringLiteral("TÊN"), QStringLiteral("ĐVT")};
    // These calls count from 0, so row 9 is sheet row 10. Each of the four heads is merged
    // downwards over rows 10 and 11, beside the two-level heads that follow.
    for (int c = 0; c < 4; ++c) {
        out.Set(9, c, columnHeads[c]);
        out.merges.append({9, c, 10, c});
    }
    const QString pairHeads[] = {QStringLiteral("TỒN ĐẦU"), QStringLiteral("NHẬP"), QStringLiteral("XUẤT"),
                                 QStringLiteral("TỒN CUỐI")};
    // Each pair takes two columns: p = 0 covers indexes 4 and 5 (E and F), p = 3 covers 10 and 11
    // (K and L). The pair's name is merged across both, with quantity and amount beneath.
    for (int p = 0; p < 4; ++p) {
        out.Set(9, 4 + 2 * p, pairHeads[p]);
        out.merges.append({9, 4 + 2 * p, 9, 5 + 2 * p});
        out.Set(10, 4 + 2 * p, QStringLiteral("SLG"));
        out.Set(10, 5 + 2 * p, QStringLiteral("TIỀN"));
    }

    const int last = LastRowOfColumnB(source);
    progress.SetPrefix(QStringLiteral("Đang nhận dữ liệu... "));
    progress.SetShowPercent(true);
    progress.SetMax(last);
    // Starts one row early because the loop advances before it writes; the first item therefore
    // lands on row 12, and with no items the function returns 0.
    int target = ConvertFirstTargetRow - 1;
    for (int row = ConvertFirstSourceRow; row <= last; ++row) {
        // The position follows source rows, skipped ones included, because the maximum was set to
        // the last source row.
        progress.SetPosition(row);
        // Blank rows too: the window answers however sparse the source.
        if ((row & 0xFF) == 0)
            progress.ProcessEvents();
        const QVariant code = source.value(row, 2);
        if (IsEmptyValue(code) || code.toString() == QStringLiteral("MÃ"))
            continue;
        ++target;
        // Numbering counts copied rows, not source rows: target row 12 gives 12 - 11 = 1, so
        // skipped source rows leave no gaps.
        out.Set(target - 1, 0, double(target - (ConvertFirstTargetRow - 1)));
        for (const auto &[to, from] : ItemColumns)
            CopyValue(out, target, to, source.value(row, from));
    }
    // With three items on rows 12 to 14 the totals go to row 15, and each sum spans the zero-based
    // rows 11 to 13.
    const int totals = target + 1;
    out.Set(totals - 1, 2, QStringLiteral("Cộng:"));
    for (const int column : {8, 10, 12})   // H, J and L
        out.sums.append({totals - 1, column - 1, ConvertFirstTargetRow - 1, target - 1});
    WriteConvertedSheet(out, targetPath);
    return target - (ConvertFirstTargetRow - 1);
}

std::function<void(const QString &)> &TfrmConvertXlRpt::OpenWorkbook()
{
    // The static is created on the first call and shared by all forms; assigning through the
    // returned reference changes how later conversions open their result.
    static std::function<void(const QString &)> open = [](const QString &path) {
        win::ShellExecute(nullptr, QStringLiteral("open"), path, {}, QString(), win::SW_SHOWNORMAL);
    };
    return open;
}

TfrmConvertXlRpt::TfrmConvertXlRpt(QWidget *AParent) : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmConvertXlRpt"));
    setWindowTitle(QStringLiteral("TẠO LẠI BÁO CÁO TRONG EXCEL"));
    resize(620, 300);
    // The converter makes, edits and deletes no record, and the program has no help pages: the
    // command bar has nothing to offer.
    tstProfile = AddProfilePage(pclDetails);
    auto *form = new QFormLayout(tstProfile);
    // The lambda takes the member pointers by reference, so building a row also sets the form's
    // own fields for its edit and button.
    auto fileRow = [&](TQorEdit *&edit, QPushButton *&button, const char *editName, const char *buttonName,
                       const QString &caption) {
        edit = new TQorEdit(tstProfile);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->SetAllowEmpty(false);
        button = new QPushButton(QStringLiteral("..."), tstProfile);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setToolTip(QStringLiteral("Mở tệp dữ liệu nguồn"));
        button->setFixedWidth(32);
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        form->addRow(caption, row);
    };
    fileRow(edtFileSource, cmdOpen, "edtFileSource", "cmdOpen", QStringLiteral("Tệp nguồn:"));
    fileRow(edtFileDest, Button1, "edtFileDest", "Button1", QStringLiteral("Tệp đích:"));
    cbSheet = new QComboBox(tstProfile);
    cbSheet->setObjectName(QStringLiteral("cbSheet"));
    form->addRow(QStringLiteral("Sheet nguồn:"), cbSheet);
    cbReportType = new QComboBox(tstProfile);
    cbReportType->setObjectName(QStringLiteral("cbReportType"));
    form->addRow(QStringLiteral("Loại báo cáo:"), cbReportType);

    connect(cmdOpen, &QPushButton::clicked, this, [this] { Guarded([this] { cmdOpenClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    CardRecord()->OnClickButton = [this](QObject *, int AType, bool &ADefault) {
        // Other command types leave ADefault as it was, so their usual handling goes on.
        if (AType != 10)
            return;
        // The form closes only once the conversion ran; a refusal or an error keeps it open. The
        // button's result is taken back first: left set, the close it posts would come while the
        // conversion lets events through and ask whether to stop it.
        ADefault = false;
        SetModalResult(mrNone);
        if (ConvertReport())
            done(QDialog::Accepted);
    };
}

bool TfrmConvertXlRpt::DoSetConnectionToCtrls()
{
    // Clearing first keeps a second call from adding the entry twice. The box is disabled because
    // there is just one kind of report to choose.
    cbReportType->clear();
    cbReportType->addItem(QStringLiteral("Báo cáo tổng hợp N-X-T"));
    cbReportType->setCurrentIndex(0);
    cbReportType->setEnabled(false);
    return true;
}

bool TfrmConvertXlRpt::DoCheckData()
{
    // The combo has no current index until LoadSheets has filled it, so a source path typed by
    // hand without sheets being listed is refused here.
    return QFileInfo(win::NativePath(edtFileSource->text())).isFile() && cbSheet->currentIndex() >= 0;
}

void TfrmConvertXlRpt::cmdOpenClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Microsoft Excel (*.xls *.xlsx *.xlsm)"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    edtFileSource->setText(dialog.selectedFiles().first());
    LoadSheets(edtFileSource->text());
}

void TfrmConvertXlRpt::LoadSheets(const QString &path)
{
    // Emptied before the file is opened: if opening throws, no sheet of the previous file stays
    // selectable and DoCheckData refuses to run.
    cbSheet->clear();
    const std::unique_ptr<office::Workbook> book = office::Workbook::Open(path);
    for (int i = 0; i < book->sheetCount(); ++i)
        cbSheet->addItem(book->sheet(i)->name());
    if (cbSheet->count() > 0)
        cbSheet->setCurrentIndex(0);
}

void TfrmConvertXlRpt::Button1Click()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString oldForm = QStringLiteral("Microsoft Excel 97-2003 (*.xls)");
    dialog.setNameFilters({oldForm, QStringLiteral("Microsoft Excel 2007 (*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // A name typed without its suffix takes the suffix of the kind chosen.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, oldForm](const QString &filter) {
        dialog.setDefaultSuffix(filter == oldForm ? QStringLiteral("xls") : QStringLiteral("xlsx"));
    });
    // Cancelling leaves the target typed earlier as it was.
    if (ui::runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edtFileDest->setText(dialog.selectedFiles().first());
}

bool TfrmConvertXlRpt::ConvertReport()
{
    if (!DoCheckData()) {
        MsgBox(InvalidDataText, win::MB_ICONERROR);
        return false;
    }
    QString target = edtFileDest->text().trimmed();
    if (target.isEmpty()) {
        // No target named: the workbook still has to be somewhere the desktop can open it.
        target = QDir::temp().filePath(QStringLiteral("BaoCaoNXT-%1.xls").arg(QDateTime::currentMSecsSinceEpoch()));
    }
    // A long run: closing the form (or the program) meanwhile asks whether to stop it, and a
    // stopped conversion writes nothing and opens nothing.
    std::optional<TQorLongRun> run;
    // A second long run is not started inside one already going; in that case the conversion
    // reports through the shared status progress.
    if (!TQorLongRun::Running())
        run.emplace(QStringLiteral("chuyển đổi báo cáo"));
    TQorProgress &progress = run ? run->Progress() : StatusProgress();
    // The destructor puts the progress display back on return and on an exception alike. It is
    // declared after run, so it is destroyed first, while the progress it refers to still exists.
    struct Reset
    {
        TQorProgress &progress;
        ~Reset()
        {
            progress.SetPosition(0);
            progress.SetShowPercent(false);
            progress.SetPrefix(QString());
        }
    } reset{progress};
    progress.SetShowPercent(false);
    progress.SetPrefix(QStringLiteral("Mở tập tin nguồn..."));
    // Lets the message appear before opening the source, which does not return to the event loop
    // by itself here.
    progress.ProcessEvents();
    const std::unique_ptr<office::Workbook> book = office::Workbook::Open(edtFileSource->text());
    const office::Worksheet *sheet = book->sheet(cbSheet->currentText());
    // The sheet names were read when the file was picked, and the path may have been edited since,
    // so the chosen name can be absent from the file opened now.
    if (!sheet)
        throw qor::Error(QStringLiteral("Tệp \"%1\" không có sheet \"%2\".").arg(edtFileSource->text(), cbSheet->currentText()));
    ConvertXlReport(*sheet, win::NativePath(target), progress);
    OpenWorkbook()(win::NativePath(target));
    return true;
}

void ShowConvertXlRpt()
{
    // The form lives on the stack for the length of the modal call. The report type box is filled
    // here, before the form is shown.
    TfrmConvertXlRpt form(nullptr);
    form.constructWithoutRecord(nullptr, TQorCardDetails(), nullptr);
    form.DoSetConnectionToCtrls();
    form.ShowModal();
}

void RegisterConvertXlRpt()
{
    RegisterFormClass(&TfrmConvertXlRpt::staticMetaObject);
    SetMainMenuHandler(QStringLiteral("mnConvertXlRpt"), [](TfrmMain &) { ShowConvertXlRpt(); });
}
