#pragma once
// A template with every band kind and the rows it is laid out over: two groups of goods ("Nhóm A"
// with 30 rows, "Nhóm B" with 80), AMOUNT running 1 to 110 and QTY 1.5 on every row. On A4 with
// the band heights below, the rows fall 42, 49 and 19 on three pages:
//   page 1: page header 30 + title 60 + group A (24 + 30 x 20 + 24) + header of B 24, then
//           12 rows of B end at 1039.8 of the 1054.7 units above the page footer;
//   page 2: 49 rows (1047.8); page 3: the last 19 rows, the footer of B and the summary.
#include "platform/dac/DataSet.h"

#include <QString>

#include <memory>

inline const QString EveryBandTemplate = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<QorReport version="1">
  <Variable name="TITLE1">'BÁO CÁO MẪU'</Variable>
  <Variable name="STOCK">'Tại kho: Tất cả'</Variable>
  <Page name="Page1" width="210" height="297" margins="10,10,10,10">
    <Band kind="ReportTitle" name="ReportTitle1" height="60">
      <Memo name="lbCompany" x="0" y="0" w="718" h="20" style="bold">[COMPANY]</Memo>
      <Memo name="lbTitle" x="0" y="22" w="718" h="30" size="14" style="bold" align="center" valign="center">[TITLE1]</Memo>
    </Band>
    <Band kind="PageHeader" name="PageHeader1" height="30">
      <Memo name="lbStock" x="0" y="0" w="400" h="14">[STOCK]</Memo>
      <Memo name="hdLine" x="0" y="14" w="50" h="16" style="bold" frame="all" align="center">STT</Memo>
      <Memo name="hdName" x="50" y="14" w="368" h="16" style="bold" frame="all">Tên hàng</Memo>
      <Memo name="hdQty" x="418" y="14" w="100" h="16" style="bold" frame="all" align="right">Số lượng</Memo>
      <Memo name="hdAmount" x="518" y="14" w="200" h="16" style="bold" frame="all" align="right">Thành tiền</Memo>
    </Band>
    <Band kind="GroupHeader" name="GroupHeader1" height="24" condition="frxItems.&quot;GRP&quot;">
      <Memo name="lbGroupHeader1" x="0" y="4" w="718" h="20" style="bold" fill="#e8e8e8">[frxItems."GRP"]</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="20" dataset="frxItems">
      <Memo name="mLine" x="0" y="0" w="50" h="20" frame="left,right,bottom" align="center" valign="center">[Line]</Memo>
      <Memo name="mName" x="50" y="0" w="368" h="20" frame="right,bottom" valign="center">[frxItems."NAME"]</Memo>
      <Memo name="mQty" x="418" y="0" w="100" h="20" frame="right,bottom" align="right" valign="center" tag="2">[frxItems."QTY"]</Memo>
      <Memo name="mAmount" x="518" y="0" w="200" h="20" frame="right,bottom" align="right" valign="center" format="%2.0n">[&lt;frxItems."AMOUNT"&gt;]</Memo>
    </Band>
    <Band kind="GroupFooter" name="GroupFooter1" height="24">
      <Memo name="gfText" x="0" y="0" w="418" h="20" style="bold">Cộng [frxItems."GRP"] ([COUNT(MasterData1)] dòng)</Memo>
      <Memo name="gfAmount" x="518" y="0" w="200" h="20" style="bold" align="right" format="%2.0n">[SUM(&lt;frxItems."AMOUNT"&gt;, MasterData1)]</Memo>
    </Band>
    <Band kind="ReportSummary" name="ReportSummary1" height="40">
      <Memo name="smText" x="0" y="4" w="418" h="20" style="bold">Tổng cộng: [Line#] dòng, số lượng [SUM(frxItems."QTY", MasterData1)]</Memo>
      <Memo name="smAmount" x="518" y="4" w="200" h="20" style="bold" align="right" format="%2.0n">[SUM(&lt;frxItems."AMOUNT"&gt;, MasterData1)]</Memo>
      <Memo name="smWords" x="0" y="24" w="718" h="16" style="italic">Bằng chữ: [VND(SUM(&lt;frxItems."AMOUNT"&gt;, MasterData1))]</Memo>
    </Band>
    <Band kind="PageFooter" name="PageFooter1" height="30">
      <Memo name="pfSum" x="318" y="4" w="400" h="14" align="right" format="%2.0n">Cộng trang: [SUM(&lt;frxItems."AMOUNT"&gt;, MasterData1)]</Memo>
      <Memo name="pfPage" x="0" y="4" w="300" h="14">Trang [Page#]/[TotalPages]</Memo>
    </Band>
  </Page>
</QorReport>
)");

// The rows of the template: the first 30 in "Nhóm A", the other in "Nhóm B"; QTY is a DECIMAL
// column (its server text), AMOUNT an integer.
inline std::unique_ptr<dac::DataSet> EveryBandRows(int count = 110)
{
    auto ds = std::make_unique<dac::DataSet>();
    ds->AddField(QStringLiteral("GRP"), dac::FieldType::String);
    ds->AddField(QStringLiteral("NAME"), dac::FieldType::String);
    ds->AddField(QStringLiteral("QTY"), dac::FieldType::Decimal);
    ds->AddField(QStringLiteral("AMOUNT"), dac::FieldType::Integer);
    for (int i = 1; i <= count; ++i)
        ds->AppendRow({i <= 30 ? QStringLiteral("Nhóm A") : QStringLiteral("Nhóm B"),
                       QStringLiteral("Hàng số %1 – đường ống Ư").arg(i), QStringLiteral("1.500"), qint64(i)});
    ds->SetActive(true);
    return ds;
}
