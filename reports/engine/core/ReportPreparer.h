#pragma once
// Lays a report out: walks the bands of each page over the bound data sets and places what they
// print on pages, evaluating the memos' expressions, sums and variables as it goes. Without a
// sink it only counts pages: page breaks follow band heights alone, so the objects of a band are
// neither evaluated nor placed.
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportBudget.h"
#include "reports/engine/core/ReportCrossTable.h"
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/core/ReportFunctions.h"
#include "reports/engine/core/ReportPictures.h"

#include <QHash>
#include <QImage>

#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rpt {

class ReportPreparer final : public ExprContext
{
public:
    ReportPreparer(Report &report, int totalPages, const Report::PageSink *sink);

    // The number of pages laid out.
    int Run();

    // ExprContext
    QVariant Name(const QString &name, bool &found) override;
    QVariant Field(const QString &dataSet, const QString &field) override;
    QVariant Function(const QString &upperName, const QVariantList &args, bool &handled) override;
    QVariant Aggregate(const ExprNode &node) override;

private:
    struct Accumulator
    {
        double sum = 0;
        qint64 count = 0;
        double min = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
        void Reset() { *this = Accumulator(); }
    };

    // A data band with the group headers before it and the group footers after it.
    struct Section
    {
        std::vector<Band *> headers;   // outermost first
        Band *data = nullptr;
        std::vector<Band *> footers;   // innermost first
    };

    struct PageBands
    {
        Band *title = nullptr;
        Band *summary = nullptr;
        std::vector<Section> sections;
        QString firstData;
    };

    static QString Key(const QString &name);

    // Expressions, variables and sums (ReportPreparer.cpp).
    QVariant VariableValue(const QString &name);
    std::shared_ptr<const ExprNode> NodeOf(const QString &expression);
    // A check box's expression parsed for that box alone: the sums in it are its own, as a
    // memo's are, even where another box holds the same text.
    const ExprNode &TickNodeOf(const ReportObject &box, const QString &expression);
    void RegisterAggregates(const Page &page, const Band &owner, const QString &fallbackBand);
    void Accumulate(const Band &data);
    void ResetAggregatesOf(const Band *owner);

    // The walk over pages, sections and groups (ReportLayout.cpp).
    void RunPage(const Page &page);
    PageBands SortBands(const Page &page);
    void RunSection(const Section &s);
    static std::vector<const Band *> GroupFooters(const Section &s);
    std::vector<std::shared_ptr<const ExprNode>> GroupConditions(const Section &s);
    void GroupValues(const std::vector<std::shared_ptr<const ExprNode>> &conditions, QStringList &values);
    int ClosingLevel(dac::DataSet &ds, int r, const std::vector<std::shared_ptr<const ExprNode>> &conditions,
                     const QStringList &current, QStringList &next);
    double Units(double mm) const { return mm * UnitsPerMm; }
    void StartPage(bool withHeader = true);
    void EndPage();
    void PrintBand(const Band &band);

    // What a band's objects print, placed on the page (ReportPlacing.cpp).
    void Place(const Band &band);
    // The items of the page from index from on, made by the object named, counted into the
    // report's budget.
    void CountItems(qsizetype from, const QString &objectName);
    void PlaceQRCode(QRCodeView &qr, PreparedItem &item);
    struct MemoCache;
    void FillMemo(const MemoView &memo, MemoCache &cache, PreparedItem &item);
    QImage PictureOf(const PictureView &picture, const QSizeF &size);
    // The add-in objects: check boxes, gradients, rich text, charts, cross tables and OLE
    // pictures, placed as texts and pictures at rect (ReportAddinPlacing.cpp).
    void PlaceAddin(const ReportObject &object, const QRectF &rect, BandKind bandKind);
    PreparedItem &AddItem(PreparedItem::Kind kind, const QRectF &rect, BandKind bandKind);
    void PlaceCrossTab(const CrossTabView &cross, const QRectF &rect, BandKind bandKind);
    // The table of the cross table over its data set, built once while the set stays the same;
    // a table of more cells than a report prints refuses the report, naming the object.
    const CrossTable &CrossTableOf(const CrossTabView &cross);
    // The groups of columns the cross table prints, each as wide as the paper leaves beside it.
    std::vector<CrossColumnGroup> CrossGroupsOf(const CrossTabView &cross, const CrossTable &table) const;
    // A band that holds cross tables grows to hold their rows: the spans down the band of its
    // objects, a cross table's row each, a group of columns after the first starting a page;
    // empty for a band without cross tables.
    struct BandSpan
    {
        double top = 0;
        double bottom = 0;
        bool newPage = false;
    };
    using BandSpans = std::vector<BandSpan>;
    BandSpans GrowingSpans(const Band &band);
    // How far down each of the band's objects prints: a cross table prints taller than it is
    // drawn (a row a name, its rows again for each group of columns), and what is drawn under it
    // (under the width it prints) moves down with its foot instead of printing over its rows;
    // what stands beside it stays. Empty for a band without cross tables.
    std::vector<double> ShiftsUnderCrossTables(const Band &band);
    // The size the cross table prints: its widest group of columns beside the rows' names, each
    // group under the one before.
    QSizeF CrossTablePrintedSize(const CrossTabView &cross);
    // The cells the band's cross tables print this time (each group of columns with the rows'
    // names beside it), counted into the report's budget before any is laid out.
    void CountCrossCells(const Band &band);
    static double GrownHeight(const Band &band, const BandSpans &spans);
    // Lays the band's spans from m_y on: what passes the page's foot goes on the next page,
    // with the items placed since firstItem; m_y is left under the band.
    void FlowBand(const Band &band, const BandSpans &spans, qsizetype firstItem);
    std::vector<ChartSeries> ChartSeriesOf(const ChartView &chart);
    // The data set a chart reads its points from; null for none.
    const dac::DataSet *ChartDataSet(const ChartView &chart) const;
    // The points a print of the chart counts in the report's budget.
    qint64 ChartPrintPoints(const ChartView &chart) const;
    // The charts of a data band over the records it prints, weighed before the first is drawn: a
    // template whose charts the report cannot draw is refused before drawing any of them.
    void WeighBandCharts(const Band &band, qint64 records);

