#pragma once
// What the report tests share: the report module over the every-band template and its rows, with
// the program's number formats set the Vietnamese way (',' for decimals, '.' for thousands).
#include "EveryBandReport.h"
#include "reports/engine/QorReportMod.h"
#include "shell/QorSessionInfo.h"
#include "util/QorFormat.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

extern int QuantityDecimals;

class EveryBandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedFormats = FormatSettings();
        m_savedDecimals = QuantityDecimals;
        TQorFormatSettings &fs = FormatSettings();
        fs.DecimalSeparator = u',';
        fs.ThousandSeparator = u'.';
        fs.CurrencyString.clear();
        fs.CurrencyFormat = 0;
        QuantityDecimals = 3;
        SessionInfo[lrCompanyName] = QStringLiteral("Công ty TNHH Quốc Việt");
        SessionInfo[lrCurrencyName] = QStringLiteral("đồng");
        SessionInfo[lrCurrencyName2] = QStringLiteral("xu");
        mod = std::make_unique<TRptMod>(nullptr);
        rows = EveryBandRows();
        mod->rpt.LoadFromText(EveryBandTemplate);
        mod->frxDBDataset.UserName = QStringLiteral("frxItems");
        mod->frxDBDataset.DataSet = rows.get();
        mod->rpt.SetBeforePrint([this](rpt::ReportObject &o) { mod->rptFormatMoneyBeforePrint(o); });
    }

    void TearDown() override
    {
        mod.reset();
        FormatSettings() = m_savedFormats;
        QuantityDecimals = m_savedDecimals;
    }

    // The texts a kind of band printed on a page, in the order printed.
    QStringList Texts(int page, rpt::BandKind kind) const
    {
        QStringList texts;
        for (const rpt::PreparedItem &item : mod->rpt.Prepared().pages.at(page).items)
            if (item.bandKind == kind && item.kind == rpt::PreparedItem::Kind::Text)
                texts << item.text;
        return texts;
    }

    std::unique_ptr<TRptMod> mod;
    std::unique_ptr<dac::DataSet> rows;

private:
    TQorFormatSettings m_savedFormats;
    int m_savedDecimals = 2;
};
