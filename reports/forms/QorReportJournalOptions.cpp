/*
 * Shows the journal of one account over a date range, optionally for one object, with opening and
 * closing balances, and prints it. A change of account, object or dates ends in FillGrid, which
 * takes its parameters from JournalVars, runs the opening query and then the line query that
 * continues from that balance. TransCardPrint starts from the same JournalVars, so report and grid
 * share their choices. FLoading silences the lookup and date handlers while DoCreate or
 * ebtAccountFound sets the controls, after which the grid is filled once. Account and dates are
 * kept in the settings file.
 */
#include "reports/forms/QorReportJournalOptions.h"
#include "reports/forms/QorReportLookups.h"

#include "controls/QorFilterBar.h"
#include "controls/QorFilterRows.h"

#include "controls/QorChoiceDate.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorFilterBar.h"
#include "controls/QorFilterRows.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorStringGrid.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorTransCard.h"
#include "platform/ini/IniFile.h"
#include "reports/engine/QorReportDispatcher.h"
#include "reports/engine/QorReportInfo.h"
#include "reports/engine/finance/QorAccountJournalReport.h"
#include "reports/forms/QorCustomReportOptions.h"
#include "reports/forms/QorFilterBuilder.h"
#include "reports/forms/QorReportOptions.h"
#include "reports/forms/grids/QorReportCustomForm.h"
#include "shell/QorAccountServices.h"
#include "util/QorFormat.h"
#include "util/QorMoneyFormat.h"
#include "util/QorUtilsDates.h"
#include "util/QorVietnamese.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kJournalSection = QStringLiteral("JOURNALREPORT");
// The key is used for both reading and writing. Changing its spelling would make accounts already
// stored in users' settings files unreachable.
const QString kJournalAccountKey = QStringLiteral("ebtAccout");

// The object kind an account's category keeps, with its label; ctUnknown: no object lookup.
struct TJournalObjectKind
{
    // Matched against ACCOUNTCAT_ID in ebtAccountFound. Each category stands here once, and 0 is
    // absent, so the category of an unknown account finds no entry.
    int Category;
    TQorCardType Kind;
    const char16_t *Label;
};
// The suppliers' payables (category 9) keep their suppliers too.
constexpr TJournalObjectKind kJournalObjectKinds[] = {
    {2, ctSupplier, u"Nhà cung cấp:"}, {9, ctSupplier, u"Nhà cung cấp:"}, {4, ctCustomer, u"Khách hàng:"},
    {10, ctCustomer, u"Khách hàng:"},  {23, ctInventory, u"Hàng hóa:"},   {26, ctEmployee, u"Nhân viên:"}};

// The journal grid: amounts shown in the money format, a zero shown as "-"; the description
// fills what the other columns leave of the view (never narrower than its own width).
class TJournalGrid : public TQorStringGrid
{
public:
    using TQorStringGrid::TQorStringGrid;
    static constexpr int DescriptionWidth = 320;

    // Takes the viewport width less the other visible columns. At their initial widths those add
    // up to 820, so a viewport of 1300 gives the description 480, while one of 1000 would leave
    // 180 and the minimum of 320 holds; the grid then scrolls sideways.
    void FitDescription()
    {
        const int col = TfrmReportJournalOptions::jcName;
        // A resize can arrive before the constructor has set the column count; there is no
        // description column to size then.
        if (col >= ColCount())
            return;
        int others = 0;
        for (int c = 0; c < ColCount(); ++c) {
            if (c != col && !isColumnHidden(c))
                others += columnWidth(c);
        }
        setColumnWidth(col, qMax(DescriptionWidth, viewport()->width() - others));
    }

protected:
    // The viewport's own size: it also narrows when the vertical scroll bar comes.
    bool viewportEvent(QEvent *AEvent) override
    {
        // The base class handles the event first, so the width read by FitDescription is the one
        // after the resize.
        const bool result = TQorStringGrid::viewportEvent(AEvent);
        if (AEvent->type() == QEvent::Resize)
            FitDescription();
        return result;
    }

    QString FormatFloat(const QString &AText, const QString &AFloatFormat) const override
    {
        // The test is on the cell's text and not on a number: "0" and "0.0000" become a dash,
        // while "0.50" goes on to the normal format. The cell keeps its text, so sums read from it
        // are not affected.
        if (AText == QStringLiteral("0") || AText.startsWith(QStringLiteral("0.00")))
            return QStringLiteral("-");
        return TQorStringGrid::FormatFloat(AText, AFloatFormat);
    }
};

