// The scanner's file appended to the stock voucher: the file is read and its codes looked up
// first; the lines reach the voucher only when nothing was left out, or when the user agrees to
// what would be.
#include "stock/QorStockReceive.h"
#include "stock/QorStockImport.h"

#include "controls/QorCardDetailsCopy.h"
#include "controls/QorEditBtnEditLink.h"
#include "controls/QorItemsGrid.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "shell/QorCommandDispatch.h"
#include "stock/QorStockDeviceFile.h"
#include "util/SqlGuards.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHash>

namespace {

// Codes and lines named one by one in a message; the rest are counted.
constexpr int kNamedAtMost = 5;

struct TDeviceItem
{
    int ID = 0;
    QString Code;
    QString Name;
    double Qty = 0;
};

QString firstOf(const QStringList &AList)
{
    QString text = AList.mid(0, kNamedAtMost).join(QStringLiteral(", "));
    if (AList.size() > kNamedAtMost)
        text += QStringLiteral(", ...");
    return text;
}

} // namespace

void TfrmStockReceive::mnImportPDAClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // File names on this system are told apart by case: the patterns list both.
    dialog.setNameFilter(QStringLiteral("Microsoft Excel (*.xls *.xlsx *.xlsm *.csv *.XLS *.XLSX *.XLSM *.CSV)"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (OpenDeviceFile(dialog.selectedFiles().constFirst()))
        ImportDeviceFileLines(true);
}

bool TfrmStockReceive::OpenDeviceFile(const QString &AFileName)
{
    FDeviceFile.reset();
    FDeviceFileName.clear();
    try {
        FDeviceFile = std::make_unique<TDeviceFile>(ReadDeviceFile(AFileName));
        FDeviceFileName = QFileInfo(AFileName).fileName();
        return true;
    } catch (const qor::Error &error) {
        MsgBox(error.text(), win::MB_ICONERROR);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), win::MB_ICONERROR);
    }
    return false;
}

void TfrmStockReceive::ImportDeviceFileLines(bool AAppend)
{
    if (!FDeviceFile)
        return;
    const std::unique_ptr<TDeviceFile> file = std::move(FDeviceFile);

    // Every code is looked up before the voucher changes.
    std::vector<TDeviceItem> items;
    QHash<QString, TDeviceItem> known;
    QStringList unknown;
    int noCode = 0;
    for (const TDeviceFileLine &line : file->Lines) {
        if (line.Code.isEmpty()) {
            ++noCode;
            continue;
        }
        auto found = known.find(line.Code);
        if (found == known.end()) {
            TDeviceItem item;
            const auto query = ExecuteOrRaise(
                *Connection(),
                QStringLiteral("SELECT ID, CODE, NAME FROM tblinventory WHERE CODE = '%1'").arg(SqlEscape(line.Code)));
            if (!query->Eof()) {
                item.ID = query->FieldByName(QStringLiteral("ID")).AsInteger();
                item.Code = query->FieldByName(QStringLiteral("CODE")).AsString();
                item.Name = query->FieldByName(QStringLiteral("NAME")).AsString();
            }
            found = known.insert(line.Code, item);
        }
        if (found->ID <= 0) {
            if (!unknown.contains(line.Code))
                unknown << line.Code;
            continue;
        }
        TDeviceItem item = *found;
        item.Qty = line.Qty;
        items.push_back(item);
    }

    QStringList left;
    if (noCode > 0)
        left << QStringLiteral("- %1 dòng không có mã hàng.").arg(noCode);
    if (!unknown.isEmpty())
        left << QStringLiteral("- %1 mã hàng không có trong danh mục: %2.").arg(unknown.size()).arg(firstOf(unknown));
    if (!file->Malformed.isEmpty())
        left << QStringLiteral("- %1 dòng sai định dạng: %2.").arg(file->Malformed.size()).arg(firstOf(file->Malformed));
    const QString title = QStringLiteral("Tập tin \"%1\"").arg(FDeviceFileName);
    if (items.empty()) {
        MsgBox(title + QStringLiteral(" không có dòng hàng nào nhập được vào phiếu.") +
                   (left.isEmpty() ? QString() : QStringLiteral("\r\nBỏ qua:\r\n") + left.join(QStringLiteral("\r\n"))),
               win::MB_ICONWARNING);
        return;
    }
    if (!left.isEmpty()) {
        const QString question = title + QStringLiteral(" có %1 dòng hàng nhập được vào phiếu.\r\nCác dòng sau sẽ bị bỏ qua:\r\n")
                                             .arg(items.size()) +
                                 left.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\nBạn có muốn thêm %1 dòng hàng vào phiếu không?").arg(items.size());
        if (MsgBox(question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            return;
    }

    int count = 0;
    if (AAppend) {
        count = grdTK->GetLastRow(scItem) - grdTK->FixedRows() + 1;
    } else {
        grdTK->ClearNormalCells();
    }
    grdTK->SetFloatFormat(QStringLiteral("%2.9n"));
    for (const TDeviceItem &item : items) {
        ++count;
        const int row = grdTK->FixedRows() + count - 1;
        if (grdTK->LastDataRow() < row)
            grdTK->SetRowCount(grdTK->RowCount() + row - grdTK->LastDataRow());
        grdTK->SetCells(scLine, row, QString::number(count));
        TQorCardDetails card = CopyCardDetails(edlInventory->SQLLookup()->CardDetails, false);
        card.ID = item.ID;
        card.CODE = item.Code;
        card.NAME = item.Name;
        card.TextDisplay = item.Name;
        card.Found = true;
        PutCard(scItem, row, card, item.Code);
        EditCellDone(grdTK, scItem, row, true, true);
        SetNumber(scQty, row, item.Qty);
        EditCellDone(grdTK, scQty, row, true, true);
    }
    if (left.isEmpty())
        MsgBox(QStringLiteral("Đã thêm %1 dòng hàng từ tập tin \"%2\".").arg(items.size()).arg(FDeviceFileName),
               win::MB_ICONINFORMATION);
}

void TfrmStockReceive::ImportFromWorkbook(const QString &AFileName)
{
    try {
        TQorImportStock importer(this, AFileName, ScreenType());
        importer.Execute();
    } catch (const qor::Error &error) {
        MsgBox(error.text(), win::MB_ICONERROR);
    } catch (const std::exception &error) {
        MsgBox(QString::fromUtf8(error.what()), win::MB_ICONERROR);
    }
}
