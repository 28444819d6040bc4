#pragma once
// The properties the inspector shows, as data: for each what it is called, how it is edited and
// how it is read from and written to its page, band or object. The inspector builds its rows
// from these tables alone.
#include "reports/engine/core/ReportModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace rpt::design {

// What a property belongs to; only the parts that apply are set.
struct Target
{
    Page *page = nullptr;
    Band *band = nullptr;
    ReportObject *object = nullptr;
};

enum class Editor
{
    Text,        // one line
    Memo,        // a text with [expressions], edited in the text editor
    Expression,  // an expression, picked from the data sets' fields and the variables
    Number,
    Flag,
    Choice,      // one of choices
    Colour,      // "#rrggbb", empty for none
    FontFamily,
    PictureFile, // a picture's file bytes, chosen from a file
};

struct Property
{
    QString id;                // the row's editor is named "prop_" + id
    QString caption;
    Editor editor = Editor::Text;
    std::function<QVariant(const Target &)> get;
    std::function<void(Target &, const QVariant &)> set;
    QList<std::pair<QString, QVariant>> choices;   // caption, value
    double minimum = 0;
    double maximum = 19200;
    int decimals = 2;          // 0 for a count
};

// The properties of an object of its kind, of a band and of a page.
QList<Property> ObjectProperties(const ReportObject &object);
QList<Property> BandProperties();
QList<Property> PageProperties();

} // namespace rpt::design
