#include "controls/QorComboBox.h"

#include "controls/QorEditLabel.h"
#include "controls/QorGuard.h"
#include "controls/QorVirtualKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <deque>

// The combo's own list lent to its lookup: the texts are the combo's items, the cards are kept
// here and reached through each item's data.
class TQorComboItems final : public TQorLookupItems
{
public:
    explicit TQorComboItems(QComboBox *ACombo) : FCombo(ACombo) {}

    int Count() const override { return FCombo->count(); }
    QString Text(int AIndex) const override { return FCombo->itemText(AIndex); }
    TQorCardDetails *Record(int AIndex) const override
    {
        return static_cast<TQorCardDetails *>(FCombo->itemData(AIndex, RecordRole).value<void *>());
    }
    void Add(const QString &AText, std::unique_ptr<TQorCardDetails> ARecord) override
    {
        // Adding keeps the selection as it was: filling the list chooses nothing.
        const QSignalBlocker block(FCombo);
        const int selected = FCombo->currentIndex();
        FCombo->addItem(AText);
        FCombo->setItemData(FCombo->count() - 1, QVariant::fromValue<void *>(ARecord.get()), RecordRole);
        FRecords.push_back(std::move(ARecord));
        if (FCombo->currentIndex() != selected)
            FCombo->setCurrentIndex(selected);
    }
    void Clear() override
    {
        const QSignalBlocker block(FCombo);
        FCombo->clear();
        FRecords.clear();
    }

private:
    static constexpr int RecordRole = Qt::UserRole + 1;
    QComboBox *FCombo;
    std::deque<std::unique_ptr<TQorCardDetails>> FRecords;
};

TQorComboBox::TQorComboBox(QWidget *AParent)
    : QComboBox(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
    , TQorLookupControl(this, this)
    , FItems(std::make_unique<TQorComboItems>(this))
{
    connect(this, &QComboBox::activated, this, [this](int AIndex) {
        Guarded([&] {
            SetItemIndex(AIndex);
            Changed();
        });
    });
}

TQorComboBox::~TQorComboBox()
{
    // The items go with the combo: the lookup frees their cards first and leaves them alone after.
    FSQLLookup->Clear();
    FSQLLookup->ItemsDestroyed = true;
    FSQLLookup.reset();
}

void TQorComboBox::setEditable(bool AEditable)
{
    QComboBox::setEditable(AEditable);
    // Typing marks the control dirty; the edit may be the same one as at an earlier call, which
    // must not report twice (Qt cannot make a connection to a lambda unique).
    QLineEdit *edit = lineEdit();
    if (edit && !edit->property("qorTracksTyping").toBool()) {
        connect(edit, &QLineEdit::textEdited, this, [this] { Guarded([this] { Changed(); }); });
        edit->setProperty("qorTracksTyping", true);
    }
    if (edit)
        edit->setReadOnly(FReadOnly);
}

TQorLookupItems *TQorComboBox::LookupItems()
{
    return FItems.get();
}

void TQorComboBox::SetItemIndex(int AIndex)
{
    setCurrentIndex(AIndex);
    TQorSQLLookup &lookup = *FSQLLookup;
    if (!lookup.EnableSQLLookup())
        return;
    TQorCardDetails &card = lookup.CardDetails;
    const TQorCardDetails *record = AIndex >= 0 && AIndex < count() ? FItems->Record(AIndex) : nullptr;
    if (record) {
        card.ID = record->ID;
        card.CODE = record->CODE;
        card.NAME = record->NAME;
        card.BALANCE = record->BALANCE;
        card.TextDisplay = record->TextDisplay;
        card.Found = true;
    } else {
        card.Found = false;
    }
    Found(card.Found);
}

void TQorComboBox::SetText(const QString &AValue)
{
    if (isEditable())
        setEditText(AValue);
    if (FSQLLookup->EnableSQLLookup())
        return;
    const int index = findText(AValue, Qt::MatchFixedString);
    if (index >= 0)
        SetItemIndex(index);
}

void TQorComboBox::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    if (QLineEdit *edit = lineEdit())
        edit->setReadOnly(AValue);
}

void TQorComboBox::Clear()
{
    FSQLLookup->DoComboClear();
    clear();
}

void TQorComboBox::SetLookupText(const QString &AText)
{
    if (isEditable())
        setEditText(AText);
    else
        setCurrentIndex(findText(AText, Qt::MatchFixedString));
}

void TQorComboBox::LookupShowItem(int AIndex)
{
    setCurrentIndex(AIndex);
}

// ------------------------------------------------------------------------------------------------
// Changes, keys, entering and leaving

void TQorComboBox::Changed()
{
    // Every choice, and every edit of an editable combo, is resolved at once.
    if (!FReadOnly)
        ResolveChoice();
    Dirty();
}

void TQorComboBox::keyPressEvent(QKeyEvent *AEvent)
{
    const int key = VirtualKeyOf(AEvent);
    if (key == VK_ESCAPE)
        EscPressed();
    // The combo does not act on these keys while closed: the arrows and page keys leave the
    // choice alone; Enter and Esc belong to the form. Delete still edits.
    const bool swallowed = key == VK_TAB || key == VK_RETURN || key == VK_SHIFT || key == VK_ESCAPE
        || (key >= VK_PRIOR && key <= VK_INSERT) || key == VK_HELP;
    if (swallowed) {
        AEvent->ignore();
        return;
    }
    QComboBox::keyPressEvent(AEvent);
}

void TQorComboBox::focusInEvent(QFocusEvent *AEvent)
{
    QComboBox::focusInEvent(AEvent);
    Entered();
    TQorSQLLookup &lookup = *FSQLLookup;
    if (lookup.UpdateItemsLater || (lookup.MustUpdate && lookup.EnableSQLLookup()))
        Guarded([&] { lookup.DoUpdateList(); });
}

void TQorComboBox::focusOutEvent(QFocusEvent *AEvent)
{
    QComboBox::focusOutEvent(AEvent);
    Left(AEvent, FReadOnly, [this] { ResolveChoice(); });
}

void TQorComboBox::ResolveChoice()
{
    if (!StartExitResolution())
        return;
    TQorSQLLookup &lookup = *FSQLLookup;
    // In an editable combo the typed text selects the item of that text, or none; the text
    // itself stays as typed.
    const QString typed = currentText();
    if (isEditable()) {
        const int index = findText(typed, Qt::MatchFixedString);
        if (index != currentIndex()) {
            setCurrentIndex(index);
            setEditText(typed);
        }
    }
    lookup.CardDetails.Found = currentIndex() >= 0;
    if (lookup.SearchType != stLeft && lookup.CardDetails.Found)
        SetLookupText(lookup.CardDetails.TextDisplay);
    if (currentIndex() < 0) {
        lookup.SetID(0);
        if (isEditable() && currentText() != typed)
            setEditText(typed);
        Found(false);
        return;
    }
    if (!lookup.EnableCheck)
        return;
    if (const TQorCardDetails *record = FItems->Record(currentIndex())) {
        TQorCardDetails &card = lookup.CardDetails;
        card.ID = record->ID;
        card.CODE = record->CODE;
        card.NAME = record->NAME;
        card.BALANCE = record->BALANCE;
        card.TextDisplay = record->TextDisplay;
    }
    if (QString::compare(currentText(), lookup.CardDetails.TextDisplay, Qt::CaseInsensitive) == 0) {
        Found(lookup.CardDetails.Found);
        return;
    }
    ChooseFromList(currentText(), [this] { SetLookupText(FSQLLookup->CardDetails.TextDisplay); });
}
