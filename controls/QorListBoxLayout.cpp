/*
 * Turns rectangles, row counts, densities and column lists into the position, height and settings
 * text of the drop-down list. The functions share no state and touch no widget: the caller passes
 * in the geometry and the scaling function and applies the result itself.
 */
#include "controls/QorListBoxLayout.h"

#include "util/QorDpi.h"

#include <algorithm>

QPoint PlaceListWindow(const QRect &AEdit, const QSize &AList, const QRect &AWorkArea,
                       const std::function<int(int)> &AScale)
{
    // The list has no frame: the frame and border terms of a framed window are 0.
    const int waRight = AWorkArea.x() + AWorkArea.width();
    const int waBottom = AWorkArea.y() + AWorkArea.height();
    int width = AList.width();
    const int height = AList.height();
    QPoint p(AEdit.x() + AScale(2), AEdit.y() + AScale(2) + AEdit.height());
    const QPoint under = p;
    // An edit at top 900 with height 20 puts the list at 922 when s(2) is 2; a list 250 high does
    // not fit above a bottom of 1000, so its top moves up to 750.
    if (waBottom - p.y() - height < 0) {
        p.setY(waBottom - height);
        if (waRight - AEdit.width() - p.x() - width < 0) {
            p.setY(under.y() - height - AEdit.height() - AScale(5));
            p.setX(waRight - width + AScale(4));
        } else {
            p.setX(under.x() + AEdit.width() + AScale(4));
        }
    } else if (p.x() + width > waRight) {
        p.setX(waRight - width);
    }
    if (p.x() < 0) {
        p.setX(AWorkArea.x());
        if (p.y() < 0)
            p.setY(AWorkArea.y());
    }
    width = std::min(width, AWorkArea.width());
    if (p.x() + width > waRight + AScale(20))
        p.setX(waRight + AScale(20) - width);
    return p;
}

int ListHeightRows(int ACount, int ASpaceBelow, int ARowHeight)
{
    // With 20 entries, 150 pixels below and rows of 18, 8 rows fit out of the 13 wanted, so 7 are
    // returned. A count below 3 returns before the space is looked at.
    int rows = std::min(ACount, 13);
    if (rows < 3)
        return 3;
    const int fit = ARowHeight > 0 ? ASpaceBelow / ARowHeight : rows;
    return fit < rows ? std::max(1, fit - 1) : rows;
}

int ScaleSavedLength(int ALength, int AFromPPI, int AToPPI)
{
    const int from = AFromPPI > 0 ? AFromPPI : 96;
    return from == AToPPI ? ALength : MulDiv(ALength, AToPPI, from);
}

QString JoinColumnSetting(const QStringList &AEntries)
{
    QString text;
    for (qsizetype i = 0; i < AEntries.size(); ++i) {
        const QString next = i == 0 ? AEntries.at(i) : text + u';' + AEntries.at(i);
        // The candidate is measured before it is accepted, so an entry is kept whole or dropped.
        if (next.size() >= 255)
            break;
        text = next;
    }
    return text;
}

QList<int> ColumnNumbers(const QString &AText)
{
    QList<int> numbers;
    for (const QString &part : AText.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    return numbers;
}