// At least two decimals: a currency setting of 0 still gives 2, a setting of 4 gives 4. The
// balance edits and the grid both use it, so their amounts line up.
int JournalMoneyDecimals()
{
    return qMax(2, FormatSettings().CurrencyDecimals);
}

void ShowJournalAmount(TQorEdit *AEdit, const TQorDecimal &AValue)
{
    AEdit->SetPrecision(JournalMoneyDecimals());
    AEdit->setText(Format(FloatFormatStr(JournalMoneyDecimals(), false), {AValue.ToDouble()}));
}

// A value that is no date is shown as its own text instead of being lost; a NULL gives an empty
// cell.
QString JournalDateText(const QVariant &AValue)
{
    const QDate day = AValue.toDate();
    return day.isValid() ? ShortDateText(day) : AValue.toString();
}

} // namespace

// Shared by all windows of this class and empty until someone sets it. When set, grdTKDblClickCell
// calls it instead of launching the voucher form itself.
TfrmReportJournalOptions::TVoucherOpener TfrmReportJournalOptions::VoucherOpener;

TfrmReportJournalOptions::TfrmReportJournalOptions(QWidget *AParent) : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmReportJournalOptions"));
    setWindowTitle(QStringLiteral("Tùy chỉnh Báo Cáo"));
    resize(1100, 680);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    lblReport = NewReportNameLabel(this);
    box->addWidget(lblReport);
    page = new QTabWidget(this);
    page->setObjectName(QStringLiteral("page"));
    tabFilter = AddReportPage(page, "tabFilter", QStringLiteral("LỌC"));
    tabCondition = AddReportPage(page, "tabCondition", QStringLiteral("ĐIỀU KIỆN LỌC"));
    tabOptions = AddReportPage(page, "tabOptions", QStringLiteral("TÙY CHỌN"));
    box->addWidget(page, 1);

    // The filter page: the account and the object on the left, the period on the right, the
    // opening balance over the balance columns, the grid, the closing balance under it.
    auto *filterBox = new QVBoxLayout(tabFilter);
    filterBox->setContentsMargins(4, 4, 4, 4);
    auto *strip = new QWidget(tabFilter);
    strip->setFixedHeight(116);
    ebtAccount = new TQorEditBtn(strip);
    ebtAccount->setObjectName(QStringLiteral("ebtAccount"));
    ebtAccount->setGeometry(110, 8, 160, 24);
    ebtAccount->SetLabelCaption(QStringLiteral("Tài khoản:"));
    lblAccount = new QLabel(QStringLiteral("Tên tài khoản"), strip);
    lblAccount->setObjectName(QStringLiteral("lblAccount"));
    lblAccount->setGeometry(280, 8, 300, 24);
    ebtObject = new TQorEditBtn(strip);
    ebtObject->setObjectName(QStringLiteral("ebtObject"));
    ebtObject->setGeometry(110, 42, 300, 24);
    ebtObject->SetLabelCaption(QStringLiteral("Đối tượng:"));
    QorChoiceDate1 = new TQorChoiceDate(strip);
    QorChoiceDate1->setObjectName(QStringLiteral("QorChoiceDate1"));
    QorChoiceDate1->setGeometry(600, 2, 560, 110);
    QorChoiceDate1->SetCaption(QStringLiteral("Chọn ngày"));
    filterBox->addWidget(strip);

    // The four balance edits are read-only because FillGrid alone writes them; they show results
    // and are no input to the queries.
    auto moneyEdit = [](QWidget *AParent, const char *AName) {
        auto *edit = new TQorEdit(AParent);
        edit->setObjectName(QString::fromLatin1(AName));
        edit->setText(QStringLiteral("0.00"));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(140);
        return edit;
    };
    auto *openingRow = new QHBoxLayout;
    openingRow->addStretch(1);
    openingRow->addWidget(new QLabel(QStringLiteral("Số dư đầu kỳ:"), tabFilter));
    edtTDNO = moneyEdit(tabFilter, "edtTDNO");
    edtTDCO = moneyEdit(tabFilter, "edtTDCO");
    openingRow->addWidget(edtTDNO);
    openingRow->addWidget(edtTDCO);
    filterBox->addLayout(openingRow);

    grdTK = new TJournalGrid(tabFilter);
    grdTK->setObjectName(QStringLiteral("grdTK"));
    grdTK->SetColCount(jcColumnCount);
    grdTK->SetFixedCols(0);
    grdTK->SetFixedRows(1);
    // Two rows are the smallest grid: the caption row and the footer. FillGrid returns to this
    // size before each read.
    grdTK->SetRowCount(2);
    grdTK->SetFixedFooters(1);
    grdTK->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTK->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A width of 0 also hides the column. The voucher ID and the screen type are carried that way,
    // so that a double click on a row can tell which voucher to open.
    const struct
    {
        int Col;
        const char16_t *Caption;
        int Width;
    } columns[] = {{jcNo, u"STT", 40},           {jcPosted, u"NGÀY GHI SỔ", 90},     {jcCode, u"SỐ CT", 80},
                   {jcBillDate, u"NGÀY CT", 90},   {jcName, u"DIỄN GIẢI", TJournalGrid::DescriptionWidth},      {jcReciprocal, u"TK ĐỐI ỨNG", 80},
                   {jcDebit, u"PHÁT SINH NỢ", 110}, {jcCredit, u"PHÁT SINH CÓ", 110}, {jcBalanceDebit, u"SỐ DƯ NỢ", 110},
                   {jcBalanceCredit, u"SỐ DƯ CÓ", 110}, {jcVoucherID, u"", 0},       {jcScreenType, u"", 0}};
    for (const auto &c : columns) {
        grdTK->SetCells(c.Col, 0, QString::fromUtf16(c.Caption));
        grdTK->SetColWidths(c.Col, c.Width);
        grdTK->setColumnHidden(c.Col, c.Width == 0);
    }
    for (int c : {int(jcDebit), int(jcCredit), int(jcBalanceDebit), int(jcBalanceCredit)}) {
        grdTK->FFloatCols.set(std::size_t(c));
        grdTK->FDisableCols.set(std::size_t(c));
    }
    // Only the movements are summed in the footer. The balance columns run on from row to row, so
    // adding them up would mean nothing; FillGrid writes the closing balance there.
    grdTK->FFooterSumCols.set(jcDebit);
    grdTK->FFooterSumCols.set(jcCredit);
    // The amounts with the decimals of the balance edits above and below the grid.
    grdTK->SetFloatFormat(FloatFormatStr(JournalMoneyDecimals(), false));
    // The range test needs jcDebit to jcBalanceCredit to stay next to each other in the column
    // enum, with only amount columns between them. The description keeps the alignment passed in.
    grdTK->OnGetAlignment = [](int, int ACol, Qt::Alignment &AAlignment) {
        if (ACol >= jcDebit && ACol <= jcBalanceCredit)
            AAlignment = Qt::AlignRight | Qt::AlignVCenter;
        else if (ACol != jcName)
            AAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    };
    connect(grdTK, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &AIndex) { grdTK->Guard([&] { grdTKDblClickCell(AIndex.column(), AIndex.row()); }); });
    // The search bar over the grid: F4 in its edit searches, which its menu says.
    FGridRows = std::make_unique<TQorStringGridRows>(grdTK);
    QorFilterBar1 = new TQorFilterBar(tabFilter);
    QorFilterBar1->setObjectName(QStringLiteral("QorFilterBar1"));
    QorFilterBar1->SetCaption(QStringLiteral("Tìm &kiếm:"));
    // The bar gets a plain pointer; the adapter stays owned by the form's FGridRows.
    QorFilterBar1->SetRows(FGridRows.get());
    QorFilterBar1->SearchOnF4 = true;
    QorFilterBar1->setFixedHeight(30);
    mnFilter = QorFilterBar1->MenuFilter();
    mnFilter->setObjectName(QStringLiteral("mnFilter"));
    QorFilterBar1->MenuItem(1)->setText(QStringLiteral("Chỉ lọc/tìm khi nhấn F4"));
    // Rows of this grid are never ticked: only the first three entries of the menu apply.
    const QList<QAction *> filterItems = mnFilter->actions();
    for (int i = 3; i < filterItems.size(); ++i)
        filterItems[i]->setVisible(false);
    QorFilterBar1->SetActive(true);
    filterBox->addWidget(QorFilterBar1);
    filterBox->addWidget(grdTK, 1);

    auto *closingRow = new QHBoxLayout;
    closingRow->addStretch(1);
    closingRow->addWidget(new QLabel(QStringLiteral("Số dư cuối kỳ:"), tabFilter));
    edtTCNO = moneyEdit(tabFilter, "edtTCNO");
    edtTCCO = moneyEdit(tabFilter, "edtTCCO");
    closingRow->addWidget(edtTCNO);
    closingRow->addWidget(edtTCCO);
    filterBox->addLayout(closingRow);

    QorTransCard1 = new TQorTransCard(this);
    QorTransCard1->setObjectName(QStringLiteral("QorTransCard1"));
    auto *pnBott = new QWidget(this);
    pnBott->setFixedHeight(40);
    auto *bottom = new QHBoxLayout(pnBott);
    bottom->setContentsMargins(0, 0, 0, 0);
    QorCardButtons1 = new TQorCardButtons(pnBott);
    QorCardButtons1->setObjectName(QStringLiteral("QorCardButtons1"));
    QorCardButtons1->SetTransCard(QorTransCard1);
    QorCardButtons1->SetVisibleButtons({cbtRefresh, cbtPrint});
    QorCardButtons1->SetEnabledButtons({cbtRefresh, cbtPrint});
    mnOpions = new QMenu(this);
    mnOpions->setObjectName(QStringLiteral("mnOpions"));
    mnPreviewOnPrint = mnOpions->addAction(QStringLiteral("Xem trước in khi chọn \"Print\""));
    mnPreviewOnPrint->setCheckable(true);
    // Preview is the starting choice in each new window; the tick is not among the settings that
    // DoSaveInfo writes.
    mnPreviewOnPrint->setChecked(true);
    mnOpions->addSeparator();
    mnEditReport = mnOpions->addAction(QStringLiteral("Sửa báo cáo"));
    QorCardButtons1->SetButtonMenu(cbtPrint, mnOpions);
    bottom->addWidget(QorCardButtons1, 1);
    // The record bar closes the window (Esc too); the window chooses nothing, so its record
    // button stays hidden.
    QorCardRecord1 = new TQorCardRecord(pnBott);
    QorCardRecord1->setObjectName(QStringLiteral("QorCardRecord1"));
    QorCardRecord1->SetTransCard(QorTransCard1);
    QorCardRecord1->SetOrientation(blHorizontal);
    QorCardRecord1->SetVisibleButtons({TQorCardRecord::cbtCancel});
    QorCardRecord1->SetButtonHeight(QorCardButtons1->ButtonHeight());
    QorCardRecord1->SetButtonWidth(120);
    QorCardRecord1->setFixedSize(121, 40);
    bottom->addWidget(QorCardRecord1);
    box->addWidget(pnBott);

    // The three handlers clear ADefault because the work is done here, in place of the card's
    // default action.
    QorTransCard1->OnRefresh = [this](QObject *, bool &ADefault) {
        ADefault = false;
        FillGrid();
    };
    QorTransCard1->OnPrint = [this](QObject *, bool &ADefault) {
        ADefault = false;
        TransCardPrint(mnPreviewOnPrint->isChecked() ? apPrintPreview : apPrint);
    };
    QorTransCard1->OnCancel = [this](QObject *, bool &ADefault) {
        ADefault = false;
        close();
    };
    // Design takes the same path as printing, so it too needs an account and gets the journal's
    // current choices.
    connect(mnEditReport, &QAction::triggered, this, [this] { Guarded([this] { TransCardPrint(apDesign); }); });
}

