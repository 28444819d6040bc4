/*
 * Edits one user group: its name, note and options, its rights on each command, its stocks and its
 * companies. DoSetConnectionToCtrls must run before loading, checking or saving, because it fills
 * the rights tree and creates the company and stock parts. FillRightsGrid turns the loaded rights
 * into check boxes, ItemChanged keeps commands, categories and the CHỌN column in step, and
 * GridRights turns the boxes back into rights for checking and saving. FFillingGrid, while set,
 * stops ticks made in code from being handled as the user's. DoRecordData writes the group row
 * first, since the rest needs its ID.
 */
#include "shell/QorGroupDetails.h"
#include "util/QorMessageTypes.h"

#include "controls/QorCheckBox.h"
#include "controls/QorCheckListEdit.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCardLinks.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "db/QorRights.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorPlaceControl.h"
#include "platform/dac/DataSet.h"
#include "shell/QorAccessCards.h"
#include "shell/QorCardCard.h"
#include "shell/QorCustomCardDetailsRights.h"
#include "shell/QorUserReach.h"
#include "util/QorTextParts.h"
#include "util/SqlGuards.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using namespace MsgType;
constexpr int kCompaniesCommand = 93;
constexpr int kReadOnlyRole = Qt::UserRole + 1; // bit k: right k is read-only
constexpr int kCommandRole = Qt::UserRole + 2;  // the command number of a command row
const QColor kCheckAllColour(50, 120, 200);

const QString kNoRights = QStringLiteral("Không có thiết lập quyền nên không lưu được nhóm.");

QString flag(const TQorCheckBox *ABox)
{
    return ABox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Categories are top-level items and commands their children, so having a parent is the whole
// test. Null is accepted because the tree reports a null current item when it has none.
bool isCommandRow(const QTreeWidgetItem *AItem)
{
    return AItem && AItem->parent();
}


// Command cells get a left border; every cell but the node column a bottom line: one pixel in
// light grey, as the rights grid has always been drawn.
class TRightsCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A row is as tall as a line of text with its marks above and below ("Ữ", "ậ"), never the
    // bare height of the check boxes.
    QSize sizeHint(const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(AOption, AIndex);
        size.setHeight(qMax(size.height(), AOption.fontMetrics.height() + 6));
        return size;
    }
    void paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (AIndex.column() == TfrmGroup::colNode)
            return;
        // The painter is shared with the cells drawn after this one, so the pen change is undone
        // by restore.
        APainter->save();
        APainter->setPen(QPen(QColor(192, 192, 192), 1));
        const QRect r = AOption.rect;
        APainter->drawLine(r.bottomLeft(), r.bottomRight());
        if (AIndex.parent().isValid())
            APainter->drawLine(r.topLeft(), r.bottomLeft());
        APainter->restore();
    }
};

} // namespace

