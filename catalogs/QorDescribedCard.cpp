#include "catalogs/QorDescribedCard.h"

#include "util/QorFormat.h"
#include "catalogs/QorRowStamp.h"
#include "catalogs/vouchers/QorVoucherSqlValues.h"
#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorDateEdit.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMemo.h"
#include "controls/QorSpinEdit.h"
#include "controls/QorTextLimit.h"
#include "db/QorCodes.h"
#include "db/QorCopies.h"
#include "db/QorDBUtils.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/QorError.h"
#include "platform/dac/DataSet.h"
#include "shell/QorSessionInfo.h"
#include "util/SqlGuards.h"

#include <QEvent>
#include <QFontMetrics>
#include <QShowEvent>
#include <QLabel>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

constexpr int kControlLeft = 170; // the column of the controls when every label fits before it
constexpr int kLabelLeft = 12;
constexpr int kLabelGap = 4;      // between a label and its control, as the edit label keeps it
constexpr int kControlWidth = 380;
constexpr int kPageMargin = 12;   // kept right of the rightmost control of a page
constexpr int kRowHeight = 30;
constexpr int kMemoHeight = 58;

} // namespace

QString SqlNumberText(const QString &AText, const QString &ALabel)
{
    // Read with the separators the user types with, whatever the save writes with, and by the
    // number boxes' own strict reader: "1.5.0" is no number, never 150.
    if (AText.trimmed().isEmpty())
        return QStringLiteral("0");
    const std::optional<QString> text = StrictTypedNumberText(AText);
    if (!text)
        throw qor::Error(QStringLiteral("Giá trị \"%1\" của \"%2\" không phải là số.").arg(AText, ALabel));
    return *text;
}

namespace {

// DEC and RATE are words of the server's own: the statement quotes them.
QString ColumnInStatement(const QString &AColumn)
{
    if (AColumn == QLatin1String("DEC") || AColumn == QLatin1String("RATE"))
        return u'`' + AColumn + u'`';
    return AColumn;
}

TQorEdit *LookupEdit(QWidget *AControl) { return qobject_cast<TQorEdit *>(AControl); }

// The width a label's caption takes at the font, as the edit label measures it ("&" unshown).
int CaptionWidth(const QFont &AFont, const QString &ACaption)
{
    return QFontMetrics(AFont).boundingRect(QRect(0, 0, 1000, 255), Qt::TextShowMnemonic, ACaption).width();
}

// The column of the controls: past the widest label shown before a control, at the font the
// labels take, so that no label is cut at the left; the usual column when all of them fit.
int ControlColumn(const QFont &AFont, const std::vector<TQorCardField> &AFields)
{
    int widest = 0;
    for (const TQorCardField &field : AFields)
        if (field.Kind != TQorFieldKind::Check) // a check box carries its caption itself
            widest = qMax(widest, CaptionWidth(AFont, field.Label));
    return qMax(kControlLeft, kLabelLeft + widest + kLabelGap);
}

} // namespace

TfrmDescribedCard::TfrmDescribedCard(QWidget *AParent, const TQorCardDescription &ADescription)
    : TfrmCustomCard(AParent)
    , FDescription(ADescription)
{
    // A card without a designed caption carries the form's own name as its caption, which the
    // base replaces by the list caption of the card details.
    if (FDescription.Caption.isEmpty()) {
        setObjectName(QStringLiteral("frmDescribedCard"));
        setWindowTitle(objectName());
    } else {
        setWindowTitle(FDescription.Caption);
    }
    FPages = AddCardTabs(ClientArea(), "pclDetails");
    FProfilePage = AddTabPage(FPages, "tstProfile", QStringLiteral("THÔNG TIN CHUNG"));
    FControlLeft = ControlColumn(FProfilePage->font(), FDescription.Fields);
    for (const TQorCardPage &page : FDescription.Pages) {
        AddTabPage(FPages, page.Name.toLatin1().constData(), page.Caption);
        FPageTops.insert(page.Name, 12);
    }
    for (const TQorCardField &field : FDescription.Fields)
        FControls.insert(field.Name, BuildControl(field));
    int tallest = FNextTop;
    for (int top : std::as_const(FPageTops))
        tallest = qMax(tallest, top);
    resize(FControlLeft + kControlWidth + 50, tallest + 150);
}

