/*
 * Loads, checks and saves a row of tblcustomer, tblsupplier or tblemployee through one set of
 * controls. DoLoadData sets the group from the card type, cbbGroupChange applies that group's
 * captions, category lookup and tabs, and cbINDIVIDUALClick then swaps the person's and the
 * company's name boxes. DoSetConnectionToCtrls starts the load itself, after the base class has
 * done its own set-up. On save, DoRecordData turns away a duplicate new partner and otherwise runs
 * the one statement that BuildPartnerStatement composes from the column lists.
 */
#include "catalogs/QorCusDetails.h"

#include "catalogs/QorCatalogDescriptions.h"
#include "catalogs/QorPictureSql.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorGuard.h"
#include "controls/QorImage.h"
#include "controls/QorMemo.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSpinEdit.h"
#include "db/QorCodes.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "db/QorRecordGuards.h"
#include "framework/QorCardButtons.h"
#include "platform/dac/DataSet.h"
#include "util/SqlGuards.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace {

// Indexed by TGroup, so the order must stay customer, supplier, employee, as in the enum, in
// kGroups and in the items of cbbGroup.
const char *const kGroupTables[] = {"tblcustomer", "tblsupplier", "tblemployee"};

// The controls each group writes, in the order of its statement. "NAME" and the category stand
// for the control the partner's kind uses.
const QStringList kSalesColumns{
    QStringLiteral("edtCardID"),  QStringLiteral("edtLASTNAME"),       QStringLiteral("NAME"),
    QStringLiteral("edtABN"),     QStringLiteral("memAddress"),        QStringLiteral("edtDistrict"),
    QStringLiteral("ebtCity"),    QStringLiteral("ebtCountry"),        QStringLiteral("edtREP_PERSON"),
    QStringLiteral("ebtCurrency"), QStringLiteral("ebtlayout"),        QStringLiteral("ebtCat"),
    QStringLiteral("cbINDIVIDUAL"), QStringLiteral("memNote"),         QStringLiteral("edtPhone1"),
    QStringLiteral("edtPhone2"),  QStringLiteral("edtFax1"),           QStringLiteral("edtWebsite"),
    QStringLiteral("edtEmail"),   QStringLiteral("ebtIncome"),         QStringLiteral("ebtShippingMethod"),
    QStringLiteral("edtBANKACCOUNT"), QStringLiteral("edtBANKNAME"),   QStringLiteral("edtBANKBRANCH"),
    QStringLiteral("cbInactive")};
// BuildPartnerStatement looks each name up with Field(), except "NAME", which is only a marker and
// names no control. A control added here is written to tblemployee on the next save, so that table
// needs its column.
const QStringList kStaffColumns{
    QStringLiteral("edtCardID"),  QStringLiteral("edtLASTNAME"),  QStringLiteral("NAME"),
    QStringLiteral("edtABN"),     QStringLiteral("memAddress"),   QStringLiteral("edtDistrict"),
    QStringLiteral("ebtCity"),    QStringLiteral("ebtCountry"),   QStringLiteral("memNote"),
    QStringLiteral("edtPhone1"),  QStringLiteral("edtPhone2"),    QStringLiteral("edtFax1"),
    QStringLiteral("edtWebsite"), QStringLiteral("edtEmail"),     QStringLiteral("ebtCat"),
    QStringLiteral("edtBOD"),     QStringLiteral("edtDOC"),       QStringLiteral("cbMARRIED"),
    QStringLiteral("edtCHILDREN"), QStringLiteral("edtBANKACCOUNT2"), QStringLiteral("edtBANKNAME2"),
    QStringLiteral("edtBANKBRANCH2"), QStringLiteral("chkISLEADER"), QStringLiteral("chkALLOWAPPROVE"),
    QStringLiteral("ebtJob"),     QStringLiteral("ebtLocation"),  QStringLiteral("cbInactive")};

