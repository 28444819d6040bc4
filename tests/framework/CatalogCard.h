#pragma once
// A catalog card as the catalog cards of the program are built on the card base: a code (for a
// table that has one) and a required name, written with one INSERT or UPDATE. It can be told to
// run a statement the server refuses after its own write, as a card whose second statement
// fails does.
#include "controls/QorEdit.h"
#include "db/QorDBUtils.h"
#include "framework/QorCustomCardForm.h"
#include "util/SqlGuards.h"

class CatalogCard : public TfrmCustomCard
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CatalogCard(QWidget *AParent = nullptr)
        : TfrmCustomCard(AParent)
    {
        resize(420, 220);
        edtCODE = new TQorEdit(ClientArea());
        edtCODE->setGeometry(90, 15, 140, 24);
        edtCODE->SetLabelCaption(QStringLiteral("Mã:"));
        edtNAME = new TQorEdit(ClientArea());
        edtNAME->setGeometry(90, 50, 300, 24);
        edtNAME->SetLabelCaption(QStringLiteral("Tên:"));
        edtNAME->SetAllowEmpty(false);
    }

    bool HasCode() const { return FHasCode; }

    bool DoSetConnectionToCtrls() override
    {
        TfrmCustomCard::DoSetConnectionToCtrls();
        FHasCode = Connection() &&
                   TableColumnNames(*Connection(), CardDetails().TABLENAME).contains(QStringLiteral("CODE"));
        edtCODE->setVisible(FHasCode);
        SetCodeControl(FHasCode ? edtCODE : nullptr);
        return true;
    }

    void DoClear() override
    {
        edtCODE->clear();
        edtNAME->clear();
    }

    bool DoLoadData() override
    {
        if (!IsEdit())
            return false;
        dac::DataSet *row = RowData();
        edtNAME->setText(row->FieldByName(QStringLiteral("NAME")).AsString());
        if (FHasCode)
            edtCODE->setText(row->FieldByName(QStringLiteral("CODE")).AsString());
        return true;
    }

    bool DoRecordData() override
    {
        QString set = QStringLiteral("NAME='%1'").arg(SqlEscape(edtNAME->text()));
        if (FHasCode)
            set += QStringLiteral(", CODE='%1'").arg(SqlEscape(edtCODE->text()));
        const QString table = SqlIdent(CardDetails().TABLENAME);
        if (IsEdit())
            Connection()->ExecuteDirect(QStringLiteral("UPDATE `%1` SET %2 WHERE ID=%3").arg(table, set).arg(GetCardID()));
        else
            Connection()->ExecuteDirect(QStringLiteral("INSERT INTO `%1` SET %2").arg(table, set));
        if (!failingStatement.isEmpty())
            Connection()->ExecuteDirect(failingStatement);
        ++writes;
        return true;
    }

    TQorEdit *edtCODE;
    TQorEdit *edtNAME;
    QString failingStatement;
    int writes = 0;

private:
    bool FHasCode = false;
};
