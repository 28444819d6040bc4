/*
 * Shows a drop-down list of checkable cards and writes the captions of the checked ones into a
 * read-only line edit. The lookup fills the list through TQorCheckListItems, which owns the card
 * records. A user's click passes through ClickCheck, which applies the rules of the optional "all"
 * row at index 0, and then ShowCheckedText. That sets FShouldUpdate, and the lookup's card gets
 * its ID, code and name lists only when UpdateListStrings next runs. Changes made by the control
 * itself raise FProgrammatic, so the click rules stay out of them.
 */
#include "controls/QorCheckListEdit.h"

#include "controls/QorEditLabel.h"
#include "controls/QorGuard.h"
#include "platform/ui/DropDownPopup.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QToolButton>

#include <deque>

// The control's check list lent to its lookup: the texts are the list's items, the cards are
// kept here and reached through each item's data.
class TQorCheckListItems final : public TQorLookupItems
{
public:
    explicit TQorCheckListItems(TQorCheckListEdit *AOwner) : FOwner(AOwner) {}

    int Count() const override { return FOwner->FList->count(); }
    QString Text(int AIndex) const override { return FOwner->FList->item(AIndex)->text(); }
    TQorCardDetails *Record(int AIndex) const override
    {
        return static_cast<TQorCardDetails *>(FOwner->FList->item(AIndex)->data(RecordRole).value<void *>());
    }
    void Add(const QString &AText, std::unique_ptr<TQorCardDetails> ARecord) override
    {
        // While the counter is above zero the itemChanged handler returns at once, so filling the
        // list is not taken for clicks.
        ++FOwner->FProgrammatic;
        auto *item = new QListWidgetItem(AText);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The item holds a bare pointer; FRecords owns the card and must keep it as long as the
        // item exists.
        item->setData(RecordRole, QVariant::fromValue<void *>(ARecord.get()));
        FOwner->FList->addItem(item);
        FRecords.push_back(std::move(ARecord));
        --FOwner->FProgrammatic;
    }
    void Clear() override
    {
        ++FOwner->FProgrammatic;
        // Items go before the records, so no item is left pointing to a freed card.
        FOwner->FList->clear();
        FRecords.clear();
        --FOwner->FProgrammatic;
    }

private:
    static constexpr int RecordRole = Qt::UserRole + 1;
    TQorCheckListEdit *FOwner;
    std::deque<std::unique_ptr<TQorCardDetails>> FRecords;
};

namespace {

// Blocks the click rules while the control changes checks itself.
class ProgrammaticChecks
{
public:
    // A counter and not a flag, so that scopes may nest; the destructor lowers it also when an
    // exception leaves the scope.
    explicit ProgrammaticChecks(int &ACounter) : FCounter(ACounter) { ++FCounter; }
    ~ProgrammaticChecks() { --FCounter; }

private:
    int &FCounter;
};

} // namespace

TQorCheckListEdit::TQorCheckListEdit(QWidget *AParent)
    : QLineEdit(AParent)
    , TQorLabelledControl(this, lpLeftCenter)
    , FItems(std::make_unique<TQorCheckListItems>(this))
    , FPopup(new ui::DropDownPopup(this))
    , FList(new QListWidget)
    , FButton(new QToolButton(this))
{
    // Created in the body, when the list and FItems that LookupItems hands out already exist.
    FSQLLookup = std::make_unique<TQorSQLLookup>(this, this);
    setReadOnly(true);
    FPopup->SetContent(FList);
    FPopup->SetArrow(FButton);
    FList->setUniformItemSizes(true);
    connect(FPopup, &ui::DropDownPopup::Closed, this, [this] {
        if (TQorLookupForm *form = FindLookupForm(this))
            form->SetPreventEsc(false);
    });
    FButton->setArrowType(Qt::DownArrow);
    FButton->setCursor(Qt::ArrowCursor);
    FButton->setFocusPolicy(Qt::NoFocus);
    connect(FButton, &QToolButton::clicked, this, [this] { Guarded([this] { ListVisible() ? HideList() : ShowList(); }); });
    // The signal comes after the check has changed, so ClickCheck sees the new state of the
    // clicked row.
    connect(FList, &QListWidget::itemChanged, this, [this](QListWidgetItem *AItem) {
        if (FProgrammatic)
            return;
        Guarded([&] {
            ClickCheck(FList->row(AItem));
            ShowCheckedText();
        });
    });
    // Text set by the program marks the control dirty too; setting an equal text emits nothing.
    connect(this, &QLineEdit::textChanged, this, [this] { SetIsDirty(true); });
}

