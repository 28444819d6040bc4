#include "shell/QorCarryOverLines.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {

QString objectName(TQorQuery &ARow)
{
    static const char *const kNames[] = {"NCUS", "NSUP", "NEMP"};
    const int type = ARow.FieldByName(QStringLiteral("OBJECTTYPE_ID")).AsInteger();
    if (type < 1 || type > 3)
        return QString();
    return ARow.FieldByName(QString::fromLatin1(kNames[type - 1])).AsString();
}

bool layered(int ACostMethod) { return ACostMethod == 2 || ACostMethod == 3; }

TOpeningLine rowLine(TQorQuery &ARows, bool AByObject, bool AByJob)
{
    TOpeningLine l;
    l.Stock = ARows.FieldByName(QStringLiteral("STOCK")).AsInteger();
    if (AByObject) {
        l.ObjectType = ARows.FieldByName(QStringLiteral("OBJECTTYPE_ID")).AsInteger();
        l.Object = ARows.FieldByName(QStringLiteral("OBJECT_ID")).AsInteger();
        l.ObjectName = objectName(ARows);
    }
    if (AByJob)
        l.Job = ARows.FieldByName(QStringLiteral("JOB_ID")).AsInteger();
    l.Item = ARows.FieldByName(QStringLiteral("ID")).AsInteger();
    l.Code = ARows.FieldByName(QStringLiteral("CODE")).AsString();
    l.Name = ARows.FieldByName(QStringLiteral("NAME")).AsString().trimmed();
    l.Unit = ARows.FieldByName(QStringLiteral("UNIT")).AsInteger();
    l.Qty = TQorDecimal::FromVariant(ARows.FieldByName(QStringLiteral("QTY")).Value());
    l.Value = TQorDecimal::FromVariant(ARows.FieldByName(QStringLiteral("M")).Value());
    l.UnitCost = l.Qty.IsZero() ? l.Value : TQorDecimal::Div(l.Value, l.Qty);
    l.Package = ARows.FieldByName(QStringLiteral("PACKAGE")).AsString();
    const auto expiry = ARows.FieldByName(QStringLiteral("EXPIREDDATE"));
    if (!expiry.IsNull())
        l.Expiry = expiry.AsDateTime();
    l.Location = ARows.FieldByName(QStringLiteral("LOCATION_ID")).AsInteger();
    return l;
}

} // namespace

std::vector<TOpeningLine> CarryOverLines(TQorQuery &ARows, const std::vector<TCostLayer> &ALayers, bool AByObject,
                                         bool AByJob, int ADecimals)
{
    std::vector<TOpeningLine> lines;
    // What the balances hold of each layered item in each store, less its layers as they come.
    std::map<std::pair<int, int>, TOpeningLine> beyondLayers;
    // The balance rows of each layered item in each store, each with its customer, supplier or
    // job, and whether a layer with goods left was found for it.
    std::map<std::pair<int, int>, std::vector<TOpeningLine>> splitRows;
    std::map<std::pair<int, int>, bool> hasLayers;
    for (ARows.First(); !ARows.Eof(); ARows.Next()) {
        TOpeningLine row = rowLine(ARows, AByObject, AByJob);
        if (!layered(ARows.FieldByName(QStringLiteral("COS_ID")).AsInteger())) {
            lines.push_back(std::move(row));
            continue;
        }
        splitRows[{row.Stock, row.Item}].push_back(row);
        const auto [at, added] = beyondLayers.try_emplace({row.Stock, row.Item}, row);
        TOpeningLine &beyond = at->second;
        if (!added) {
            beyond.Qty += row.Qty;
            beyond.Value += row.Value;
        }
    }
    for (auto &[key, beyond] : beyondLayers) {
        beyond.ObjectType = beyond.Object = beyond.Job = 0;
        beyond.ObjectName.clear();
        beyond.Package.clear();
        beyond.Expiry = QDateTime();
        beyond.Location = 0;
    }
    for (const TCostLayer &layer : ALayers) {
        const auto beyond = beyondLayers.find({layer.StockID, layer.ItemID});
        if (beyond == beyondLayers.end())
            continue; // no balance counts the layer's goods (a store's line set aside since)
        TOpeningLine l = beyond->second;
        l.Qty = layer.Balance;
        l.UnitCost = LayerBaseCost(layer);
        l.Value = RoundDecimal(
            TQorDecimal::MulDiv(l.Qty, layer.UnitCost, layer.Rate.IsZero() ? TQorDecimal(1) : layer.Rate), ADecimals);
        l.Package = layer.Package;
        l.Expiry = layer.ExpireDate;
        l.Location = layer.LocationID;
        l.Source = layer.SourceID;
        beyond->second.Qty -= l.Qty;
        beyond->second.Value -= l.Value;
        hasLayers[beyond->first] = true;
        lines.push_back(std::move(l));
    }
    for (auto &[key, beyond] : beyondLayers) {
        if (!beyond.Qty.IsZero()) {
            beyond.UnitCost = TQorDecimal::Div(beyond.Value, beyond.Qty);
            lines.push_back(std::move(beyond));
            continue;
        }
        if (beyond.Value.IsZero())
            continue;
        // A value left with no goods (a rounding, a return's difference) opens as a line of that
        // value with quantity 0, so that the new year's stock account starts where the old one
        // closed. With every unit gone and no layer left, each balance row keeps its own value
        // and with it its customer, supplier or job; beside layers it is one line of the store.
        if (!hasLayers[key]) {
            for (TOpeningLine row : splitRows[key])
                if (!row.Value.IsZero()) {
                    row.Qty = TQorDecimal();
                    row.UnitCost = row.Value;
                    lines.push_back(std::move(row));
                }
            continue;
        }
        beyond.UnitCost = beyond.Value;
        lines.push_back(std::move(beyond));
    }
    // One voucher per store and object; within it the balances' order, then the layers in
    // posting order, then what lies beyond them.
    std::stable_sort(lines.begin(), lines.end(), [](const TOpeningLine &a, const TOpeningLine &b) {
        return std::tie(a.Stock, a.ObjectType, a.Object) < std::tie(b.Stock, b.ObjectType, b.Object);
    });
    return lines;
}