// Builds the controls without touching the database. Whatever needs the connection or the editor's
// details waits for DoSetConnectionToCtrls.
TfrmGroup::TfrmGroup(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmGroup"));
    setWindowTitle(QStringLiteral("THIẾT LẬP NHÓM VÀ QUYỀN"));
    resize(940, 680);
    pclGroup = AddCardTabs(ClientArea(), "pclGroup");
    TabGeneral = AddTabPage(pclGroup, "TabGeneral", QStringLiteral("NHÓM VÀ QUYỀN"));
    TabCompanies = AddTabPage(pclGroup, "TabCompanies", QStringLiteral("GÁN CHO CÔNG TY"));

    auto *layout = new QVBoxLayout(TabGeneral);
    layout->setContentsMargins(0, 0, 0, 4);
    auto *top = new QWidget(TabGeneral);
    top->setFixedHeight(200);
    layout->addWidget(top);
    edtNAME = PlaceControl(new TQorEdit(top), "edtNAME", 140, 10, 300, 24);
    edtNAME->SetLabelCaption(QStringLiteral("Tên (*):"));
    edtNAME->SetAllowEmpty(false);
    memNOTE = PlaceControl(new TQorMemo(top), "memNOTE", 140, 40, 300, 50);
    memNOTE->SetLabelCaption(QStringLiteral("Ghi chú:"));
    chlStock = PlaceControl(new TQorCheckListEdit(top), "chlStock", 140, 98, 300, 24);
    chlStock->SetLabelCaption(QStringLiteral("Cho kho (*):"));
    chlStock->SetAllowEmpty(false);
    cbbFromGroup = PlaceControl(new TQorComboBox(top), "cbbFromGroup", 140, 130, 300, 24);
    cbbFromGroup->SetLabelCaption(QStringLiteral("Copy mẫu từ nhóm:"));
    chbINACTIVE = PlaceControl(new TQorCheckBox(QStringLiteral("K. hoạt động:"), top), "chbINACTIVE", 140, 162, 150, 24);
    chbINACTIVE->setLayoutDirection(Qt::RightToLeft);

    chkIsAdmin = PlaceControl(new TQorCheckBox(QStringLiteral("Quyền Admin:"), top), "chkIsAdmin", 470, 10, 230, 24);
    chkIsAdmin->setLayoutDirection(Qt::RightToLeft);
    CHKALLOWCHANGETRANSOTHERCGROUP = PlaceControl(new TQorCheckBox(QStringLiteral("Sửa chứng từ của nhóm khác:"), top),
                                                  "CHKALLOWCHANGETRANSOTHERCGROUP", 470, 38, 230, 24);
    CHKALLOWCHANGETRANSOTHERCGROUP->setLayoutDirection(Qt::RightToLeft);
    cbTransViewType = PlaceControl(new TQorComboBox(top), "cbTransViewType", 640, 68, 270, 24);
    edtMinutes = PlaceControl(new TQorEdit(top), "edtMinutes", 640, 100, 70, 24);
    edtMinutes->SetLabelCaption(QStringLiteral("Thời gian khóa chứng từ:"));
    lblMinutes = PlaceControl(new QLabel(QStringLiteral("(phút)"), top), "lblMinutes", 716, 100, 60, 24);
    lblLockNote = PlaceControl(new QLabel(QStringLiteral("Chứng từ tự khóa không cho sửa sau số phút quy định, trưởng nhóm "
                                                         "vẫn có quyền sửa và phê duyệt)"),
                                          top),
                               "lblLockNote", 470, 130, 440, 40);
    lblLockNote->setWordWrap(true);

    BitBtn1 = PlaceControl(new QPushButton(QStringLiteral("+"), top), "BitBtn1", 840, 172, 30, 26);
    BitBtn1->setToolTip(QStringLiteral("Hiện tất cả nhóm"));
    BitBtn2 = PlaceControl(new QPushButton(QStringLiteral("-"), top), "BitBtn2", 874, 172, 30, 26);
    BitBtn2->setToolTip(QStringLiteral("Thu gọn các nhóm"));
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmGroup::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmGroup::BitBtn2Click);

    QorStringGrid1 = new QTreeWidget(TabGeneral);
    QorStringGrid1->setObjectName(QStringLiteral("QorStringGrid1"));
    layout->addWidget(QorStringGrid1, 1);
    BuildRightsGrid();
}

TfrmGroup::~TfrmGroup() = default;

// ------------------------------------------------------------------------------------------------
// The rights grid

void TfrmGroup::BuildRightsGrid()
{
    QTreeWidget *g = QorStringGrid1;
    // Column colFirstRight + k holds right k throughout this form, so the header texts below must
    // stay in the order of the right kinds.
    g->setColumnCount(colFirstRight + RightKindCount);
    g->setHeaderLabels({QString(), QStringLiteral("CHỨC NĂNG/MENU LỆNH"), QStringLiteral("ID"), QStringLiteral("CHỌN"),
                        QStringLiteral("MENU"), QStringLiteral("XEM"), QStringLiteral("PRINT"), QStringLiteral("TẠO MỚI"),
                        QStringLiteral("SỬA"), QStringLiteral("XÓA"), QStringLiteral("PHÊ DUYỆT")});
    g->setRootIsDecorated(true);
    g->setUniformRowHeights(true);
    g->setAlternatingRowColors(false);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // freed.
    g->setItemDelegate(new TRightsCellDelegate(g));
    QHeaderView *h = g->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(colDescription, QHeaderView::Stretch);
    h->setSectionsClickable(true);
    h->setDefaultAlignment(Qt::AlignCenter);
    g->setColumnWidth(colNode, 36);
    g->setColumnWidth(colID, 50);
    for (int c = colCheckAll; c < g->columnCount(); ++c)
        g->setColumnWidth(c, c == colFirstRight + rkApproval ? 90 : 70);
    connect(h, &QHeaderView::sectionClicked, this, &TfrmGroup::ClickHeader);
    // This signal is sent for changes made by code as well as by the user, which is why the
    // filling code sets FFillingGrid.
    connect(g, &QTreeWidget::itemChanged, this, &TfrmGroup::ItemChanged);
    connect(g, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *AItem) { CurrentRowChanged(AItem); });
}

// Reads the bit mask FillRightsGrid stored on the command row. A mask of 5 (binary 101) locks
// rights 0 and 2 and leaves right 1 open. Category rows and the columns before the first right are
// never read-only by this test.
bool TfrmGroup::IsReadOnlyCell(const QTreeWidgetItem *AItem, int AColumn)
{
    if (!isCommandRow(AItem) || AColumn < colFirstRight)
        return false;
    return (AItem->data(colNode, kReadOnlyRole).toInt() >> (AColumn - colFirstRight)) & 1;
}