// An exception leaving a destructor would end the program, hence the catch for everything. The
// controls DoSaveInfo reads are still alive here, since Qt deletes the child widgets only after
// this body, in the base destructor.
TfrmReportJournalOptions::~TfrmReportJournalOptions()
{
    try {
        DoSaveInfo();
    } catch (...) {
        // settings that cannot be written do not stop the window from closing
    }
}

// The order matters: the option page must exist before the panel row writes its title and file,
// and the lookups must have connection and card type before LoadInfo sets the saved account. The
// first fill comes last, when everything is in place.
void TfrmReportJournalOptions::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    FLoading = true;
    // Clears the flag on every way out, an exception included; otherwise the handlers would stay
    // silent for the life of the window.
    struct Loaded
    {
        bool &flag;
        ~Loaded() { flag = false; }
    } loaded{FLoading};
    const TQorCardDetails D = CardDetails();
    FOptionForm = new TfrmCustomReportOptions(tabOptions);
    FOptionForm->construct(this, D, AConnection);
    FOptionForm->SetPatent(tabOptions, true);
    QorTransCard1->CardDetails = D;
    QorTransCard1->Connection = AConnection;
    // The object lookup starts with customers only as a first setting; ebtAccountFound changes the
    // kind to suit the account.
    for (auto [edit, kind] : {std::pair{ebtAccount, ctAccount}, std::pair{ebtObject, ctCustomer}}) {
        TQorSQLLookup *lookup = edit->SQLLookup();
        lookup->SetConnection(AConnection);
        lookup->SetCardType(kind);
        ListReportLookupAsHeld(*lookup);
        lookup->SetEnableSQLLookup(true);
        lookup->EnableCheck = true;
        edit->Loaded();
    }
    // A new account goes through ebtAccountFound, since it can change which objects may be chosen;
    // a new object or date needs only a new fill. The found flag is not looked at, so the handler
    // acts on whatever the lookup then holds.
    ebtAccount->SQLLookup()->OnFound = [this](QObject *, bool) {
        if (!FLoading)
            Guarded([this] { ebtAccountFound(); });
    };
    ebtObject->SQLLookup()->OnFound = [this](QObject *, bool) {
        if (!FLoading)
            Guarded([this] { FillGrid(); });
    };
    QorChoiceDate1->OnChange = [this](QObject *) {
        if (!FLoading)
            Guarded([this] { FillGrid(); });
    };

    // The report's name from its panel row, when it has one.
    std::unique_ptr<TQorQuery> panel;
    if (AConnection)
        AConnection->Execute(QStringLiteral("SELECT * FROM tblpanel WHERE COMMAND_ID = ")
                                 + QString::number(D.CommandInfo.COMMAND_ID),
                             nullptr, &panel);
    // Without one, the command's own description names the window.
    QString name;
    // The description of the command is read only when there is no panel row. A row with an empty
    // NAME therefore leaves the captions given in the constructor.
    if (panel && !panel->Eof()) {
        name = panel->FieldByName(QStringLiteral("NAME")).AsString();
        FOptionForm->edtTitle->setText(panel->FieldByName(QStringLiteral("TITLE")).AsString());
        FOptionForm->ebtReportFile->setText(panel->FieldByName(QStringLiteral("FILE")).AsString());
    } else if (AConnection) {
        std::unique_ptr<TQorQuery> command;
        AConnection->Execute(QStringLiteral("SELECT DESCRIPTION FROM tblcommands WHERE ID = ")
                                 + QString::number(D.CommandInfo.COMMAND_ID),
                             nullptr, &command);
        if (command && !command->Eof())
            name = command->FieldByName(QStringLiteral("DESCRIPTION")).AsString();
    }
    if (!name.isEmpty()) {
        name = VNUpperCase(name);
        lblReport->setText(name);
        setWindowTitle(name);
        page->setTabText(page->indexOf(tabFilter), name);
    }
    page->setCurrentIndex(0);
    LoadInfo();
    FOptionForm->DoLoadStockReportInfo();
    // The handlers were silent while the saved choices were set, so the first fill is started
    // here. ebtAccountFound ends in FillGrid itself, which is why only one of the two is called.
    if (ebtAccount->SQLLookup()->ID() > 0)
        ebtAccountFound();
    else
        FillGrid();
}

