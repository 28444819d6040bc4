#include "controls/QorDateEditLink.h"

#include "controls/QorDateEdit.h"
#include "platform/grid/StringGrid.h"

#include <QCalendarWidget>
#include <QTimer>

TQorDateEditLink::TQorDateEditLink(QObject *AOwner)
    : QObject(AOwner)
{
}

TQorDateEditLink::~TQorDateEditLink()
{
    if (FSelfCreate)
        delete FDateEdit;
    delete FCalendar;
}

void TQorDateEditLink::SetDateEdit(TQorDateEdit *AEdit)
{
    if (FSelfCreate)
        delete FDateEdit;
    FDateEdit = AEdit;
    FSelfCreate = false;
    if (FDateEdit) {
        FDateEdit->hide();
        InitEditControl();
    }
}

void TQorDateEditLink::InitEditControl()
{
    FDateEdit->setFrame(false);
    FDateEdit->SetAllowDirtyForm(false);
    connect(FDateEdit.data(), &QLineEdit::textEdited, this, &TQorDateEditLink::TextEdited, Qt::UniqueConnection);
}

QWidget *TQorDateEditLink::CreateEditor(QWidget *AParent)
{
    if (!FDateEdit) {
        FDateEdit = new TQorDateEdit(AParent);
        FDateEdit->hide();
        FSelfCreate = true;
        InitEditControl();
    } else if (FDateEdit->parentWidget() != AParent) {
        FDateEdit->setParent(AParent);
    }
    return FDateEdit;
}

QWidget *TQorDateEditLink::GetEditControl() const
{
    return FDateEdit;
}

void TQorDateEditLink::SetEditorValue(const QString &AText)
{
    if (!FDateEdit)
        return;
    FDateEdit->show();
    // SetText shows a text that is no date as the empty edit.
    FDateEdit->SetText(AText.trimmed());
}

QString TQorDateEditLink::GetEditorValue()
{
    if (!FDateEdit || FDateEdit->IsEmpty())
        return {};
    return FDateEdit->text();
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
    if (!FDateEdit || FDateEdit->IsEmpty() || !EditableCellToTheRight())
        return;
    // Whole means every place of the mask is typed: two digits of day and month, four of year.
    int digits = 0;
    for (const QChar c : FDateEdit->text())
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
    if (AKey == Qt::Key_Down && (AShift & Qt::AltModifier)) {
        ShowCalendar();
        AKey = 0;
    }
}

void TQorDateEditLink::ShowCalendar()
{
    if (!FDateEdit)
        return;
    if (!FCalendar) {
        FCalendar = new QCalendarWidget;
        FCalendar->setWindowFlags(Qt::Popup);
        connect(FCalendar.data(), &QCalendarWidget::activated, this, [this](QDate ADate) {
            if (FDateEdit)
                FDateEdit->SetValue(ADate);
            FCalendar->close();
        });
        connect(FCalendar.data(), &QCalendarWidget::clicked, FCalendar.data(), &QCalendarWidget::activated);
    }
    QDate date = FDateEdit->IsEmpty() ? QDate::currentDate() : FDateEdit->Value();
    FCalendar->setSelectedDate(date);
    FCalendar->move(FDateEdit->mapToGlobal(QPoint(0, FDateEdit->height())));
    FCalendar->show();
}