// A change of state sends itemChanged, so unless FFillingGrid is set this call runs ItemChanged
// with all its consequences for the row and the category.
void TfrmGroup::SetCell(QTreeWidgetItem *AItem, int AColumn, bool AChecked)
{
    AItem->setCheckState(AColumn, AChecked ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds the whole tree, so item pointers taken earlier become invalid. The flag is held for the
// whole fill, otherwise each box set here would be handled as a user's tick.
void TfrmGroup::FillRightsGrid(const QList<TQorCommandRights> &ARights)
{
    FFillingGrid = true;
    QTreeWidget *g = QorStringGrid1;
    g->clear();
    const bool admin = UserDetails.IsAdmin;
    const QBrush category = palette().window();
    QTreeWidgetItem *node = nullptr;
    for (const TQorCommandRights &r : ARights) {
        // A new category starts when the name differs from that of the row before, so ARights must
        // come grouped by category. Rows in the order A, B, A would give two nodes named A.
        if (!node || node->text(colDescription) != r.Category) {
            node = new QTreeWidgetItem(g);
            node->setText(colDescription, r.Category);
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            for (int c = 0; c < g->columnCount(); ++c)
                node->setBackground(c, category);
            QFont bold = node->font(colDescription);
            bold.setBold(true);
            node->setFont(colDescription, bold);
        }
        auto *item = new QTreeWidgetItem(node);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setText(colDescription, r.Description);
        item->setText(colID, QString::number(r.CommandID));
        item->setTextAlignment(colID, Qt::AlignCenter);
        item->setData(colNode, kCommandRole, r.CommandID);
        int readOnly = 0;
        for (int k = 0; k < RightKindCount; ++k) {
            // When editing, a right counts as held only if the group has a stored row for the
            // command.
            const bool held = r.Group[std::size_t(k)] && (IsEdit() ? r.GroupHasRow : true);
            // An administrator has no locked cells. On an existing group, a right is locked when
            // neither the group nor the editor has it, so one the group holds can still be taken
            // away by an editor who lacks it. On a new group the editor's own rights alone decide.
            const bool locked = !admin && (IsEdit() ? !(r.Group[std::size_t(k)] || r.Editor[std::size_t(k)])
                                                    : !r.Editor[std::size_t(k)]);
            if (locked) {
                readOnly |= 1 << k;
                item->setBackground(colFirstRight + k, QColor(224, 224, 224));
            }
            // On a new group a locked right starts unticked even if the loaded rights hold it. On
            // an existing group a locked right is one the group lacks, so the extra condition
            // changes nothing there.
            SetCell(item, colFirstRight + k, held && !(locked && !IsEdit()));
        }
        // The mask must be stored before UpdateRowCheck runs, because that reads it through
        // IsReadOnlyCell.
        item->setData(colNode, kReadOnlyRole, readOnly);
        UpdateRowCheck(item);
        item->setBackground(colCheckAll, kCheckAllColour);
    }
    // Category boxes are worked out from their commands, so this waits until the rows are in.
    for (int i = 0; i < g->topLevelItemCount(); ++i)
        UpdateNodeChecks(g->topLevelItem(i));
    g->expandAll();
    FFillingGrid = false;
}

// "CHỌN" shows whether the row holds every right this editor may give on it, so that it reads the
// same after single ticks as after the saved group is opened again.
void TfrmGroup::UpdateRowCheck(QTreeWidgetItem *AItem)
{
    // Starting from false keeps the box clear on a row whose rights are all locked. Otherwise the
    // first open right without a tick decides: with three open rights and two ticked, the box is
    // clear.
    bool all = false;
    for (int k = 0; k < RightKindCount; ++k) {
        if (IsReadOnlyCell(AItem, colFirstRight + k))
            continue;
        if (AItem->checkState(colFirstRight + k) != Qt::Checked) {
            all = false;
            break;
        }
        all = true;
    }
    // The earlier value is put back rather than false, because the callers are in the middle of
    // their own changes and still need the flag set.
    const bool was = FFillingGrid;
    FFillingGrid = true;
    SetCell(AItem, colCheckAll, all);
    FFillingGrid = was;
}

// A category's box in a column is ticked when all its commands are ticked there: four out of five
// leave it clear. A category without commands is clear too, which the starting value takes care
// of.
void TfrmGroup::UpdateNodeChecks(QTreeWidgetItem *ANode)
{
    const bool was = FFillingGrid;
    FFillingGrid = true;
    for (int c = colCheckAll; c < QorStringGrid1->columnCount(); ++c) {
        bool all = ANode->childCount() > 0;
        for (int i = 0; i < ANode->childCount() && all; ++i)
            all = ANode->child(i)->checkState(c) == Qt::Checked;
        SetCell(ANode, c, all);
    }
    FFillingGrid = was;
}

// Carries one changed box through to the boxes that depend on it. Changes to text columns and
// changes made while the flag is set are left alone. The flag is then set here as well, since the
// SetCell calls below would otherwise lead back into this method.
void TfrmGroup::ItemChanged(QTreeWidgetItem *AItem, int AColumn)
{
    if (FFillingGrid || AColumn < colCheckAll)
        return;
    FFillingGrid = true;
    const bool checked = AItem->checkState(AColumn) == Qt::Checked;
    const auto setRow = [&](QTreeWidgetItem *AItem2, bool AState) {
        for (int k = 0; k < RightKindCount; ++k)
            if (!IsReadOnlyCell(AItem2, colFirstRight + k))
                SetCell(AItem2, colFirstRight + k, AState);
        SetCell(AItem2, colCheckAll, AState);
    };
    // "CHỌN" switches its row; a right's box is that right alone, and the row's "CHỌN" follows.
    if (isCommandRow(AItem)) {
        // A tick on a locked right is taken back at once, so the box cannot show a right that
        // GridRights would leave out.
        if (IsReadOnlyCell(AItem, AColumn))
            SetCell(AItem, AColumn, false);
        else if (AColumn == colCheckAll)
            setRow(AItem, checked);
        // Runs after CHỌN was set by setRow as well: on a row with no open rights the box was
        // ticked, and this clears it again.
        UpdateRowCheck(AItem);
    } else {
        // A category box acts on each of its commands, with CHỌN switching whole rows and a
        // right's column switching that right alone. Locked cells keep their state.
        for (int i = 0; i < AItem->childCount(); ++i) {
            QTreeWidgetItem *child = AItem->child(i);
            if (AColumn == colCheckAll)
                setRow(child, checked);
            else if (!IsReadOnlyCell(child, AColumn))
                SetCell(child, AColumn, checked);
            UpdateRowCheck(child);
        }
    }
    // The category is worked out again from its commands even when its own box was clicked, so it
    // shows what they really hold and not what was asked for.
    UpdateNodeChecks(isCommandRow(AItem) ? AItem->parent() : AItem);
    FFillingGrid = false;
    if (!IsLoading)
        DoDirty(QorStringGrid1, true);
}

// Ticks a box from code with the effect of a click: FFillingGrid is not set here, so ItemChanged
// does the rest.
void TfrmGroup::ClickCheckBox(QTreeWidgetItem *AItem, int AColumn, bool AChecked)
{
    SetCell(AItem, AColumn, AChecked);
}

// A click on a header left of CHỌN opens the tree. On the other columns it switches the whole
// column through the category boxes, each of which passes the change to its commands in
// ItemChanged.
void TfrmGroup::ClickHeader(int AColumn)
{
    if (IsLoading)
        return;
    QTreeWidget *g = QorStringGrid1;
    if (AColumn < colCheckAll) {
        g->expandAll();
        return;
    }
    // The column is cleared only if every category is ticked. With two of three ticked, the third
    // becomes ticked and the other two, being unchanged, send no signal.
    bool all = true;
    for (int i = 0; i < g->topLevelItemCount() && all; ++i)
        all = g->topLevelItem(i)->checkState(AColumn) == Qt::Checked;
    for (int i = 0; i < g->topLevelItemCount(); ++i)
        SetCell(g->topLevelItem(i), AColumn, !all);
}

void TfrmGroup::BitBtn1Click()
{
    QorStringGrid1->expandAll();
}

void TfrmGroup::BitBtn2Click()
{
    QorStringGrid1->collapseAll();
}

// The title is built from FCaption each time, so command numbers do not pile up in it. Moving to a
// category leaves the last command's number showing.
void TfrmGroup::CurrentRowChanged(QTreeWidgetItem *AItem)
{
    if (isCommandRow(AItem))
        setWindowTitle(FCaption + QStringLiteral(" - Mã lệnh: ") + AItem->text(colID));
}

// Searches by the number stored on the row, not by the text shown, and answers null when no row
// has it. The pointer is good until the grid is filled again.
QTreeWidgetItem *TfrmGroup::CommandItem(int ACommandID) const
{
    QTreeWidget *g = QorStringGrid1;
    for (int i = 0; i < g->topLevelItemCount(); ++i)
        for (int j = 0; j < g->topLevelItem(i)->childCount(); ++j)
            if (g->topLevelItem(i)->child(j)->data(colNode, kCommandRole).toInt() == ACommandID)
                return g->topLevelItem(i)->child(j);
    return nullptr;
}

// Gives one entry per command row, in tree order, including commands with no right ticked. Only
// CommandID and Group are set here, so callers must not read the editor's rights or the category
// from the result. A locked right is reported as not given, whatever its box shows.
QList<TQorCommandRights> TfrmGroup::GridRights() const
{
    QList<TQorCommandRights> out;
    QTreeWidget *g = QorStringGrid1;
    for (int i = 0; i < g->topLevelItemCount(); ++i) {
        for (int j = 0; j < g->topLevelItem(i)->childCount(); ++j) {
            const QTreeWidgetItem *item = g->topLevelItem(i)->child(j);
            TQorCommandRights r;
            r.CommandID = item->data(colNode, kCommandRole).toInt();
            for (int k = 0; k < RightKindCount; ++k)
                r.Group[std::size_t(k)] = item->checkState(colFirstRight + k) == Qt::Checked
                                          && !IsReadOnlyCell(item, colFirstRight + k);
            out << r;
        }
    }
    return out;
}

// ------------------------------------------------------------------------------------------------
// Set-up, load, check

void TfrmGroup::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmCustomCard::DoCreate(AOwner, ACardDetails, AConnection);
    GuardCardDelete(*this, [this] { return RefuseDelete(); });
}

// True means the deletion is refused and the user has been told why. The group the editor belongs
// to is refused outright. For another group, CountActiveAdministrators is asked with this group's
// ID, and a count of zero refuses.
bool TfrmGroup::RefuseDelete()
{
    if (!UserInGroup(int(GetCardID()), UserDetails)) {
        if (CountActiveAdministrators(*Connection(), {}, {int(GetCardID())}) > 0)
            return false;
        MsgBox(LastAdministratorText(), kError);
        return true;
    }
    MsgBox(QStringLiteral("Bạn không được xóa nhóm mà mình đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập với user thuộc "
                          "nhóm khác có quyền quản trị tương đương."),
           kError);
    return true;
}

// Gives the controls their connection, lists and starting values, then creates the company and
// stock parts. DoLoadData later replaces these starting values with the stored ones when a group
// is edited.
bool TfrmGroup::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    cbTransViewType->clear();
    // The order matters: the index plus one is what is stored in TRANSVIEWTYPE, so the first item
    // is saved as 1 and the last as 4. Inserting or moving an item would change the meaning of
    // saved groups.
    cbTransViewType->addItems({QStringLiteral("Hiển thị dữ liệu: User đăng nhập"), QStringLiteral("Hiển thị dữ liệu: Kho của user"),
                               QStringLiteral("Hiển thị dữ liệu: Nhóm quyền của user"),
                               QStringLiteral("Hiển thị dữ liệu: Tất cả")});
    // Index 3 is saved as 4, which together with the -1 minutes below matches what OptionColumns
    // assumes for a group whose columns are NULL.
    cbTransViewType->setCurrentIndex(3);
    edtMinutes->setText(QStringLiteral("-1"));

    TQorSQLLookup &stocks = *chlStock->SQLLookup();
    stocks.SetConnection(Connection());
    stocks.SetCardType(ctStock);
    stocks.EnableCheck = true;
    stocks.ShowSelectAll = true;
    stocks.SetEnableSQLLookup(true);
    // A new group starts with the editor's own stocks ticked. For an existing one, DoLoadData puts
    // the linked stocks in their place.
    stocks.SetListIDs(IntArrayToStr(UserDetails.StockIDs, QStringLiteral(",")));

    TQorSQLLookup &groups = *cbbFromGroup->SQLLookup();
    groups.SetConnection(Connection());
    groups.SetCardType(ctGroup);
    const QString own = SqlIdList(IntArrayToStr(UserDetails.GroupIDs, QStringLiteral(",")));
    // Other editors may copy only from this group or from their own groups. When they have none,
    // the list becomes IN (NULL), which matches no row, whereas IN () would be an SQL syntax
    // error.
    if (UserDetails.IsAdmin)
        groups.SetSQL(QStringLiteral("SELECT ID,NAME FROM tblgroup"));
    else
        groups.SetSQL(QStringLiteral("SELECT ID,NAME FROM tblgroup WHERE ID = %1 OR ID IN (%2)")
                          .arg(GetCardID())
                          .arg(IsEmptyIdList(own) ? QStringLiteral("NULL") : own));
    groups.SetEnableSQLLookup(true);
    // The editor's group is preselected, so a new group takes its voucher columns on saving unless
    // another source is chosen.
    if (UserDetails.GroupID > 0)
        groups.SetID(UserDetails.GroupID);

    // Must be kept before the grid is filled, because CurrentRowChanged builds the window title
    // from it.
    FCaption = windowTitle();
    RunBracketed([&] { FillRightsGrid(LoadGroupRights(*Connection(), UserDetails, IsEdit(), int(GetCardID()))); });
    // The starting values set above are not the user's changes, so the card begins clean.
    SetIsDirty(false);

    TQorCardDetails companies;
    companies.CardType = ctCompany;
    companies.TABLENAME = QStringLiteral("tblcompany");
    companies.Tag = kCompaniesCommand;
    companies.CommandInfo.COMMAND_ID = kCompaniesCommand;
    companies.UserDetails = UserDetails;
    FComapnyRights = new TfrmCompanyRights;
    FComapnyRights->construct(this, Connection(), nullptr, companies, IsEdit(), GetCardID());
    FComapnyRights->SetCardCardDetails(CardDetails());
    FComapnyRights->SetPatent(TabCompanies, true);

    // The stocks a group may use are the stock's links ('tblstock', stock, GROUP_ID = group): the
    // rows the stock card writes from its side and the stock lookups read.
    TQorCardDetails stockKind;
    stockKind.CardType = ctStock;
    stockKind.TABLENAME = QStringLiteral("tblstock");
    // Works on the same lookup as chlStock, so what is ticked there is what gets checked and
    // saved. Until this line the pointer is null, which RefusalBeyondEditor allows for.
    FCardCardRecord = std::make_unique<TQorCardGroupRecord>(Connection(), chlStock->SQLLookup(), CardDetails(), IsEdit(),
                                                            int(GetCardID()), stockKind);
    return true;
}

