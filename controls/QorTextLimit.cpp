/*
 * Fetches a table's text column widths once per call and sets them as the longest text that
 * controls or grid columns accept. The control functions all end in LimitTextToWidth, which picks
 * the setter by widget type, while the grid function sets its columns directly. Column names are
 * upper-cased before each lookup, so callers may write them in any case.
 */
#include "controls/QorTextLimit.h"

#include "controls/QorMemo.h"
#include "db/QorDBUtils.h"
#include "platform/grid/StringGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// QLineEdit's own "no limit".
constexpr int kLineEditUnlimited = 32767;

void limitLine(QLineEdit *edit, int width)
{
    // Qt also cuts text already in the edit to the new length, so set limits before loading
    // values.
    edit->setMaxLength(width > 0 ? width : kLineEditUnlimited);
}

} // namespace

void LimitTextToWidth(QWidget *AControl, int AWidth)
{
    // A null control or a drop-down without a line edit fails every cast and is left unchanged.
    if (auto *memo = qobject_cast<TQorMemo *>(AControl))
        memo->SetMaxLength(AWidth);
    else if (auto *combo = qobject_cast<QComboBox *>(AControl); combo && combo->lineEdit())
        limitLine(combo->lineEdit(), AWidth);
    else if (auto *edit = qobject_cast<QLineEdit *>(AControl))
        limitLine(edit, AWidth);
}

void LimitTextToColumns(TQorConnection &AConnection, const QString &ATable,
                        const QList<std::pair<QWidget *, QString>> &AControls)
{
    const QMap<QString, int> widths = TableColumnWidths(AConnection, ATable);
    for (const auto &[control, column] : AControls)
        if (control && widths.contains(column.toUpper()))
            LimitTextToWidth(control, widths.value(column.toUpper()));
}

void LimitNamedTextToColumns(QWidget *AForm, TQorConnection &AConnection, const QString &ATable)
{
    const QMap<QString, int> widths = TableColumnWidths(AConnection, ATable);
    const auto limit = [&](QWidget *control) {
        const QString name = control->objectName();
        // "edtName" looks up "NAME"; a bare "edt" names no column and is skipped.
        if (name.size() > 3 && (name.startsWith(QLatin1String("edt")) || name.startsWith(QLatin1String("mem"))))
            if (const auto width = widths.constFind(name.mid(3).toUpper()); width != widths.constEnd())
                LimitTextToWidth(control, *width);
    };
    for (QLineEdit *edit : AForm->findChildren<QLineEdit *>())
        limit(edit);
    for (TQorMemo *memo : AForm->findChildren<TQorMemo *>())
        limit(memo);
}

void LimitGridColumns(grid::StringGrid &AGrid, TQorConnection &AConnection, const QString &ATable,
                      const QList<std::pair<int, QString>> &AColumns)
{
    const QMap<QString, int> widths = TableColumnWidths(AConnection, ATable);
    // A column without a known width is not skipped here but set to 0.
    for (const auto &[col, column] : AColumns)
        AGrid.SetColMaxLength(col, widths.value(column.toUpper(), 0));
}
