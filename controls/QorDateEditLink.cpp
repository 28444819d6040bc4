#include "controls/QorDateEditLink.h"

#include "controls/QorDateEdit.h"
#include "platform/grid/StringGrid.h"
#include "util/QorDateText.h"
#include "util/QorUtilsDates.h"

#include <QCalendarWidget>
#include <QTimer>

TQorDateEditLink::TQorDateEditLink(QObject *AOwner)
    : QObject(AOwner)
{
}

TQorDateEditLink::~TQorDateEditLink()
{
    delete FCalendar;
}

void TQorDateEditLink::SetDateEdit(TQorDateEdit *AEdit)
{
    if (FDateEdit.Adopt(AEdit))
        InitEditControl();
}

void TQorDateEditLink::InitEditControl()
{
    TQorDateEdit *edit = DateEdit();
    edit->setFrame(false);
    edit->SetAllowDirtyForm(false);
    connect(edit, &QLineEdit::textEdited, this, &TQorDateEditLink::TextEdited, Qt::UniqueConnection);
}

QWidget *TQorDateEditLink::CreateEditor(QWidget *AParent)
{
    bool made = false;
    FDateEdit.Place(AParent, made);
    if (made)
        InitEditControl();
    return DateEdit();
}

QWidget *TQorDateEditLink::GetEditControl() const
{
    return DateEdit();
}

void TQorDateEditLink::SetEditorValue(const QString &AText)
{
    if (!DateEdit())
        return;
    DateEdit()->show();
    // SetText shows a text that is no date as the empty edit.
    DateEdit()->SetText(AText.trimmed());
}

QString TQorDateEditLink::GetEditorValue()
{
    if (!DateEdit() || DateEdit()->IsBlank())
        return {};
    // A text that is no date leaves the cell as it was: the edit has said why as it was left.
    if (DateEdit()->IsEmpty())
        return Grid() ? Grid()->Cells(EditCol(), EditRow()) : QString();
    // The cell holds the date as the program's date format writes it, which its readers read.
    const QDate date = DateEdit()->Value();
    QDate programs;
    const QString shown = DateEdit()->text();
    if (TryStrToDate(shown, programs) && programs == date)
        return shown;
    return ShortDateText(date);
}

bool TQorDateEditLink::EditableCellToTheRight() const
{
    grid::StringGrid *grid = Grid();
    if (!grid)
        return false;
    for (int col = EditCol() + 1; col < grid->ColCount(); ++col)
        if (grid->CanEditCell(EditRow(), col))
            return true;
    return false;
}

void TQorDateEditLink::TextEdited()
{
    if (!DateEdit() || DateEdit()->IsEmpty() || !EditableCellToTheRight())
        return;
    // Whole means every place of the mask is typed: two digits of day and month, four of year.
    int digits = 0;
    for (const QChar c : DateEdit()->text())
        digits += c.isDigit() ? 1 : 0;
    if (digits < 8)
        return;
    // The whole date is typed: on to the next cell, once the edit has finished the key.
    QPointer<grid::StringGrid> grid = Grid();
    QTimer::singleShot(0, this, [grid] {
        if (grid)
            grid->KeyDown(Qt::Key_Tab, Qt::NoModifier);
    });
}

void TQorDateEditLink::EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift)
{
    // A key that would leave the cell with a text that is no date keeps the caret in it and
    // says why; the cell keeps what it held.
    static const QList<int> leaving{Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down};
    if (DateEdit() && leaving.contains(AKey) && !(AShift & Qt::AltModifier) && !DateEdit()->IsBlank() &&
        DateEdit()->IsEmpty()) {
        AKey = 0;
        DateEdit()->ShowRefusedText();
        return;
    }
    if (AKey == Qt::Key_Down && (AShift & Qt::AltModifier)) {
        ShowCalendar();
        AKey = 0;
    }
}

bool TQorDateEditLink::TakesPendingValue()
{
    if (!DateEdit() || DateEdit()->IsBlank() || !DateEdit()->IsEmpty())
        return true;
    DateEdit()->ShowRefusedText();
    return false;
}

void TQorDateEditLink::ShowCalendar()
{
    if (!DateEdit())
        return;
    if (!FCalendar) {
        FCalendar = new QCalendarWidget;
        FCalendar->setWindowFlags(Qt::Popup);
        connect(FCalendar.data(), &QCalendarWidget::activated, this, [this](QDate ADate) {
            if (DateEdit())
                DateEdit()->SetValue(ADate);
            FCalendar->close();
        });
        connect(FCalendar.data(), &QCalendarWidget::clicked, FCalendar.data(), &QCalendarWidget::activated);
    }
    QDate date = DateEdit()->IsEmpty() ? QDate::currentDate() : DateEdit()->Value();
    FCalendar->setSelectedDate(date);
    FCalendar->move(DateEdit()->mapToGlobal(QPoint(0, DateEdit()->height())));
    FCalendar->show();
}