// Loaded for every group, after the group's own columns.
const QStringList kCommonLoaded{QStringLiteral("ebtCountry"), QStringLiteral("ebtCity"),    QStringLiteral("edtCardID"),
                                QStringLiteral("memAddress"), QStringLiteral("edtDistrict"), QStringLiteral("edtPhone1"),
                                QStringLiteral("edtPhone2"),  QStringLiteral("edtFax1"),     QStringLiteral("edtEmail"),
                                QStringLiteral("edtWebsite"), QStringLiteral("edtABN"),      QStringLiteral("memNote"),
                                QStringLiteral("cbInactive")};
// The name boxes, the category and the individual flag are left out because DoLoadData sets them
// itself, depending on the partner's kind.
const QStringList kSalesLoaded{QStringLiteral("edtBANKACCOUNT"), QStringLiteral("edtBANKNAME"), QStringLiteral("edtBANKBRANCH"),
                               QStringLiteral("ebtlayout"),      QStringLiteral("ebtCurrency"), QStringLiteral("ebtIncome"),
                               QStringLiteral("ebtShippingMethod")};
const QStringList kStaffLoaded{QStringLiteral("edtTAXCODE"),     QStringLiteral("edtBOD"),         QStringLiteral("edtDOC"),
                               QStringLiteral("cbMARRIED"),      QStringLiteral("edtCHILDREN"),    QStringLiteral("edtBANKACCOUNT2"),
                               QStringLiteral("edtBANKNAME2"),   QStringLiteral("edtBANKBRANCH2"), QStringLiteral("chkISLEADER"),
                               QStringLiteral("chkALLOWAPPROVE"), QStringLiteral("ebtJob"),        QStringLiteral("ebtLocation")};

// What changes on the card with the group: two captions, the card type the category lookup
// searches, and the column that stores the chosen category.
struct TGroupTexts
{
    QString Code;
    QString Category;
    TQorCardType CategoryType;
    QString CategoryColumn;
};

const TGroupTexts kGroups[] = {
    {QStringLiteral("Mã Khách hàng(*):"), QStringLiteral("Loại Khách hàng(*):"), ctCustomerCat, QStringLiteral("CUSTOMERCAT_ID")},
    {QStringLiteral("Mã Người bán(*):"), QStringLiteral("Loại Người bán(*):"), ctSupplierCat, QStringLiteral("SUPPLIERCAT_ID")},
    {QStringLiteral("Mã Nhân viên(*):"), QStringLiteral("Bộ phận(*):"), ctDepartment, QStringLiteral("DEPARTMENT_ID")},
};

constexpr int kPictureLeft = 600;
constexpr int kPictureSize = 150;

} // namespace

// Card types not named here fall to the customers, so a new partner kind needs its own case or it
// would read and write tblcustomer.
TfrmCusDetails::TGroup TfrmCusDetails::GroupOf(TQorCardType ACardType)
{
    switch (ACardType) {
    case ctSupplier:
        return grSupplier;
    case ctEmployee:
    case ctPersonal: // a personal card is a row of the employees
        return grEmployee;
    default:
        return grCustomer;
    }
}

// The bound keeps an index outside 0 to 2 from reading past the array: -1 gives tblcustomer and 5
// gives tblemployee.
QString TfrmCusDetails::GroupTable(int AGroup)
{
    return QString::fromLatin1(kGroupTables[qBound(0, AGroup, 2)]);
}

