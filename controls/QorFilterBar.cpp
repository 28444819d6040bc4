/*
 * Searches or filters by typed text in a data grid (FGrid) or, without one, in a plain row source
 * (FRows). Delayed typing, Enter and the buttons lead to DoSearch, which gets the column and
 * condition from ChosenColumn, then filters the rows or moves to a hit from which FindNext and
 * FindBack go on. FFields runs parallel to the chooser's items, so one index serves both. Load the
 * chooser before reading saved settings, because the saved entry is checked against the number of
 * fields.
 */
#include "controls/QorFilterBar.h"

#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditLabel.h"
#include "controls/QorFilterRows.h"
#include "controls/QorGuard.h"
#include "controls/QorSmallChoiceDate.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/ProgramImages.h"
#include "util/QorDpi.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <algorithm>

namespace {

// Saving and loading share these spellings. Changing one makes values already stored under it
// unreadable, and the defaults come back.
const QString kSearchFieldIndex = QStringLiteral("SEARCHFIELDINDEX");
const QString kActiveFilter = QStringLiteral("ACTIVEFILER");
const QString kFilterContains = QStringLiteral("FILERCONTAINS");
const QString kFilterByEnter = QStringLiteral("FILERBYENTER");
// A text holding any of them is a condition of its own: it gets no wildcards.
const QString kOperators = QStringLiteral("!<>=||&?*");
constexpr int ChoiceDateWidth = 281;
constexpr int BarHeight = 21;

enum MenuTag { tagContains = 0, tagByEnter = 1, tagShowChecked = 3, tagHideChecked = 4 };

// Tells the key columns that the chooser leaves out. Both name and type must match: an integer
// CUSTOMER_ID is a key, a text column of that name is not, and neither is an integer named PAID,
// which lacks the underscore.
bool isIntegerKey(const dac::FieldDef &AField)
{
    const bool keyName = AField.name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0 ||
                         AField.name.endsWith(QStringLiteral("_ID"), Qt::CaseInsensitive);
    return keyName && AField.type == dac::FieldType::Integer;
}

} // namespace

TQorFilterBar::TQorFilterBar(QWidget *AParent)
    : QWidget(AParent)
    , FCaption(QStringLiteral("Tìm &kiếm:"))
    , FFilterCaption(QStringLiteral("&Lọc:"))
{
    // The margins must be set before BuildChildren, whose closing LayoutBar reads them.
    FLeftMargin = ScaleByPPI(56);
    FRightMargin = ScaleByPPI(17);
    resize(ScaleByPPI(515), ScaleByPPI(41));
    setMinimumHeight(ScaleByPPI(BarHeight) + 6);
    BuildChildren();
}

TQorFilterBar::~TQorFilterBar()
{
    // Runs while the chooser still exists; the child widgets are destroyed later, by the QWidget
    // destructor.
    DoFreeSearchFields();
}

namespace {
const QString kAllColumnsItem = QStringLiteral("0. <<CÁC CỘT>>");
} // namespace