// Runs while FLoading is set, so neither the dates nor the account restored here start a query of
// their own.
void TfrmReportJournalOptions::LoadInfo()
{
    TIniFile *file = OpenReportInfoFile(InfoFile);
    if (file)
        QorChoiceDate1->SetIniFile(file, StockReportSection);
    // Called after the chooser has been given the file, so that it works on the range held by
    // then; it runs without a settings file too.
    KeepChooserInWorkingPeriod(QorChoiceDate1);
    if (file)
        ebtAccount->SQLLookup()->SetID(file->ReadInteger(kJournalSection, kJournalAccountKey, 0));
}

// Called both before a print and when the window goes. With no account chosen it stores 0, which
// LoadInfo brings back as no account.
void TfrmReportJournalOptions::DoSaveInfo()
{
    TIniFile *file = OpenReportInfoFile(InfoFile);
    if (!file)
        return;
    QorChoiceDate1->DoSaveInfoToIni(file);
    file->WriteInteger(kJournalSection, kJournalAccountKey, int(ebtAccount->SQLLookup()->ID()));
}

// Looks up the category of the account and from it decides whether an object can be chosen and of
// what kind. Category 4, for example, shows the object edit with the customer label and lookup; a
// category not in the table hides it, and JournalVars then leaves the object out.
void TfrmReportJournalOptions::ebtAccountFound()
{
    const qint64 account = ebtAccount->SQLLookup()->ID();
    // Stays 0 without a connection, an account or a matching row, and so hides the object edit.
    int category = 0;
    if (Connection() && account > 0) {
        std::unique_ptr<TQorQuery> row;
        Connection()->Execute(QStringLiteral("select ACCOUNTCAT_ID from `tblaccount` WHERE ID = ") + QString::number(account),
                              nullptr, &row);
        if (row && !row->Eof())
            category = row->FieldByName(QStringLiteral("ACCOUNTCAT_ID")).AsInteger();
    }
    const TJournalObjectKind *kind = nullptr;
    for (const TJournalObjectKind &k : kJournalObjectKinds)
        if (k.Category == category)
            kind = &k;
    ebtObject->setVisible(kind != nullptr);
    if (kind) {
        // Changing the lookup can raise its OnFound, which would fill the grid with a half-changed
        // choice. The flag holds that back until the single FillGrid at the end.
        FLoading = true;
        TQorSQLLookup *lookup = ebtObject->SQLLookup();
        ebtObject->SetLabelCaption(QString::fromUtf16(kind->Label));
        // The ID belongs to the old kind and could name a quite different card in the new one, so
        // it is cleared first. Going from category 2 to 9 keeps the kind, both being suppliers,
        // and this reset is skipped.
        if (lookup->CardType() != kind->Kind) {
            lookup->SetID(0);
            lookup->SetCardType(kind->Kind);
        }
        // Switched off and on again, the lookup reads the cards of its new kind.
        lookup->SetEnableSQLLookup(false);
        lookup->SetEnableSQLLookup(true);
        lookup->EnableCheck = true;
        FLoading = false;
    }
    lblAccount->setText(ebtAccount->SQLLookup()->CardDetails.NAME);
    FillGrid();
}