TfrmCusDetails::TfrmCusDetails(QWidget *AParent)
    : TfrmDescribedCard(AParent, PartnerDescription())
{
    // The card's own name stands as its caption until the list caption of its kind replaces it.
    setObjectName(QStringLiteral("frmCusDetails"));
    setWindowTitle(objectName());
    QWidget *page = ProfilePage();
    // The group heads the card; the rows below move down by one.
    cbbGroup = new TQorComboBox(page);
    cbbGroup->setObjectName(QStringLiteral("cbbGroup"));
    cbbGroup->SetLabelCaption(QStringLiteral("Nhóm:"));
    cbbGroup->addItems({QStringLiteral("Khách hàng"), QStringLiteral("Người bán"), QStringLiteral("Nhân viên")});
    cbbGroup->setCurrentIndex(0);
    // The loop moves the new combo box too, as it is already a child of the page. Its own geometry
    // is therefore set only after the loop.
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x(), child->y() + 30);
    cbbGroup->setGeometry(170, 12, 190, 24);
    // Connected after the items are filled, so that filling them does not run cbbGroupChange while
    // the card is still being built.
    connect(cbbGroup, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { cbbGroupChange(); }); });

    // A company's name and representative stand where an individual's two names stand.
    QWidget *lastName = Control(QStringLiteral("edtLASTNAME"));
    // Two boxes share each place: edtCompany lies over edtLASTNAME and edtREP_PERSON over edtName.
    // cbINDIVIDUALClick must keep just one pair visible, or they would cover each other.
    lastName->resize(Control(QStringLiteral("edtName"))->width(), lastName->height());
    Control(QStringLiteral("edtCompany"))->setGeometry(lastName->geometry());
    Control(QStringLiteral("edtREP_PERSON"))->setGeometry(Control(QStringLiteral("edtName"))->geometry());
    AdvanceTop(-60 + 30);

    QWidget *leader = Control(QStringLiteral("chkISLEADER"));
    lbLeader = new QLabel(QStringLiteral("(Trưởng bộ phận có quyền sửa và phê duyệt chứng từ thuộc  bộ phận mình)"), page);
    lbLeader->setObjectName(QStringLiteral("lbLeader"));
    lbLeader->setGeometry(leader->x() + 150, leader->y() + 2, 420, 18);
    // The check box of the leader flag carries its caption itself; the lines below it follow.
    lbLeader->setWordWrap(true);
    lbLeader->adjustSize();

    img = new TQorImage(page);
    img->setObjectName(QStringLiteral("img"));
    img->SetLabelCaption(QStringLiteral("Ảnh:"));
    img->setToolTip(QStringLiteral("Nhấp chuột trái vào đây để chọn ảnh. Nhấp chuột phải để xóa ảnh."));
    img->setGeometry(kPictureLeft + 40, 42, kPictureSize, kPictureSize);

    QWidget *income = Control(QStringLiteral("ebtIncome"));
    lblIncome = new QLabel(QStringLiteral("Mô tả tài khoản"), income->parentWidget());
    lblIncome->setObjectName(QStringLiteral("lblIncome"));
    lblIncome->setGeometry(income->x(), income->y() + 26, income->width(), 18);
    // Makes room for the account name under ebtIncome by moving the lower controls down 22 pixels.
    // The label is left out because it already has its place, and the margin of 10 keeps controls
    // on the same row as ebtIncome where they are.
    for (QWidget *w : income->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != lblIncome && w->y() > income->y() + 10)
            w->move(w->x(), w->y() + 22);

    for (const char *name : {"edtCompany", "edtName"})
        Control(QString::fromLatin1(name))->installEventFilter(this);
    Control(QStringLiteral("ebtIncome"))->installEventFilter(this);
    // clicked reports only the user's own click, so code that calls setChecked on this box must
    // call cbINDIVIDUALClick itself. The married box uses toggled and also reacts when code
    // changes its state.
    connect(Check("cbINDIVIDUAL"), &QCheckBox::clicked, this, [this] { Guarded([this] { cbINDIVIDUALClick(); }); });
    connect(Check("cbMARRIED"), &QCheckBox::toggled, this, [this] { cbMARRIEDClick(); });
    // The account name is refreshed as soon as the lookup reports a result, without waiting for
    // the box to lose focus.
    Edit("ebtIncome")->OnFound = [this](QObject *, bool) { ShowIncomeName(); };
    resize(kPictureLeft + kPictureSize + 80, height());
}