void TQorFilterBar::BuildChildren()
{
    const int height = ScaleByPPI(BarHeight);
    FSearchField = new TQorComboBox(this);
    FSearchField->SetLabelCaption(FCaption);
    FSearchField->setToolTip(QStringLiteral("Phím F4 để chọn cột cần lọc: Tìm/lọc theo cột. Nếu chọn \"Lọc\" cần phải "
                                            "chọn một cột để lọc"));
    FSearchField->setMaxVisibleItems(15);
    // Never narrower than its first item, "all columns", needs.
    QStyleOptionComboBox option;
    option.initFrom(FSearchField);
    const QFontMetrics metrics(FSearchField->font());
    const int needed = FSearchField->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                              QSize(metrics.horizontalAdvance(kAllColumnsItem), metrics.height()), FSearchField)
                           .width();
    FSearchField->resize(qMax(ScaleByPPI(106), needed), height);
    FSearchField->SetAllowDirtyForm(false);
    connect(FSearchField, &QComboBox::activated, this, [this](int AIndex) { Guarded([&] { ColumnChosen(AIndex); }); });

    FSearchEdit = new TQorEdit(this);
    const QString hint = QStringLiteral("Nếu chọn \"Lọc\" bạn có thể sử dụng các ký tự: *, ? để lọc chuỗi đại diện; với "
                                        "cột kiểu số dùng >20 & <50 (lớn hơn 20 và nhỏ hơn 50); <10 | >50 (nhỏ hơn "
                                        "10 hoặc lớn hơn 50).");
    FSearchEdit->setPlaceholderText(hint);
    FSearchEdit->setToolTip(hint);
    FSearchEdit->resize(ScaleByPPI(200), height);
    FSearchEdit->SetKeyUpDelay(EditKeyDelay());
    FSearchEdit->SetAllowDirtyForm(false);
    FSearchEdit->installEventFilter(this);
    connect(FSearchEdit, &QLineEdit::textChanged, this, [this] {
        if (OnSearchEditChange)
            OnSearchEditChange(this);
    });
    // FSearched keeps one entry from being searched twice: a key press clears it and DoSearch sets
    // it, so when Enter has already searched, the delay that runs out afterwards does nothing.
    FSearchEdit->OnKeyUpDelay = [this](QObject *) {
        if (!MenuItem(tagByEnter)->isChecked() && !FSearched)
            DoSearch(this);
    };
    FSearchEdit->OnKeyEnter = [this](QObject *) {
        DoSearch(this);
        QWidget *view = GridView();
        const bool hasRows = FGrid ? FGrid->DataRowCount() > 0 : FRows != nullptr;
        if (view && hasRows && view->isEnabled() && view->isVisible()) {
            // After a search without a hit the focus stays and the text is selected, so the next
            // typing replaces it. With a hit, or in filter mode, the keyboard goes to the rows.
            if (FPrevFind.y() < 0 && !ActiveFilter())
                FSearchEdit->selectAll();
            else
                view->setFocus();
        }
    };

    FChoiceDate = new TQorSmallChoiceDate(this);
    // Nothing in the bar marks its form dirty: it chooses what to show, it edits nothing.
    FChoiceDate->SetAllowDirtyForm(false);
    // The controls inside the date chooser each carry their own dirty switch, so they are set one
    // by one; findChildren reaches nested ones too, and AsDataControl sorts out the plain widgets.
    for (QWidget *child : FChoiceDate->findChildren<QWidget *>()) {
        if (TQorDataControl *control = AsDataControl(child))
            control->SetAllowDirtyForm(false);
    }
    FChoiceDate->resize(0, height);
    FChoiceDate->hide();
    FChoiceDate->OnResize = [this](QObject *) { LayoutBar(); };

    auto makeButton = [this, height](const QString &AHint, const char *APicture, int AWidth) {
        auto *button = new QToolButton(this);
        button->setToolTip(AHint);
        button->setIcon(ui::BarPicture(QString::fromLatin1(APicture)));
        button->setAutoRaise(true);
        button->resize(ScaleByPPI(AWidth), height);
        // The hot colour of the program's bars.
        button->setStyleSheet(QStringLiteral("QToolButton:hover { background-color: #b6caea; }"));
        return button;
    };
    FClearButton = makeButton(QStringLiteral("Xóa lọc - ALT + C"), "CLEARFILTER_16", 24);
    connect(FClearButton, &QToolButton::clicked, this, [this] { Guarded([this] { ClearFilterClick(); }); });
    FFilterButton = makeButton(QStringLiteral("Tùy chọn cho việc lọc/tìm"), "FILTER_16", 35);
    FFilterButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(FFilterButton, &QToolButton::clicked, this, [this] { Guarded([this] { FilterButtonClick(); }); });

    FFilterCheck = new QCheckBox(FFilterCaption, this);
    FFilterCheck->setToolTip(QStringLiteral("Phím tắt ALT + L => Lọc và sắp xếp,..."));
    FFilterCheck->setLayoutDirection(Qt::RightToLeft);   // the text on the left of the box
    FFilterCheck->resize(qMax(ScaleByPPI(34), FFilterCheck->sizeHint().width()), ScaleByPPI(17));
    connect(FFilterCheck, &QCheckBox::clicked, this, [this] { Guarded([this] { DoCheckFilterClick(this); }); });

    BuildMenu();
    FFilterButton->setMenu(FMenu);
    LayoutBar();
}

