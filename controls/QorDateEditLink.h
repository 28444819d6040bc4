#pragma once
// The cell editor of a date column: the date edit in the cell. A cell holds its date in the short
// date format, or nothing: an empty cell opens an empty edit and an edit left empty gives an
// empty cell (never the null date). Typing a whole date moves on to the next editable cell of the
// row; Alt+Down opens a calendar.
#include "controls/QorCellEditorControl.h"
#include "controls/QorDateEdit.h"
#include "platform/grid/EditLink.h"

#include <QCalendarWidget>
#include <QObject>
#include <QPointer>

class TQorDateEditLink : public QObject, public grid::EditLink
{
    Q_OBJECT
public:
    explicit TQorDateEditLink(QObject *AOwner = nullptr);
    ~TQorDateEditLink() override;

    // The date edit; made on first use unless the form gave one.
    TQorDateEdit *DateEdit() const { return FDateEdit.Get(); }
    void SetDateEdit(TQorDateEdit *AEdit);

    QWidget *CreateEditor(QWidget *AParent) override;
    QWidget *GetEditControl() const override;
    void SetEditorValue(const QString &AText) override;
    QString GetEditorValue() override;
    void EditKeyDown(int &AKey, Qt::KeyboardModifiers AShift) override;
    // A text that is no date is refused as leaving the cell refuses it.
    bool TakesPendingValue() override;

    // The calendar while it is open.
    QCalendarWidget *Calendar() const { return FCalendar; }
    void ShowCalendar();

private:
    void InitEditControl();
    void TextEdited();
    bool EditableCellToTheRight() const;

    TQorCellEditorControl<TQorDateEdit> FDateEdit;
    QPointer<QCalendarWidget> FCalendar;
};
