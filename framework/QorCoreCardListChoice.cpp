// Showing the list and handing the chosen card or cards back to the opener.
#include "framework/QorCoreCardList.h"

#include "controls/QorSQLLookup.h"
#include "db/QorCardLinks.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "platform/dac/DataSet.h"

// Modal showing. It gives up with false when the base form's Execute left IsError set, and
// otherwise blocks in ShowModal. Only mrOk counts as a choice, so a list that DeleteChosen closes
// with mrAll also returns false here.
bool TfrmCoreCardList::Execute(QWidget *AParent, const QString &ASearchText)
{
    TfrmQorForm::Execute(AParent, ASearchText);
    if (IsError)
        return false;
    DoLoadInfoToIni();
    SearchText = ASearchText;
    DoUpdateSearchValue(ASearchText);
    CountSaved = 0;
    if (FShowCheckCol)
        TextToCheck();
    DoUpdateStatus(true);
    // The old parent and window flags are remembered because the list can be shown again later
    // from another place. Adding Qt::Dialog keeps it a window of its own; a plain reparent would
    // embed it in AParent.
    QWidget *previousParent = parentWidget();
    const Qt::WindowFlags flags = windowFlags();
    if (AParent && AParent != previousParent)
        setParent(AParent, flags | Qt::Dialog);
    const int result = ShowModal();
    // Same condition as before ShowModal, so the parent is put back exactly when it was changed.
    if (AParent && AParent != previousParent)
        setParent(previousParent, flags);
    return result == mrOk;
}

// For fsMDIChild the list is shown modeless and the result only says whether it became visible,
// not that something was chosen. Other styles go on to the modal overload, whose result does mean
// a choice.
bool TfrmCoreCardList::Execute(QWidget *AParent, TFormStyle AFormStyle, const QString &ASearchText)
{
    TfrmQorForm::Execute(AParent, AFormStyle, ASearchText);
    if (IsError)
        return false;
    SearchText = ASearchText;
    DoUpdateSearchValue(ASearchText);
    FFormStyle = AFormStyle;
    if (AFormStyle != fsMDIChild)
        return Execute(AParent, ASearchText);
    TQorCardButtonSet visible = QorCardButtons1->VisibleButtons();
    visible.insert(cbtRefresh);
    // Delete is offered only while no command type is set (ID zero or below); otherwise it is
    // taken out even if the set already held it.
    if (CardDetails().CommandInfo.COMMANDTYPE_ID <= 0)
        visible.insert(cbtDelete);
    else
        visible.remove(cbtDelete);
    QorCardButtons1->SetVisibleButtons(visible);
    QorCardRecord1->SetVisibleButtons({TQorCardRecord::cbtCancel});
    DoUpdateStatus(true);
    show();
    return isVisible();
}

// Decides the modal result first, then lets the earlier handler veto, and collects the chosen rows
// last, so a refused choice leaves the lists in CardDetails as they were.
void TfrmCoreCardList::DoSelectCommand(QObject *ASender, bool &ADefault)
{
    QVariantList prev;
    DoBeginExecute(prev);
    // The destructor hands the saved values back to DoEndExecute on every way out, the early
    // return below included.
    struct End
    {
        TfrmCoreCardList *f;
        QVariantList &p;
        ~End() { f->DoEndExecute(p); }
    } end{this, prev};
    if (!SelectButtonEnabled()) {
        ADefault = false;
        return;
    }
    const int id = GetCurrentID();
    // The id must be in CardDetails before CheckCardSelectable, which is given those details.
    CardDetails().ID = id;
    SetCardID(id);
    const int record = grd->RecordOfRow(grd->Row());
    if (FDataSet && FDataSet->RecordCount() > 0 && record >= 0) {
        if (!Connection()) {
            SetModalResult(mrOk);
        } else {
            const int nameField = FDataSet->FindFieldIndex(QStringLiteral("NAME"));
            const QString name = nameField >= 0 ? FDataSet->Cell(record, nameField).toString() : QString();
            // A non-zero answer is a refusal: ADefault goes false and the result back to mrNone,
            // so the list is not left with mrOk.
            if (CheckCardSelectable(*Connection(), CardDetails(), name, true) != 0) {
                ADefault = false;
                SetModalResult(mrNone);
            } else {
                SetModalResult(mrOk);
            }
        }
    } else {
        ADefault = false;
        SetModalResult(mrNone);
    }
    // The earlier handler runs after a refusal too, and can still cancel an accepted choice by
    // clearing ADefault.
    if (FPrevSelect)
        FPrevSelect(ASender, ADefault);
    if (ADefault && ModalResult() == mrOk) {
        UpdateCardDetailsInfo();
        DoAfterSelect();
    }
}