// Gathers the period, the object in CardDetails1 and the account in CardDetails2, the form in
// which GetAccountJournalSQL gets them. It changes nothing in the window.
TQorReportVars TfrmReportJournalOptions::JournalVars() const
{
    TQorReportVars vars;
    vars.Date1 = QDateTime(QorChoiceDate1->BeginDate(), QTime(0, 0));
    vars.Date2 = EndOfDay(QorChoiceDate1->EndDate());
    // A hidden object lookup: the journal covers every object.
    if (ebtObject->isVisibleTo(const_cast<TfrmReportJournalOptions *>(this))) {
        TQorSQLLookup *object = ebtObject->SQLLookup();
        vars.CardDetails1 = object->CardDetails;
        // ID and kind are taken from the lookup itself, over whatever the copied card holds, so
        // that they agree with what is selected now.
        vars.CardDetails1.ID = object->ID();
        vars.CardDetails1.CardType = object->CardType();
    }
    vars.CardDetails2 = ebtAccount->SQLLookup()->CardDetails;
    vars.CardDetails2.ID = ebtAccount->SQLLookup()->ID();
    return vars;
}

// Reads the journal anew in four steps: clear, opening balance, lines, closing balance. Without a
// connection it stops after clearing, so no figures of an earlier choice remain on view.
void TfrmReportJournalOptions::FillGrid()
{
    const TQorReportVars vars = JournalVars();
    Date1 = vars.Date1.date();
    Date2 = vars.Date2.date();
    grdTK->BeginUpdate();
    // Ends the grid update on every way out, also on the early return and when a query throws;
    // BeginUpdate would otherwise be left without its EndUpdate.
    struct Updated
    {
        TQorStringGrid *grid;
        ~Updated() { grid->EndUpdate(); }
    } updated{grdTK};
    grdTK->SetRowCount(2);
    grdTK->ClearNormalCells();
    // With two rows, row 1 is the footer; it is blanked on its own so that the earlier closing
    // line does not remain.
    for (int c = 0; c < jcColumnCount; ++c)
        grdTK->SetCells(c, 1, QString());
    for (TQorEdit *edit : {edtTDNO, edtTDCO, edtTCNO, edtTCCO})
        edit->clear();
    if (!Connection())
        return;

    std::unique_ptr<TQorQuery> opening;
    // The true asks for the opening figures: TDNO and TDCO for the two sides and TD for the net
    // balance. The second query passes false and gets the lines.
    Connection()->Execute(GetAccountJournalSQL(vars, true), nullptr, &opening);
    TQorDecimal openingDebit, openingCredit;
    OpeningBalance = TQorDecimal();
    if (opening && !opening->Eof()) {
        openingDebit = TQorDecimal::FromVariant(opening->FieldByName(QStringLiteral("TDNO")).Value());
        openingCredit = TQorDecimal::FromVariant(opening->FieldByName(QStringLiteral("TDCO")).Value());
        // No line before the period: TD is NULL, the journal opens at 0.
        OpeningBalance = TQorDecimal::FromVariant(opening->FieldByName(QStringLiteral("TD")).Value());
    }
    ShowJournalAmount(edtTDNO, openingDebit);
    ShowJournalAmount(edtTDCO, openingCredit);

    std::unique_ptr<TQorQuery> lines;
    // The opening balance goes into the line query, which returns the balance columns TCNO and
    // TCCO ready made; nothing here adds them up row by row. This is why the opening query has to
    // come first.
    Connection()->Execute(GetAccountJournalSQL(vars, false, OpeningBalance.ToString()), nullptr, &lines);
    int n = 0;
    const std::pair<int, const char *> fields[] = {
        {jcCode, "CODE"},     {jcName, "NAME"},   {jcReciprocal, "RECIPORCALACCOUNT"}, {jcDebit, "TKNO"},
        {jcCredit, "TKCO"},   {jcBalanceDebit, "TCNO"}, {jcBalanceCredit, "TCCO"},      {jcVoucherID, "ID"},
        {jcScreenType, "SCREENTYPE"}};
    for (lines->First(); lines && !lines->Eof(); lines->Next()) {
        ++n;
        const int row = n;
        // One row for the captions and one for the footer come on top of the lines: after the
        // third line there are 5 rows, lines in 1 to 3 and the footer in row 4.
        grdTK->SetRowCount(n + 2);
        grdTK->SetCells(jcNo, row, QString::number(n));
        grdTK->SetCells(jcPosted, row, JournalDateText(lines->FieldByName(QStringLiteral("POSTEDDATE")).Value()));
        grdTK->SetCells(jcBillDate, row, JournalDateText(lines->FieldByName(QStringLiteral("BILLDATE")).Value()));
        for (const auto &[col, field] : fields)
            grdTK->SetCells(col, row, lines->FieldByName(QString::fromLatin1(field)).AsString());
    }

    // The rows just read answer the search still typed.
    QorFilterBar1->DoSearch(this);

    // The closing balance on the side its sign gives, under the rows.
    const int footer = grdTK->RowCount() - 1;
    TQorDecimal debits, credits;
    // Adds up by row number without asking whether a row is visible, so the closing balance covers
    // all lines read and not just those matching the search.
    for (int row = 1; row <= n; ++row) {
        debits += grdTK->Decimals(jcDebit, row);
        credits += grdTK->Decimals(jcCredit, row);
    }
    // Comes before the closing cells are written, so that refreshing the footer cannot overwrite
    // them.
    grdTK->UpdateFooter();
    // Example: an opening debit of 500, debits of 200 and credits of 900 give v = 500 - 0 + 200 -
    // 900 = -200. The debit side then shows 0 and the credit side 200. At exactly 0 both sides are
    // zero.
    const TQorDecimal v = openingDebit - openingCredit + debits - credits;
    const TQorDecimal zero;
    grdTK->SetDecimals(jcBalanceDebit, footer, v > zero ? v : zero);
    grdTK->SetDecimals(jcBalanceCredit, footer, v > zero ? zero : -v);
    grdTK->SetCells(jcName, footer, QStringLiteral("Tồn cuối:"));
    ShowJournalAmount(edtTCNO, v > zero ? v : zero);
    ShowJournalAmount(edtTCCO, v > zero ? zero : -v);
}

