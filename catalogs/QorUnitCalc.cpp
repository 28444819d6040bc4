/*
 * Keeps a conversion's description in step with its rate and units, takes the units from the item
 * found, and refuses an unreadable, contradictory or repeated conversion before the save. The edit
 * boxes drive this through their change signals, and edtNAME holds the text that the label repeats
 * in brackets. An item ID of 0 marks an item not stored yet: the checks still run, but
 * DoRecordData writes nothing.
 */
#include "catalogs/QorUnitCalc.h"
#include "util/QorMessageTypes.h"

#include "catalogs/QorCatalogDescriptions.h"
#include "controls/QorEdit.h"
#include "controls/QorMsgBox.h"
#include "db/QorDBUtils.h"
#include "util/QorDecimal.h"
#include "util/QorFormat.h"

#include <QLabel>

#include <optional>

using namespace MsgType;

TfrmUnitCalc::TfrmUnitCalc(QWidget *AParent)
    : TfrmDescribedCard(AParent, UnitCalcDescription())
{
    setObjectName(QStringLiteral("frmUnitCalc"));
    Label1 = new QLabel(ProfilePage());
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(170, NextTop() + 4, 380, 20);
    AdvanceTop(30);
    resize(600, NextTop() + 150);
    Edit("ebtUNIT_ID")->setReadOnly(true);
    Edit("ebtITEM_ID")->setReadOnly(true);
    connect(Edit("edtRATE"), &QLineEdit::textChanged, this, [this] { RebuildDescription(); });
    connect(Edit("ebtUNIT2_ID"), &QLineEdit::textChanged, this, [this] { RebuildDescription(); });
    connect(Edit("ebtUNIT_ID"), &QLineEdit::textChanged, this, [this] { ShowDescription(); });
    // While a stored row is loading, the item found must not replace the stored description and
    // units with the item's own.
    Edit("ebtITEM_ID")->OnFound = [this](QObject *, bool AFound) {
        if (AFound && !IsLoading)
            ItemFound();
    };
}

TQorEdit *TfrmUnitCalc::Edit(const char *AName) const { return ControlAs<TQorEdit>(QString::fromLatin1(AName)); }

// A negative ID is turned into 0, so "nothing chosen" has a single value; DoRecordData tests for
// exactly 0.
qint64 TfrmUnitCalc::LookupID(const char *AName) const { return qMax<qint64>(0, Edit(AName)->SQLLookup()->ID()); }

double TfrmUnitCalc::Rate() const
{
    return StrictTypedDecimal(Edit("edtRATE")->text()).value_or(TQorDecimal()).ToDouble();
}

QString TfrmUnitCalc::Description(double ARate, const QString &ABaseUnit, const QString &AUnit2)
{
    // The user's marks also while a save or an import writes its SQL with a point.
    return Format(QStringLiteral("%f\t%s = 1 %s"), {ARate, ABaseUnit, AUnit2}, TypingFormatSettings());
}

void TfrmUnitCalc::RebuildDescription()
{
    Edit("edtNAME")->setText(Description(Rate(), Edit("ebtUNIT_ID")->text(), Edit("ebtUNIT2_ID")->text()));
    // The label copies edtNAME, so it is refreshed after the new text is in place.
    ShowDescription();
}

void TfrmUnitCalc::ShowDescription() { Label1->setText(u'(' + Edit("edtNAME")->text() + u')'); }

void TfrmUnitCalc::ItemFound()
{
    const qint64 item = LookupID("ebtITEM_ID");
    if (item <= 0 || !Connection())
        return;
    auto row = ExecuteOrRaise(*Connection(),
                              QStringLiteral("SELECT NAME, UNIT_ID, UNIT2_ID FROM tblinventory WHERE ID=%1").arg(item));
    if (row->IsEmpty())
        return;
    // The item's name goes in first: if the second unit's text changes below, RebuildDescription
    // writes the conversion text over it.
    Edit("edtNAME")->setText(row->FieldByName(QStringLiteral("NAME")).AsString());
    Edit("ebtUNIT_ID")->SQLLookup()->SetID(row->FieldByName(QStringLiteral("UNIT_ID")).AsLargeInt());
    // Set after the base unit, because a change of the base unit alone only refreshes the label,
    // while a change of this one rebuilds the description from both texts.
    Edit("ebtUNIT2_ID")->SQLLookup()->SetID(row->FieldByName(QStringLiteral("UNIT2_ID")).AsLargeInt());
}

bool TfrmUnitCalc::DoSetConnectionToCtrls()
{
    TfrmDescribedCard::DoSetConnectionToCtrls();
    // The item is shown, not chosen: its list is searched only for a conversion of a stored item.
    TQorSQLLookup *item = Edit("ebtITEM_ID")->SQLLookup();
    const bool holdsItem = item->ID() > 0;
    item->SetEnableSQLLookup(holdsItem);
    item->EnableCheck = holdsItem;
    // A new card starts at a rate of 1; a rate already in the box is kept.
    if (!IsEdit() && Edit("edtRATE")->text().isEmpty())
        Edit("edtRATE")->setText(TypedNumber(1, 2));
    return true;
}

bool TfrmUnitCalc::DoCheckData()
{
    if (!TfrmDescribedCard::DoCheckData())
        return false;
    // A conversion of an item not stored yet goes to the item's grid as Rate() reads it, with no
    // statement to refuse it: a rate that is no number is refused here, for both.
    const QString typed = Edit("edtRATE")->text().trimmed();
    if (!typed.isEmpty() && !StrictTypedDecimal(typed)) {
        MsgBox(RefusedNumberText(typed), kErrorIcon);
        Edit("edtRATE")->setFocus();
        return false;
    }
    const qint64 unit = LookupID("ebtUNIT_ID");
    const qint64 unit2 = LookupID("ebtUNIT2_ID");
    // With unit 4 on both sides a rate of 12 is refused and a rate of 1 passes. Two units not
    // chosen are both 0 and count as the same unit.
    if (unit == unit2 && Rate() != 1) {
        MsgBox(QStringLiteral("Nếu cùng đơn vị đo thì hệ số phải = 1."), kErrorIcon);
        Edit("edtRATE")->setFocus();
        return false;
    }
    // Only a new conversion is looked up, since a stored one would find its own row and be refused
    // as a duplicate.
    if (!IsEdit() && Connection()) {
        const QVariant found = GetSqlValue(*Connection(), QStringLiteral("SELECT ID FROM %1 WHERE ITEM_ID=%2 AND UNIT2_ID=%3")
                                                              .arg(StatementTable())
                                                              .arg(LookupID("ebtITEM_ID"))
                                                              .arg(unit2));
        if (found.isValid()) {
            MsgBox(QStringLiteral("Đơn vị quy đổi \"%1\" đã có.").arg(Edit("ebtUNIT2_ID")->text()), kErrorIcon);
            return false;
        }
    }
    return true;
}

bool TfrmUnitCalc::DoRecordData()
{
    // A conversion of an item not stored yet lives in the item's grid until the item is saved.
    if (LookupID("ebtITEM_ID") == 0)
        return true;
    return RunStatement(BuildStatement());
}
