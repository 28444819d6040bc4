/*
 * Shows the records of a catalog query in a grid, above a strip with the command bar and the
 * Select/Close bar. DoCreate prepares the query and settings, DoRecreateGrid runs DoQuery and
 * DoSetupGrid, and DoUpdateEvents then chains the list's handlers in front of those the grid had.
 * ColCaptions, ColAlignments and ColWidths, indexed by display column, are the shared state:
 * DoSetupGrid and the host's events fill them, the cell handlers and grdResize read them. A
 * refresh rebuilds the grid in full and afterwards puts back the widths, the filter and the row.
 */
#include "framework/QorCoreCardList.h"

#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCostItems.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardList.h"
#include "framework/QorListForms.h"
#include "framework/QorTransCard.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "platform/ini/IniFile.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A MySQL TINYINT(1): a flag, shown as a check box.
bool isFlagField(const dac::FieldDef &field)
{
    return field.type == dac::FieldType::Integer && field.serverType == 1 /* MYSQL_TYPE_TINY */ && field.length == 1;
}

void parseColIndexes(const QString &AText, TCols &ACols)
{
    // Adds to ACols, so the caller clears it first. Items that are not whole numbers are skipped,
    // and the others are folded into 0 to 255: "258" sets column 2 and "-1" sets column 255.
    for (const QString &item : AText.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        if (ok)
            ACols.set(size_t(((n % 256) + 256) % 256));
    }
}

} // namespace

TfrmCoreCardList::TfrmCoreCardList(QWidget *AParent)
    : TfrmQorForm(AParent)
{
    BuildForm();
    BuildMenus();
    Forms = new TQorListForm(this);
    ColIndexOrder = -1;
    GetByCheckBox = true;
    FindCol = 2;
    CountSaved = 0;
    TextDelimiter = QStringLiteral(",");
    setWindowTitle(QStringLiteral("DANH SÁCH ĐỐI TƯỢNG"));
    AutoCalculate = true;
}

TfrmCoreCardList::~TfrmCoreCardList()
{
    // The card forms go while the list is still whole: they hand their saves to it.
    delete Forms;
    Forms = nullptr;
    // An exception that leaves a destructor ends the program, so saving the settings is fenced in
    // here.
    try {
        DoSaveInfoToIni();
    } catch (...) {
        // a settings file that cannot be written must not stop the form from closing
    }
    DoFreeSearchFields();
    // The grid asks the list for its texts while it goes: it goes while the list is whole.
    hide();
    delete grd;
    grd = nullptr;
}

void TfrmCoreCardList::BuildForm()
{
    resize(720, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    pnTop = new QWidget(this);
    pnTop->hide();
    new QHBoxLayout(pnTop);
    pnTop->layout()->setContentsMargins(0, 0, 0, 0);

    pnClient1 = new QWidget(this);
    auto *client = new QVBoxLayout(pnClient1);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    grd = new TQorListGrid(pnClient1);
    grd->setObjectName(QStringLiteral("grd"));
    grd->View()->setToolTip(QStringLiteral("Nhấp chuột phải để lưu dữ liệu ra tệp tin. Nhấp đúp chuột để chọn."));
    grd->SetFilterEditRow(true);
    grd->FloatFormat = QStringLiteral("%2.2n");
    client->addWidget(grd, 1);
    // The grid is laid out after the form's own resize (a form placed in a tab is narrowed first):
    // its columns are fitted again when its view has taken its new width.
    grd->View()->viewport()->installEventFilter(this);

    pnStatus = new QWidget(pnClient1);
    auto *status = new QHBoxLayout(pnStatus);
    status->setContentsMargins(4, 2, 4, 2);
    lblCount = new QLabel(QStringLiteral("Số mục:"), pnStatus);
    lblTotal = new QLabel(QStringLiteral("Cộng:"), pnStatus);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->hide();
    Progress = new QProgressBar(pnStatus);
    Progress->hide();
    status->addWidget(lblCount);
    status->addWidget(Progress, 1);
    status->addStretch();
    status->addWidget(lblTotal);
    client->addWidget(pnStatus);

    pnBott = new QWidget(this);
    TransCard = new TQorTransCard(this);
    QorCardButtons1 = new TQorCardButtons(pnBott);
    QorCardButtons1->SetTransCard(TransCard);
    QorCardButtons1->SetVisibleButtons({cbtNew, cbtEdit, cbtRefresh, cbtOptions, cbtHelp});
    // Buttons wide enough for their captions (and the arrow of a split button).
    QorCardButtons1->resize(5 * (86 - 1) + 1, 40);
    QorCardRecord1 = new TQorCardRecord(pnBott);
    QorCardRecord1->SetTransCard(TransCard);
    // The bar was built upright with a width of 90, which became its button width; turning it
    // horizontal makes it 2 * 91 - 1 = 181 wide and leaves its height alone.
    QorCardRecord1->SetOrientation(blHorizontal);
    // The bars size themselves to their buttons; the strip follows them.
    for (QWidget *w : {pnBott, static_cast<QWidget *>(QorCardButtons1), static_cast<QWidget *>(QorCardRecord1)})
        w->installEventFilter(this);
    PlaceBars();
    SetCancelButton(QorCardRecord1->CloseButton());

    layout->addWidget(pnTop);
    layout->addWidget(pnClient1, 1);
    layout->addWidget(pnBott);
}

void TfrmCoreCardList::PlaceBars()
{
    // Three pixels stay free above and below the taller bar, so a bar 60 high gives a strip of 66.
    const int height = qMax(QorCardButtons1->height(), QorCardRecord1->height()) + 6;
    // Changing the height sends a resize of the strip, which comes back here through eventFilter;
    // that second pass finds the height right and only moves the bars.
    if (pnBott->height() != height)
        pnBott->setFixedHeight(height);
    QorCardButtons1->move(0, 3);
    QorCardRecord1->move(pnBott->width() - QorCardRecord1->width(), 3);
}

bool TfrmCoreCardList::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::Resize &&
        (AWatched == pnBott || AWatched == QorCardButtons1 || AWatched == QorCardRecord1))
        PlaceBars();
    // The viewport's width can change without a resize of the form, for instance when a scroll bar
    // appears. The events are only watched: the base class decides what is returned.
    if (AEvent->type() == QEvent::Resize && grd && AWatched == grd->View()->viewport())
        grdResize();
    return TfrmQorForm::eventFilter(AWatched, AEvent);
}

