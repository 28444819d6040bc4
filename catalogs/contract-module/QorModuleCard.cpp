/*
 * Runs a card from a field description and a set of rules: it loads a row into the controls,
 * proposes codes and writes the row back as one statement. DoSetConnectionToCtrls fixes the table
 * and the lookup columns that loading and saving then rely on. Whether the card is in edit mode
 * decides between updating its row and inserting a new one, and a copy works by switching that
 * mode off. The picture control exists only when the rules ask for it, so its pointer is tested
 * before use.
 */
#include "catalogs/contract-module/QorModuleCard.h"
#include "util/QorFormat.h"
#include "util/QorMessageTypes.h"

#include "controls/QorEdit.h"
#include "controls/QorImage.h"
#include "controls/QorMsgBox.h"
#include "db/QorCodes.h"
#include "db/QorDBUtils.h"
#include "framework/QorTransCard.h"
#include "catalogs/QorPictureSql.h"
#include "platform/dac/DataSet.h"
#include "shell/QorTransStamps.h"
#include "util/SqlGuards.h"

#include <QApplication>
#include <QLabel>

namespace {

constexpr int kPictureSide = 120;
constexpr int kCodeWidth = 8;
using namespace MsgType;

} // namespace

TfrmModuleCard::TfrmModuleCard(QWidget *AParent, const TQorCardDescription &ADescription,
                               const TQorModuleCardRules &ARules)
    : TfrmDescribedCard(AParent, ADescription)
    , FRules(ARules)
{
    if (FRules.Picture) {
        FPicture = new TQorImage(ProfilePage());
        FPicture->setObjectName(QStringLiteral("imgPIC"));
        FPicture->SetLabelCaption(QStringLiteral("Ảnh:"));
        FPicture->setToolTip(QStringLiteral("Nhấp chuột trái để chọn ảnh. Chấp chuột phải để xóa ảnh."));
        FPicture->setGeometry(170, NextTop(), kPictureSide, kPictureSide);
        AdvanceTop(kPictureSide + 6);
        resize(width(), height() + kPictureSide + 6);
    }
}

bool TfrmModuleCard::IsCodeLookup(const TQorCardField &AField)
{
    return AField.Kind == TQorFieldKind::Lookup && AField.LookupType == ctUnknown;
}

bool TfrmModuleCard::IsSupplierSideType(const QString &AType)
{
    return AType == QLatin1String("GK") || AType == QLatin1String("LD") || AType == QLatin1String("MB") ||
           AType == QLatin1String("DV");
}

void TfrmModuleCard::ShowSide(bool ASupplierSide, const QStringList &ASupplierParties, const QString &ACustomer)
{
    const QStringList customer{ACustomer};
    // The side being hidden is emptied too, so a party chosen before the side changed is not saved
    // with the row.
    for (const QString &name : ASupplierSide ? customer : ASupplierParties) {
        SetLookupCode(name, QString());
        Control(name)->hide();
    }
    for (const QString &name : ASupplierSide ? ASupplierParties : customer)
        Control(name)->show();
}

bool TfrmModuleCard::PartyMissing(bool ASupplierSide, const QStringList &ASupplierParties, const QString &ACustomer)
{
    // One party with a found row is enough; typed text that matches no row does not count.
    const QStringList parties = ASupplierSide ? ASupplierParties : QStringList{ACustomer};
    for (const QString &name : parties)
        if (Edit(name)->SQLLookup()->CardDetails.Found)
            return false;
    for (const QString &name : parties) {
        QWidget *w = Control(name);
        // isHidden asks about this control itself, whereas isVisible would also be false while the
        // page around it is not shown.
        if (!w->isHidden() && w->isEnabled()) {
            w->setFocus();
            break;
        }
    }
    MsgBox(QStringLiteral("Dữ liệu không được để trống."), kErrorIcon);
    return true;
}

