#pragma once
// Change tracking shared by every data-entry control. A control keeps its own dirty flag and
// reports each change of it, true or false, to the nearest form around it that takes such reports
// (the base form), unless the control was told not to (AllowDirtyForm) or the form holds reports
// back (while it builds itself or loads a record). The same controls carry AllowEmpty, which the
// form's required-field check reads.
#include <QString>

class QObject;
class QWidget;

// What a form offers the controls on it. Implemented by the base form.
class TQorDirtyForm
{
public:
    virtual void DoDirty(QObject *ASender, bool AIsDirty) = 0;
    // True while changes of the controls must not reach DoDirty.
    virtual bool NotDirty() const = 0;
    // Holds change reports back (a control switching its own page sets it for the switch).
    virtual void SetNotDirty(bool) {}
    // True while the form is still creating its controls.
    virtual bool IsReading() const = 0;

protected:
    ~TQorDirtyForm() = default;
};

// The nearest form around the widget that takes change reports; null when there is none.
TQorDirtyForm *FindDirtyForm(const QWidget *AWidget);

// Mixed into each data-entry control class.
class TQorDataControl
{
public:
    explicit TQorDataControl(QWidget *ASelf);
    virtual ~TQorDataControl() = default;
    TQorDataControl(const TQorDataControl &) = delete;
    TQorDataControl &operator=(const TQorDataControl &) = delete;

    bool IsDirty() const { return FIsDirty; }
    // Stores the flag and reports it (true or false) to the form.
    void SetIsDirty(bool AValue);
    virtual void Dirty() { SetIsDirty(true); }

    // False: the form's required-field check refuses to go on while the control is empty.
    bool AllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool AValue) { FAllowEmpty = AValue; }
    // False: changes of this control leave the form's dirty state alone.
    bool AllowDirtyForm() const { return FAllowDirtyForm; }
    void SetAllowDirtyForm(bool AValue) { FAllowDirtyForm = AValue; }

    // The control's own rule of "empty" for the required-field check, and the name that check
    // shows (the label's caption, or the control's own caption).
    virtual bool IsEmptyForCheck() const = 0;
    virtual QString CheckCaption() const = 0;

    QWidget *Widget() const { return FSelf; }

private:
    QWidget *FSelf;
    bool FIsDirty = false;
    bool FAllowEmpty = true;
    bool FAllowDirtyForm = true;
};

// The data-entry control behind a widget, or null.
TQorDataControl *AsDataControl(QObject *AObject);

class TQorEditLabel;
enum TLabelPosition : int;

// A data-entry control with a caption label beside it; the label's caption is the name the
// required-field check shows, or, where the control has none of its own, the caption of the
// form's label whose buddy it is.
class TQorLabelledControl : public TQorDataControl
{
public:
    TQorLabelledControl(QWidget *ASelf, TLabelPosition APosition);

    QString LabelCaption() const;
    void SetLabelCaption(const QString &ACaption);
    TQorEditLabel *EditLabel() const { return FEditLabel; }
    QString CheckCaption() const override;

private:
    TQorEditLabel *FEditLabel;
};