dac::DataSet *TfrmCoreCardList::ClientDataSet1() const
{
    // The list keeps ownership. The pointer is null until a query has been made, which DoCreate
    // does at the latest.
    return FDataSet.get();
}

// ------------------------------------------------------------------------------------------------
// Creation

void TfrmCoreCardList::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    if (!FDataSet)
        FDataSet = std::make_unique<TQorQuery>(this);
    IsLoading = true;
    if (TextDelimiter.isEmpty())
        TextDelimiter = QStringLiteral(",");
    // Once set, by the request or beforehand, the flag stays set.
    IsCheckAll = IsCheckAll || ACardDetails.IsCheckAll;
    // A settings file that does not exist is not created here; Inifile then stays null.
    if (!Inifile && !SysInfoFileName.isEmpty() && QFileInfo::exists(SysInfoFileName))
        Inifile = std::make_unique<TIniFile>(SysInfoFileName);
    // DoGetCardDetails works this out again, because a host may change the kind or the table of
    // the request.
    Section = CardDetails().CardType != ctUnknown ? GetCardTypeName(CardDetails().CardType) : CardDetails().TABLENAME;
    DoSetConnectionToCtrls();
    DoLoadInfoToIni();
    SetSelectButtonEnabled(false);
    if (FFormStyle != fsMDIChild) {
        TQorCardButtonSet visible = QorCardButtons1->VisibleButtons();
        QorCardButtons1->SetVisibleButtons(visible.remove(cbtDelete));
    }
    // grdResize does nothing while this is off.
    AllowResize = true;
    if (!DoRecreateGrid())
        return;   // the list stays empty; the failed query was shown
    TransCard->CardDetails = CardDetails();
    TransCard->Connection = Connection();
    TransCard->CardType = CardDetails().CardType;
    TransCard->SQL = FDataSet.get();
    InstallCommandHandlers();
    DoCreateActions();
    FPrevGridWidth = grd->width();
    DoUpdateEvents();
    // The caption of the request goes before the one of the kind; with neither, the title given in
    // the constructor stays.
    if (!CardDetails().CardListCaption.isEmpty())
        setWindowTitle(CardDetails().CardListCaption);
    else if (CardDetails().CardType != ctUnknown)
        setWindowTitle(CardListCaptions[CardDetails().CardType].toString());
    DoSetupPopupMenu();
    // EnableEvents turns on when construct() ends; the status is written with it on.
    if (!Connection()) {
        // Without a connection nothing can be added, opened or deleted, so these commands are both
        // disabled and hidden. Rows from FProvideListData can still be shown and selected.
        TQorCardButtonSet enabled = QorCardButtons1->EnabledButtons();
        TQorCardButtonSet visible = QorCardButtons1->VisibleButtons();
        for (TQorCardButtonType b : {cbtNew, cbtNewEasy, cbtEdit, cbtDelete}) {
            enabled.remove(b);
            visible.remove(b);
        }
        QorCardButtons1->SetEnabledButtons(enabled);
        QorCardButtons1->SetVisibleButtons(visible);
    }
    IsLoading = false;
    // DoUpdateStatus returns at once while events are off, so the call is queued to run after
    // construction. With the list as its context, Qt drops the call if the list is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this] { DoUpdateStatus(true); }, Qt::QueuedConnection);
}

bool TfrmCoreCardList::DoSetConnectionToCtrls()
{
    if (FHasInitControls)
        return true;
    // Set before the setup runs, so that a nested call returns at once. grdResize and
    // DoCustomRefresh also read the flag, to know whether they may restore column widths.
    FHasInitControls = true;
    RunBracketed([this] { SetupApproveStatus(); });
    return true;
}

void TfrmCoreCardList::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    // The host may change the details first; the kind of TransCard and the section are then taken
    // from the changed details.
    if (OnGetCardDetails)
        OnGetCardDetails(this, ACardDetails);
    TransCard->CardType = ACardDetails.CardType;
    Section = ACardDetails.CardType != ctUnknown ? GetCardTypeName(ACardDetails.CardType) : ACardDetails.TABLENAME;
}

QString TfrmCoreCardList::GetKeyFieldName()
{
    // A name that is empty or only spaces falls back to "ID".
    const QString key = CardDetails().LINK_FIELD_ID.trimmed();
    return key.isEmpty() ? QStringLiteral("ID") : key;
}

// ------------------------------------------------------------------------------------------------
// Building the list