void TfrmCoreCardList::DoAfterSelect()
{
    if (OnAfterSelect)
        OnAfterSelect(this, CardDetails());
}

// Appends one row to the delimited lists. With a comma as TextDelimiter and ' as Quote, codes A1
// and B2 become 'A1','B2', while ids stay unquoted: 7,9.
void TfrmCoreCardList::CollectRow(TQorCardDetails &AInto, int ARow, bool AIsFirst)
{
    auto add = [&](QString &AList, int ACol, bool AQuoted) {
        // A negative column was not found or not wanted. Blank cells are skipped as well, so the
        // lists can differ in length and must not be matched by position.
        if (ACol < 0)
            return;
        const QString cell = grd->Cells(ACol, ARow);
        if (cell.isEmpty())
            return;
        if (!AList.isEmpty())
            AList += TextDelimiter;
        AList += AQuoted ? AInto.Quote + cell + AInto.Quote : cell;
    };
    if (ColIndexID >= 0) {
        const QVariant key = grd->CellValue(ColIndexID, ARow);
        const QString keyText = key.toString();
        if (!keyText.isEmpty()) {
            if (!AInto.ListIDs.isEmpty())
                AInto.ListIDs += TextDelimiter;
            AInto.ListIDs += keyText;
        }
        // The first row taken replaces the cursor row's id, which the caller had put there.
        if (AIsFirst)
            AInto.ID = key.toInt();
    }
    add(AInto.ListCODEs, ColIndexCode, true);
    add(AInto.TextDisplay, ColIndexText, true);
    add(AInto.ListNames, ColIndexName, true);
}