void TfrmDescribedCard::showEvent(QShowEvent *AEvent)
{
    // Cards add controls and notes of their own beside the described ones: the card grows so
    // that each page holds them whole (before the window is fitted on the screen).
    if (isWindow() && !AEvent->spontaneous()) {
        int overflow = 0;
        for (int p = 0; p < FPages->count(); ++p) {
            QWidget *page = FPages->widget(p);
            for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(page))
                    overflow = qMax(overflow, child->geometry().right() + 1 + kPageMargin - page->width());
        }
        if (overflow > 0)
            resize(width() + overflow, height());
    }
    TfrmCustomCard::showEvent(AEvent);
}

QWidget *TfrmDescribedCard::Page(const QString &AName) const
{
    return AName.isEmpty() ? FProfilePage : FPages->findChild<QWidget *>(AName);
}

const TQorCardField *TfrmDescribedCard::Field(const QString &AName) const
{
    for (const TQorCardField &field : FDescription.Fields)
        if (field.Name == AName)
            return &field;
    return nullptr;
}

QWidget *TfrmDescribedCard::BuildControl(const TQorCardField &AField)
{
    QWidget *control = nullptr;
    int height = 24;
    QWidget *const page = Page(AField.Page);
    int &top = AField.Page.isEmpty() ? FNextTop : FPageTops[AField.Page];
    switch (AField.Kind) {
    case TQorFieldKind::Edit:
    case TQorFieldKind::Lookup:
    case TQorFieldKind::Number: {
        // A lookup has its button and its keys (F4, Ctrl+J, Ctrl+F3, a double-click), which open
        // its lists and a new card even while its catalog is empty.
        auto *edit = AField.Kind == TQorFieldKind::Lookup ? new TQorEditBtn(page) : new TQorEdit(page);
        edit->SetLabelCaption(AField.Label);
        edit->SetAllowEmpty(!AField.Required);
        edit->setPlaceholderText(AField.Placeholder);
        if (AField.Kind == TQorFieldKind::Number)
            edit->setAlignment(Qt::AlignRight);
        if (AField.Kind == TQorFieldKind::Lookup)
            edit->OnFound = [this, AField](QObject *, bool AFound) {
                if (AFound && !IsLoading && !AField.CopyOnFound.isEmpty())
                    CopyFromFound(AField);
            };
        control = edit;
        break;
    }
    case TQorFieldKind::Memo: {
        auto *memo = new TQorMemo(page);
        memo->SetLabelCaption(AField.Label);
        memo->SetAllowEmpty(!AField.Required);
        height = kMemoHeight;
        control = memo;
        break;
    }
    case TQorFieldKind::Check:
        control = new TQorCheckBox(AField.Label, page);
        break;
    case TQorFieldKind::Combo: {
        auto *combo = new TQorComboBox(page);
        combo->setEditable(true);
        combo->SetLabelCaption(AField.Label);
        combo->SetAllowEmpty(!AField.Required);
        control = combo;
        break;
    }
    case TQorFieldKind::Spin: {
        auto *spin = new TQorSpinEdit(page);
        spin->SetLabelCaption(AField.Label);
        control = spin;
        break;
    }
    case TQorFieldKind::Date: {
        auto *date = new TQorDateEdit(page);
        date->SetLabelCaption(AField.Label);
        control = date;
        break;
    }
    case TQorFieldKind::Time: {
        auto *time = new QTimeEdit(page);
        time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        auto *label = new QLabel(AField.Label, page);
        label->setGeometry(kLabelLeft, top + 4, FControlLeft - kLabelLeft - kLabelGap, 18);
        // A time picker has no change flag of its own: a change by the user makes the card dirty.
        connect(time, &QTimeEdit::timeChanged, this, [this] {
            if (!IsLoading && !NotDirty())
                SetIsDirty(true);
        });
        control = time;
        break;
    }
    }
    control->setObjectName(AField.Name);
    control->setToolTip(AField.Hint);
    const bool wide = AField.Kind == TQorFieldKind::Memo || AField.Kind == TQorFieldKind::Lookup ||
                      AField.Column == QLatin1String("NAME");
    control->setGeometry(FControlLeft, top, wide ? kControlWidth : kControlWidth / 2, height);
    if (!AField.Suffix.isEmpty()) {
        auto *suffix = new QLabel(AField.Suffix, page);
        suffix->setGeometry(control->geometry().right() + 6, top + 3, qMax(40, suffix->sizeHint().width()), 18);
    }
    top += height + (kRowHeight - 24);
    return control;
}

