/*
 * Finds the existing rows that the coming steps will alter or delete, by querying for them before
 * the upgrade starts. A fixed table pairs a step's version with an SQL condition; an entry whose
 * version lies in the range to be run, and whose column exists, becomes one query and, if rows
 * match, one line of the notice. The conditions stand apart from the step scripts, so a change to
 * what a script alters has to be matched here.
 */
#include "db/QorUpgradeNotice.h"

#include "db/QorDBUtils.h"
#include "db/QorUpgrade.h"

namespace {

const int kListedIDs = 10;

struct TRowChange
{
    const char *Version;   // the step that makes the change
    const char *Table;
    const char *Column;    // a column the condition needs (the change is only counted once it exists)
    const char *Where;
    const char *What;
};

// The operator <=> treats two NULLs as equal and never yields NULL, so NOT around it also finds
// rows where just one side is NULL. In the LIKE patterns, eight backslashes in the source are four
// in the SQL text, two once the server has read the string, and one literal backslash to LIKE.
const TRowChange kChanges[] = {
    {"1.1.2.2", "tblgroupfunction", "PRINT", "NOT (`PRINT` <=> `VIEW`)", "quyền In được đặt bằng quyền Xem"},
    {"1.1.2.2", "tblreport", "ISSYS", "ISSYS = 0", "mẫu báo cáo do đơn vị thêm bị xóa (danh sách mẫu báo cáo được nạp lại)"},
    {"1.1.2.2", "tblcontractstatus", "ID", "ID NOT BETWEEN 1 AND 7", "trạng thái hợp đồng bị xóa (danh sách trạng thái được nạp lại)"},
    {"1.1.3.2", "tblstockreceive", "STOCK_ID",
     "EXISTS (SELECT 1 FROM tblinvoiceheader h WHERE h.ID = tblstockreceive.INVOICEHEADER_ID "
     "AND NOT (h.STOCK_ID <=> tblstockreceive.STOCK_ID AND h.STOCKISSUE_ID <=> tblstockreceive.STOCKISSUE_ID))",
     "kho nhập, kho xuất của dòng hàng được lấy theo chứng từ"},
    {"1.1.3.8", "tblinventory", "NAME", "NAME LIKE '%\\\\\\\\%'", "dấu \\ trong tên hàng hóa bị bỏ"},
    {"1.1.3.8", "tblstockreceive", "NAME", "NAME LIKE '%\\\\\\\\%'", "dấu \\ trong tên hàng của chứng từ bị bỏ"},
    {"1.1.3.8", "tblstockreceive", "PACKAGE", "PACKAGE LIKE '%\\\\\\\\%'", "dấu \\ trong số lô của chứng từ bị bỏ"},
    {"1.1.3.8", "tbljournaldetails", "PACKAGE", "PACKAGE LIKE '%\\\\\\\\%'", "dấu \\ trong số lô của chứng từ bị bỏ"},
    {"1.1.3.8", "tblorderdetails", "PACKAGE", "PACKAGE LIKE '%\\\\\\\\%'", "dấu \\ trong số lô của đơn hàng bị bỏ"},
    {"1.1.4.5", "tblbarcode", "ID", "1 = 1", "danh sách mã vạch chờ in bị xóa"},
};

} // namespace

QStringList FindUpgradeRowChanges(TQorConnection &AConnection, const QString &AStoredVersion, const QString &ATargetVersion)
{
    QStringList changes;
    for (const TRowChange &change : kChanges) {
        const QString version = QLatin1String(change.Version);
        // The stored version's own step has already run, so it is left out; the target's is still
        // to come.
        if (CompareVersions(version, AStoredVersion) <= 0 || CompareVersions(version, ATargetVersion) > 0)
            continue;
        const QString table = QLatin1String(change.Table);
        // An older structure may lack the table or the column, and the query would then fail.
        if (!TableColumnNames(AConnection, table).contains(QLatin1String(change.Column)))
            continue;
        auto ds = ExecuteOrRaise(AConnection, QStringLiteral("SELECT ID FROM %1 WHERE %2 ORDER BY ID").arg(table, QLatin1String(change.Where)));
        QStringList ids;
        int count = 0;
        // Counting goes on after the list is full: 12 rows give ten IDs, then the dots, and a
        // total of 12.
        for (ds->First(); !ds->Eof(); ds->Next(), ++count)
            if (count < kListedIDs)
                ids.append(ds->Fields(0).AsString());
        if (count == 0)
            continue;
        // The descriptions hold Vietnamese text and need decoding as UTF-8; the other fields are
        // plain ASCII.
        changes.append(QStringLiteral("- %1: %2, ID %3%4 (%5 dòng)")
                           .arg(QString::fromUtf8(change.What), table, ids.join(QStringLiteral(", ")),
                                count > kListedIDs ? QStringLiteral(", ...") : QString())
                           .arg(count));
    }
    return changes;
}

QString UpgradeRowChangesMessage(const QStringList &AChanges)
{
    return QStringLiteral("Cấu trúc CSDL mới không giữ được nguyên một số dữ liệu hiện có. Việc nâng cấp sẽ thay đổi các dòng "
                          "sau:\r\n")
           + AChanges.join(QStringLiteral("\r\n"));
}
