#pragma once
// The add-in objects of templates, beside the memos, pictures and codes of the report model.
#include "reports/engine/core/ReportModel.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace rpt {

// A box ticked when its expression is true (a non-zero number, "True", a non-empty text other
// than "0" or "False").
class CheckBoxView : public ReportObject
{
public:
    Kind kind() const override { return Kind::CheckBox; }
    QString expression;
    QColor color = Qt::black;   // the tick
};

// A fill that runs from one colour to the other across the object or down it.
class GradientView : public ReportObject
{
public:
    Kind kind() const override { return Kind::Gradient; }
    enum class Direction { Horizontal, Vertical };
    QColor beginColor = Qt::white;
    QColor endColor = Qt::black;
    Direction direction = Direction::Horizontal;
};

// Formatted text: paragraphs (p, aligned left, center, right or justify) of runs in bold (b),
// italic (i) or a span of its own colour, size (points) and font, with line breaks (br); texts
// may hold bracketed expressions. Held as that markup, which nothing outside it can widen.
class RichTextView : public ReportObject
{
public:
    Kind kind() const override { return Kind::RichText; }
    QString markup;
};

// What one rich text may hold: its elements nested this deep, and this many characters of
// markup, or of text once its expressions are worked out (about twenty pages of words).
constexpr int MaxRichTextDepth = 32;
constexpr qsizetype MaxRichTextChars = 100000;

// One series of a chart: a field of the chart's data set (or the values given it before
// printing), drawn as bars, stacked bars, a line, an area or a pie.
struct ChartSeries
{
    enum class Kind { Bar, StackedBar, Line, Area, Pie };
    Kind kind = Kind::Bar;
    QString title;
    QString field;
    QColor color;            // invalid: the chart's palette
    bool showMarks = false;  // the value written at each point
    QList<double> values;    // given points: used instead of the field when there are any
    QStringList labels;
};

class ChartView : public ReportObject
{
public:
    Kind kind() const override { return Kind::Chart; }
    QString dataSet;         // the rows the fields' series are read from
    QString labelField;      // each point's label; empty: its row number
    QString title;
    // Where the legend stands: "right", "left", "top", "bottom" or "none".
    QString legend = QStringLiteral("right");
    bool threeD = false;     // bars and areas shaded as if lit from the left
    std::vector<ChartSeries> series;
};

// A cross table of a data set: a row per value of the row field, a column per value of the
// column field (each in the order first met), each cell the sum of the cell field over the rows
// that meet there, with a total column and a total row.
class CrossTabView : public ReportObject
{
public:
    Kind kind() const override { return Kind::CrossTab; }
    QString dataSet, rowField, columnField, cellField;
    QString corner;          // the text over the rows' names
    double rowHeaderWidth = 100, cellWidth = 80, cellHeight = 18;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 8;
    QString formatString;    // the cells' number pattern, as memos have it; empty: as the value shows
    bool totals = true;
};

// The picture an embedded object stored for printing; the object itself is not run.
class OleView : public ReportObject
{
public:
    Kind kind() const override { return Kind::Ole; }
    QByteArray picture;      // the picture's file bytes (PNG, JPEG, BMP)
};

inline bool IsAddinKind(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::CheckBox:
    case ReportObject::Kind::Gradient:
    case ReportObject::Kind::RichText:
    case ReportObject::Kind::Chart:
    case ReportObject::Kind::CrossTab:
    case ReportObject::Kind::Ole: return true;
    default: return false;
    }
}

} // namespace rpt
