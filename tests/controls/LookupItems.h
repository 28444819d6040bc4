#pragma once
// An in-memory catalog for lookups that need no server: rows of ID, NAME and CODE handed to the
// lookup as its link query, and a catalog list that records what it was asked and answers as told.
#include "controls/QorSQLLookup.h"
#include "platform/dac/DataSet.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace controlstest {

struct CardRow
{
    int id;
    QString name;
    QString code;
};

inline dac::DataSet CardRows(const std::vector<CardRow> &ARows)
{
    dac::DataSet rows;
    rows.AddField(QStringLiteral("ID"), dac::FieldType::Integer);
    rows.AddField(QStringLiteral("NAME"), dac::FieldType::String);
    rows.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    for (const CardRow &row : ARows)
        rows.AppendRow({row.id, row.name, row.code});
    rows.SetActive(true);
    rows.First();
    return rows;
}

// Binds the lookup to the rows and opens its list.
inline void OpenOn(TQorSQLLookup &ALookup, dac::DataSet &ARows)
{
    ALookup.SetLinkQuery(&ARows);
    ALookup.SetSQL(QStringLiteral("select ID, NAME, CODE from the rows"));
    ALookup.SetEnableSQLLookup(true);
}

class RecordingCardList : public TQorCardListLauncher
{
public:
    void GetParams(TQorSQLLookup *, const TQorCardDetails &ACardDetails, TQorConnection *) override
    {
        params = ACardDetails;
    }
    bool Execute(QWidget *, const QString &ASearchText, const TProvideListData &AProvide, bool AMultiSelect) override
    {
        searches.append(ASearchText);
        multiSelect = AMultiSelect;
        if (AProvide)
            provided = AProvide(listData);
        return choose;
    }
    const TQorCardDetails &CardDetails() const override { return chosen; }
    int CountSaved() const override { return 0; }

    QStringList searches;
    TQorCardDetails params;
    TQorCardDetails chosen;
    bool choose = false;
    bool multiSelect = false;
    bool provided = false;
    dac::DataSet listData;
};

} // namespace controlstest