void TQorFilterBar::BuildMenu()
{
    // Each item carries its tag as data, which is how MenuItem finds it again. The callers of
    // MenuItem use the result without a null test, so every tag they ask for has to be added here.
    FMenu = new QMenu(this);
    auto add = [this](int ATag, const QString &ACaption, bool AChecked) {
        QAction *item = FMenu->addAction(ACaption);
        item->setData(ATag);
        item->setCheckable(true);
        item->setChecked(AChecked);
        connect(item, &QAction::triggered, this, [this, item] { Guarded([&] { MenuItemClicked(item); }); });
        return item;
    };
    add(tagContains, QStringLiteral("Lọc giá trị tương đối (*xxx*)"), true);
    FMenu->addSeparator();
    add(tagByEnter, QStringLiteral("Chỉ lọc/tìm khi nhấn phím ENTER"), false);
    FMenu->addSeparator()->setVisible(false);
    add(tagShowChecked, QStringLiteral("Hiển thị dòng đã chọn (Show Checked)"), false)
        ->setShortcut(QKeySequence(Qt::Key_F6));
    add(tagHideChecked, QStringLiteral("Ẩn dòng đã chọn (Hide Checked)"), false)->setShortcut(QKeySequence(Qt::Key_F7));
    // The list form owns F6 and F7; here they are only shown beside the items.
    for (QAction *item : FMenu->actions())
        item->setShortcutContext(Qt::WidgetShortcut);
}

