#pragma once
// Completion of an edit's text while the user types: the edit suggests (in a drop-down list) or
// appends completions taken from a list of the program or from the file system. Every lookup
// edit owns one; it stays off until a form switches it on, and nothing is made until then.
#include "db/QorTypes.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QCompleter;
class QLineEdit;

enum TACOption : int {
    acNone = 0,
    acAutoSuggest,       // a drop-down list of the matching entries
    acAutoAppend,        // the rest of the first match is appended, selected
    acSearch,
    acFilterPrefixes,
    acUseTab,
    acUpDownKeyDropList, // the arrow keys move in the list
    acRTLReading,        // the list reads right to left
};
using TACOptions = TQorEnumSet<TACOption>;

// Where the completions come from: the program's Items, the history and most-recently-used lists
// (which this platform does not keep: they offer nothing) or the file system's paths.
enum TACSource : int { acsList = 0, acsHistory, acsMRU, acsShell };

class TQorAutoComplete : public QObject
{
    Q_OBJECT
public:
    explicit TQorAutoComplete(QLineEdit *AOwner, const QStringList &AItems = {});
    ~TQorAutoComplete() override;

    bool Enabled() const { return FEnabled; }
    // The first switch-on makes the completer of the edit.
    void SetEnabled(bool AValue);
    TACOptions Options() const { return FOptions; }
    void SetOptions(TACOptions AValue);
    // Take effect when the completer is made.
    TACSource Source() const { return FSource; }
    void SetSource(TACSource AValue) { FSource = AValue; }
    QStringList Items() const { return FItems; }
    void SetItems(const QStringList &AValue) { FItems = AValue; }

    // Whether the completer was made (only a switch-on makes it).
    bool HasCreatedAC() const { return FCompleter != nullptr; }
    QCompleter *Completer() const { return FCompleter; }

private:
    void CreateCompleter();
    void ApplyOptions();

    QPointer<QLineEdit> FOwner;
    QStringList FItems;
    QCompleter *FCompleter = nullptr;
    bool FEnabled = false;
    TACOptions FOptions{acAutoSuggest, acAutoAppend, acUseTab, acUpDownKeyDropList};
    TACSource FSource = acsList;
};