TQorEdit *TfrmCusDetails::Edit(const char *AName) const { return ControlAs<TQorEdit>(QString::fromLatin1(AName)); }
TQorCheckBox *TfrmCusDetails::Check(const char *AName) const
{
    return ControlAs<TQorCheckBox>(QString::fromLatin1(AName));
}

TfrmCusDetails::TGroup TfrmCusDetails::Group() const
{
    // A combo box without a selection has index -1; it is read as a customer so that the result
    // can index kGroups.
    return TGroup(qMax(0, cbbGroup->currentIndex()));
}

bool TfrmCusDetails::IsIndividual() const
{
    // Employees count as individuals whatever the check box holds, so the answer is right even
    // before cbbGroupChange has ticked it.
    return Group() == grEmployee || Check("cbINDIVIDUAL")->isChecked();
}

QString TfrmCusDetails::CategoryColumn() const
{
    return kGroups[Group()].CategoryColumn;
}

bool TfrmCusDetails::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusOut) {
        if (AWatched == Control(QStringLiteral("edtCompany")) || AWatched == Control(QStringLiteral("edtName")))
            Guarded([this] { edtNameExit(); });
        else if (AWatched == Control(QStringLiteral("ebtIncome")))
            ebtIncomeExit();
    }
    // The event is only observed: it goes on to the base class, so the boxes still do their own
    // work on losing focus.
    return TfrmDescribedCard::eventFilter(AWatched, AEvent);
}

// ------------------------------------------------------------------------------------------------
// The group, the individual and the married switches

void TfrmCusDetails::cbbGroupChange()
{
    // Can be run again at any time: it derives the whole state from the current group. The lookup
    // gets its connection and card type first and is enabled last, so it is not switched on while
    // it still points at another group's categories.
    const TGroup group = Group();
    TQorEdit *cat = Edit("ebtCat");
    cat->SQLLookup()->SetConnection(Connection());
    Edit("edtCardID")->SetLabelCaption(kGroups[group].Code);
    cat->SetLabelCaption(kGroups[group].Category);
    cat->SQLLookup()->SetCardType(kGroups[group].CategoryType);
    const bool staff = group == grEmployee;
    Pages()->setTabVisible(Pages()->indexOf(Page(QStringLiteral("tbtChitietBanHang"))), !staff);
    Pages()->setTabVisible(Pages()->indexOf(Page(QStringLiteral("tbtChiTietNhanVien"))), staff);
    if (staff) {
        Control(QStringLiteral("cbINDIVIDUAL"))->hide();
        // The hidden box is ticked as well, so that its state agrees with IsIndividual. setChecked
        // emits no clicked signal, which is why cbINDIVIDUALClick is called below for both
        // branches.
        Check("cbINDIVIDUAL")->setChecked(true);
    } else {
        Control(QStringLiteral("cbINDIVIDUAL"))->show();
    }
    cbINDIVIDUALClick();
    cat->SQLLookup()->SetEnableSQLLookup(true);
    cat->SQLLookup()->EnableCheck = true;
}

void TfrmCusDetails::cbINDIVIDUALClick()
{
    const bool individual = IsIndividual();
    for (const char *name : {"edtName", "edtLASTNAME"}) {
        Control(QString::fromLatin1(name))->setVisible(individual);
        // The required flags follow visibility: the names in use may not be empty, while the
        // hidden ones may, since the user could not fill them in.
        Edit(name)->SetAllowEmpty(!individual);
    }
    Control(QStringLiteral("edtCompany"))->setVisible(!individual);
    Control(QStringLiteral("edtREP_PERSON"))->setVisible(!individual);
    Edit("edtCompany")->SetAllowEmpty(individual);
    Control(individual ? QStringLiteral("edtLASTNAME") : QStringLiteral("edtCompany"))->setFocus();
}

void TfrmCusDetails::cbMARRIEDClick()
{
    const bool married = Check("cbMARRIED")->isChecked();
    auto *children = ControlAs<TQorSpinEdit>(QStringLiteral("edtCHILDREN"));
    children->setVisible(married);
    // An unmarried employee is saved with 0 children, so a number entered before the tick was
    // removed does not remain behind the hidden box.
    if (!married)
        children->setValue(0);
}

