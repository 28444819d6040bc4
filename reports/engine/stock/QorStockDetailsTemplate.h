#pragma once
// What the detail runners change on a template before it prints: the grouping of the first group
// header with its caption memo, and the texts of named memos. A template without a first page,
// or without the object (or with one of another class), is left as it is.
#include <QString>

namespace rpt {
class Report;
}

// The group header "GroupHeader1" starts a group on ACondition, and memo "lbGroupHeader1" shows
// ACaption.
void SetDetailsGroup(rpt::Report &AReport, const QString &ACondition, const QString &ACaption);
// Grouped by voucher ("[code] - [name]") or by goods item ("[goods code] - [goods name]").
void SetDetailsGroupByVoucher(rpt::Report &AReport, bool AByVoucher);
void SetDetailsMemo(rpt::Report &AReport, const QString &AName, const QString &AText);
// A template shared with another report keeps the receipt or issue lines on its hidden page
// "PageStockLines": that page is printed instead of the others. Without it nothing changes.
void ShowDetailsLinesPage(rpt::Report &AReport);
