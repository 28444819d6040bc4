#pragma once
// The one reader of a template's numbers. A size, position, font size or count that is not a number,
// not finite, or outside what its attribute can hold on the page refuses the whole template with a
// message naming the object and the attribute: a value such as "nan" or "1e308" would otherwise
// reach the layout and the drawing of every page.
#include <QString>
#include <QStringView>

namespace rpt {

// The values an attribute may take: from low (left out when lowExcluded) to high.
struct NumberRange
{
    double low = 0;
    double high = 0;
    bool lowExcluded = false;
};

// The element a number is read from, as the message names it: the template's file, the element's
// kind ("Picture", "Band", "Page") and its name, empty when it has none.
struct TemplateObject
{
    QString source;
    QString element;
    QString name;
};

// The start of a message about an attribute: 'Tệp mẫu in "mau.fr3": thuộc tính h của đối tượng
// Picture "Logo1"', or of 'đối tượng Memo' when the object has no name.
QString AttributeText(const QString &attribute, const TemplateObject &object);
// The start of a message about the object itself: 'Tệp mẫu in "mau.fr3": đối tượng RichText "R1"'.
QString ObjectText(const TemplateObject &object);

// How deep the elements of a template may nest below a band's object (an element the engine does
// not draw is kept with all it holds, and written back at each save).
constexpr int MaxTemplateElementDepth = 64;

// The attribute's text as a number within range; throws qor::Error naming the object and the
// attribute when it is empty, not a number, not finite or out of range.
double TemplateNumber(QStringView text, const QString &attribute, const NumberRange &range,
                      const TemplateObject &object);

} // namespace rpt