TQorCheckListEdit::~TQorCheckListEdit()
{
    // The lookup is emptied and dropped here, while the list and FItems it works on are still
    // alive.
    FSQLLookup->Clear();
    FSQLLookup->ItemsDestroyed = true;
    FSQLLookup.reset();
}

TQorLookupItems *TQorCheckListEdit::LookupItems()
{
    return FItems.get();
}

int TQorCheckListEdit::Count() const
{
    return FList->count();
}

bool TQorCheckListEdit::Checked(int AIndex) const
{
    // AIndex must lie between 0 and Count() - 1, since the item is used without a test.
    return FList->item(AIndex)->checkState() == Qt::Checked;
}

// Sets this one row without the click rules: checking row 0 this way does not check the cards
// below it.
void TQorCheckListEdit::SetChecked(int AIndex, bool AValue)
{
    {
        const ProgrammaticChecks programmatic(FProgrammatic);
        FList->item(AIndex)->setCheckState(AValue ? Qt::Checked : Qt::Unchecked);
    }
    ShowCheckedText();
}

// Rows without a record are passed over; -1 when no checked row has one.
int TQorCheckListEdit::LookupFirstChecked() const
{
    for (int i = 0; i < Count(); ++i) {
        if (Checked(i) && RecordAt(i))
            return i;
    }
    return -1;
}

const TQorCardDetails *TQorCheckListEdit::RecordAt(int AIndex) const
{
    return FItems->Record(AIndex);
}

// ------------------------------------------------------------------------------------------------
// Checks and their texts

void TQorCheckListEdit::ShowCheckedText()
{
    // An empty list leaves the text alone, which keeps what SetText wrote before the list was
    // filled.
    if (Count() == 0)
        return;
    FShouldUpdate = true;
    QString shown;
    // The caption of the "all" row stands for all the cards, instead of a long row of names.
    if (FSQLLookup->ShowSelectAll && Checked(0)) {
        shown = FList->item(0)->text();
    } else {
        QStringList checked;
        for (int i = 0; i < Count(); ++i) {
            if (Checked(i))
                checked.append(FList->item(i)->text());
        }
        shown = checked.join(TextDelimiter);
    }
    FSQLLookup->CardDetails.TextDisplay = shown;
    // Calls the base class, because the control's own SetText would parse the text and set the
    // checks again.
    QLineEdit::setText(shown);
}

// Expects CountChecked to be up to date. With an "all" row and three cards, Count() is 4 and
// listed 3, so three checked cards mean all. A single card never counts as all.
void TQorCheckListEdit::CountSelectedAll(bool AExcludingSelectAll)
{
    TQorCardDetails &card = FSQLLookup->CardDetails;
    const int listed = Count() - (AExcludingSelectAll ? 1 : 0);
    card.IsCheckAll = card.CountChecked > 1 && card.CountChecked == listed;
    if (card.CountChecked == 0)
        card.TextDisplay.clear();
}

void TQorCheckListEdit::ClickCheck(int AIndex)
{
    // Without an "all" row each check stands for itself.
    if (!FSQLLookup->ShowSelectAll || Count() == 0 || AIndex < 0)
        return;
    const ProgrammaticChecks programmatic(FProgrammatic);
    if (Checked(0) && AIndex != 0) {
        // Clicking a card while all are chosen first ends "all": the card keeps its check.
        FList->item(0)->setCheckState(Qt::Unchecked);
        // The click has already unchecked the card, so it is turned back. With everything checked,
        // a click on row 3 clears row 0 and leaves row 3 and the others checked.
        FList->item(AIndex)->setCheckState(Checked(AIndex) ? Qt::Unchecked : Qt::Checked);
        return;
    }
    if (AIndex != 0)
        return;
    TQorCardDetails &card = FSQLLookup->CardDetails;
    card.CountChecked = 0;
    // Row 0 was clicked: its new state is copied to every card, and only records with an ID other
    // than 0 are counted.
    const Qt::CheckState state = FList->item(0)->checkState();
    for (int i = 1; i < Count(); ++i) {
        FList->item(i)->setCheckState(state);
        if (state == Qt::Checked && RecordAt(i) && RecordAt(i)->ID != 0)
            ++card.CountChecked;
    }
    CountSelectedAll(true);
}

void TQorCheckListEdit::UpdateListStrings(bool AChecked)
{
    QString text;
    UpdateListStrings(AChecked, text);
}