// Empties the name, the note and the inactive box; the options, stocks and rights stay as they
// are.
void TfrmGroup::DoClear()
{
    edtNAME->clear();
    memNOTE->clear();
    chbINACTIVE->setChecked(false);
}

// An existing group is read from its row. A new group made by someone other than an administrator
// shows the options of the maker's group, and one made by an administrator keeps the values from
// DoSetConnectionToCtrls. The answer is true only for an existing group.
bool TfrmGroup::DoLoadData()
{
    const bool admin = UserDetails.IsAdmin;
    TQorConnection &cnn = *Connection();
    if (IsEdit()) {
        dac::DataSet *row = RowData();
        const auto field = [&](const char *AName) { return row->FieldByName(QString::fromLatin1(AName)); };
        edtNAME->setText(field("NAME").AsString());
        memNOTE->setPlainText(field("NOTE").AsString());
        chkIsAdmin->setChecked(field("ISADMIN").AsInteger() == 1);
        CHKALLOWCHANGETRANSOTHERCGROUP->setChecked(field("ALLOWCHANGETRANSOTHERCGROUP").AsInteger() == 1);
        // Stored values 1 to 4 become indexes 0 to 3. The bounds keep anything else on a real
        // item: 0 gives index 0 and 9 gives index 3.
        cbTransViewType->setCurrentIndex(qBound(0, field("TRANSVIEWTYPE").AsInteger() - 1, 3));
        edtMinutes->setText(QString::number(field("TIMETOLOCKTRANS").AsInteger()));
        chbINACTIVE->setChecked(field("INACTIVE").AsInteger() == 1);
        // The group itself is shown as its own source; on saving, DoRecordData copies only if this
        // box was changed.
        cbbFromGroup->SQLLookup()->SetID(GetCardID());
        QString group = QString::number(GetCardID());
        TNativeIntArray stocks;
        GetCardCardLinks(cnn, 1, group, QStringLiteral("tblstock"), false, stocks);
        chlStock->SQLLookup()->SetListIDs(IntArrayToStr(stocks, QStringLiteral(",")));
    } else if (!admin) {
        const auto own =
            ExecuteOrRaise(cnn, QStringLiteral("SELECT ISADMIN, ALLOWCHANGETRANSOTHERCGROUP, TRANSVIEWTYPE, TIMETOLOCKTRANS "
                                               "FROM tblgroup WHERE ID = %1")
                                    .arg(UserDetails.GroupID));
        // If the maker's group has no row, the starting values stay on the form.
        if (!own->Eof()) {
            chkIsAdmin->setChecked(own->Fields(0).AsInteger() == 1);
            CHKALLOWCHANGETRANSOTHERCGROUP->setChecked(own->Fields(1).AsInteger() == 1);
            cbTransViewType->setCurrentIndex(qBound(0, own->Fields(2).AsInteger() - 1, 3));
            edtMinutes->setText(QString::number(own->Fields(3).AsInteger()));
        }
    }
    // These options are shown to everyone but can be changed by administrators alone. The casts
    // give the list a single element type, without which the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(chkIsAdmin), static_cast<QWidget *>(CHKALLOWCHANGETRANSOTHERCGROUP),
                       static_cast<QWidget *>(cbTransViewType), static_cast<QWidget *>(edtMinutes),
                       static_cast<QWidget *>(cbbFromGroup)})
        w->setEnabled(admin);
    if (IsEdit())
        FComapnyRights->DoLoadData();
    return IsEdit();
}