// ------------------------------------------------------------------------------------------------
// Set-up, clear, load

bool TfrmCusDetails::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    // Taken from the card type and not from cbbGroup, which gets its index only in DoLoadData
    // below.
    const bool staff = GroupOf(CardDetails().CardType) == grEmployee;
    lbLeader->setVisible(staff);
    Control(QStringLiteral("chkISLEADER"))->setVisible(staff);
    Control(QStringLiteral("ebtJob"))->setVisible(staff);
    Control(QStringLiteral("ebtLocation"))->setVisible(staff);
    DoLoadData();
    SetCodeControl(Control(QStringLiteral("edtCardID")));
    // The group decides the table that is read and written, so the user may not change it once the
    // card is loaded.
    cbbGroup->setEnabled(false);
    return true;
}

void TfrmCusDetails::DoClear()
{
    TfrmDescribedCard::DoClear();
    // An emptied picture is no change: the next partner's row is written without one.
    img->Clear();
    img->SetIsDirty(false);
    lblIncome->clear();
    // Only a new card gets a fresh code. A stored partner keeps its own, and without a connection
    // there is no table to take the next code from.
    if (!IsEdit() && Connection())
        SetCodeText(GetNewCardCode(*Connection(), GroupTable(Group()), QStringLiteral("CODE"), QString(), QString(), 8, -1));
}

// Starts a new partner with the country, city and currency of the user's own company. Only the
// first row of tblcompany is used, and with no row the three boxes stay as they are.
void TfrmCusDetails::PresetFromCompany()
{
    auto company = ExecuteOrRaise(*Connection(), QStringLiteral("Select * from tblcompany"));
    if (company->IsEmpty())
        return;
    Edit("ebtCountry")->SQLLookup()->SetID(company->FieldByName(QStringLiteral("COUNTRY_ID")).AsLargeInt());
    Edit("ebtCity")->SQLLookup()->SetID(company->FieldByName(QStringLiteral("PROVINCE_ID")).AsLargeInt());
    Edit("ebtCurrency")->SQLLookup()->SetID(company->FieldByName(QStringLiteral("CURRENCY_ID")).AsLargeInt());
}

bool TfrmCusDetails::DoLoadData()
{
    // The signal is blocked and cbbGroupChange called by hand so that it runs exactly once.
    // Setting index 0 on a box that already stands at 0 would emit nothing, while a real change
    // would run it twice.
    const QSignalBlocker quiet(cbbGroup);
    cbbGroup->setCurrentIndex(GroupOf(CardDetails().CardType));
    cbbGroupChange();
    if (!IsEdit() || !RowData() || RowData()->IsEmpty()) {
        if (Connection())
            PresetFromCompany();
        // A new card has no flag to load, so the children box is brought in line with the married
        // box here.
        cbMARRIEDClick();
        return false;
    }
    dac::DataSet *row = RowData();
    // Each name must be one that Field() knows, because its result is dereferenced without a test.
    auto load = [this](const QStringList &ANames) {
        for (const QString &name : ANames)
            LoadField(*Field(name));
    };
    TQorEdit *cat = Edit("ebtCat");
    cat->SQLLookup()->SetID(row->FieldByName(CategoryColumn()).AsLargeInt());
    // An ID of 0 or less means that no category is stored, so text left in the box is removed as
    // well.
    if (cat->SQLLookup()->ID() <= 0)
        cat->clear();
    // INDIVIDUAL is read only for customers and suppliers; for an employee the first test already
    // decides.
    const bool individual = Group() == grEmployee || row->FieldByName(QStringLiteral("INDIVIDUAL")).AsInteger() == 1;
    if (individual) {
        load({QStringLiteral("edtLASTNAME"), QStringLiteral("edtName")});
        // The boxes of the other kind are emptied so that names from a partner shown earlier do
        // not reappear when the user switches the kind.
        Edit("edtCompany")->clear();
    } else {
        load({QStringLiteral("edtCompany"), QStringLiteral("edtREP_PERSON")});
        Edit("edtLASTNAME")->clear();
        Edit("edtName")->clear();
    }
    Check("cbINDIVIDUAL")->setChecked(individual);
    cbINDIVIDUALClick();
    load(Group() == grEmployee ? kStaffLoaded : kSalesLoaded);
    // Has to follow the load above, which gives ebtIncome the account ID that the name is looked
    // up by.
    ShowIncomeName();
    load(kCommonLoaded);
    const dac::Field &picture = row->FieldByName(QStringLiteral("PIC"));
    if (!picture.IsNull() && !picture.AsBytes().isEmpty())
        img->LoadField(picture);
    // Called even though toggled is connected: when the loaded flag equals the state the box
    // already had, no signal comes and the children box would keep its old visibility.
    cbMARRIEDClick();
    return true;
}

