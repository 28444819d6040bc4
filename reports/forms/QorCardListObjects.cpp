/*
 * Shows a single card list whose tab bar decides which kind of partner is listed. One array
 * translates between tab index and card kind, and creation, the details request and a tab change
 * each derive the kind from it before the list's details are built. Creation moves the tab
 * silently and holds FCreating while the base class builds the form, so tabChange acts only on
 * later switches. Such a switch rebuilds the SQL first, then re-aims the lookup that owns the list
 * and searches its rows again.
 */
#include "reports/forms/QorCardListObjects.h"

#include "controls/QorCatalogSql.h"
#include "controls/QorFilterBar.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCardCompanies.h"
#include "framework/QorCardRecord.h"
#include "framework/QorFormRegistry.h"
#include "shell/QorCardFormClasses.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The position in this array is the tab index, so its order must match the addTab calls in the
// constructor, and the bound of 3 used below must match its length.
constexpr TQorCardType kTabCardTypes[] = {ctCustomer, ctSupplier, ctEmployee};

// A null connection answers false before the dereference is reached.
bool companyBound(TQorConnection *AConnection, TQorCardType ACardType)
{
    return AConnection && GetCheckCompany(*AConnection, ACardType) != 0;
}

} // namespace

TfrmCardListObjects::TfrmCardListObjects(QWidget *AParent) : TfrmCustomCardList(AParent)
{
    setWindowTitle(QStringLiteral("DANH MỤC CÁC ĐỐI TƯỢNG"));
    tab = new QTabBar(this);
    tab->setObjectName(QStringLiteral("tab"));
    tab->setExpanding(false);
    tab->addTab(QStringLiteral("KHÁCH HÀNG"));
    tab->addTab(QStringLiteral("NHÀ CUNG CẤP"));
    tab->addTab(QStringLiteral("NHÂN VIÊN"));
    tab->setCurrentIndex(0);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(0, tab);
    connect(tab, &QTabBar::currentChanged, this, [this] { tabChange(); });
}

int TfrmCardListObjects::TabOfCardType(TQorCardType ACardType)
{
    for (int i = 0; i < 3; ++i)
        if (kTabCardTypes[i] == ACardType)
            return i;
    return -1;
}

TQorCardType TfrmCardListObjects::CardTypeOfTab(int ATab)
{
    // An index outside 0 to 2, such as the -1 a tab bar gives when it has no current tab, falls
    // back to customers.
    return ATab >= 0 && ATab < 3 ? kTabCardTypes[ATab] : ctCustomer;
}

void TfrmCardListObjects::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TQorCardDetails D = ACardDetails;
    if (D.CardType == ctUnknown)
        D.CardType = ctCustomer;
    if (const int index = TabOfCardType(D.CardType); index >= 0) {
        // Without the blocker, setCurrentIndex would run tabChange before the base DoCreate has
        // received its details.
        const QSignalBlocker quiet(tab);
        tab->setCurrentIndex(index);
    }
    D.RecordWithCompany = companyBound(AConnection, D.CardType);
    // A picker opened without a kind has no list text yet: it lists the customers.
    if (D.SQL.isEmpty()) {
        D.TABLENAME.clear();
        SQLFromCardDetails(D, false);
    }
    FCreating = true;
    TfrmCustomCardList::DoCreate(AOwner, D, AConnection);
    FCreating = false;
}

void TfrmCardListObjects::DoGetCardDetails(TQorCardDetails &ACardDetails)
{
    TfrmCustomCardList::DoGetCardDetails(ACardDetails);
    ACardDetails.CardType = CardTypeOfTab(tab->currentIndex());
    SetupCardListDetails(Connection(), ACardDetails, true);
}

int TfrmCardListObjects::DoSetupGrid()
{
    const int result = TfrmCustomCardList::DoSetupGrid();
    setWindowTitle(CardListCaptions[CardDetails().CardType].toString());
    const struct
    {
        int col;
        const char *caption;
        Qt::Alignment alignment;
    } columns[] = {{2, "TÊN", Qt::AlignLeft}, {3, "MÃ", Qt::AlignHCenter}, {4, "SỐ DƯ", Qt::AlignRight},
                   {5, "NHÓM", Qt::AlignLeft}};
    for (const auto &c : columns) {
        ColCaptions[size_t(c.col)] = QString::fromUtf8(c.caption);
        ColAlignments[size_t(c.col)] = c.alignment;
        // Caption and alignment are stored for all four columns, but the grid itself is touched
        // only where it already has that column.
        if (c.col < grd->ColCount())
            grd->SetColumnAlignment(c.col, c.alignment);
    }
    // The balance is read with the rows but not shown.
    ColWidths[4] = 0;
    return result;
}

void TfrmCardListObjects::tabChange()
{
    if (FCreating)
        return;
    const TQorCardType kind = CardTypeOfTab(tab->currentIndex());
    TQorCardDetails D = CardDetails();
    D.CardType = kind;
    D.TABLENAME.clear();
    D.SQL.clear();
    D.RecordWithCompany = companyBound(Connection(), kind);
    SQLFromCardDetails(D, false);
    SetCardDetails(D);

    auto *lookup = qobject_cast<TQorSQLLookup *>(Owner());
    // A list without an owning lookup, or whose lookup already has this kind, needs nothing beyond
    // the new card details.
    if (!lookup || lookup->CardType() == kind)
        return;
    // The lookup's old text and items go before its kind changes, so it does not offer rows of the
    // former kind under the new one.
    lookup->SetSQL(QString());
    if (TQorLookupItems *items = lookup->Items())
        items->Clear();
    lookup->SetCardType(kind);
    DoRecreateGrid();
    grd->ClearFilterConditions();
    if (FilterBar)
        FilterBar->DoSearch(this);
    if (QorCardRecord1) {
        auto enabled = QorCardRecord1->EnabledButtons();
        // Selecting makes sense only when the search left at least one row below the fixed ones.
        if (grd->RowCount() > grd->FixedRows())
            enabled.insert(TQorCardRecord::cbtSelect);
        else
            enabled.remove(TQorCardRecord::cbtSelect);
        QorCardRecord1->SetEnabledButtons(enabled);
    }
}

void RegisterCardListObjects()
{
    RegisterFormClass(&TfrmCardListObjects::staticMetaObject);
}