bool TfrmGroup::DoCheckData()
{
    // The card's ID is compared only when editing, since a new group has none yet.
    if (IsEdit() && GetCardID() == UserDetails.GroupID) {
        MsgBox(QStringLiteral("Bạn không được sửa nhóm mà bạn đang đăng nhập. Muốn sửa, xóa bạn phải đăng nhập với user thuộc "
                              "nhóm khác có quyền quản trị tương đương."),
               kError);
        return false;
    }
    // Refused before anything else is asked of the form; the save asks again before it writes.
    if (ShownRefusal(RefusalBeyondEditor()))
        return false;
    // Only an administrators' group reaches every company; any other group's users sign in to
    // the companies it is given, so a group with none would lock them out.
    if (!chkIsAdmin->isChecked() && FComapnyRights && FComapnyRights->ListedIDs().isEmpty()) {
        // Brings the page with the missing entry to the front before the message appears.
        pclGroup->setCurrentWidget(TabCompanies);
        MsgBox(QStringLiteral("Nhóm chưa được gán cho công ty nào nên người dùng của nhóm sẽ không đăng nhập được. Hãy thêm "
                              "công ty ở trang \"GÁN CHO CÔNG TY\" rồi lưu lại."),
               kError);
        return false;
    }
    // The field is disabled for other editors and OptionColumns does not use it for them, so it is
    // tested for administrators only. Here "-1" passes, while an empty text, "abc" or "12.5" is
    // refused.
    if (UserDetails.IsAdmin) {
        bool isNumber = false;
        edtMinutes->text().trimmed().toInt(&isNumber);
        if (!isNumber) {
            MsgBox(QStringLiteral("Thời gian khóa chứng từ phải là một số nguyên."), kError);
            edtMinutes->setFocus();
            return false;
        }
    }
    return TfrmCustomCard::DoCheckData();
}