// Opens the voucher behind a row. The column clicked does not matter; captions, footer and lines
// without a voucher ID or a code are ignored.
void TfrmReportJournalOptions::grdTKDblClickCell(int, int ARow)
{
    if (!grdTK->IsDataRow(ARow) || grdTK->Cells(jcVoucherID, ARow).toLongLong() == 0
        || grdTK->Cells(jcCode, ARow).isEmpty())
        return;
    TQorCardDetails card;
    card.CardType = ctUnknown;
    card.TABLENAME = QStringLiteral("tblinvoiceheader");
    card.CardColumns = {ccID, ccName, ccCode};
    const int screen = grdTK->Cells(jcScreenType, ARow).toInt();
    // The rights are asked for under the command of the voucher kind: screen type 3 gives 58, type
    // 4 gives 59, and other types give 0.
    card.CommandInfo.COMMAND_ID = screen == 3 ? 58 : screen == 4 ? 59 : 0;
    card.UserDetails = CardDetails().UserDetails;
    // Rights found without the right to view the voucher kind refuse as much as none found.
    if (!GetRights(card.UserDetails.UserID, card.CommandInfo.COMMAND_ID, card.RightDetails) || !card.RightDetails.VIEW) {
        MsgUserNotExists();
        return;
    }
    const int voucher = grdTK->Cells(jcVoucherID, ARow).toInt();
    card.ID = voucher;
    // The hook gets the card with its ID and rights already filled in, so both ways start from the
    // same checked card.
    if (VoucherOpener) {
        VoucherOpener(*this, voucher, card);
    } else {
        TQorCustomCardDetailsForm launcher(this);
        launcher.GetParams(this, this, Connection(), nullptr, card, true, voucher, false);
        launcher.Execute(this, false, false, false, {}, FindFormClass(QStringLiteral("TfrmReceiveDetails")));
    }
    // The voucher may have been changed or removed while it was open, so the lines and balances
    // are read again.
    FillGrid();
}