bool TfrmDescribedCard::FieldUsed(const TQorCardField &AField) const
{
    return !AField.OnlyWithCodeColumn || CardDetails().CardColumns.contains(ccCode);
}

QString TfrmDescribedCard::StatementTable() const
{
    return FDescription.Table.isEmpty() ? CardDetails().TABLENAME : FDescription.Table;
}

bool TfrmDescribedCard::DoSetConnectionToCtrls()
{
    if (FDescription.BaseSetup)
        TfrmCustomCard::DoSetConnectionToCtrls();
    for (const TQorCardField &field : FDescription.Fields) {
        QWidget *control = Control(field.Name);
        control->setVisible(FieldUsed(field) && !field.Hidden);
        if (field.Kind != TQorFieldKind::Lookup)
            continue;
        TQorSQLLookup *lookup = LookupEdit(control)->SQLLookup();
        lookup->SetConnection(Connection());
        lookup->SetCardType(field.LookupType);
        if (!field.LookupTable.isEmpty())
            lookup->SetTableName(field.LookupTable);
        if (!field.LookupSQL.isEmpty())
            lookup->SetSQL(field.LookupSQL);
        if (field.LookupCommand)
            lookup->CardDetails.CommandInfo.COMMAND_ID = field.LookupCommand;
        lookup->SetEnableSQLLookup(true);
        lookup->EnableCheck = true;
    }
    // Each described text takes no more than the column it is written to holds.
    if (Connection() && Connection()->Connected()) {
        QList<std::pair<QWidget *, QString>> texts;
        for (const TQorCardField &field : FDescription.Fields)
            if (field.Kind == TQorFieldKind::Edit || field.Kind == TQorFieldKind::Memo)
                texts.append({Control(field.Name), field.Column});
        LimitTextToColumns(*Connection(), StatementTable(), texts);
    }
    // The card with the code rule names the code control.
    if (FDescription.Code != TQorCodeRule::None)
        SetCodeControl(Control(QStringLiteral("edtCODE")));
    if (FDescription.Code == TQorCodeRule::OnNameExit)
        Control(QStringLiteral("edtNAME"))->installEventFilter(this);
    PresetLookups();
    if (QWidget *active = Control(FDescription.ActiveControl))
        active->setFocus();
    return true;
}

void TfrmDescribedCard::PresetLookups()
{
    for (const TQorCardField &field : FDescription.Fields) {
        if (field.Kind != TQorFieldKind::Lookup || field.Preset == 0)
            continue;
        const qint64 id = field.Preset == PresetCompanyCountry ? SessionInfo[lrCountryID].toLongLong() : field.Preset;
        if (id > 0)
            LookupEdit(Control(field.Name))->SQLLookup()->SetID(id);
    }
}

bool TfrmDescribedCard::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::FocusOut && AWatched == Control(QStringLiteral("edtNAME")) &&
        (!IsEdit() || CodeText().isEmpty()))
        Guarded([this] { ProposeCode(); });
    return TfrmCustomCard::eventFilter(AWatched, AEvent);
}

void TfrmDescribedCard::ProposeCode()
{
    if (!Connection())
        return;
    QString table = CardTableNames[CardDetails().CardType].toString();
    if (table.isEmpty())
        table = CardDetails().TABLENAME;
    SetCodeText(GetNewCardCode(*Connection(), table, QStringLiteral("CODE"), QString(), QString(), 8, -1));
}

void TfrmDescribedCard::CopyFromFound(const TQorCardField &AField)
{
    const qint64 id = LookupEdit(Control(AField.Name))->SQLLookup()->ID();
    // The box is checked again each time the focus leaves it: the row it still shows has given
    // its values already, and whatever the user typed since stays.
    if (id <= 0 || !Connection() || FCopiedFrom.value(AField.Name, 0) == id)
        return;
    FCopiedFrom.insert(AField.Name, id);
    const QString table = LookupEdit(Control(AField.Name))->SQLLookup()->TableName();
    QStringList columns;
    for (const QString &column : AField.CopyOnFound)
        columns << SqlIdent(column);
    auto row = ExecuteOrRaise(*Connection(), QStringLiteral("SELECT %1 FROM `%2` WHERE ID=%3")
                                                 .arg(columns.join(u','), SqlIdent(table))
                                                 .arg(id));
    if (row->IsEmpty())
        return;
    // A row without a value of its own proposes nothing: it never empties a box the user filled.
    for (const TQorCardField &target : FDescription.Fields)
        if (target.Kind == TQorFieldKind::Lookup && AField.CopyOnFound.contains(target.Column) &&
            row->FieldByName(target.Column).AsLargeInt() > 0)
            LookupEdit(Control(target.Name))->SQLLookup()->SetID(row->FieldByName(target.Column).AsLargeInt());
}