bool TfrmModuleCard::DoSetConnectionToCtrls()
{
    // The card is found by its command; whoever opened it, it writes its own table.
    CardDetails().TABLENAME = StatementTable();
    CardDetails().CardType = ctUnknown;
    CardDetails().RecordWithCompany = false;
    if (TranCard()) {
        TranCard()->CardDetails.TABLENAME = StatementTable();
        TranCard()->CardType = ctUnknown;
    }
    // Runs after the card's table and type are set, so the base already sees them, and before the
    // lookup columns are chosen, so it cannot override them.
    TfrmDescribedCard::DoSetConnectionToCtrls();
    for (const TQorCardField &field : Description().Fields) {
        if (!IsCodeLookup(field))
            continue;
        // The list's second column is the code: it is both looked up and shown.
        TQorSQLLookup *lookup = Edit(field.Name)->SQLLookup();
        lookup->CodeFieldIndex = 1;
        lookup->DisplayFieldIndex = 1;
    }
    if (!FRules.CodeControl.isEmpty() && FRules.CheckCode)
        SetCodeControl(Control(FRules.CodeControl));
    return true;
}

QString TfrmModuleCard::GetNextCode()
{
    // The code edit's present text is tried first, so the moment of the call matters: DoClear
    // calls this after the base has cleared the card, a copy while the original's code still
    // stands there, which is taken and so leads to a new one.
    TQorEdit *code = FRules.CodeControl.isEmpty() ? nullptr : Edit(FRules.CodeControl);
    const QString wanted = code ? code->text() : QString();
    // An empty typed code has nothing to check and nothing to propose.
    if (!Connection() || FRules.CodeColumn.isEmpty() || (FRules.CodePrefix.isEmpty() && wanted.isEmpty()))
        return wanted;
    // A card whose codes are typed proposes, for a code already taken, that code followed by a
    // running number.
    const QString prefix = FRules.CodePrefix.isEmpty() ? wanted : FRules.CodePrefix;
    return GetNewCardCode(*Connection(), StatementTable(), FRules.CodeColumn, wanted, prefix, kCodeWidth, -1);
}

void TfrmModuleCard::DoGetNewCode(const QString &, QString &ACode)
{
    ACode = GetNextCode();
}

void TfrmModuleCard::DoClear()
{
    TfrmDescribedCard::DoClear();
    for (const TQorCardField &field : Description().Fields)
        if (field.Kind == TQorFieldKind::Number && !field.KeepOnClear)
            Edit(field.Name)->setText(TypedNumber(0, field.Decimals));
    if (FPicture) {
        FPicture->Clear();
        FPicture->SetIsDirty(false);
    }
    // An existing row keeps its code; only a new card with automatic codes gets a proposal.
    if (!IsEdit() && !FRules.CodePrefix.isEmpty() && !FRules.CodeControl.isEmpty())
        Edit(FRules.CodeControl)->setText(GetNextCode());
}

void TfrmModuleCard::SetLookupCode(const QString &AName, const QString &ACode)
{
    TQorEdit *edit = Edit(AName);
    // Comes before the text is tested, because a found code fills the edit and only one still
    // empty needs the raw code.
    edit->SQLLookup()->SetCODE(ACode);
    // A code no row of the catalog has any more stays shown, so that saving again keeps it.
    if (ACode.isEmpty())
        edit->clear();
    else if (edit->text().isEmpty())
        edit->setText(ACode);
}

void TfrmModuleCard::ShareRow(const QString &AMoved, const QString &AHost)
{
    QWidget *moved = Control(AMoved);
    // Read before the move, since the other controls are compared with the old place. A control 24
    // high at 100 gives a step of 30, so one at 130 moves up to 100. Both named controls need the
    // same parent, as positions are relative to it.
    const int freedTop = moved->y();
    const int step = moved->height() + 6;
    for (QWidget *w : moved->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != moved && w->y() > freedTop && !qobject_cast<QLabel *>(w))
            w->move(w->x(), w->y() - step);
    moved->move(Control(AHost)->pos());
    resize(width(), height() - step);
}

