/*
 * Matches the lines of a scanner file against the goods catalog and hands back priced-free items,
 * ID, code, name and quantity, for a voucher to take. Lines that cannot be matched are gathered
 * into one message, and the user's answer to it decides between the items and an empty list. The
 * database is only read and no voucher is touched here, so declining leaves nothing to undo.
 */
#include "catalogs/vouchers/QorDeviceItems.h"

#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "util/SqlGuards.h"

#include <QFileDialog>
#include <QHash>
#include <QStringList>

namespace {

// Codes and lines named one by one in a message; the rest are counted.
constexpr int kDeviceNamedAtMost = 5;

// Seven entries give the first five followed by ", ..."; exactly five are listed without it.
QString deviceFirstOf(const QStringList &AList)
{
    QString text = AList.mid(0, kDeviceNamedAtMost).join(QStringLiteral(", "));
    if (AList.size() > kDeviceNamedAtMost)
        text += QStringLiteral(", ...");
    return text;
}

} // namespace

std::vector<TDeviceItem> DeviceFileItems(TQorConnection &AConnection, const TDeviceFile &AFile, const QString &AName,
                                         bool &AAllTaken)
{
    std::vector<TDeviceItem> items;
    // Holds one entry per distinct code, misses included, so a code scanned fifty times costs one
    // query. A miss is kept as an item whose ID is still 0.
    QHash<QString, TDeviceItem> known;
    QStringList unknown;
    int noCode = 0;
    for (const TDeviceFileLine &line : AFile.Lines) {
        if (line.Code.isEmpty()) {
            ++noCode;
            continue;
        }
        auto found = known.find(line.Code);
        if (found == known.end()) {
            TDeviceItem item;
            // The code comes from the file and goes into a quoted SQL literal, hence the escaping.
            const auto query = ExecuteOrRaise(
                AConnection,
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
        // Works on a copy so the quantity of this line does not get into the cached entry. A code
        // on two lines gives two items; quantities are not summed.
        TDeviceItem item = *found;
        item.Qty = line.Qty;
        items.push_back(item);
    }

    QStringList left;
    if (noCode > 0)
        left << QStringLiteral("- %1 dòng không có mã hàng.").arg(noCode);
    // Counts distinct codes, while the other two counts are of lines: one unknown code on three
    // lines is reported as 1.
    if (!unknown.isEmpty())
        left << QStringLiteral("- %1 mã hàng không có trong danh mục: %2.").arg(unknown.size()).arg(deviceFirstOf(unknown));
    if (!AFile.Malformed.isEmpty())
        left << QStringLiteral("- %1 dòng sai định dạng: %2.").arg(AFile.Malformed.size()).arg(deviceFirstOf(AFile.Malformed));
    // Set before the early returns below, so the caller can read it with an empty result too. A
    // file with no lines at all yields true and no items.
    AAllTaken = left.isEmpty();
    const QString title = QStringLiteral("Tập tin \"%1\"").arg(AName);
    if (items.empty()) {
        MsgBox(title + QStringLiteral(" không có dòng hàng nào nhập được vào phiếu.") +
                   (left.isEmpty() ? QString() : QStringLiteral("\r\nBỏ qua:\r\n") + left.join(QStringLiteral("\r\n"))),
               win::MB_ICONWARNING);
        return {};
    }
    if (!left.isEmpty()) {
        const QString question = title + QStringLiteral(" có %1 dòng hàng nhập được vào phiếu.\r\nCác dòng sau sẽ bị bỏ qua:\r\n")
                                             .arg(items.size()) +
                                 left.join(QStringLiteral("\r\n")) +
                                 QStringLiteral("\r\nBạn có muốn thêm %1 dòng hàng vào phiếu không?").arg(items.size());
        if (MsgBox(question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            return {};
    }
    return items;
}

void SayDeviceItemsAdded(std::size_t ACount, const QString &AName)
{
    // The count is filled in first, so a "%1" inside the file name is not taken for a placeholder.
    MsgBox(QStringLiteral("Đã thêm %1 dòng hàng từ tập tin \"%2\".").arg(ACount).arg(AName), win::MB_ICONINFORMATION);
}

QString ChooseDeviceFile(QWidget *AParent)
{
    QFileDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // File names on this system are told apart by case: the patterns list both.
    dialog.setNameFilter(QStringLiteral("Microsoft Excel (*.xls *.xlsx *.xlsm *.csv *.XLS *.XLSX *.XLSM *.CSV)"));
    if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
