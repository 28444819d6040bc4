#pragma once
// A prepared report: its pages as positioned items, ready to be drawn on any device or exported.
// Positions are in report units (1/96 inch) from the paper's top left corner.
#include "reports/engine/core/ReportModel.h"

#include <QImage>
#include <QList>
#include <QVariant>

namespace rpt {

// How a memo's text looks when it is drawn.
struct MemoStyle
{
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    int hAlign = 0;
    int vAlign = 0;
    bool wordWrap = false;
    FrameLines frame;
    QColor color;
    QColor fill;

    static MemoStyle Of(const MemoView &memo);
    bool operator==(const MemoStyle &other) const;
    // Whether the memo, as it stands, is drawn with this style.
    bool LooksLike(const MemoView &memo) const;
};

// The members are in the order that leaves no gaps: a long report holds hundreds of thousands.
struct PreparedItem
{
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    int bandRow = 0;                 // which printed band the item came from, counted over the report
    BandKind bandKind = BandKind::MasterData;
    bool keepAspectRatio = true;     // picture items
    QRectF rect;
    QString text;
    // The value when the memo shows a single expression (an export writes numbers as numbers);
    // invalid when the memo mixes text and expressions.
    QVariant value;
    std::shared_ptr<const MemoStyle> style;  // text items
    QString formatString;            // the memo's numeric format when it was printed
    QImage image;                    // picture items
};

struct PreparedPage
{
    QSizeF paperMm;
    QList<PreparedItem> items;
};

struct PreparedReport
{
    QList<PreparedPage> pages;
    bool IsEmpty() const { return pages.isEmpty(); }
};

} // namespace rpt