// Builds the report record from the journal's choices and the option page and runs it as preview,
// print or design. An empty account edit is refused before anything is saved or run.
void TfrmReportJournalOptions::TransCardPrint(TQorActionPrint AAction)
{
    if (ebtAccount->text().trimmed().isEmpty()) {
        MsgBox(ebtAccount->LabelCaption() + QStringLiteral(" không được để trống."), 16);
        ebtAccount->setFocus();
        return;
    }
    DoSaveInfo();
    TQorReportVars vars = JournalVars();
    const TQorCardDetails &account = ebtAccount->SQLLookup()->CardDetails;
    // A reference into vars itself and not a copy: a later change to vars.CardDetails1 would show
    // through it.
    const TQorCardDetails &object = vars.CardDetails1;
    vars.ID = FOptionForm->ReportID();
    // A Tag other than 0 on the card details names the report; otherwise the command's own ID
    // does.
    vars.ReportID = CardDetails().Tag ? CardDetails().Tag : CardDetails().CommandInfo.COMMAND_ID;
    vars.AccountID = int(vars.CardDetails2.ID);
    vars.AccountName = ebtAccount->text() + QStringLiteral(" - ") + account.NAME;
    // These two fields carry the chosen object whatever its kind, so a supplier's ID stands here
    // as well; Cardtype tells which kind it is. With no object the ID is 0 and the name empty.
    vars.InventoryID = int(object.ID);
    vars.InventoryName = object.ID ? ebtObject->text() : QString();
    vars.Cardtype = object.CardType;
    vars.Title = FOptionForm->edtTitle->text();
    vars.ReportFile = GetReportFilePath(FOptionForm->ebtReportFile->text());
    // The account and the object named above the rows.
    vars.Account = account;
    vars.Account.ID = vars.CardDetails2.ID;
    vars.Account.ListIDs = QString::number(vars.CardDetails2.ID);
    vars.Account.CODE = ebtAccount->text();
    // Objects is filled only for a chosen object whose card type has an object type; otherwise it
    // stays empty and only the fields above carry the object.
    if (object.ID && CardTypeToObjectType(object.CardType) != otUnknown) {
        vars.Objects = object;
        vars.Objects.ListIDs = QString::number(object.ID);
        vars.Objects.ListNames = ebtObject->text();
    }
    if (Connection()) {
        std::unique_ptr<TQorQuery> rule;
        // The rule hangs on the account's category, hence the join. Without a matching row
        // AccountRuleID keeps its initial value.
        Connection()->Execute(QStringLiteral("SELECT tblaccountcat.ACCOUNTRULE_ID FROM tblaccountcat INNER JOIN tblaccount ON "
                                             "tblaccountcat.ID = tblaccount.ACCOUNTCAT_ID WHERE tblaccount.ID = ")
                                  + QString::number(vars.CardDetails2.ID),
                              nullptr, &rule);
        if (rule && !rule->Eof())
            vars.AccountRuleID = rule->FieldByName(QStringLiteral("ACCOUNTRULE_ID")).AsInteger();
    }
    vars.CardDetails = CardDetails();
    vars.ActionPrint = {AAction};
    RunReport(this, vars);
}

void RegisterReportJournalOptions()
{
    RegisterFormClass(&TfrmReportJournalOptions::staticMetaObject);
}