// The base class is told first, and the save button then follows the state the card really has,
// which need not be the value passed in.
void TfrmGroup::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmCustomCard::DoDirty(ASender, AIsDirty);
    CardRecord()->RecordButton()->setEnabled(IsDirty());
}

// ------------------------------------------------------------------------------------------------
// Save and copy

QString TfrmGroup::OptionColumns()
{
    // Answers a piece of the SET list that begins with a comma, so it must follow another column.
    // An empty answer leaves the four option columns of the row untouched.
    QString isAdmin = flag(chkIsAdmin);
    QString others = flag(CHKALLOWCHANGETRANSOTHERCGROUP);
    QString viewType = QString::number(cbTransViewType->currentIndex() + 1);
    QString minutes = QString::number(edtMinutes->text().trimmed().toInt());
    if (!UserDetails.IsAdmin) {
        // Options are an administrator's to give: an edited group keeps its own, a new one takes
        // its maker's, read from the database rather than from the form, but never the
        // administrators' flag, which his own group could carry only while switched off.
        if (IsEdit())
            return QString();
        const auto own = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT IFNULL(ISADMIN, 0), IFNULL(ALLOWCHANGETRANSOTHERCGROUP, "
                                                                      "0), IFNULL(TRANSVIEWTYPE, 4), IFNULL(TIMETOLOCKTRANS, -1) "
                                                                      "FROM tblgroup WHERE ID = %1")
                                                           .arg(UserDetails.GroupID));
        // Without a row for the maker's group, the new group gets the first view type and no
        // flags, not the wider view type 4 that the query assumes for a NULL column.
        if (own->Eof()) {
            isAdmin = others = QStringLiteral("0");
            viewType = QStringLiteral("1");
            minutes = QStringLiteral("-1");
        } else {
            isAdmin = QStringLiteral("0");
            others = QString::number(own->Fields(1).AsInteger());
            viewType = QString::number(own->Fields(2).AsInteger());
            minutes = QString::number(own->Fields(3).AsInteger());
        }
    }
    return QStringLiteral(",ISADMIN = %1,ALLOWCHANGETRANSOTHERCGROUP = %2,TRANSVIEWTYPE = %3,TIMETOLOCKTRANS = %4")
        .arg(isAdmin, others, viewType, minutes);
}

