#pragma once
// The date edit: a masked day/month/year text. A text that is no date, or the null date
// (30 December 1899), shows as the empty mask. Leaving the edit with a text that is no date
// shows the error and takes the focus back; leaving it empty sets the null date.
#include "controls/QorDataControl.h"

#include <QDate>
#include <QLineEdit>

class TQorDateEdit : public QLineEdit, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorDateEdit(QWidget *AParent = nullptr);
    ~TQorDateEdit() override;

    static QDate NullDate() { return QDate(1899, 12, 30); }

    // The date of the text; the last date held while the text is the empty mask. A text that is
    // no date raises qor::Error (and the focus goes back to the edit).
    QDate Value();
    void SetValue(const QDate &AValue);
    QString Text() const { return text(); }
    void SetText(const QString &AText);
    // True for the empty mask, the null date and a text that is no date.
    bool IsEmpty() const;
    QString EmptyValue() const { return FEmptyValue; }
    // True for the empty mask and the null date only: nothing typed.
    bool IsBlank() const;
    // Shows why a text that is no date is refused, as leaving the edit does, once: the message
    // taking the focus away does not check it a second time. The focus comes back to the edit.
    void ShowRefusedText();

    bool IsEmptyForCheck() const override { return IsEmpty(); }

signals:
    // The user left the edit (after the null date was set for an empty edit, before the date
    // is checked).
    void Exit();

protected:
    void focusOutEvent(QFocusEvent *AEvent) override;
    // A click into an empty edit puts the caret at its start, so that the digits typed fill the
    // mask from the day on, wherever the click fell.
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;

private:
    bool Parse(QDate &ADate) const;
    void Validate();
    QString DateText(const QDate &ADate) const;
    QDate FValue;
    QString FEmptyValue;
    bool FDestroying = false;
    bool FExiting = false;
};