// Does nothing unless the checks changed since the last run; AText then keeps the caller's value,
// as it does when no card qualifies.
void TQorCheckListEdit::UpdateListStrings(bool AChecked, QString &AText)
{
    if (!FShouldUpdate)
        return;
    TQorCardDetails &card = FSQLLookup->CardDetails;
    card.ListIDs.clear();
    card.ListCODEs.clear();
    card.ListNames.clear();
    card.CountChecked = 0;
    QStringList ids;
    QStringList codes;
    QStringList names;
    for (int i = 0; i < Count(); ++i) {
        const TQorCardDetails *record = RecordAt(i);
        if ((AChecked && !Checked(i)) || !record || record->ID == 0)
            continue;
        // The first card listed becomes the current one: checked IDs 4 and 9 give ID 4 and ListIDs
        // "4,9".
        if (card.CountChecked == 0) {
            AText = record->NAME;
            card.Found = true;
            card.ID = record->ID;
            card.CODE = record->CODE;
            card.NAME = record->NAME;
        } else {
            AText += TextDelimiter + record->NAME;
        }
        ++card.CountChecked;
        ids.append(QString::number(record->ID));
        codes.append(record->CODE);
        names.append(record->NAME);
    }
    if (card.CountChecked == 0) {
        // No card checked is no current card either.
        card.Found = false;
        card.ID = 0;
        card.CODE.clear();
        card.NAME.clear();
    }
    card.ListIDs = ids.join(QStringLiteral(","));
    card.ListCODEs = codes.join(QStringLiteral(", "));
    card.ListNames = names.join(QStringLiteral(", "));
    CountSelectedAll(FSQLLookup->ShowSelectAll);
    FShouldUpdate = false;
}

// Joins with TextDelimiter, unlike ListIDs, which uses a bare comma. Through GetIDs it also
// changes the lookup's card.
void TQorCheckListEdit::GetIDStrings(bool AChecked, bool AGetListIfCheckAll, QString &AText)
{
    std::vector<int> ids;
    GetIDs(AChecked, AGetListIfCheckAll, ids);
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    AText = texts.join(TextDelimiter);
}

// Reads the rows directly and does not depend on FShouldUpdate. It works on a copy of the lookup's
// card and writes back the first ID, Found and the count.
void TQorCheckListEdit::GetIDs(bool AChecked, bool AGetListIfCheckAll, std::vector<int> &AIDs)
{
    TQorCardDetails saved = FSQLLookup->CardDetails;
    AIDs.clear();
    auto list = [&](bool AOnlyChecked) {
        for (int i = 0; i < Count(); ++i) {
            const TQorCardDetails *record = RecordAt(i);
            if ((AOnlyChecked && !Checked(i)) || !record || record->ID == 0)
                continue;
            if (AIDs.empty()) {
                saved.ID = record->ID;
                saved.Found = true;
            }
            AIDs.push_back(record->ID);
        }
    };
    list(AChecked);
    // Nothing checked may mean no restriction: with AGetListIfCheckAll, three unchecked cards
    // return all three IDs and count as three checked.
    if (AIDs.empty() && AGetListIfCheckAll)
        list(false);
    saved.CountChecked = int(AIDs.size());
    FSQLLookup->CardDetails = saved;
    CountSelectedAll(FSQLLookup->ShowSelectAll);
}

// Any state but Qt::Checked unchecks. Disabled rows keep their check unless AllowDisabled is set.
void TQorCheckListEdit::DoCheckAll(Qt::CheckState AState, bool, bool AllowDisabled)
{
    FShouldUpdate = true;
    TQorCardDetails &card = FSQLLookup->CardDetails;
    card.CountChecked = 0;
    {
        const ProgrammaticChecks programmatic(FProgrammatic);
        for (int i = 0; i < Count(); ++i) {
            QListWidgetItem *item = FList->item(i);
            if (!(item->flags() & Qt::ItemIsEnabled) && !AllowDisabled)
                continue;
            item->setCheckState(AState == Qt::Checked ? Qt::Checked : Qt::Unchecked);
            if (AState == Qt::Checked)
                ++card.CountChecked;
        }
    }
    // The count still includes the "all" row here, hence the comparison with the full Count(); the
    // row is taken off afterwards. With three cards, 4 equals 4 and CountChecked ends as 3.
    card.IsCheckAll = card.CountChecked > 1 && card.CountChecked == Count();
    if (FSQLLookup->ShowSelectAll && card.CountChecked > 0)
        --card.CountChecked;
    if (card.CountChecked == 0)
        card.TextDisplay.clear();
    ShowCheckedText();
}

// An empty list counts as all checked. With row 0 unchecked, the cards still count as all when
// each one is checked.
bool TQorCheckListEdit::CheckAll() const
{
    if (Count() == 0)
        return true;
    if (FSQLLookup->ShowSelectAll && Checked(0))
        return true;
    for (int i = FSQLLookup->ShowSelectAll ? 1 : 0; i < Count(); ++i) {
        if (!Checked(i))
            return false;
    }
    return true;
}