bool TfrmCoreCardList::DoRecreateGrid()
{
    grd->SetFilterActive(false);
    // The host edits a copy, which then becomes the form's own details, so its changes are still
    // there at the next rebuild.
    TQorCardDetails details = CardDetails();
    DoGetCardDetails(details);
    SetCardDetails(details);
    // Zero means "not set yet" to DoSetupGrid, which then fills in a default width. The captions
    // are not cleared, so those given earlier survive a rebuild without CardColumns.
    ColWidths.fill(0);
    const bool wasPaged = grd->PageMode();
    const bool wasDisjunct = grd->DisjunctRowSelect();
    grd->BeginUpdate();
    grd->SetPageMode(true);
    if (!grd->RangeSelect())
        grd->SetDisjunctRowSelect(false);
    // Called after a failed query as well as after the setup, so that BeginUpdate gets its
    // EndUpdate and page mode comes back as it was.
    auto restore = [&] {
        grd->EndUpdate();
        if (!grd->RangeSelect())
            grd->SetDisjunctRowSelect(wasDisjunct);
        grd->SetPageMode(wasPaged);
    };
    if (!DoQuery()) {
        restore();
        return false;
    }
    DoSetupGrid();
    restore();
    if (FShowCheckCol)
        ColWidths[0] = 18;
    // The width array has MaxListColumns entries; columns beyond that keep the width the grid gave
    // them.
    for (int i = qMin(int(MaxListColumns), grd->ColCount()) - 1; i >= 0; --i)
        grd->SetColWidth(i, ColWidths[size_t(i)]);
    // The form is only ever widened here, never narrowed, and a maximized form is left alone.
    if (!isMaximized() && width() < FormWidthForColumns())
        resize(FormWidthForColumns(), height());
    // No grid has the width -1, so grdResize cannot take the width for unchanged and skip the
    // fitting.
    FPrevGridWidth = -1;
    DoLoadSearchFields();
    grdResize();
    // Repeated here because grdResize returns before its own call while events are off, as during
    // creation.
    grd->SetColWidth(0, ColWidths[0]);
    SetSelectButtonEnabled(FDataSet && FDataSet->Active() && FDataSet->RecordCount() > 0);
    return true;
}

void TfrmCoreCardList::SetListEvents(const TQorCardListEvents &AEvents)
{
    // All of them are replaced, so one left empty in AEvents clears the earlier one.
    // DoRecreateGrid calls them, so to shape the first grid they have to be set before DoCreate.
    OnGetCardDetails = AEvents.OnGetCardDetails;
    OnGetColumnCaptions = AEvents.OnGetColumnCaptions;
    OnGetColumnAlignments = AEvents.OnGetColumnAlignments;
    OnGetColumnWidths = AEvents.OnGetColumnWidths;
    OnSetupGrid = AEvents.OnSetupGrid;
    CardDetailsForm = AEvents.CardDetailsForm;
}

bool TfrmCoreCardList::DoQuery()
{
    // False is returned only after an exception, which has been shown by then. A list without a
    // connection counts as success: it stays empty, and DoRecreateGrid goes on to set up the grid.
    IsError = false;
    if (!FProvideListData && (!Connection() || !Connection()->Connected()))
        return true;
    try {
        // The grid lets go of the data set before it is closed, so that it does not read rows that
        // are going away.
        grd->SetDataSet(nullptr);
        FDataSet->Close();
        // The answer is kept in a member because DoDataSetOpen needs it later, to leave provided
        // rows alone.
        FListDataProvided = FProvideListData && FProvideListData(*FDataSet);
        if (FListDataProvided) {
            // The lookup's own rows (a list of items, or the rows it has read): nothing to run.
        } else if (!Connection() || !Connection()->Connected()) {
            // The provider gave no rows and no connection is open: the grid stays without a data
            // set.
            return true;
        } else if (Connection()->ConnectionType() == cntREST) {
            std::unique_ptr<TQorQuery> result;
            Connection()->Execute(CardDetails().SQL, nullptr, &result);
            if (!result)
                throw qor::Error(Connection()->LastError());
            // The rows are moved into the existing object instead of replacing it, because
            // TransCard->SQL holds a plain pointer to it.
            static_cast<dac::DataSet &>(*FDataSet) = std::move(static_cast<dac::DataSet &>(*result));
        } else {
            FDataSet->ParamCheck = false;
            FDataSet->SetSQLConnection(Connection());
            // Only the text is set here; the query runs in DoDataSetOpen, called through
            // DoSetupDataSource, where its errors still reach the catch below.
            FDataSet->SQL = CardDetails().SQL;
        }
        DoSetupDataSource();
    } catch (const std::exception &e) {
        IsError = true;
        MsgBox(QString::fromUtf8(e.what()), 16);
        return false;
    }
    return true;
}

void TfrmCoreCardList::DoSetupDataSource()
{
    RunBracketed([&] {
        grd->BeginUpdate();
        // The destructor ends the update even when opening the query throws; otherwise the grid
        // would stay locked.
        struct End
        {
            TQorDBGrid *g;
            ~End() { g->EndUpdate(); }
        } end{grd};
        // The data set is opened before the grid takes it, so that its fields and rows are already
        // there.
        DoDataSetOpen(FDataSet.get());
        grd->SetDataSet(FDataSet.get());
    });
}

void TfrmCoreCardList::DoDataSetOpen(dac::DataSet *)
{
    // Only a direct SQL connection opens the query here. REST rows have already been moved in by
    // DoQuery, and provided rows have nothing to run.
    if (FDataSet && !FListDataProvided && !CardDetails().SQL.isEmpty() && Connection()
        && Connection()->ConnectionType() == cntSQL)
        FDataSet->Open();
}