// Rebuilds the result from the grid in a copy and stores it with SetCardDetails at the end. Rows
// come from the checked or selected set; when none is taken, the current row stands in.
void TfrmCoreCardList::UpdateCardDetailsInfo()
{
    TQorCardDetails p = CardDetails();
    IsCheckAll = false;
    p.ListNames.clear();
    p.ListIDs.clear();
    p.ListCODEs.clear();
    p.TextDisplay.clear();
    CountChecked = 0;
    ColIndexID = ColIndexText = ColIndexCode = ColIndexName = -1;
    // With neither a check column nor two selected rows, ColIndexID stays -1 and the row walk
    // below is skipped.
    if (FShowCheckCol || grd->SelectedRowCount() >= 2)
        ColIndexID = grd->ColOfField(GetKeyFieldName());
    const int id = GetCurrentID();
    SetCardID(id);
    TQorSQLLookup *lookup = qobject_cast<TQorSQLLookup *>(Owner());
    const int record = grd->RecordOfRow(grd->Row());
    // Data set fields count from 0 and the grid is asked one further on: field 2 asks for column
    // 3. An index outside the data set gives -1, which CollectRow ignores.
    auto colOfFieldIndex = [this](int AFieldIndex) {
        return FDataSet && AFieldIndex >= 0 && AFieldIndex < FDataSet->FieldCount()
                   ? grd->DisplColIndex(AFieldIndex + 1)
                   : -1;
    };
    if (lookup && lookup->CodeFieldIndex >= 0)
        ColIndexCode = colOfFieldIndex(lookup->CodeFieldIndex);
    else
        ColIndexCode = grd->ColOfField(QStringLiteral("CODE"));
    if (lookup && lookup->DisplayFieldIndex >= 0)
        ColIndexText = colOfFieldIndex(lookup->DisplayFieldIndex);
    const int nameField = FDataSet ? FDataSet->FindFieldIndex(QStringLiteral("NAME")) : -1;
    if (nameField >= 0) {
        // When the lookup already displays NAME, no separate name column is collected; ListNames
        // is then copied from TextDisplay further down.
        if (!lookup)
            ColIndexName = grd->ColOfField(QStringLiteral("NAME"));
        else if (lookup->DisplayFieldIndex >= 0 && lookup->DisplayFieldIndex != nameField)
            ColIndexName = grd->ColOfField(QStringLiteral("NAME"));
    }
    auto fieldText = [&](int AField) {
        return record >= 0 && AField >= 0 && AField < FDataSet->FieldCount() ? FDataSet->Cell(record, AField).toString()
                                                                              : QString();
    };
    if (CardDetails().HasArrayResult && FDataSet && record >= 0) {
        // One "FIELD=value" entry for each field of the current row only, even when several rows
        // are checked.
        p.ArrayResult.clear();
        for (int f = 0; f < FDataSet->FieldCount(); ++f)
            p.ArrayResult.append(FDataSet->FieldDefs()[size_t(f)].name + u'=' + fieldText(f));
        p.HasArrayResult = true;
    }
    p.ID = id;
    if (FDataSet && FDataSet->HasField(QStringLiteral("BALANCE")))
        p.BALANCE = fieldText(FDataSet->FindFieldIndex(QStringLiteral("BALANCE"))).toDouble();
    p.Found = record >= 0;
    p.HasList = false;
    int taken = 0;
    if (ColIndexID >= 0 || grd->SelectedRowCount() > 1) {
        FTempCardDetails = p;
        taken = DoEnumGridRows(GetByCheckBox, [this](QObject *, TQorDBGrid *, int ARow, bool AIsFirst) {
            CollectRow(FTempCardDetails, ARow, AIsFirst);
        }, OnValidateRow);
        CountChecked = quint32(taken);
        // With 12 grid rows, 1 fixed row and 1 fixed footer, 10 taken rows mean all. A list of one
        // row does not count as all.
        IsCheckAll = taken >= 2 && taken == grd->RowCount() - grd->FixedRows() - grd->FixedFooters();
        if (taken > 0) {
            p = FTempCardDetails;
            p.HasList = !p.ListIDs.isEmpty();
            if (p.ListNames.isEmpty())
                p.ListNames = p.TextDisplay;
            else
                p.NAME = p.ListNames;
        }
    }
    if (IsCheckAll && lookup && !lookup->TextSelectAll.isEmpty() && taken > 1)
        p.TextDisplay = lookup->TextSelectAll;
    // NAME ends as the current row's name, while ListNames keeps the names of all rows taken.
    if (nameField >= 0)
        p.NAME = fieldText(nameField);
    // No row taken: the lists are filled from the current row and HasList stays false, which
    // DeleteChosen reads as a single record.
    if (taken == 0) {
        CountChecked = 1;
        p.ListIDs = QString::number(id);
        p.ListNames = p.NAME;
        p.TextDisplay = lookup && lookup->DisplayFieldIndex >= 0 ? fieldText(lookup->DisplayFieldIndex) : p.NAME;
    }
    const int codeField = FDataSet ? FDataSet->FindFieldIndex(QStringLiteral("CODE")) : -1;
    if (codeField >= 0)
        p.CODE = fieldText(codeField);
    else if (lookup && lookup->CodeFieldIndex >= 0)
        p.CODE = fieldText(lookup->CodeFieldIndex);
    if (!FShowCheckCol && grd->SelectedRowCount() <= 1 && id > 0)
        CountChecked = 1;
    p.IsCheckAll = IsCheckAll;
    p.CountChecked = int(CountChecked);
    SetCardDetails(p);
}