QAction *TQorFilterBar::MenuItem(int ATag) const
{
    for (QAction *item : FMenu->actions()) {
        // Separators hold no data, which reads as 0, the same number as tagContains; without the
        // separator test one could be taken for that item.
        if (!item->isSeparator() && item->data().toInt() == ATag)
            return item;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Properties

void TQorFilterBar::SetActive(bool AValue)
{
    FActive = AValue;
    // Switching on rebuilds the chooser from the current columns; switching off leaves its entries
    // in place.
    if (AValue)
        DoLoadSearchFields();
}

void TQorFilterBar::SetCaption(const QString &AValue)
{
    FCaption = AValue;
    FSearchField->SetLabelCaption(AValue);
}

void TQorFilterBar::SetFilterCaption(const QString &AValue)
{
    FFilterCaption = AValue;
    FFilterCheck->setText(AValue);
    LayoutBar();
}

void TQorFilterBar::SetFindColumn(int AValue)
{
    FFindColumn = AValue;
    if (AValue <= 0 && FGrid)
        FGrid->ClearFilterConditions();
}

int TQorFilterBar::ColumnFilterIndex() const
{
    return FSearchField->currentIndex();
}

void TQorFilterBar::SetColumnFilterIndex(int AValue)
{
    FSearchField->setCurrentIndex(AValue);
}

void TQorFilterBar::SetLeftMargin(int AValue)
{
    FLeftMargin = AValue;
    LayoutBar();
}

void TQorFilterBar::SetRightMargin(int AValue)
{
    FRightMargin = AValue;
    LayoutBar();
}

void TQorFilterBar::SetShowChoiceDate(bool AValue)
{
    if (AValue == FShowChoiceDate)
        return;
    FShowChoiceDate = AValue;
    FChoiceDate->setVisible(AValue);
    if (AValue) {
        FChoiceDate->SetShowChoiceDateType(FShowChoiceDateType);
        FChoiceDate->AdjustWidth();
    } else {
        FChoiceDate->resize(0, FChoiceDate->height());
    }
    LayoutBar();
}

void TQorFilterBar::SetShowChoiceDateType(bool AValue)
{
    FShowChoiceDateType = AValue;
    FChoiceDate->SetShowChoiceDateType(AValue);
    LayoutBar();
}

bool TQorFilterBar::ActiveFilter() const
{
    return FFilterCheck->isChecked();
}

void TQorFilterBar::SetActiveFilter(bool AValue)
{
    if (AValue == FFilterCheck->isChecked())
        return;
    // setChecked does not emit clicked, so the work of a user's click is started by hand. The test
    // above keeps an unchanged value from running the search again.
    FFilterCheck->setChecked(AValue);
    DoCheckFilterClick(this);
}

QString TQorFilterBar::SearchText() const
{
    return FSearchEdit->text();
}

void TQorFilterBar::SetSearchText(const QString &AValue)
{
    // Setting empty over empty does nothing, but setting the same non-empty text again repeats the
    // search, which brings a changed grid up to date.
    if (AValue.isEmpty() && FSearchEdit->text().isEmpty())
        return;
    if (AValue != FSearchEdit->text())
        FSearchEdit->setText(AValue);
    DoSearch(this);
}

int TQorFilterBar::EditKeyDelay() const
{
    // The delay has a floor of 100: a TimeDelayForKey of 0 gives 100, one of 400 gives 400. Zero
    // is thus left free for ApplyEnterOnly to mean no delayed search.
    return qMax(100, TimeDelayForKey);
}

void TQorFilterBar::SetFocus()
{
    if (CanFocus())
        FSearchEdit->setFocus();
}

bool TQorFilterBar::CanFocus() const
{
    // Visibility is tested relative to the window, so the edit can count as focusable before the
    // window itself is shown.
    return FSearchEdit->isEnabled() && FSearchEdit->isVisibleTo(window());
}

// ------------------------------------------------------------------------------------------------
// Layout

void TQorFilterBar::resizeEvent(QResizeEvent *AEvent)
{
    QWidget::resizeEvent(AEvent);
    LayoutBar();
}

void TQorFilterBar::LayoutBar()
{
    // The check box is the last of the placed children to be built, so once it exists the others
    // do too. Earlier calls, such as from the date chooser's OnResize, are dropped.
    if (!FFilterCheck)
        return;
    auto centre = [this](QWidget *w, int ALeft) { w->move(ALeft, (height() - w->height()) / 2); };
    // The chooser's caption stands left of it and is never cut.
    int left = FLeftMargin;
    // With a label 80 wide and a margin of 4 the chooser starts at 80 + 4 + 2 = 86, even if
    // FLeftMargin is 56.
    if (QLabel *label = FSearchField->EditLabel()->Label(); label && !FCaption.isEmpty())
        left = qMax(left, label->sizeHint().width() + FSearchField->EditLabel()->Margin() + 2);
    centre(FSearchField, left);
    // The right-hand children are placed from right to left, each measured from the one before, so
    // this order matters. In a bar 515 wide with a right margin of 17 and a box 50 wide, the box
    // starts at 448, the filter button (35) at 410 and the clear button (24) at 384.
    centre(FFilterCheck, width() - FRightMargin - FFilterCheck->width());
    centre(FFilterButton, FFilterCheck->x() - 3 - FFilterButton->width());
    centre(FClearButton, FFilterButton->x() - 2 - FClearButton->width());
    centre(FChoiceDate, FClearButton->x() - 2 - (FShowChoiceDate ? FChoiceDate->width() : 0));
    // The edit takes what is left between the chooser and the right-hand group. If the chooser
    // ends at 162 and the clear button starts at 384, it runs from 163 to 379, 216 wide; in a
    // narrow bar it keeps its minimum and may overlap.
    const int editLeft = FSearchField->x() + FSearchField->width() + 1;
    const int editRight = (FShowChoiceDate ? FChoiceDate->x() : FClearButton->x()) - 5;
    FSearchEdit->resize(qMax(ScaleByPPI(50), editRight - editLeft), FSearchEdit->height());
    centre(FSearchEdit, editLeft);
}

// ------------------------------------------------------------------------------------------------
// The column chooser

void TQorFilterBar::DoFreeSearchFields()
{
    FFields.clear();
    if (FSearchField)
        FSearchField->clear();
}

int TQorFilterBar::DoLoadSearchFields()
{
    if (!FGrid && !FRows)
        return 0;
    // The position is noted before the list is emptied and put back at the end. The texts
    // remembered for the columns are lost with the old entries.
    const int chosen = FSearchField->currentIndex();
    DoFreeSearchFields();
    // Entry 0 stands for all columns and carries the column -1, so the real columns start at entry
    // 1.
    FFields.push_back({QString(), QStringLiteral("<<CÁC CỘT>>"), -1, QString()});
    FSearchField->addItem(kAllColumnsItem);
    int added = 0;
    auto add = [&](int ACol, const QString &AName, QString ACaption) {
        // Only the first nine columns get a number, "1. " to "9. "; from the tenth on the caption
        // stands alone. The entry and the item are added together to keep the two lists parallel.
        if (added < 9)
            ACaption = QString::number(added + 1) + QStringLiteral(". ") + ACaption;
        FFields.push_back({AName, ACaption, ACol, QString()});
        FSearchField->addItem(ACaption);
        ++added;
    };
    if (!FGrid) {
        for (const auto &[col, caption] : FRows->FilterColumns())
            add(col, caption, caption);
    }
    for (int col = FGrid ? FGrid->FixedCols() : 0; FGrid && col < FGrid->ColCount(); ++col) {
        // Unnamed fields and integer keys are passed over, so an entry's position generally
        // differs from its grid column; the column is kept in the entry's Index.
        const dac::FieldDef *field = FGrid->FieldOfDisplayCol(col);
        if (!field || field->name.isEmpty() || isIntegerKey(*field))
            continue;
        // The caption comes from ColumnCaption, then from the field name if that is blank.
        // OnGetSearchField is called before the number is put in front.
        QString caption = ColumnCaption ? ColumnCaption(col) : QString();
        if (caption.trimmed().isEmpty())
            caption = field->name;
        if (OnGetSearchField)
            OnGetSearchField(FGrid, col, caption);
        add(col, field->name, caption);
    }
    // The position is restored, not the column: after a change of columns the same entry may mean
    // another one. Setting it in code does not emit activated, so no search starts.
    if (chosen >= 0 && chosen < int(FFields.size()))
        FSearchField->setCurrentIndex(chosen);
    return 0;
}

void TQorFilterBar::ColumnChosen(int AIndex)
{
    if ((!FGrid && !FRows) || AIndex < 0 || AIndex >= int(FFields.size()))
        return;
    FFindColumn = FFields[size_t(AIndex)].Index;
    const QString remembered = FFields[size_t(AIndex)].SearchText;
    // Each entry remembers the last text searched in it, and choosing the entry brings that text
    // back and searches at once. Without one, the text in the edit stays and nothing runs until
    // the next search.
    if (!remembered.isEmpty()) {
        FSearchEdit->setText(remembered);
        DoSearch(this);
        if (OnFilterClick)
            OnFilterClick(FGrid);
    }
    SetFocus();
}

// ------------------------------------------------------------------------------------------------
// Searching and filtering

int TQorFilterBar::ChosenColumn(const QString &AText, QString &ACondition)
{
    // A chooser without a selection falls back to FFindColumn if that is a valid entry, otherwise
    // to entry 0, all columns.
    int entry = FSearchField->currentIndex();
    if (entry < 0 && !FFields.empty()) {
        entry = FFindColumn >= 0 && FFindColumn < int(FFields.size()) ? FFindColumn : 0;
        FSearchField->setCurrentIndex(entry);
    }
    const int column = entry >= 0 && entry < int(FFields.size()) ? FFields[size_t(entry)].Index : FFindColumn;
    // Kept as the chooser's entry: what the settings save and restore.
    if (entry >= 0)
        FFindColumn = entry;
    // Wildcards are added only in filter mode, with the "contains" item checked, for one
    // particular column and a text without operators: "abc" becomes "*abc*", while ">20" or "a*"
    // passes unchanged. In search mode and for all columns the text goes as typed.
    const bool relative = ActiveFilter() && MenuItem(tagContains)->isChecked() &&
                          std::none_of(AText.begin(), AText.end(), [](QChar c) { return kOperators.contains(c); }) &&
                          column >= 0;
    const QString wildcard = relative ? QStringLiteral("*") : QString();
    ACondition = wildcard + AText + wildcard;
    // The text is remembered as typed, without the added wildcards, so ColumnChosen can put it
    // back into the edit.
    if (entry >= 0 && entry < int(FFields.size()))
        FFields[size_t(entry)].SearchText = AText;
    return column;
}

// A grid that is not a data grid: filter mode hides the rows that fail the condition, search
// mode moves to the first row holding the text.
void TQorFilterBar::SearchRows(const QString &AText)
{
    QString condition;
    // An empty text skips ChosenColumn, so the text remembered for the entry is not overwritten,
    // and column -1 with an empty condition goes to FilterRows.
    const int column = AText.isEmpty() ? -1 : ChosenColumn(AText, condition);
    if (ActiveFilter() || AText.isEmpty()) {
        FRows->FilterRows(column, condition);
        // A row of -1 means there is no hit, so FindNext and FindBack do nothing while rows are
        // filtered.
        FPrevFind = QPoint(-1, -1);
        DoUpdateRecords();
        return;
    }
    // The filter is lifted before the search, so that rows hidden by an earlier filter can be
    // found as well.
    FRows->FilterRows(-1, QString());
    const int row = FRows->FindRow(column, condition, true, true);
    // A hit is kept with the column in x and the row in y, as FindNext and FindBack expect, and
    // FFindText keeps the condition for them.
    FPrevFind = QPoint(column, row);
    FFindText = condition;
    if (OnSearch)
        OnSearch(nullptr);
    if (OnAfterSearchEditChanged)
        OnAfterSearchEditChanged(this);
}

QWidget *TQorFilterBar::GridView() const
{
    if (FGrid)
        return FGrid->View();
    return FRows ? FRows->View() : nullptr;
}

void TQorFilterBar::DoSearch(QObject *)
{
    FSearched = true;
    // TimeDelayForKey may have changed since the edit was set up, so the delay is brought up to
    // date here, except in Enter-only mode, where it has to stay 0.
    if (FSearchEdit->KeyUpDelay() != EditKeyDelay() && !MenuItem(tagByEnter)->isChecked())
        FSearchEdit->SetKeyUpDelay(EditKeyDelay());
    if (!FGrid) {
        if (FRows)
            SearchRows(FSearchEdit->text());
        else if (OnSearch)
            OnSearch(nullptr);
        return;
    }
    const QString text = FSearchEdit->text();
    // An empty text means "show everything": the first data row becomes current, and an active
    // filter loses its conditions but ends up switched on again. Neither the find position nor the
    // search events are touched.
    if (text.isEmpty()) {
        if (FGrid->DataRowCount() > 0)
            FGrid->SetRow(FGrid->FixedRows());
        if (FGrid->FilterActive() && FGrid->HasFilterConditions()) {
            FGrid->ClearFilterConditions();
            FGrid->SetFilterActive(false);
            FGrid->SetFilterActive(true);
        }
        return;
    }
    QString condition;
    const int column = ChosenColumn(text, condition);

    // The conditions are exchanged while the filter is off; the filter branch below switches it on
    // again when they are complete.
    FGrid->SetFilterActive(false);
    // For a column above 0 only its own condition goes, so those on other columns remain;
    // otherwise all are dropped.
    if (column > 0)
        FGrid->RemoveFilterCondition(column);
    else
        FGrid->ClearFilterConditions();

    if (ActiveFilter()) {
        // A column outside the grid becomes -1, as for all columns.
        FGrid->AddFilterCondition(column >= 0 && column < FGrid->ColCount() ? column : -1, condition, false);
        FGrid->SetFilterActive(true);
        DoUpdateRecords();
        return;
    }
    grid::FindParams params;
    // The first try goes from the current position, and only if it fails is the search repeated
    // without that start. With the cursor on row 8 and the only match on row 3, the second try
    // finds it.
    params.column = column;
    params.fromCurrent = true;
    QPoint found = FGrid->Find(condition, params);
    if (found.y() < 0) {
        params.fromCurrent = false;
        found = FGrid->Find(condition, params);
    }
    FPrevFind = found;
    FFindText = condition;
    if (OnSearch)
        OnSearch(FGrid);
    if (FGrid->FilterActive())
        DoUpdateRecords();
    // Without a hit the first data row becomes current and the row selection is cleared, so no row
    // looks like a result. A hit moves the cursor only if it is a data row other than the current
    // one.
    if (found.y() < 0) {
        if (FGrid->DataRowCount() > 0)
            FGrid->SetRow(FGrid->FixedRows());
        FGrid->ClearRowSelect();
    } else if (FGrid->IsDataRow(found.y()) && found.y() != FGrid->Row()) {
        FGrid->SetRow(found.y());
    }
    if (OnAfterSearchEditChanged)
        OnAfterSearchEditChanged(this);
}

QPoint TQorFilterBar::FindNext()
{
    // Stepping needs an earlier hit. Once a step itself gives a row below 0, further steps in
    // either direction return at once until a new search finds something.
    if (FPrevFind.y() < 0)
        return FPrevFind;
    if (FGrid)
        FPrevFind = FGrid->FindNext();
    else if (FRows)
        FPrevFind.setY(FRows->FindRow(FPrevFind.x(), FFindText, false, true));
    return FPrevFind;
}

QPoint TQorFilterBar::FindBack()
{
    if (FPrevFind.y() < 0)
        return FPrevFind;
    if (FGrid)
        FPrevFind = FGrid->FindPrevious();
    else if (FRows)
        FPrevFind.setY(FRows->FindRow(FPrevFind.x(), FFindText, false, false));
    return FPrevFind;
}

void TQorFilterBar::DoUpdateRecords()
{
    if (OnUpdateRecords)
        OnUpdateRecords(FGrid);
}

void TQorFilterBar::DoCheckFilterClick(QObject *)
{
    // For a row source nothing has to be switched over: SearchRows reads the check box itself and
    // filters or searches accordingly.
    if (!FGrid && FRows) {
        DoSearch(this);
        if (ActiveFilter())
            SetFocus();
        if (OnFilterCheck)
            OnFilterCheck(nullptr);
    }
    if (!FGrid)
        return;
    const bool on = ActiveFilter();
    FGrid->BeginUpdate();
    // EndUpdate runs when the function is left, also by an exception, so BeginUpdate is always
    // matched. The search and the OnFilterCheck handler below still run inside the update.
    struct End
    {
        grid::DataGrid *g;
        ~End() { g->EndUpdate(); }
    } end{FGrid};
    FGrid->ClearFilterConditions();
    // Filtering needs every record at hand; a plain list pages through them.
    FGrid->SetPageMode(!on);
    FGrid->SetFilterActive(on);
    if (FGrid->RowSelectMode())
        FGrid->SetDisjunctRowSelect(on);
    FGrid->SetFilterDropDownAuto(true);
    FGrid->SetShowSortIndicator(on);
    // The conditions were cleared above, so the text in the edit is applied afresh in the new
    // mode, as a filter or as a search.
    DoSearch(this);
    if (on)
        SetFocus();
    if (OnFilterCheck)
        OnFilterCheck(FGrid);
}

void TQorFilterBar::ClearFilterClick()
{
    if (FGrid) {
        FGrid->BeginUpdate();
        FGrid->ClearFilterConditions();
        if (FGrid->FilterEditRow())
            FGrid->ClearFilterEdits();
        // The edit has to be emptied before DoSearch, which then takes its path for an empty text.
        // The chooser keeps its column and the check box its state.
        FSearchEdit->clear();
        DoSearch(this);
        FGrid->EndUpdate();
    } else if (FRows) {
        FSearchEdit->clear();
        DoSearch(this);
    }
    if (OnClearFilterClick)
        OnClearFilterClick(FGrid);
}

void TQorFilterBar::FilterButtonClick()
{
    DoSearch(this);
    if (OnFilterClick)
        OnFilterClick(FGrid);
}

void TQorFilterBar::ApplyEnterOnly()
{
    // A delay of 0 leaves searching to Enter. DoSearch and the focus handling check the same menu
    // item before they set the delay, otherwise they would undo this.
    FSearchEdit->SetKeyUpDelay(MenuItem(tagByEnter)->isChecked() ? 0 : EditKeyDelay());
}

void TQorFilterBar::MenuItemClicked(QAction *AItem)
{
    if (AItem->data().toInt() == tagByEnter)
        ApplyEnterOnly();
    if (OnMenuItemClick)
        OnMenuItemClick(AItem);
}

// ------------------------------------------------------------------------------------------------
// Keys of the search edit

bool TQorFilterBar::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FSearchEdit && AEvent->type() == QEvent::KeyPress) {
        // Stays false unless SearchEditKey claims the key, so unclaimed keys go on to the edit as
        // ordinary typing.
        bool handled = false;
        Guarded([&] { handled = SearchEditKey(static_cast<QKeyEvent *>(AEvent)); });
        if (handled)
            return true;
    }
    if (AWatched == FSearchEdit && AEvent->type() == QEvent::FocusIn &&
        !MenuItem(tagByEnter)->isChecked() && FSearchEdit->KeyUpDelay() != EditKeyDelay())
        FSearchEdit->SetKeyUpDelay(EditKeyDelay());
    return QWidget::eventFilter(AWatched, AEvent);
}