// Answers the first reason why this editor may not save the group as it stands, or an empty text.
// After the administrators' flag come the rights, then the stocks, then the companies, each
// compared with what the editor has. It reads the form anew on each call, so the check and the
// save both judge the current ticks.
QString TfrmGroup::RefusalBeyondEditor()
{
    if (UserDetails.IsAdmin)
        return QString();
    // A group that reaches more than the editor (an administrators' group among them) is not his
    // to rename, switch off or strip: the write gate refuses it on every road.
    if (!IsEdit() && chkIsAdmin->isChecked())
        return QStringLiteral("Bạn không có quyền Admin nên không được tạo nhóm có quyền Admin.");
    // A new card's ID is not asked for: asking takes the server's last insert ID as the card's.
    const QString right = RightBeyondEditor(*Connection(), UserDetails, IsEdit() ? int(GetCardID()) : 0, IsEdit(), GridRights());
    if (!right.isEmpty())
        return QStringLiteral("Bạn không được giao cho nhóm %1 mà bạn không có. Hãy bỏ chọn quyền này rồi lưu lại.").arg(right);
    QList<int> stores;
    // Before the stock part exists the list is empty, so no stock is objected to.
    for (const QString &id : FCardCardRecord ? FCardCardRecord->ListedIDs() : QStringList())
        stores << id.toInt();
    const QString store = StoreBeyondEditor(*Connection(), UserDetails, stores);
    if (!store.isEmpty())
        return QStringLiteral("Bạn không được giao cho nhóm %1 mà bạn không có. Hãy bỏ chọn kho này rồi lưu lại.").arg(store);
    const QString company = CompanyBeyondEditor(*Connection(), UserDetails, FComapnyRights ? FComapnyRights->ListedIDs() : QList<int>());
    if (!company.isEmpty())
        return QStringLiteral("Bạn không được giao cho nhóm %1 mà bạn không có. Hãy gỡ công ty này rồi lưu lại.").arg(company);
    return QString();
}