void TfrmDescribedCard::ClearField(const TQorCardField &AField)
{
    QWidget *control = Control(AField.Name);
    switch (AField.Kind) {
    case TQorFieldKind::Edit:
    case TQorFieldKind::Number:
        static_cast<TQorEdit *>(control)->clear();
        break;
    case TQorFieldKind::Lookup:
        LookupEdit(control)->SQLLookup()->SetID(0);
        LookupEdit(control)->clear();
        FCopiedFrom.remove(AField.Name);
        break;
    case TQorFieldKind::Memo:
        static_cast<TQorMemo *>(control)->clear();
        break;
    case TQorFieldKind::Check:
        static_cast<TQorCheckBox *>(control)->setChecked(false);
        break;
    case TQorFieldKind::Spin:
        static_cast<TQorSpinEdit *>(control)->setValue(0);
        break;
    case TQorFieldKind::Combo:
        static_cast<QComboBox *>(control)->setCurrentIndex(-1);
        static_cast<QComboBox *>(control)->setEditText(QString());
        break;
    case TQorFieldKind::Date:
        static_cast<TQorDateEdit *>(control)->SetText(QString());
        break;
    case TQorFieldKind::Time:
        break;
    }
}

void TfrmDescribedCard::DoClear()
{
    for (const TQorCardField &field : FDescription.Fields)
        if (!field.KeepOnClear)
            ClearField(field);
    if (FDescription.Code == TQorCodeRule::OnClear && !IsEdit())
        ProposeCode();
}

void TfrmDescribedCard::LoadField(const TQorCardField &AField)
{
    const dac::Field &value = RowData()->FieldByName(AField.Column);
    QWidget *control = Control(AField.Name);
    switch (AField.Kind) {
    case TQorFieldKind::Edit:
        static_cast<TQorEdit *>(control)->setText(value.AsString());
        break;
    case TQorFieldKind::Number:
        static_cast<TQorEdit *>(control)->setText(value.IsNull() ? QString() : TypedNumber(value.AsFloat(), AField.Decimals));
        break;
    case TQorFieldKind::Lookup:
        LookupEdit(control)->SQLLookup()->SetID(value.AsLargeInt());
        if (value.AsLargeInt() <= 0)
            LookupEdit(control)->clear();
        // A stored row keeps its own values: its chosen row has nothing left to give.
        if (!AField.CopyOnFound.isEmpty())
            FCopiedFrom.insert(AField.Name, value.AsLargeInt());
        break;
    case TQorFieldKind::Memo:
        static_cast<TQorMemo *>(control)->setPlainText(value.AsString());
        break;
    case TQorFieldKind::Check:
        static_cast<TQorCheckBox *>(control)->setChecked(value.AsInteger() == 1);
        break;
    case TQorFieldKind::Spin:
        static_cast<TQorSpinEdit *>(control)->setValue(value.AsInteger());
        break;
    case TQorFieldKind::Combo: {
        auto *combo = static_cast<QComboBox *>(control);
        combo->setCurrentIndex(combo->findText(value.AsString(), Qt::MatchFixedString));
        combo->setEditText(value.AsString());
        break;
    }
    case TQorFieldKind::Date:
        if (value.IsNull())
            static_cast<TQorDateEdit *>(control)->SetText(QString());
        else
            static_cast<TQorDateEdit *>(control)->SetValue(value.AsDateTime().date());
        break;
    case TQorFieldKind::Time:
        // A TIME column comes as its text "hh:mm:ss".
        static_cast<QTimeEdit *>(control)->setTime(
            value.IsNull() ? QTime(0, 0) : QTime::fromString(value.AsString().left(8), QStringLiteral("HH:mm:ss")));
        break;
    }
}

bool TfrmDescribedCard::DoLoadData()
{
    if (!IsEdit())
        return false;
    for (const TQorCardField &field : FDescription.Fields)
        if (FieldUsed(field))
            LoadField(field);
    return true;
}

