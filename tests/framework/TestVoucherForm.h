/*
 * Loads a voucher into two edits and a grid and writes it back as SQL on the form's connection.
 * Loading takes the header from the query the base holds and reads the lines with a query of its
 * own. DoRecordData works in a fixed order: BeforeWrite, the number, the header, BeforeLines,
 * removal of the old lines, then one insert per filled row. It neither commits nor rolls back; an
 * exception from any step leaves through it to the caller, who owns the transaction.
 */
#pragma once
// A stock receipt built on the voucher base as the voucher forms of the program are: a number,
// a description and a line grid (item in column 1, quantity in column 2), written as one header
// row and one stock line per filled grid row. It can be told to send a statement the server
// refuses at one line, and to run something of the test's own just before it writes and between
// the header and the lines.
#include "controls/QorEdit.h"
#include "controls/QorStringGrid.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomInvoiceForm.h"
#include "util/SqlGuards.h"

#include <functional>

class TestVoucherForm : public TfrmCustomInvoice
{
    Q_OBJECT
public:
    static constexpr int kTransType = 1; // a stock receipt (purchase)
    static constexpr int kFormType = 2;

    explicit TestVoucherForm(QWidget *AParent = nullptr)
        : TfrmCustomInvoice(AParent)
    {
        setWindowTitle(QStringLiteral("PHIẾU NHẬP KHO"));
        resize(760, 420);
        edtCODE = new TQorEdit(ClientArea());
        edtCODE->setGeometry(110, 12, 140, 24);
        edtCODE->SetLabelCaption(QStringLiteral("Số chứng từ:"));
        edtNAME = new TQorEdit(ClientArea());
        edtNAME->setGeometry(110, 44, 400, 24);
        edtNAME->SetLabelCaption(QStringLiteral("Diễn giải:"));
        edtNAME->SetAllowEmpty(false);
        grdLines = new TQorStringGrid(ClientArea());
        grdLines->setGeometry(10, 80, 740, 180);
        grdLines->SetColCount(10);
        grdLines->SetRowCount(6);
        grdLines->SetFixedRows(1);
        grdLines->SetFixedCols(1);
        const QStringList titles{QStringLiteral("STT"), QStringLiteral("Mã hàng"), QStringLiteral("Số lượng"),
                                 QStringLiteral("Đơn giá"), QStringLiteral("Thành tiền")};
        for (int c = 0; c < titles.size(); ++c)
            grdLines->SetCells(c, 0, titles[c]);
    }

    TQorEdit *edtCODE = nullptr;
    TQorEdit *edtNAME = nullptr;
    TQorStringGrid *grdLines = nullptr;
    // Must name a filled row, since a blank one sends no statement and so cannot fail. Grid lines
    // start at row 1, so the default of -1 matches none.
    int FailAtLine = -1;                 // the grid row whose statement the server refuses
    std::function<void()> BeforeWrite;   // runs inside the transaction, before the header
    std::function<void()> BeforeLines;   // runs inside the transaction, after the header
    // Counts each call of DoLoadData, also those for a new voucher that find nothing to load.
    int Loads = 0;

    // Filling column 1 is what makes the row count as a line when the voucher is written; the
    // quantity alone does not.
    void setLine(int row, int item, const QString &qty)
    {
        grdLines->SetCells(1, row, QString::number(item));
        grdLines->SetCells(2, row, qty);
    }

    // TransTypeID set here is also what DoRecordData passes on when it asks for a new number.
    void DoGetFormInfo() override
    {
        TransTypeID = kTransType;
        FormTypeID = kFormType;
        DefaultColumnIDs = QStringLiteral("1,2,3");
    }

    bool DoSetConnectionToCtrls() override
    {
        TfrmCustomInvoice::DoSetConnectionToCtrls();
        SetCodeControl(edtCODE);
        return true;
    }

    void DoClear() override
    {
        edtCODE->clear();
        edtNAME->clear();
        // Both loops start at 1 to keep the titles in row 0 and the fixed column 0; with 6 rows
        // and 10 columns that empties rows 1 to 5, columns 1 to 9.
        for (int r = 1; r < grdLines->RowCount(); ++r)
            for (int c = 1; c < grdLines->ColCount(); ++c)
                grdLines->SetCells(c, r, QString());
    }