int TfrmCoreCardList::DoSetupGrid()
{
    // The layout is built in layers, later ones winning: defaults by CardColumns or by the index
    // lists, alignment by field type, the host's column events, and at the end OnSetupGrid.
    VisibleCols.reset();
    InvisibleCols.reset();
    parseColIndexes(CardDetails().ListViewColIndexes, VisibleCols);
    parseColIndexes(CardDetails().ListHiddenColIndexes, InvisibleCols);
    const QString key = GetKeyFieldName();
    auto fieldOf = [this](int c) { return grd->FieldOfDisplayCol(c); };
    auto isKey = [&](int c) {
        const dac::FieldDef *f = fieldOf(c);
        return f && f->name.compare(key, Qt::CaseInsensitive) == 0;
    };
    const TQorCardColumnSet columns = CardDetails().CardColumns;
    // A refresh comes through here again, so the column removals and check boxes of the pass
    // before are undone first.
    grd->RestoreColumns();
    grd->ClearCheckBoxColumns();
    if (!columns.isEmpty()) {
        grd->SetFixedCols(grd->ColCount() > 1 ? 1 : 0);
        ColWidths[0] = 0;
        // The test for > 0 leaves out both a missing field and column 0. ColOfField gives a
        // display column, while RemoveColumn wants the real one, hence the conversion.
        if (!columns.contains(ccCode) && grd->ColOfField(QStringLiteral("CODE")) > 0)
            grd->RemoveColumn(grd->RealColIndex(grd->ColOfField(QStringLiteral("CODE"))));
        if (!columns.contains(ccBalance) && grd->ColOfField(QStringLiteral("BALANCE")) > 0)
            grd->RemoveColumn(grd->RealColIndex(grd->ColOfField(QStringLiteral("BALANCE"))));
        const struct
        {
            TQorCardColumn column;
            const char *field;
        } shown[] = {{ccName, "NAME"}, {ccCode, "CODE"}, {ccBalance, "BALANCE"}};
        for (const auto &s : shown) {
            // Looked up only now, because the removals above shift the display columns.
            const int c = grd->ColOfField(QString::fromLatin1(s.field));
            if (columns.contains(s.column) && c > 0 && c < int(MaxListColumns))
                VisibleCols.set(size_t(c));
        }
        for (int c = grd->FixedCols(); c < qMin(grd->ColCount(), int(MaxListColumns)); ++c) {
            const dac::FieldDef *f = fieldOf(c);
            if (!f)
                continue;
            ColCaptions[size_t(c)] = GetDefaultColumnCaption(CardDetails(), f->name);
            // Columns that fail this test keep the 0 from DoRecreateGrid and so stay hidden. A
            // column named in ListHiddenColIndexes is hidden even if CardColumns asks for it.
            if (!isKey(c) && VisibleCols.test(size_t(c)) && !InvisibleCols.test(size_t(c)))
                ColWidths[size_t(c)] = GetDefaultColumnWidth(CardDetails(), f->name, grd->DesignColWidth(c));
        }
        const int nameCol = grd->ColOfField(QStringLiteral("NAME"));
        // When neither code nor balance is shown, the name column also gets the code column's
        // width: 200 for the name and 100 for the code would make 300.
        if (!columns.contains(ccCode) && !columns.contains(ccBalance) && nameCol > 0 && nameCol < int(MaxListColumns))
            ColWidths[size_t(nameCol)] += GetDefaultColumnWidth(CardDetails(), QStringLiteral("CODE"), 100);
    } else {
        for (int c = 1; c < qMin(grd->ColCount(), int(MaxListColumns)); ++c) {
            const dac::FieldDef *f = fieldOf(c);
            if (!f || isKey(c))
                continue;
            if (ColCaptions[size_t(c)].isEmpty())
                ColCaptions[size_t(c)] = GetDefaultColumnCaption(CardDetails(), f->name);
            // An empty ListViewColIndexes means that no column is left out. With "1,3" there and
            // "3" in ListHiddenColIndexes, column 1 is shown and columns 2 and 3 get width 0,
            // since hiding wins.
            if (VisibleCols.none() || VisibleCols.test(size_t(c))) {
                if (InvisibleCols.test(size_t(c)))
                    ColWidths[size_t(c)] = 0;
                else if (ColWidths[size_t(c)] == 0)
                    ColWidths[size_t(c)] = GetDefaultColumnWidth(CardDetails(), f->name, 100);
            } else {
                ColWidths[size_t(c)] = 0;
            }
            ColAlignments[size_t(c)] = grd->ColumnAlignment(c);
        }
    }
    for (int c = 1; c < qMin(grd->ColCount(), int(MaxListColumns)); ++c) {
        const dac::FieldDef *f = fieldOf(c);
        if (!f)
            continue;
        // The field type overrides the alignment taken so far; whole numbers that are not flags,
        // and texts, keep theirs.
        if (dac::IsFractional(f->type)) {
            ColAlignments[size_t(c)] = Qt::AlignRight;
        } else if (f->type == dac::FieldType::Date || f->type == dac::FieldType::Time ||
                   f->type == dac::FieldType::DateTime) {
            ColAlignments[size_t(c)] = Qt::AlignHCenter;
        } else if (isFlagField(*f)) {
            grd->SetCheckBoxColumn(c, QStringLiteral("1"), QStringLiteral("0"));
            ColAlignments[size_t(c)] = Qt::AlignHCenter;
        }
        // The grid gets the alignment as it stands now. What the host changes below reaches the
        // cells through grdGetAlignment, which reads the array whenever it is asked.
        grd->SetColumnAlignment(c, ColAlignments[size_t(c)]);
    }
    FindCol = grd->ColOfField(QStringLiteral("NAME"));
    // Without a NAME field, column 1 takes its place.
    if (FindCol < 0)
        FindCol = 1;
    if (FShowCheckCol) {
        ColWidths[0] = 18;
        const bool all = CardDetails().IsCheckAll || IsCheckAll;
        grd->SetHeaderCheckBox(true, all);
        grd->SetDefaultCheckState(all);
        grd->SetFixedCols(1);
        if (all)
            DoCheckAll(0, 1, -1);
    } else {
        grd->SetHeaderCheckBox(false, false);
        // This also takes back the fixed column set above for CardColumns.
        grd->SetFixedCols(0);
    }
    GetColumnInfo();
    DoUpdateStatus(true);
    // Set after the host's alignment event, so for services only OnSetupGrid can still change this
    // column.
    if (CardDetails().CardType == ctService)
        ColAlignments[5] = Qt::AlignLeft;
    if (OnSetupGrid)
        OnSetupGrid(this, grd, CardDetails(), ColCaptions, ColAlignments, ColWidths);
    return 0;
}