QString TfrmDescribedCard::SqlValue(const TQorCardField &AField) const
{
    QWidget *control = Control(AField.Name);
    QString text;
    if (auto *edit = qobject_cast<TQorEdit *>(control))
        text = edit->text();
    else if (auto *memo = qobject_cast<TQorMemo *>(control))
        text = memo->toPlainText();
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        text = combo->currentText();
    switch (AField.Form) {
    case TQorValueForm::Text:
        return u'\'' + SqlEscape(text) + u'\'';
    case TQorValueForm::NullableText:
        return StrToSqlStr(text, true);
    case TQorValueForm::UpperText:
        return u'\'' + SqlEscape(text.toUpper()) + u'\'';
    case TQorValueForm::NullableUpper:
        return StrToSqlStr(text.toUpper(), true);
    case TQorValueForm::Id:
        return IntToSqlStr(quint32(LookupEdit(control)->SQLLookup()->ID()), false);
    case TQorValueForm::PlainId:
        return QString::number(qMax<qint64>(0, LookupEdit(control)->SQLLookup()->ID()));
    case TQorValueForm::Number:
        return SqlNumberText(text, AField.Label);
    case TQorValueForm::Integer:
        if (auto *spin = qobject_cast<TQorSpinEdit *>(control))
            return QString::number(spin->value());
        // A whole number typed into a number edit: an INT column takes no fraction.
        return QString::number(qRound64(SqlNumberText(text, AField.Label).toDouble()));
    case TQorValueForm::Flag:
        return static_cast<TQorCheckBox *>(control)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case TQorValueForm::Time:
        return TimeToSqlStr(static_cast<QTimeEdit *>(control)->time());
    case TQorValueForm::DateTime:
        // The box's own date, as it reads its text: a text it cannot read is refused there.
        return VoucherSqlDate(static_cast<TQorDateEdit *>(control)->Value());
    }
    return QString();
}

QString TfrmDescribedCard::StampClause() const
{
    const bool stamped = FDescription.Stamp == TQorStampRule::Always ||
                         (FDescription.Stamp == TQorStampRule::ByTable && HasRowStamp(StatementTable()));
    return stamped ? CardRowStamp(IsEdit(), RowData()) : QString();
}

QString TfrmDescribedCard::BuildStatement() const
{
    QStringList assignments;
    for (const TQorCardField &field : FDescription.Fields)
        if (!field.Column.isEmpty() && FieldUsed(field))
            assignments << ColumnInStatement(field.Column) + QStringLiteral(" = ") + SqlValue(field);
    QString sql = (IsEdit() ? QStringLiteral("UPDATE ") : QStringLiteral("INSERT INTO ")) + u'`' +
                  SqlIdent(StatementTable()) + QStringLiteral("` SET ") + assignments.join(u',') + StampClause() +
                  ExtraAssignments();
    if (IsEdit())
        sql += QStringLiteral(" WHERE ID=") + QString::number(const_cast<TfrmDescribedCard *>(this)->GetCardID());
    else
        sql += u' ';
    return sql;
}

bool TfrmDescribedCard::RunStatement(const QString &ASQL)
{
    TQorConnection *cnn = Connection();
    const int changed = cnn->ExecuteDirect(ASQL);
    if (!FDescription.NeedsRow)
        return true;
    // A stored row saved again unchanged within the same second is still found: the check counts
    // the rows the statement reached, not only those it changed.
    return IsEdit() ? cnn->RowsMatched() > 0 : changed > 0;
}

bool TfrmDescribedCard::DoRecordData()
{
    return RunStatement(BuildStatement());
}

void TfrmDescribedCard::DoTranCardDetailsCopy(QObject *ASender, bool &ADefault)
{
    TfrmCustomCard::DoTranCardDetailsCopy(ASender, ADefault);
    if (FDescription.Copy == TQorCopyRule::None)
        return;
    auto *name = ControlAs<TQorEdit>(QStringLiteral("edtNAME"));
    if (!name)
        return;
    QString table;
    if (FDescription.Copy == TQorCopyRule::UniqueSuffix) {
        table = CardTableNames[CardDetails().CardType].toString();
        if (table.isEmpty())
            table = CardDetails().TABLENAME;
    }
    NameTheCopy(name, table);
    ADefault = false;
}

void TfrmDescribedCard::NameTheCopy(TQorEdit *AName, const QString &AUniqueIn)
{
    QString copied = AName->text() + QStringLiteral(" - Copy");
    if (!AUniqueIn.isEmpty() && Connection())
        copied = GetUniqueName(*Connection(), copied, AUniqueIn);
    AName->setText(copied);
    AName->setFocus();
}