// Reads the account's name by the ID in the lookup, not by the typed text. The label goes blank
// when no account is chosen or the ID is no longer in tblaccount, so it does not show the name of
// an earlier choice.
void TfrmCusDetails::ShowIncomeName()
{
    const qint64 id = Edit("ebtIncome")->SQLLookup()->ID();
    if (id <= 0 || !Connection()) {
        lblIncome->clear();
        return;
    }
    auto account = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT NAME FROM tblaccount WHERE ID = %1").arg(id));
    lblIncome->setText(account->IsEmpty() ? QString() : account->Fields(0).AsString());
}

void TfrmCusDetails::ebtIncomeExit()
{
    Guarded([this] { ShowIncomeName(); });
}

void TfrmCusDetails::edtNameExit()
{
    // Fills in a code only where there is none, so a code the user typed or a stored one is not
    // replaced on leaving the name box.
    if (Connection() && Edit("edtCardID")->text().isEmpty())
        SetCodeText(GetNewCardCode(*Connection(), GroupTable(Group()), QStringLiteral("CODE"), QString(), QString(), 8, -1));
}

// ------------------------------------------------------------------------------------------------
// Save

bool TfrmCusDetails::DoCheckData()
{
    // A code another partner has is replaced by a free one (with the base's message), and the
    // save goes on with it.
    TfrmDescribedCard::DoCheckData();
    // The base's answer is dropped on purpose: returning it would stop the save although the code
    // has been replaced.
    return true;
}

// Must build the name just as the query in DuplicateRefused does, with one space between the
// parts: last name "A B" and name "C" give "A B C". A different join would let duplicates pass.
QString TfrmCusDetails::FullName() const
{
    if (IsIndividual())
        return Edit("edtLASTNAME")->text() + u' ' + Edit("edtName")->text();
    return Edit("edtCompany")->text();
}

// Reads the whole table of the group and compares in memory, so upper and lower case count as
// different here. Within a row the name is tested before the code, so a partner that matches in
// both is reported by its name. DoRecordData calls this for new cards only; a stored partner would
// find itself.
bool TfrmCusDetails::DuplicateRefused()
{
    auto rows = ExecuteOrRaise(*Connection(),
                               QStringLiteral("SELECT CODE,case when LASTNAME='' then NAME else CONCAT(LASTNAME,' ',NAME) end "
                                              "AS NAME from %1 order by 1")
                                   .arg(GroupTable(Group())));
    const QString name = FullName();
    const QString code = Edit("edtCardID")->text();
    const QString group = cbbGroup->currentText();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        if (rows->FieldByName(QStringLiteral("NAME")).AsString() == name) {
            MsgBox(QStringLiteral("Đã có ") + group + QStringLiteral(": ") + name, 0);
            return true;
        }
        if (rows->FieldByName(QStringLiteral("CODE")).AsString() == code) {
            MsgBox(QStringLiteral("Đã tồn tại Mã ") + group + QStringLiteral(": ") + code, 0);
            return true;
        }
    }
    return false;
}