void TfrmModuleCard::LoadModuleField(const TQorCardField &AField)
{
    // A number the row does not hold shows as zero, as on a new card.
    if (AField.Kind == TQorFieldKind::Number && RowData()->FieldByName(AField.Column).IsNull()) {
        Edit(AField.Name)->setText(TypedNumber(0, AField.Decimals));
        return;
    }
    // Lookups stored as an ID are loaded like ordinary fields. The others take the column's text:
    // through SetLookupCode when they point to a module catalog, otherwise straight into the edit.
    if (AField.Kind != TQorFieldKind::Lookup || AField.Form == TQorValueForm::Id ||
        AField.Form == TQorValueForm::PlainId) {
        LoadField(AField);
        return;
    }
    const QString value = RowData()->FieldByName(AField.Column).AsString();
    if (IsCodeLookup(AField))
        SetLookupCode(AField.Name, value);
    else
        Edit(AField.Name)->setText(value);
}

bool TfrmModuleCard::DoLoadData()
{
    if (!IsEdit())
        return false;
    for (const TQorCardField &field : Description().Fields)
        if (!field.Column.isEmpty())
            LoadModuleField(field);
    if (FPicture) {
        FPicture->LoadField(RowData()->FieldByName(QStringLiteral("PIC")));
        FPicture->SetIsDirty(false);
    }
    return true;
}

QString TfrmModuleCard::BuildModuleStatement() const
{
    QStringList assignments;
    for (const TQorCardField &field : Description().Fields) {
        if (field.Column.isEmpty())
            continue;
        assignments << field.Column + QStringLiteral(" = ") + ModuleValue(field);
        // Fields without a column were skipped above, so an empty StatusAfter matches nothing and
        // no status is written. With MA_KM as StatusAfter, STATUS_ID = 3 follows directly after
        // the MA_KM assignment.
        if (field.Column == FRules.StatusAfter)
            assignments << QStringLiteral("STATUS_ID = 3");
    }
    // MySQL accepts SET in an INSERT too, so one assignment list serves both statements. The
    // picture part starts with a comma and so needs an assignment before it.
    QString sql = (IsEdit() ? QStringLiteral("UPDATE `") : QStringLiteral("INSERT INTO `")) + SqlIdent(StatementTable()) +
                  QStringLiteral("` SET ") + assignments.join(u',');
    if (!IsEdit())
        sql += GetRowStampSQL(CardDetails());
    // A picture is written only when the card holds one: a stored picture stays otherwise.
    if (FPicture && FPicture->HasPicture())
        sql += QStringLiteral(",PIC = ") + SqlPictureValue(FPicture->PictureBytes());
    sql += u' ';
    if (IsEdit())
        sql += QStringLiteral("WHERE ID=") + QString::number(const_cast<TfrmModuleCard *>(this)->GetCardID());
    return sql;
}

bool TfrmModuleCard::DoRecordData()
{
    return RunStatement(BuildModuleStatement());
}

void TfrmModuleCard::DoTranCardDetailsCopy(QObject *, bool &ADefault)
{
    // Set before the early return, so the default copy is turned off even when there is no saved
    // row to copy.
    ADefault = false;
    if (!IsEdit() || GetCardID() <= 0)
        return;
    RunBracketed([&] {
        // Nothing is written yet: with the card marked as new and its ID 0, the next save inserts
        // a row instead of updating the original.
        SetIsEdit(false);
        SetCardID(0);
        TQorEdit *code = FRules.CodeControl.isEmpty() ? nullptr : Edit(FRules.CodeControl);
        if (!code)
            return;
        if (FRules.CopyWithSuffix)
            code->setText(code->text() + QStringLiteral(" - Copy"));
        else
            code->setText(GetNextCode());
    });
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->setFocus();
}