    struct BuiltCross
    {
        const dac::DataSet *dataSet = nullptr;
        int records = -1;
        CrossTable table;
    };
    std::unordered_map<const CrossTabView *, BuiltCross> m_crossTables;

    Report &m_report;
    int m_totalPages;
    const Report::PageSink *m_sink;
    PreparedPage m_current;
    qsizetype m_itemsOnLastPage = 0;
    const Page *m_page = nullptr;
    Band *m_pageHeader = nullptr;
    Band *m_pageFooter = nullptr;
    double m_y = 0;
    double m_bottom = 0;
    double m_pageTop = 0;
    int m_pageNo = 0;
    int m_bandRow = 0;
    qint64 m_line = 0;
    qint64 m_lineAll = 0;
    int m_depth = 0;
    struct FoundField
    {
        QString dataSet;
        QString field;
        const ReportDataSet *slot;
        const dac::DataSet *ds;
        int index;
        // The last text read and its bytes: a text repeated from row to row (a code, a name, a
        // unit down a sorted report) is decoded once and its value shared.
        QByteArray lastUtf8;
        QVariant lastText;
        // The same for a DECIMAL column held as texts: the last text and the number it reads as.
        QString lastDecimalText;
        QVariant lastDecimal;
    };
    QVariant TextCell(FoundField &found, QUtf8StringView utf8);
    QVariant DecimalTextCell(FoundField &found, const QVariant &cell);
    QHash<std::pair<const QChar *, const QChar *>, FoundField> m_fields;
    // What a name of an expression stands for, told once for the same string of the template
    // (a line number on every line) and again when a variable comes.
    enum class NameKind { Variable, Line, LineAll, Page, TotalPages, Date, Time, Unknown };
    struct KnownName
    {
        QString name;   // kept, as the fields' strings are
        NameKind kind;
    };
    NameKind KindOf(const QString &name);
    QHash<const QChar *, KnownName> m_names;
    qsizetype m_namesForVariables = -1;
    // What a memo prints with, read once and read again only when the memo changes (a
    // before-print handler may set its text, format or look for each record).
    struct MemoCache
    {
        QString text;   // the text the parts were split from
        std::vector<TextPart> parts;
        // What each expression part showed last: values repeat from row to row (a date, a
        // price, a quantity) and the text of one is made once while it repeats.
        struct Shown
        {
            QVariant value;
            QString text;
        };
        std::vector<Shown> shown;   // one for each part
        MemoValueFormat format;
        std::shared_ptr<const MemoStyle> style;
    };
    // The caches of a band's objects, in their order: found once for the band, not for each memo.
    std::vector<MemoCache> &CachesOf(const Band &band);
    MemoCache &Refresh(MemoCache &cache, const MemoView &memo);
    std::unordered_map<const Band *, std::vector<MemoCache>> m_memos;
    QHash<QString, std::shared_ptr<const ExprNode>> m_nodes;
    std::unordered_map<const ReportObject *, std::unique_ptr<const ExprNode>> m_tickNodes;
    QHash<QString, std::shared_ptr<ExprNode>> m_variableNodes;
    std::unordered_map<const ExprNode *, Accumulator> m_acc;   // kept in place: m_aggOfBand points in
    QHash<QString, QList<const ExprNode *>> m_aggByData;
    QHash<const Band *, QList<const ExprNode *>> m_aggByOwner;
    // m_aggByData by the band itself, each sum with its accumulator and whether it sums a value.
    struct BandSum
    {
        const ExprNode *node;
        Accumulator *acc;
        bool hasValue;
    };
    std::unordered_map<const Band *, std::vector<BandSum>> m_aggOfBand;
    ReportPictures m_pictures;
    ReportBudget m_budget;
};

} // namespace rpt
