#include "controls/QorAutoComplete.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStringListModel>

TQorAutoComplete::TQorAutoComplete(QLineEdit *AOwner, const QStringList &AItems)
    : QObject(AOwner)
    , FOwner(AOwner)
    , FItems(AItems)
{
}

TQorAutoComplete::~TQorAutoComplete()
{
    if (FOwner && FCompleter && FOwner->completer() == FCompleter)
        FOwner->setCompleter(nullptr);
}

void TQorAutoComplete::SetEnabled(bool AValue)
{
    if (!FCompleter && AValue)
        CreateCompleter();
    FEnabled = AValue;
    if (FOwner && FCompleter)
        FOwner->setCompleter(AValue ? FCompleter : nullptr);
}

void TQorAutoComplete::SetOptions(TACOptions AValue)
{
    FOptions = AValue;
    ApplyOptions();
}

void TQorAutoComplete::CreateCompleter()
{
    if (!FOwner)
        return;
    FCompleter = new QCompleter(this);
    switch (FSource) {
    case acsShell: {
        auto *files = new QFileSystemModel(FCompleter);
        files->setRootPath(QString());
        FCompleter->setModel(files);
        break;
    }
    case acsList:
        FCompleter->setModel(new QStringListModel(FItems, FCompleter));
        break;
    case acsHistory:
    case acsMRU:
        FCompleter->setModel(new QStringListModel(FCompleter));
        break;
    }
    FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // Watched after the completer, so seen first: see eventFilter.
    FCompleter->popup()->installEventFilter(this);
    ApplyOptions();
}

// A click beside the open list closes it and still does what it was for: the completer alone
// would use it up (and Qt the release after it), and the user's first click after typing a path,
// on a button say, did nothing.
bool TQorAutoComplete::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() != QEvent::MouseButtonPress || !FCompleter || AWatched != FCompleter->popup())
        return QObject::eventFilter(AWatched, AEvent);
    QWidget *popup = FCompleter->popup();
    auto *click = static_cast<QMouseEvent *>(AEvent);
    if (popup->rect().contains(click->position().toPoint()))
        return false;
    const QPointF global = click->globalPosition();
    popup->hide();
    QWidget *target = QApplication::widgetAt(global.toPoint());
    if (!target)
        return true;
    const QPointF local = target->mapFromGlobal(global);
    // The whole click: Qt drops the release that follows a press which closed a list.
    const QPointer<QWidget> receiver(target);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, click->button(), click->buttons(), click->modifiers());
    QCoreApplication::sendEvent(target, &press);
    if (receiver) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, click->button(), Qt::NoButton, click->modifiers());
        QCoreApplication::sendEvent(receiver, &release);
    }
    return true;
}

void TQorAutoComplete::ApplyOptions()
{
    if (!FCompleter)
        return;
    // A drop-down list wins over appending when both are asked for: the list shows the same
    // completions and lets the user pick another.
    if (FOptions.contains(acAutoSuggest))
        FCompleter->setCompletionMode(QCompleter::PopupCompletion);
    else if (FOptions.contains(acAutoAppend))
        FCompleter->setCompletionMode(QCompleter::InlineCompletion);
    else
        FCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    FCompleter->setFilterMode(FOptions.contains(acSearch) ? Qt::MatchContains : Qt::MatchStartsWith);
    if (QAbstractItemView *popup = FCompleter->popup())
        popup->setLayoutDirection(FOptions.contains(acRTLReading) ? Qt::RightToLeft : Qt::LeftToRight);
}