QString TfrmCusDetails::StampClause() const
{
    if (!IsEdit())
        return GetAuditSetClause(false, true, true, 0, 0);
    // A stored partner keeps the company and period it was made for; only missing ones are set.
    dac::DataSet *row = RowData();
    // Without a readable row both stored IDs are passed as 0, the value that stands for a missing
    // one.
    const bool known = row && row->Active() && !row->IsEmpty();
    auto stored = [&](const char *AColumn) {
        return known ? int(row->FieldByName(QString::fromLatin1(AColumn)).AsInteger()) : 0;
    };
    const bool noUser = known && row->FieldByName(QStringLiteral("USER_ID")).IsNull();
    return GetAuditSetClause(true, true, noUser, stored("COMPANY_ID"), stored("PERIOD_ID"));
}

// Composes the INSERT or UPDATE for the current group without running it. INSERT INTO ... SET
// takes the same list of assignments as UPDATE ... SET, so one loop serves both. A new company
// customer gives "INSERT INTO tblcustomer SET ...", with LASTNAME = '' and NAME taken from
// edtCompany.
QString TfrmCusDetails::BuildPartnerStatement() const
{
    const bool individual = IsIndividual();
    QStringList assignments;
    for (const QString &name : Group() == grEmployee ? kStaffColumns : kSalesColumns) {
        if (name == QLatin1String("NAME")) {
            assignments << QStringLiteral("NAME = ") +
                               SqlValue(*Field(individual ? QStringLiteral("edtName") : QStringLiteral("edtCompany")));
        } else if (name == QLatin1String("ebtCat")) {
            // The control is shared by the groups but its column is not: CUSTOMERCAT_ID,
            // SUPPLIERCAT_ID or DEPARTMENT_ID.
            assignments << CategoryColumn() + QStringLiteral(" = ") + SqlValue(*Field(name));
        } else if (name == QLatin1String("edtLASTNAME") && !individual) {
            // A company has no last name: a hidden one typed earlier would become part of its name.
            assignments << QStringLiteral("LASTNAME = ''");
        } else {
            const TQorCardField &field = *Field(name);
            assignments << field.Column + QStringLiteral(" = ") + SqlValue(field);
        }
    }
    const QString table = GroupTable(Group());
    // The stamp clause follows the joined assignments directly, so it has to bring its own leading
    // comma.
    QString sql = (IsEdit() ? QStringLiteral("UPDATE ") : QStringLiteral("INSERT INTO ")) + table + QStringLiteral(" SET ") +
                  assignments.join(u',') + StampClause();
    // The changed picture is part of the same statement, so it is written or rejected together
    // with the rest of the row. An untouched one is left out, and an UPDATE then keeps the stored
    // bytes.
    if (img->IsDirty())
        sql += QStringLiteral(",PIC = ") + SqlPictureValue(img->PictureBytes());
    sql += u' ';
    // The condition limits the UPDATE to this partner; without it the whole table would be
    // overwritten. The cast is there because this method is const.
    if (IsEdit())
        sql += QStringLiteral("WHERE ID=") + QString::number(const_cast<TfrmCusDetails *>(this)->GetCardID());
    return sql;
}

bool TfrmCusDetails::DoRecordData()
{
    // Returns false before anything is written, so a refused partner leaves the table as it was.
    if (!IsEdit() && DuplicateRefused())
        return false;
    Connection()->ExecuteDirect(BuildPartnerStatement());
    return true;
}

void TfrmCusDetails::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    TfrmCustomCard::DoTranCardDetailsCopy(ASender, ADefault);
    // The box that holds NAME for this kind of partner is the one renamed, since that is the
    // column BuildPartnerStatement fills from it.
    TQorEdit *name = IsIndividual() ? Edit("edtName") : Edit("edtCompany");
    NameTheCopy(name, GroupTable(Group()));
    ADefault = false;
}