void TfrmCoreCardList::GetColumnInfo()
{
    if (OnGetColumnCaptions)
        OnGetColumnCaptions(this, CardDetails(), ColCaptions);
    if (OnGetColumnAlignments)
        OnGetColumnAlignments(this, CardDetails(), ColAlignments);
    if (OnGetColumnWidths)
        OnGetColumnWidths(this, CardDetails(), ColWidths);
}

// ------------------------------------------------------------------------------------------------
// Cells

void TfrmCoreCardList::grdGetDisplText(int ACol, int ARow, QString &Value)
{
    // Only the header row is replaced; data cells and columns beyond MaxListColumns keep their
    // text.
    if (EnableEvents() && ARow == 0 && ACol >= 0 && ACol < int(MaxListColumns))
        Value = ColCaptions[size_t(ACol)];
    // The handler found on the grid runs last and has the final word, as it does for alignment,
    // column size and number format.
    if (FPrevGetDisplText)
        FPrevGetDisplText(ACol, ARow, Value);
}

void TfrmCoreCardList::grdGetAlignment(int ARow, int ACol, Qt::Alignment &HAlign)
{
    if (EnableEvents() && ACol >= 0 && ACol < int(MaxListColumns))
        HAlign = ARow < grd->FixedRows() ? Qt::AlignHCenter : ColAlignments[size_t(ACol)];
    if (FPrevGetAlignment)
        FPrevGetAlignment(ARow, ACol, HAlign);
}

void TfrmCoreCardList::grdColumnSize(int ACol, bool &Allow)
{
    // The user may not drag column 0, whose width the list sets itself.
    if (!IsDestroying())
        Allow = ACol != 0;
    if (FPrevColumnSize)
        FPrevColumnSize(ACol, Allow);
}

void TfrmCoreCardList::grdGetFloatFormat(int ACol, int ARow, bool &IsFloat, QString &FloatFormat)
{
    if (EnableEvents() && ARow >= grd->FixedRows() && ACol >= grd->FixedCols()) {
        const dac::FieldDef *f = grd->FieldOfCol(grd->GetRealCol(ACol));
        if (f && dac::IsFractional(f->type)) {
            IsFloat = true;
            // At least two decimals are shown: a currency setting of 0 gives 2, a setting of 3
            // gives 3.
            FloatFormat = FloatFormatStr(qMax(2, FormatSettings().CurrencyDecimals), true);
        }
        if (ACol >= 0 && ACol < int(MaxListColumns)) {
            // A column marked in both sets is formatted as a quantity. The format alone is set
            // here; IsFloat stays as it was for fields that are not fractional.
            if (QtyCols.any() && QtyCols.test(size_t(ACol)))
                FloatFormat = FloatFormatStr(QuantityDecimals, false);
            else if (CurrCols.any() && CurrCols.test(size_t(ACol)))
                FloatFormat = CurrencyFormatStr(true);
        }
    }
    if (FPrevGetFloatFormat)
        FPrevGetFloatFormat(ACol, ARow, IsFloat, FloatFormat);
}

// ------------------------------------------------------------------------------------------------
// Widths

void TfrmCoreCardList::resizeEvent(QResizeEvent *AEvent)
{
    TfrmQorForm::resizeEvent(AEvent);
    grdResize();
}

void TfrmCoreCardList::grdResize()
{
    if (!EnableEvents() || IsDestroying() || grd->width() == FPrevGridWidth || !AllowResize)
        return;
    // Stored before the fitting, so that a viewport resize caused by it finds the width unchanged
    // and does not start another round.
    FPrevGridWidth = grd->width();
    grd->FitToWidth();
    grd->SetColWidth(0, ColWidths[0]);
    // FitToWidth may give width to hidden columns, so the key column and those with a stored width
    // of 0 are closed again.
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    if (keyCol > 0)
        grd->SetColWidth(keyCol, 0);
    if (FHasInitControls) {
        for (int i = 0; i < qMin(grd->ColCount(), int(MaxListColumns)); ++i) {
            if (ColWidths[size_t(i)] == 0)
                grd->SetColWidth(i, 0);
        }
    }
}

// The form's width that shows the grid's columns whole: the grid's width by its columns plus what
// lies around the grid (margins, frames).
int TfrmCoreCardList::FormWidthForColumns()
{
    return GetGridWidthByCol() + qMax(0, width() - grd->width());
}

