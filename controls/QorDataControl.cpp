/*
 * Passes a control's change flag up the parent chain to its form and finds the caption that names
 * a control, either from its own label or from a buddy label beside it.
 */
#include "controls/QorDataControl.h"

#include <QWidget>

TQorDirtyForm *FindDirtyForm(const QWidget *AWidget)
{
    // The nearest one, not the top-level window: a form embedded as a tab of the main window
    // keeps its own dirty state.
    for (QWidget *w = AWidget ? AWidget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        // The form interface is no QObject, hence dynamic_cast. The search starts at the parent,
        // so a form passed in finds the one around it.
        if (auto *form = dynamic_cast<TQorDirtyForm *>(w))
            return form;
    }
    return nullptr;
}

TQorDataControl::TQorDataControl(QWidget *ASelf)
    : FSelf(ASelf)
{
}

void TQorDataControl::SetIsDirty(bool AValue)
{
    // Stored before the checks below, so IsDirty answers correctly even when the form is not told;
    // a report held back is not repeated later.
    FIsDirty = AValue;
    if (!FAllowDirtyForm)
        return;
    TQorDirtyForm *form = FindDirtyForm(FSelf);
    if (!form || form->IsReading() || form->NotDirty())
        return;
    form->DoDirty(FSelf, AValue);
}

TQorDataControl *AsDataControl(QObject *AObject)
{
    return dynamic_cast<TQorDataControl *>(AObject);
}

#include "controls/QorEditLabel.h"

#include <QLabel>

TQorLabelledControl::TQorLabelledControl(QWidget *ASelf, TLabelPosition APosition)
    : TQorDataControl(ASelf)
    , FEditLabel(new TQorEditLabel(ASelf, APosition))
{
}

QString TQorLabelledControl::LabelCaption() const
{
    return FEditLabel->Caption();
}

void TQorLabelledControl::SetLabelCaption(const QString &ACaption)
{
    FEditLabel->SetCaption(ACaption);
}

QString TQorLabelledControl::CheckCaption() const
{
    const QString own = LabelCaption();
    if (!own.isEmpty() || !Widget()->parentWidget())
        return own;
    // Only labels with the same direct parent are searched, and the first buddy with a text wins.
    const QList<QLabel *> labels = Widget()->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (const QLabel *label : labels)
        if (label->buddy() == Widget() && !label->text().isEmpty())
            return label->text();
    return own;
}
