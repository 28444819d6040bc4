/*
 * Reads a voucher's account lines from two tables with one statement and lists them in a modal
 * grid. ShowVoucherJournal runs the statement of VoucherJournalSQL before it builds the dialog, so
 * an error raised there leaves no window behind.
 */
#include "framework/QorVoucherJournal.h"

#include "controls/QorDBGrid2.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "platform/ui/ModalRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

QString VoucherJournalSQL(qint64 AVoucherID)
{
    const QString id = QString::number(AVoucherID);
    // Lines with neither account post nothing.
    const auto lines = [&id](const char *ATable, int AOrder) {
        // A NULL account counts as 0: debit 5 with credit NULL is kept, NULL with 0 is dropped.
        return QStringLiteral("SELECT %1 AS SRC, ID, DEBITACCOUNT_ID, CREDITACCOUNT_ID, AMOUNT, NAME FROM %2"
                              " WHERE INVOICEHEADER_ID = %3 AND (IFNULL(DEBITACCOUNT_ID, 0) > 0 OR IFNULL(CREDITACCOUNT_ID, 0) > 0)")
            .arg(AOrder)
            .arg(QString::fromLatin1(ATable), id);
    };
    // The LEFT JOINs keep a line that has just one account, its other code NULL. SRC sorts first
    // because IDs of two tables have no common order, and UNION ALL keeps lines that look alike.
    return QStringLiteral("SELECT DA.CODE AS `TK NỢ`, CA.CODE AS `TK CÓ`, J.AMOUNT AS `SỐ TIỀN`, J.NAME AS `DIỄN GIẢI`"
                          " FROM (")
        + lines("tbljournaldetails", 1) + QStringLiteral(" UNION ALL ") + lines("tblstockreceive", 2)
        + QStringLiteral(") J LEFT JOIN tblaccount DA ON DA.ID = J.DEBITACCOUNT_ID"
                         " LEFT JOIN tblaccount CA ON CA.ID = J.CREDITACCOUNT_ID ORDER BY J.SRC, J.ID");
}

void ShowVoucherJournal(QWidget *AParent, TQorConnection &AConnection, qint64 AVoucherID)
{
    // Declared before the dialog so that it is destroyed after it: the grid is given a bare
    // pointer to this query.
    const std::unique_ptr<TQorQuery> rows = ExecuteOrRaise(AConnection, VoucherJournalSQL(AVoucherID));
    QDialog dialog(AParent);
    dialog.setObjectName(QStringLiteral("frmVoucherJournal"));
    dialog.setWindowTitle(QStringLiteral("Sổ nhật ký"));
    dialog.resize(720, 360);
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new TQorDBGrid2(&dialog);
    grid->setObjectName(QStringLiteral("grdJournal"));
    grid->SetDataSet(rows.get());
    grid->Loaded();
    layout->addWidget(grid);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The program's own caption, not the toolkit's English one.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Đóng"));
    // Close has the reject role, so its click arrives as rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    ui::runModal(dialog);
}