int TfrmCoreCardList::GetGridWidthByCol()
{
    // This is more than a calculation: it also applies the stored widths to the columns that are
    // not fixed. Widths of 18, 100 and 250 with a scroll bar of 16 and a frame of 1 give 368 + 32
    // + 2 + 1 = 403.
    int sum = 0;
    for (int i = 0; i < qMin(grd->ColCount(), int(MaxListColumns)); ++i) {
        if (i >= grd->FixedCols())
            grd->SetColWidth(i, ColWidths[size_t(i)]);
        sum += ColWidths[size_t(i)];
    }
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return sum + 2 * scroll + 2 * border + 1;
}

// ------------------------------------------------------------------------------------------------
// Events of the grid

void TfrmCoreCardList::DoUpdateEvents()
{
    // May run only once for a grid. A second call would store the list's own handlers as the
    // previous ones, and each would then call itself without end.
    FPrevGetAlignment = grd->OnGetAlignment;
    grd->OnGetAlignment = [this](int r, int c, Qt::Alignment &a) { grdGetAlignment(r, c, a); };
    FPrevGetDisplText = grd->OnGetDisplText;
    grd->OnGetDisplText = [this](int c, int r, QString &v) { grdGetDisplText(c, r, v); };
    // The grid's own number rule comes last and has the final word for number cells.
    grd->Loaded();
    FPrevGetFloatFormat = grd->OnGetFloatFormat;
    grd->OnGetFloatFormat = [this](int c, int r, bool &f, QString &fmt) { grdGetFloatFormat(c, r, f, fmt); };
    FPrevClickCell = grd->OnClickCell;
    grd->OnClickCell = [this](int r, int c) { grdClickCell(r, c); };
    FPrevColumnSize = grd->OnColumnSize;
    grd->OnColumnSize = [this](int c, bool &allow) { grdColumnSize(c, allow); };
    FPrevDblClickCell = grd->OnDblClickCell;
    grd->OnDblClickCell = [this](int r, int c) { grdDblClickCell(r, c); };
    FPrevRowChanged = grd->OnRowChanged;
    grd->OnRowChanged = [this](int o, int n) { RowChanged(o, n); };
    // The next four are not chained: whatever handler the grid had for them is replaced.
    grd->OnCheckBoxClick = [this](int c, int r, bool s) { grdCheckBoxClick(c, r, s); };
    grd->OnUpdateFooter = [this](TQorDBGrid *g) { DoUpdateFooter(g); };
    grd->OnKeyDown = [this](QKeyEvent *e, bool &handled) { grdKeyDown(e, handled); };
    grd->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { grdMouseUp(b, m, p); };
    FPrevFixedCellClick = grd->OnFixedCellClick;
    grd->OnFixedCellClick = [this](int c, int r) { grdFixedCellClick(c, r); };
    FPrevGetCellColor = grd->OnGetCellColor;
    grd->OnGetCellColor = [this](int r, int c, bool s, QColor &b, QColor &f) { grdGetCellColor(r, c, s, b, f); };
    FPrevSearchFooterClose = grd->OnSearchFooterClose;
    grd->OnSearchFooterClose = [this] { grdSearchFooterClose(); };
    FPrevRowDisjunctSelected = grd->OnRowDisjunctSelected;
    grd->OnRowDisjunctSelected = [this](int r) { grdRowDisjunctSelected(r); };
    grd->OnFilterChanged = [this] {
        if (grd->FloatingFooterVisible())
            grd->CalcFooter(-1);
        else
            DoUpdateStatus(true);
    };
    grd->View()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grd->View(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        mpExportPopup();
        mpExport->popup(grd->View()->viewport()->mapToGlobal(pos));
    });
}

void TfrmCoreCardList::grdClickCell(int ARow, int ACol)
{
    if (EnableEvents()) {
        // A click on the header, or in an empty list, turns Select off.
        const bool enable = grd->IsDataRow(ARow) && FDataSet && FDataSet->RecordCount() > 0;
        SetSelectButtonEnabled(enable);
        if (enable)
            QorCardRecord1->RecordButton()->setDefault(true);
    }
    if (FPrevClickCell)
        FPrevClickCell(ARow, ACol);
}

void TfrmCoreCardList::grdDblClickCell(int ARow, int ACol)
{
    if (!EnableEvents())
        return;
    if (FPrevDblClickCell) {
        // Raised before each call, so that the earlier handler can clear it to stop the list's own
        // reaction.
        InheriteParent = true;
        FPrevDblClickCell(ARow, ACol);
        if (!InheriteParent)
            return;
    }
    if (!grd->IsDataRow(ARow))
        return;
    // In a tab (no Select button) a double click opens the card.
    if (!QorCardRecord1->VisibleButtons().contains(TQorCardRecord::cbtSelect) &&
        QorCardButtons1->EnabledButtons().contains(cbtEdit)) {
        QorCardButtons1->ClickButton(cbtEdit);
        return;
    }
    // The row is ticked before Select is clicked, so that the selection includes it.
    if (FShowCheckCol)
        grd->SetCheckBoxState(0, grd->RealRowIndex(ARow), true);
    if (SelectButtonEnabled())
        QorCardRecord1->ClickButton(TQorCardRecord::cbtSelect);
}

void TfrmCoreCardList::grdRowDisjunctSelected(int ARow)
{
    // In page mode the position shown is not updated from here.
    if (!grd->PageMode())
        DoRowChanged(ARow);
    if (FPrevRowDisjunctSelected)
        FPrevRowDisjunctSelected(ARow);
}

