/*
 * Edits a loaded report template in place, finding its pages, bands and memos by name and leaving
 * what it does not find alone, so the calls belong between loading the template and printing it.
 */
#include "reports/engine/stock/QorStockDetailsTemplate.h"

#include "reports/engine/core/Report.h"

void SetDetailsMemo(rpt::Report &AReport, const QString &AName, const QString &AText)
{
    if (!AReport.FindPage(QStringLiteral("Page1")))
        return;
    if (rpt::MemoView *memo = AReport.FindMemo(AName))
        memo->text = AText;
}

void SetDetailsGroup(rpt::Report &AReport, const QString &ACondition, const QString &ACaption)
{
    if (!AReport.FindPage(QStringLiteral("Page1")))
        return;
    rpt::Band *header = AReport.FindBand(QStringLiteral("GroupHeader1"));
    if (header && header->kind == rpt::BandKind::GroupHeader)
        header->condition = ACondition;
    // The caption is set even when the band is missing or of another kind, since the memo is
    // looked up on its own.
    SetDetailsMemo(AReport, QStringLiteral("lbGroupHeader1"), ACaption);
}

void SetDetailsGroupByVoucher(rpt::Report &AReport, bool AByVoucher)
{
    if (AByVoucher)
        SetDetailsGroup(AReport, QStringLiteral("frxInventory.\"CODE\""),
                        QStringLiteral("[<frxInventory.\"CODE\">] - [<frxInventory.\"NAME\">]"));
    else
        SetDetailsGroup(AReport, QStringLiteral("frxInventory.\"ITEMCODE\""),
                        QStringLiteral("[<frxInventory.\"ITEMCODE\">] - [<frxInventory.\"ITEMNAME\">]"));
}

void ShowDetailsLinesPage(rpt::Report &AReport)
{
    rpt::Page *lines = AReport.FindPage(QStringLiteral("PageStockLines"));
    if (!lines)
        return;
    // The wanted page is known to exist here, so hiding every page first cannot leave the report
    // without a visible one.
    for (const auto &page : AReport.Pages())
        page->visible = false;
    lines->visible = true;
}