bool TQorFilterBar::SearchEditKey(QKeyEvent *AEvent)
{
    const bool ctrl = AEvent->modifiers() & Qt::ControlModifier;
    // The two stepping keys return before FSearched is cleared, so moving between hits does not
    // make the delayed search start over.
    if (ctrl && AEvent->key() == Qt::Key_Down) {
        FindNext();
        return true;
    }
    if (ctrl && AEvent->key() == Qt::Key_Up) {
        FindBack();
        return true;
    }
    FSearched = false;
    switch (AEvent->key()) {
    case Qt::Key_F4:
        if (!SearchOnF4)
            return false;
        DoSearch(this);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Tab, Up and Down leave the edit for the rows, but only if these can take the focus;
        // otherwise the keys keep their usual effect.
        if (QWidget *view = GridView(); view && view->isEnabled() && view->isVisible()) {
            view->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ------------------------------------------------------------------------------------------------
// Settings

void TQorFilterBar::SetIniFile(TIniFile *AIniFile, const QString &ASection)
{
    FIniFile = AIniFile;
    FSection = ASection;
}

void TQorFilterBar::DoLoadInfoToIni(TIniFile *AIniFile, bool AActiveFilter)
{
    if (!AIniFile)
        return;
    RethrowPlain([&] {
        // The filter state comes first, because the fallback column below depends on it. It is
        // read only for a form shown as a tab and when the caller asks for it; a change runs the
        // whole filter switch, including a search.
        if (FormIsTab && FormIsTab() && AActiveFilter)
            SetActiveFilter(AIniFile->ReadBool(FSection, kActiveFilter, false));
        MenuItem(tagContains)->setChecked(AIniFile->ReadBool(FSection, kFilterContains, true));
        MenuItem(tagByEnter)->setChecked(AIniFile->ReadBool(FSection, kFilterByEnter, false));
        ApplyEnterOnly();
        // With nothing saved, a filtering grid of more than one column starts at entry 1, since
        // filtering is meant for a single column; otherwise the present value stays.
        const int fallback = ActiveFilter() && FGrid && FGrid->ColCount() > 1 ? 1 : FFindColumn;
        FFindColumn = AIniFile->ReadInteger(FSection, kSearchFieldIndex, fallback);
        // A LookupFindColumn of 0 or more wins over the saved entry.
        if (LookupFindColumn >= 0)
            FFindColumn = LookupFindColumn;
        // An entry beyond the list falls back to all columns: a saved 7 with five entries becomes
        // 0. With an empty list any saved entry from 0 up becomes 0 too.
        if (FFindColumn >= int(FFields.size()))
            FFindColumn = 0;
        if (FFindColumn < 0 && !FFields.empty())
            FFindColumn = 0;
        FSearchField->setCurrentIndex(FFindColumn);
    });
}

void TQorFilterBar::DoSaveInfoToIni(TIniFile *AIniFile)
{
    if (!AIniFile)
        return;
    RethrowPlain([&] {
        // The chooser's position is saved, not the grid column, to match what loading puts back.
        AIniFile->WriteInteger(FSection, kSearchFieldIndex, FSearchField->currentIndex());
        // Written under the same condition as it is read; other forms leave the stored value
        // alone.
        if (FormIsTab && FormIsTab())
            AIniFile->WriteBool(FSection, kActiveFilter, ActiveFilter());
        AIniFile->WriteBool(FSection, kFilterContains, MenuItem(tagContains)->isChecked());
        AIniFile->WriteBool(FSection, kFilterByEnter, MenuItem(tagByEnter)->isChecked());
        // The date chooser saves itself under its own section, and without a section it is left
        // out.
        if (!FChoiceDate->Section().isEmpty())
            FChoiceDate->DoSaveInfoToIni(AIniFile);
    });
}