void TfrmCoreCardList::RowChanged(int OldRow, int NewRow)
{
    if (EnableEvents())
        DoRowChanged(NewRow);
    if (FPrevRowChanged)
        FPrevRowChanged(OldRow, NewRow);
}

void TfrmCoreCardList::DoRowChanged(int)
{
    // The count is unchanged; setting it again rewrites the status text, which reads the current
    // row from the grid.
    SetRowCount(FRowCount);
}

void TfrmCoreCardList::DoDirty(QObject *ASender, bool AIsDirty)
{
    TfrmQorForm::DoDirty(ASender, AIsDirty);
    if (grd && QorCardRecord1)
        SetSelectButtonEnabled(grd->IsDataRow(grd->Row()));
}

void TfrmCoreCardList::DoUpdateThread(bool) {}

bool TfrmCoreCardList::CloseQuery()
{
    // The list stays open while it, or the card forms it holds, ask not to be closed.
    if (PreventESC)
        return false;
    return !Forms || !Forms->IsPreventESC();
}

bool TfrmCoreCardList::SelectButtonEnabled() const
{
    return QorCardRecord1->EnabledButtons().contains(TQorCardRecord::cbtSelect);
}

void TfrmCoreCardList::SetSelectButtonEnabled(bool AEnabled)
{
    // The set is read, changed in one entry and written back, so the Close button keeps its state.
    TQorCardRecord::TButtonSet enabled = QorCardRecord1->EnabledButtons();
    if (AEnabled)
        enabled.insert(TQorCardRecord::cbtSelect);
    else
        enabled.remove(TQorCardRecord::cbtSelect);
    QorCardRecord1->SetEnabledButtons(enabled);
}

void TfrmCoreCardList::showEvent(QShowEvent *AEvent)
{
    TfrmQorForm::showEvent(AEvent);
    if (!EnableEvents())
        return;
    DoLoadInfoToIni();
    // The columns are fitted at the first normal show only; later shows leave the widths as they
    // are then.
    if (FFormStyle == fsNormal && !FRefitted) {
        AutoSizeColumns(false, 0);
        FRefitted = true;
    }
    DoAfterFormShow();
}

// ------------------------------------------------------------------------------------------------
// Refresh, position and status

void TfrmCoreCardList::DoRefreshCommand(QObject *ASender, bool &ADefault)
{
    // The key of the current row is stored in the details, where DoCustomRefresh finds it to
    // return to the same record. Without a key column it is 0, and only the row number is kept.
    if (!grd->PageMode()) {
        const int keyCol = grd->ColOfField(GetKeyFieldName());
        SetCardID(keyCol >= 0 ? grd->CellValue(keyCol, grd->Row()).toInt() : 0);
    }
    IsLoading = true;
    FCallerBy = cbyUser;
    // The flags are taken back in a destructor, so they are also reset when the refresh throws.
    struct Reset
    {
        TfrmCoreCardList *f;
        ~Reset()
        {
            f->FCallerBy = cbyUnknown;
            f->IsLoading = false;
        }
    } reset{this};
    // Tells the caller that the refresh is done here and its default must not follow.
    ADefault = false;
    DoCustomRefresh(ASender, false);
}

void TfrmCoreCardList::DoCustomRefresh(QObject *ASender, bool ForNewRecord)
{
    DoSaveInfoToIni();
    QVariantList prev;
    DoBeginExecute(prev);
    // Keeps grdResize from fitting the columns while their widths are noted and, for an empty
    // list, while the grid is rebuilt.
    AllowResize = false;
    QList<int> widths;
    if (FHasInitControls) {
        for (int i = 0; i < qMin(grd->ColCount(), int(MaxListColumns)); ++i)
            widths.append(grd->DesignColWidth(i));
    }
    auto putWidthsBack = [&] {
        if (!FHasInitControls)
            return;
        for (int i = 0; i < widths.size() && i < grd->ColCount(); ++i) {
            grd->SetColWidth(i, widths[i]);
            // The array is updated with the grid, since grdResize hides the columns whose entry is
            // 0.
            ColWidths[size_t(i)] = widths[i];
        }
    };
    bool handlerDefault = true;
    // An empty list has no position to keep, so it is rebuilt first and the earlier handler's
    // answer is not looked at. With records the handler comes first and can prevent the rebuild.
    if (!FDataSet || FDataSet->RecordCount() == 0) {
        DoRecreateGrid();
        if (FPrevRefresh)
            FPrevRefresh(ASender, handlerDefault);
        IsLoading = true;
        DoUpdateStatus(true);
        IsLoading = false;
        putWidthsBack();
        DoEndExecute(prev);
        FPrevGridWidth = -1;
        AllowResize = true;
        grdResize();
        return;
    }
    if (FPrevRefresh)
        FPrevRefresh(ASender, handlerDefault);
    DoEndExecute(prev);
    FPrevGridWidth = -1;
    AllowResize = true;
    grdResize();
    const int backTo = ForNewRecord ? FDataSet->RecordCount() : grd->Row();
    if (!handlerDefault)
        return;
    // The filter state and the ID are read before DoRecreateGrid, which turns the filter off and
    // lets the host change the details.
    const bool filterWasOn = grd->FilterActive();
    const int cardID = CardDetails().ID;
    QVariantList prev2;
    grd->BeginUpdate();
    DoBeginExecute(prev2);
    DoRecreateGrid();
    grd->EndUpdate();
    DoEndExecute(prev2);
    // Put back before a row is chosen, because DataRowCount below has to count the filtered rows.
    grd->SetFilterActive(filterWasOn);
    if (ForNewRecord) {
        // the card just added is the last record the server gives
        grd->SetRow(grd->FixedRows() + grd->DataRowCount() - 1);
    } else {
        // The list may have become shorter: with one header row and 6 data rows left, old row 10
        // becomes 1 + 6 - 1 = 6. FindRecord then moves to the old record if it is still there.
        grd->SetRow(qMin(backTo, grd->FixedRows() + grd->DataRowCount() - 1));
        if (cardID > 0)
            FindRecord(cardID);
    }
    // The rebuild has put default widths in place, so the noted ones go back before the columns
    // are fitted.
    putWidthsBack();
    FPrevGridWidth = -1;
    grdResize();
    DoUpdateStatus(true);
}

