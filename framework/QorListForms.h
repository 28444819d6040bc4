#pragma once
// The card forms a list has opened modeless: at most one per form class, so that the next card of
// that class opens in the form already showing. The main window hides, shows and closes them
// with the list's tab. A registered form is freed when it closes and hands its saves to the list.
// While forms are registered, Esc in the list does not close the list (its Close button is no
// longer the cancel button); it becomes so again when the last form has closed.
#include "framework/QorFormRegistry.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

class TQorListForm : public QObject
{
    Q_OBJECT
public:
    explicit TQorListForm(QObject *AParent);
    ~TQorListForm() override;

    QObject *Parent() const { return FParent; }
    // Registers the form under its class (a form already held for the class is replaced).
    void Add(TQorFormClass AKey, QWidget *AValue);
    bool GetForm(TQorFormClass AClass, QWidget *&AForm) const;
    int Count() const;
    // Shows (hides) every form, or only those of AClass when given. With AActiveForm the last
    // form shown comes to the front.
    void ShowAll(TQorFormClass AClass, bool AActiveForm);
    void HideAll(TQorFormClass AClass);
    // Closes every form (of AClass when given) from the last to the first; a form that is still
    // loading stays open, and so does one that refuses to close. Answers whether none is left.
    bool CloseAll(TQorFormClass AClass);
    bool IsAllFormsClosing = false;
    // Some registered form refuses Esc now.
    bool IsPreventESC() const;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct Entry
    {
        TQorFormClass cls;
        QPointer<QWidget> form;
    };
    void FormClosed(QWidget *AForm);
    void Remove(QWidget *AForm);
    void RestoreCancel();

    QObject *FParent = nullptr;
    QList<Entry> FForms;
    bool FClosingAll = false;
    bool FPrevCancel = false;
};