    bool DoLoadData() override
    {
        ++Loads;
        // Without a stored voucher only the placeholder is set, and DoRecordData later swaps it
        // for a real number. The description and the grid are left as they are.
        if (!IsEdit() || !SQL()) {
            edtCODE->setText(QStringLiteral("#AutoCode"));
            return false;
        }
        edtCODE->setText(SQL()->FieldByName(QStringLiteral("CODE")).AsString());
        edtNAME->setText(SQL()->FieldByName(QStringLiteral("NAME")).AsString());
        // Lines are written in grid order, so ordering by ID brings them back in that order. Gaps
        // are not kept: lines saved from rows 1 and 3 come back in rows 1 and 2.
        auto lines = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT ITEM_ID, QTY FROM tblstockreceive WHERE "
                                                                  "INVOICEHEADER_ID = %1 ORDER BY ID")
                                                       .arg(GetCardID()));
        int row = 1;
        for (lines->First(); !lines->Eof(); lines->Next(), ++row)
            setLine(row, lines->Fields(0).AsInteger(), QString::number(lines->Fields(1).AsFloat()));
        return true;
    }

    bool DoRecordData() override
    {
        // Runs before the number is proposed, so whatever the test does here, such as adding a
        // voucher, happens ahead of that choice.
        if (BeforeWrite)
            BeforeWrite();
        QString code = edtCODE->text();
        // The number is chosen only now, at the time of writing, and not when the form opens. A
        // code the user typed, such as "SG-MOI", is kept as it stands; the placeholder is
        // recognised in upper or lower case.
        if (code.compare(QStringLiteral("#AutoCode"), Qt::CaseInsensitive) == 0)
            code = GetNewVoucherCode(*Connection(), CurrentPeriodID, TransTypeID, CardDetails().TABLENAME, QString(),
                                     QStringLiteral("CODE"), QString(), 8);
        const QString set = QStringLiteral("CODE='%1', NAME='%2'").arg(SqlEscape(code), SqlEscape(edtNAME->text()));
        QString header = IsEdit() ? QStringLiteral("UPDATE tblinvoiceheader SET %1, MODIFYTIME = CURRENT_TIMESTAMP WHERE "
                                                   "ID = %2")
                                        .arg(set)
                                        .arg(GetCardID())
                                  : QStringLiteral("INSERT INTO tblinvoiceheader SET %1, TRANSTYPE_ID = %2, "
                                                   "POSTEDDATE = NOW(), STATUS_ID = 3, COMPANY_ID = %3, PERIOD_ID = %4, "
                                                   "USER_ID = %5")
                                        .arg(set)
                                        .arg(kTransType)
                                        .arg(CurrentCompanyID)
                                        .arg(CurrentPeriodID)
                                        .arg(UserDetails.UserID);
        // The hook comes after the statement is complete and before it is sent, so what runs is
        // whatever the hook leaves in header.
        DoChangeHeaderSQL(header);
        Connection()->ExecuteDirect(header);
        const qint64 id = GetCardID();
        if (!IsEdit())
            InvoiceCODE = code;
        if (BeforeLines)
            BeforeLines();
        // The lines of a stored voucher are replaced as a whole, not compared one by one: cutting
        // three filled rows to two deletes three lines and inserts two. This relies on the
        // surrounding transaction, since a failure further down would otherwise lose the old
        // lines.
        Connection()->ExecuteDirect(QStringLiteral("DELETE FROM tblstockreceive WHERE INVOICEHEADER_ID = %1").arg(id));
        for (int r = 1; r < grdLines->RowCount(); ++r) {
            if (grdLines->Cells(1, r).isEmpty())
                continue;
            QString line = QStringLiteral("INSERT INTO tblstockreceive SET INVOICEHEADER_ID = %1, ITEM_ID = %2, QTY = %3, "
                                          "UNIT_ID = 1, STOCK_ID = 1, DEBITACCOUNT_ID = 6, CREDITACCOUNT_ID = 4%4")
                               .arg(id)
                               .arg(SqlIdList(grdLines->Cells(1, r)))
                               .arg(grdLines->Cells(2, r).toDouble())
                               .arg(r == FailAtLine ? QStringLiteral(", NO_SUCH_COLUMN = 1") : QString());
            DoChangeDetailSQL(int(id), r, line);
            Connection()->ExecuteDirect(line);
        }
        return true;
    }
};
