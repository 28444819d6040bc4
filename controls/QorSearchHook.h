#pragma once
// Ties the drop-down search list to a lookup edit. It watches the edit's events (and, once the
// list exists, those of the edit's window; while the list is open, those of the whole program),
// decides which keys open, move, confirm and close the list, waits for a pause in typing before a
// search starts (longer after the letters that Vietnamese input methods rewrite), puts back input
// that found nothing, writes the chosen row back through the edit's lookup and opens the card of
// the current row or a new card (F2, F3 and the list's "Xem/Sửa" and "Thêm mới").
//
// Key-ups that type are held back and run from a 50 ms timer on ui::clock(): only the newest of a
// burst runs, so a burst of keys costs one search. Everything runs on the main thread.
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;
class TfrmQorListBoxSeach;
class TQorSQLLookup;
struct TQorCardDetails;
namespace dac {
class DataSet;
}

class TQorSearchHook : public QObject
{
    Q_OBJECT
public:
    // AOwner: the lookup, or a control that owns one; its lookup feeds the list and takes the
    // choice. AData: a data set to show instead of the lookup's query.
    explicit TQorSearchHook(QObject *AOwner, dac::DataSet *AData = nullptr, bool AHeaderRow = true);
    ~TQorSearchHook() override;

    QLineEdit *EditControl() const { return FEdit; }
    // Attaches the hook to an edit (null: detaches it and frees the list).
    void SetEditControl(QLineEdit *AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);

    TfrmQorListBoxSeach *ListBoxSeach() const { return FListBoxSeach.get(); }
    bool Showing() const;
    int RowCount() const;
    bool IsDirty() const { return FIsDirty; }
    // Whether the hook watches every event of the program (only while its list is open).
    bool AppHookActive() const { return FAppHookActive; }

    TQorSQLLookup *GetSQLLookup() const;
    void CreateListBox();
    // Opens the list under the edit; answers whether it shows.
    bool DoShowList();
    bool Show();
    // Opens the list and lists what the edit's text finds at once, as Ctrl+J does.
    bool ShowSearching();
    // Opens the list from the Enter key's press: its release, which would confirm the list's
    // first row at once, is used up.
    bool ShowOnEnter();
    // Whether the Enter key now being pressed chose a row of the list; asking clears it.
    bool TakeEnterChoice() { return std::exchange(FEnterChose, false); }
    void Close();
    // A new card of the lookup's catalog, its name the text typed when that names no card yet;
    // the card saved becomes the lookup's choice.
    void NewCard();
    // While the list shows, Up, Down, PageUp and PageDown (without Ctrl or Alt) move its
    // highlight and are used up; answers whether the key was taken.
    bool TakeMoveKey(int AQtKey, Qt::KeyboardModifiers AModifiers);
    // For Enter or Tab seen by the edit's owner before the edit sees it (a grid's cell editor):
    // keys held back reach the edit now, and an open list comes to hold the rows of the whole
    // text typed, so that the owner's choice is never a row of an older text.
    void FinishTyping();

    // Settings passed to the list when it is made (no form of the program changes them).
    bool DataHasHeader = true;
    bool InputIfFound = true;
    bool MultiInputColumns = true;
    bool MultiSelect = false;
    bool DisplayForSearch = false; // typing only searches a list already open
    bool MenuCreateItem = true;
    bool MenuViewItem = true;
    int BoundColumn = -1;
    QString ListSeparator = QStringLiteral(",");

protected:
    // The edit's events.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    struct KeyUpAction
    {
        int Type = 0;       // the event's type; 0 for an input-method commit (nothing to pass on)
        int QtKey = 0;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        int VirtualKey = 0;
        bool AllowShow = true;
    };

    bool EditEvent(QEvent *AEvent);
    bool EditKeyDown(QKeyEvent *AEvent);
    bool EditAltKeyDown(QKeyEvent *AEvent);
    bool EditKeyUp(QKeyEvent *AEvent);
    void MoveInList(int AStep);
    int ListPageRows() const;
    bool CardKeyUp(int AKey);
    bool AppEvent(QObject *AWatched, QEvent *AEvent);
    bool FormEvent(QEvent *AEvent);
    void Unwatch();
    void QueueKeyUp(const KeyUpAction &AAction);
    void ActionLaterTimer();
    void RunAction(const KeyUpAction &AAction);
    void PassKeyUp(const KeyUpAction &AAction);
    // Answers whether keys were held back (typed, not searched yet).
    bool FlushKeyUps();
    void SetAppHookActive(bool AValue);
    void DoSetListBounds();
    void SetDirty(bool AValue);
    void SaveTextBeforeInput();
    void RestoreTextBeforeInput();
    void ListSetText(const QVariant &AValueFirst, QString &AListValues, bool &ACancel);
    void DoEditCard(bool AIsEdit, const TQorCardDetails *ACardDetails);
    void LookupActive();
    void UpdateListFilterFromLookup();
    void FreeList();
    void StopActionTimer();

    bool FOpenedByEnter = false;
    bool FEnterChose = false;
    bool FKeysUnsearched = false; // held-back keys flushed by the Enter or Tab now pressed
    QPointer<QObject> FOwner;
    dac::DataSet *FDataSet = nullptr;
    QPointer<QLineEdit> FEdit;
    std::unique_ptr<QObject> FAppFilter;
    std::unique_ptr<QObject> FFormFilter;
    QPointer<QWidget> FForm;
    std::unique_ptr<TfrmQorListBoxSeach> FListBoxSeach;
    bool FEnabled = true;
    bool FAppHookActive = false;
    bool FIsDirty = false;
    bool FPassing = false;
    QString FFieldIDName = QStringLiteral("ID");
    QString FColHiddens;
    QString FTextBeforeInput;
    std::shared_ptr<TQorCardDetails> FCardBeforeInput; // the card that text named
    std::vector<KeyUpAction> FListActions;
    int FActionTimer = 0;
    qint64 FLastTime = 0;
    int FLastCharCode = 0;
};