void TfrmCoreCardList::RefreshQuery()
{
    if (!FDataSet)
        return;
    // A plain rebuild: unlike DoCustomRefresh it saves no settings and restores neither the row
    // nor the widths.
    const bool paged = grd->PageMode();
    grd->SetPageMode(true);
    DoRecreateGrid();
    grd->SetPageMode(paged);
}

void TfrmCoreCardList::DoUpdateStatus(bool CountRecords)
{
    if (IsDestroying() || !EnableEvents())
        return;
    if (grd->FloatingFooterVisible())
        DoUpdateFooterCalc(grd, false);
    if (!CountRecords)
        return;
    quint32 count = 0;
    // Without a filter, or in page mode, the data set's own count holds; otherwise the rows of the
    // grid are counted.
    if (grd->PageMode() || !grd->FilterActive()) {
        count = FDataSet && FDataSet->Active() ? quint32(FDataSet->RecordCount()) : 0;
    } else if (FShowCheckCol) {
        for (int row = grd->FixedRows(); row < grd->FixedRows() + grd->DataRowCount(); ++row) {
            const int real = grd->RealRowIndex(row);
            // The walk does more than count: a row that has no check box yet gets one, not ticked.
            if (!grd->HasCheckBox(0, real))
                grd->SetCheckBoxState(0, real, false);
            ++count;
        }
    } else {
        // The header and footer rows are taken off: 12 rows with one header and one footer give
        // 10.
        count = quint32(grd->RowCount() - grd->FixedRows() - grd->FixedFooters());
    }
    SetRowCount(count);
}

void TfrmCoreCardList::SetRowCount(quint32 Value)
{
    FRowCount = Value;
    // A selected count of 1 picks the text with position and total.
    DoShowRowInfo(Value, 1);
}

void TfrmCoreCardList::DoShowRowInfo(quint32 ARowCount, quint32 ASelectedCount)
{
    quint32 position = 0;
    if (grd->DataRowCount() == 0)
        ARowCount = 0;
    else
        position = quint32(grd->Row() - grd->FixedRows() + 1);
    auto thousands = [](quint32 n) { return FormatSql(QStringLiteral("%.0n"), {double(n)}); };
    if (ASelectedCount < 2)
        lblCount->setText(QStringLiteral("Thứ tự: ") + thousands(position) + u'/' + thousands(ARowCount));
    else
        lblCount->setText(QStringLiteral("Số dòng chọn: ") + thousands(ASelectedCount) + QStringLiteral(" trong ") +
                          thousands(ARowCount));
}

int TfrmCoreCardList::GetCurrentID()
{
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    if (!FDataSet || FDataSet->RecordCount() == 0)
        return 0;
    // The ID is then read from the data set instead of the cell. RecNo counts from 1 and record
    // from 0, hence the + 1.
    if (grd->PageMode() || keyCol < 0) {
        const int record = grd->RecordOfRow(grd->Row());
        if (record < 0)
            return 0;
        const int field = FDataSet->FindFieldIndex(GetKeyFieldName());
        FDataSet->SetRecNo(record + 1);
        return field < 0 ? 0 : FDataSet->Cell(record, field).toInt();
    }
    const int id = grd->CellValue(keyCol, grd->Row()).toInt();
    // Moves the data set to the same record, so that on both ways it stands on the row of the
    // grid.
    FindRecord(id);
    return id;
}

bool TfrmCoreCardList::FindRecord(const TQorCardDetails &ACardDetails)
{
    return FindRecord(ACardDetails.ID);
}

bool TfrmCoreCardList::FindRecord(int AID)
{
    if (!FDataSet || !FDataSet->Active())
        return false;
    FDataSet->First();
    // Locate moves the data set even when the grid does not show the record. The result tells
    // whether the data set has it, so a row hidden by a filter still counts as found.
    const bool found = FDataSet->Locate(GetKeyFieldName(), AID);
    const int keyCol = grd->ColOfField(GetKeyFieldName());
    if (found && keyCol > 0) {
        const int row = grd->RowOfRecord(FDataSet->CurrentRow());
        // The row is set only if another record is current, which spares a needless row change.
        if (row >= 0 && grd->CellValue(keyCol, grd->Row()).toInt() != AID)
            grd->SetRow(row);
    }
    return found;
}

void TfrmCoreCardList::SetSearchText(const QString &Value)
{
    SearchText = Value;
    DoUpdateSearchValue(Value);
}

void RegisterCoreCardList()
{
    // Registering the classes lets a list form be found by its class name, so this has to run
    // before a list is opened that way.
    RegisterFormClass(&TfrmCoreCardList::staticMetaObject);
    RegisterFormClass(&TfrmCustomCardList::staticMetaObject);
    InstallDefaultCardListLauncher();
}
