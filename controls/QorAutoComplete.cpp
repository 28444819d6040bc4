/*
 * Gives a line edit a QCompleter, made at the first switch-on from the source and items held at
 * that moment. SetEnabled makes it if needed, then attaches or detaches it. SetOptions may come
 * before or after, since the options are kept and applied again when the completer is made.
 */
#include "controls/QorAutoComplete.h"
#include "controls/QorPopupClickThrough.h"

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
    // Detaches the completer only while the edit still uses it, so one that other code has set
    // since then stays in place.
    if (FOwner && FCompleter && FOwner->completer() == FCompleter)
        FOwner->setCompleter(nullptr);
}

void TQorAutoComplete::SetEnabled(bool AValue)
{
    if (!FCompleter && AValue)
        CreateCompleter();
    FEnabled = AValue;
    // QLineEdit deletes the completer it gives up only when the edit is its parent. This one is a
    // child of the present object, so it outlives a switch-off and serves the next switch-on.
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
    PassClicksBesideList(FCompleter);
    ApplyOptions();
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