// Writes the group row, then the voucher columns, rights, companies and stocks that refer to it by
// ID. False means the save was refused or failed, and a true answer also requires that an active
// administrator is left.
bool TfrmGroup::DoRecordData()
{
    TQorConnection &cnn = *Connection();
    // Taken once at the start, so every later step treats the group as new or existing in the same
    // way, even after its row has been written.
    const bool editing = IsEdit();
    if (ShownRefusal(RefusalBeyondEditor()))
        return false;
    // Both texts go into one arg call, which replaces the marks in a single pass. With two chained
    // calls, a name such as "A%2" would have the note put inside it.
    const QString set = QStringLiteral(" SET NAME = '%1',NOTE = %2").arg(SqlEscape(edtNAME->text()),
                                                                        StrToSqlStr(memNOTE->toPlainText(), true))
                        + OptionColumns() + QStringLiteral(",INACTIVE = %1").arg(flag(chbINACTIVE));
    if (!WriteCardRow(cnn, CardDetails().TABLENAME.isEmpty() ? QStringLiteral("tblgroup") : CardDetails().TABLENAME, editing,
                      editing ? GetCardID() : 0, set, RowData()))
        return false;
    // For a new card this is the server's last insert ID, so it is read right after the row is
    // written and kept. The steps below may insert rows of their own.
    const int id = int(GetCardID());

    const int fromGroup = int(cbbFromGroup->SQLLookup()->ID());
    // A new group copies whenever a source is chosen, but an existing one only when the user
    // changed the source, so an ordinary edit leaves its voucher columns alone.
    if ((!editing || cbbFromGroup->IsDirty()) && fromGroup > 0)
        CopyGroupVoucherColumns(cnn, fromGroup, id);

    // A result of zero or less counts as a failed save, even though the group row itself was
    // written.
    if (WriteGroupRights(cnn, id, editing, GridRights(), UserDetails) <= 0) {
        MsgBox(kNoRights, kError);
        return false;
    }
    // The company part was created before a new group had an ID, so it is given the real one
    // before it writes. The stock part below needs the same.
    FComapnyRights->SetIsEdit(editing);
    FComapnyRights->SetCardID(id);
    FComapnyRights->DoRecordData();
    // The stocks preset on a new group are not a change by the user, so the box may not be dirty;
    // they are saved for a new group regardless.
    if (chlStock->IsDirty() || !editing) {
        FCardCardRecord->SetIsEdit(editing);
        FCardCardRecord->SetCardID(id);
        FCardCardRecord->DoRecordDataCardIDs();
    }
    // Counted after the writes, so the count sees this group as saved, for example with its
    // administrators' flag removed or switched to inactive.
    if (CountActiveAdministrators(cnn) == 0) {
        MsgBox(LastAdministratorText(), kError);
        return false;
    }
    return true;
}

// Starts a copy of the shown group. The ID is read before the base handler runs, so the source is
// the group the user was looking at, and marking the box dirty records that source as a choice.
void TfrmGroup::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    const qint64 copied = GetCardID();
    cbbFromGroup->SQLLookup()->SetID(copied);
    cbbFromGroup->SetIsDirty(true);
    TfrmCustomCard::DoTranCardDetailsCopy(ASender, ADefault);
    edtNAME->setText(edtNAME->text() + QStringLiteral(" - Copy"));
    edtNAME->setFocus();
    ADefault = false;
}