void TQorCheckListEdit::SetCheckAll(bool AValue)
{
    DoCheckAll(AValue ? Qt::Checked : Qt::Unchecked, true, true);
}

QString TQorCheckListEdit::Text() const
{
    // For a lookup with a SET field name, the "all" row is replaced by the captions of the cards,
    // joined by commas.
    if (!FSQLLookup->FieldNameSET().isEmpty() && FSQLLookup->ShowSelectAll && Count() > 0 && Checked(0)) {
        QStringList values;
        for (int i = 1; i < Count(); ++i)
            values.append(FList->item(i)->text());
        return values.join(QStringLiteral(","));
    }
    return text();
}

// Checks the rows whose captions appear in AValue, ignoring case, and unchecks the rest. Names
// that match no row vanish from the text, as it is rewritten from the checks; only an empty list
// shows AValue as given.
void TQorCheckListEdit::SetText(const QString &AValue)
{
    if (AValue == Text())
        return;
    QStringList named;
    for (const QString &part : AValue.split(TextDelimiter, Qt::SkipEmptyParts))
        named.append(part.trimmed());
    {
        const ProgrammaticChecks programmatic(FProgrammatic);
        for (int i = 0; i < Count(); ++i) {
            const bool check = named.contains(FList->item(i)->text(), Qt::CaseInsensitive);
            FList->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
        }
    }
    FShouldUpdate = true;
    if (Count() == 0)
        QLineEdit::setText(AValue);
    else
        ShowCheckedText();
}

void TQorCheckListEdit::Clear()
{
    FSQLLookup->DoComboClear();
    QLineEdit::clear();
}

TQorCardDetails TQorCheckListEdit::CardDetails()
{
    // Brings the ID, code and name lists up to date before they are copied.
    UpdateListStrings(true);
    TQorCardDetails copy = FSQLLookup->CardDetails;
    // Falls back to the shown text in the copy only; the lookup's card stays as it is.
    if (copy.ListNames.isEmpty())
        copy.ListNames = copy.TextDisplay;
    return copy;
}

void TQorCheckListEdit::SetCardDetails(const TQorCardDetails &AValue)
{
    FSQLLookup->AssignOwnerCardDetails(AValue);
    // Remembers the card as the lookup holds it after the assignment, not AValue itself.
    FOldCardDetails = FSQLLookup->CardDetails;
}

// ------------------------------------------------------------------------------------------------
// The drop-down list

void TQorCheckListEdit::ShowList()
{
    TQorSQLLookup &lookup = *FSQLLookup;
    // A postponed fill is made up for here, before the rows are counted for the height.
    if (lookup.UpdateItemsLater || lookup.MustUpdate)
        lookup.DoUpdateList();
    // Between 1 and 12 rows high: an empty list still gets one row, 30 cards get 12 and scroll.
    // Without rows there is no size hint, so the font gives the row height.
    const int rows = std::clamp(Count(), 1, 12);
    const int rowHeight = FList->sizeHintForRow(0) > 0 ? FList->sizeHintForRow(0) : fontMetrics().height() + 4;
    // Keeps Esc from the form while the list is open; the Closed handler set in the constructor
    // gives it back.
    if (TQorLookupForm *form = FindLookupForm(this))
        form->SetPreventEsc(true);
    FPopup->ShowUnder(this, QSize(width(), rows * rowHeight + 2 * FList->frameWidth()));
    if (!FList->currentItem() && Count() > 0)
        FList->setCurrentRow(0);
}

void TQorCheckListEdit::HideList()
{
    FPopup->close();
}

bool TQorCheckListEdit::ListVisible() const
{
    return FPopup->isVisible();
}

void TQorCheckListEdit::keyPressEvent(QKeyEvent *AEvent)
{
    // F4 and Alt+Down open the list and are not passed on to the line edit.
    if (AEvent->key() == Qt::Key_F4 || (AEvent->key() == Qt::Key_Down && (AEvent->modifiers() & Qt::AltModifier))) {
        Guarded([this] { ShowList(); });
        return;
    }
    QLineEdit::keyPressEvent(AEvent);
}

void TQorCheckListEdit::resizeEvent(QResizeEvent *AEvent)
{
    QLineEdit::resizeEvent(AEvent);
    // A square button with 2 pixels around it: at 200 by 24 it is 20 wide and starts at 178. The
    // text margin of 22 keeps long text from running under it.
    const int side = height() - 4;
    FButton->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
    FPopup->resize(width(), FPopup->height());
}
