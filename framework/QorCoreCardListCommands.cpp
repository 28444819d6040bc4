// The list's commands: new, quick new, edit, delete, cancel and help, their shortcuts, the
// approval-status menu of voucher lists, and what the card forms opened from the list ask of it.
#include "framework/QorCoreCardList.h"
#include "util/QorMessageTypes.h"

#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorCardLinks.h"
#include "db/QorCostDelete.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCardButtons.h"
#include "framework/QorCardRecord.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorCustomCardForm.h"
#include "framework/QorListForms.h"
#include "framework/QorShortcutActions.h"
#include "framework/QorTransCard.h"
#include "framework/QorWriteGate.h"
#include "platform/dac/DataSet.h"
#include "platform/win/WinMessages.h"
#include "util/SqlGuards.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

using namespace MsgType;

const QString kNoTable = QStringLiteral("CardDetails.TABLENAME is empty.");
const QString kNotFound = QStringLiteral("Chương trình không tìm được đối tượng.");

// Counts the ids of a comma list, "3,8,12" giving 3. The empty case is answered first, since
// splitting an empty text still yields one piece.
int countIds(const QString &AIds)
{
    return IsEmptyIdList(AIds) ? 0 : int(SqlIdList(AIds).split(u',').size());
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Handlers and shortcuts

void TfrmCoreCardList::InstallCommandHandlers()
{
    // Once only: a second round would make the list's handlers their own predecessors.
    if (FHandlersInstalled)
        return;
    FHandlersInstalled = true;
    // The earlier handlers must be saved before the assignments below overwrite them. The list's
    // commands call them by these members, so an opener's handler still gets its say.
    FPrevSelect = TransCard->OnSelect;
    FPrevRefresh = TransCard->OnRefresh;
    FPrevNew = TransCard->OnNew;
    FPrevNewEasy = TransCard->OnNewEasy;
    FPrevEdit = TransCard->OnEdit;
    FPrevDelete = TransCard->OnDelete;
    FPrevCancel = TransCard->OnCancel;
    FPrevHelp = TransCard->OnHelp;
    TransCard->OnSelect = [this](QObject *s, bool &d) { DoSelectCommand(s, d); };
    TransCard->OnRefresh = [this](QObject *s, bool &d) { DoRefreshCommand(s, d); };
    TransCard->OnNew = [this](QObject *s, bool &d) { DoNewCommand(s, d); };
    TransCard->OnNewEasy = [this](QObject *s, bool &d) { DoNewEasyCommand(s, d); };
    TransCard->OnEdit = [this](QObject *s, bool &d) { DoEditCommand(s, d); };
    TransCard->OnDelete = [this](QObject *s, bool &d, bool &deleted) { DoDeleteCommand(s, d, deleted); };
    TransCard->OnCancel = [this](QObject *s, bool &d) { DoCancelCommand(s, d); };
    TransCard->OnHelp = [this](QObject *s, bool &d) { DoHelpCommand(s, d); };
}

// Makes one shortcut action for each card button that has keys, and does nothing when the actions
// already exist.
void TfrmCoreCardList::DoCreateActions()
{
    if (!Actions.isEmpty())
        return;
    for (int i = 0; i < CardButtonCount; ++i) {
        const QString keys = CardButtonShortCuts[i].toString();
        // Esc is the form's own key.
        if (keys.isEmpty() || i == cbtCancel)
            continue;
        // The callback needs the action that AddShortcutAction has yet to return, so it captures a
        // shared slot that is filled right after the call.
        auto self = std::make_shared<QAction *>(nullptr);
        QAction *action = AddShortcutAction(this, keys, [this, self] { DoActionExecute(*self); });
        *self = action;
        // The button's index travels in the action's data; DoActionExecute casts it back to the
        // button type.
        action->setData(i);
        Actions.append(action);
    }
}

void TfrmCoreCardList::DoActionExecute(QAction *ASender)
{
    if (!ASender)
        return;
    const auto type = static_cast<TQorCardButtonType>(ASender->data().toInt());
    // A shortcut acts through its button, so whatever disables the button also blocks the key.
    if (QorCardButtons1->Button(type)->isEnabled())
        QorCardButtons1->ClickButton(type);
}

void TfrmCoreCardList::FocusSelectButton()
{
    QPushButton *select = QorCardRecord1->RecordButton();
    // Focus moves only to a button that can take it; otherwise it stays where it was.
    if (select->isEnabled() && select->isVisible())
        select->setFocus();
}

// ------------------------------------------------------------------------------------------------
// New

TQorCustomCardDetailsForm *TfrmCoreCardList::DetailsLauncher() const
{
    // The list's own card form comes first, then the one of the lookup that owns the list. Null
    // means no card can be opened, and the callers return quietly.
    if (auto *own = qobject_cast<TQorCustomCardDetailsForm *>(CardDetailsForm))
        return own;
    if (TQorSQLLookup *lookup = qobject_cast<TQorSQLLookup *>(Owner()))
        return dynamic_cast<TQorCustomCardDetailsForm *>(lookup->CardDetailsForm);
    return nullptr;
}

void TfrmCoreCardList::DoNewCommand(QObject *ASender, bool &ADefault)
{
    RunNewCommand(FPrevNew, ASender, false, ADefault);
}

// RunNewCommand's true only says that the command was not vetoed; Found says that a card was
// really saved. Both are needed before the list closes with mrOk.
void TfrmCoreCardList::DoNewEasyCommand(QObject *ASender, bool &ADefault)
{
    // The card just made is the choice.
    if (RunNewCommand(FPrevNewEasy, ASender, true, ADefault) && CardDetails().Found)
        SetModalResult(mrOk);
}

// The part shared by new and quick new: the earlier handler first, then the card form. It returns
// false only when that handler cleared ADefault.
bool TfrmCoreCardList::RunNewCommand(const TOnClickButton &APrevious, QObject *ASender, bool AIsEasyNew,
                                     bool &ADefault)
{
    if (APrevious)
        APrevious(ASender, ADefault);
    if (!ADefault)
        return false;
    IsLoading = true;
    // Clears IsLoading on return and on an exception alike, so a failing card form cannot leave
    // the list marked as loading.
    struct Off
    {
        bool &f;
        ~Off() { f = false; }
    } off{IsLoading};
    // Cleared beforehand because DoTransCardNew has early exits; a true left from an earlier
    // choice would make quick new close the list with the old card.
    CardDetails().Found = false;
    DoTransCardNew(ASender, AIsEasyNew, ADefault);
    return true;
}

void TfrmCoreCardList::DoTransCardNew(QObject *ASender, bool AIsEasyNew, bool &ADefault)
{
    // The last chance to stop before any card form is looked up.
    DoBeforeNew(ADefault);
    if (!ADefault)
        return;
    if (CardDetails().TABLENAME.isEmpty()) {
        MsgBox(kNoTable, kError);
        return;
    }
    TQorCustomCardDetailsForm *launcher = DetailsLauncher();
    if (!launcher)
        return;
    // A launcher borrowed from the lookup is kept, so the next DetailsLauncher call finds it at
    // once.
    if (!CardDetailsForm)
        CardDetailsForm = launcher;
    // From here the command counts as handled; the exits above leave ADefault true.
    ADefault = false;
    TQorSQLLookup *lookup = qobject_cast<TQorSQLLookup *>(Owner());
    // The launcher gets its parameters before Execute. A new card has no row to pass, hence the
    // null query and card ID 0.
    launcher->GetParams(this, lookup ? static_cast<QObject *>(lookup) : this, Connection(), nullptr, CardDetails(),
                        false, 0, false);
    const bool saved = launcher->Execute(this, AIsEasyNew, NotShowModal, false);
    // Adds to what this showing saved before: 1 earlier save and 2 new ones make 3.
    CountSaved += launcher->CountSaved();
    CardDetails().ID = int(launcher->CardDetails.ID);
    CardDetails().Found = saved;
    // Quick new stops here, since DoNewEasyCommand closes the list once the card is saved; a
    // refresh or focus change would serve nothing.
    if (AIsEasyNew)
        return;
    // A card form that did not refresh the list itself leaves it to the list.
    if (launcher->CountSaved() > 0 && !launcher->AllowUpdateList)
        DoCustomRefresh(ASender, true);
    if (saved)
        FocusSelectButton();
}

// ------------------------------------------------------------------------------------------------
// Edit

void TfrmCoreCardList::DoEditCommand(QObject *ASender, bool &ADefault)
{
    const QString keyField = GetKeyFieldName();
    if (FPrevEdit)
        FPrevEdit(ASender, ADefault);
    if (!ADefault)
        return;
    // A list that knows only its card type takes the table name from the type's entry in
    // CardTableNames.
    if (CardDetails().TABLENAME.isEmpty() && CardDetails().CardType != ctUnknown)
        CardDetails().TABLENAME = CardTableNames[CardDetails().CardType].toString();
    const int id = GetCurrentID();
    std::unique_ptr<TQorQuery> query;
    // Without a table name there is nothing to read, and DoBeforeEdit below gets a null query.
    if (!CardDetails().TABLENAME.isEmpty()) {
        const QString sql = QStringLiteral("SELECT * FROM `") + SqlIdent(CardDetails().TABLENAME) +
                            QStringLiteral("` WHERE ID = ") + QString::number(id);
        Execute(sql, nullptr, &query);
    }
    bool allow = true;
    DoBeforeEdit(ASender, query.get(), allow, CardDetails());
    if (!allow) {
        ADefault = false;
        return;
    }
    if (CardDetails().TABLENAME.isEmpty()) {
        MsgBox(kNoTable, kError);
        return;
    }
    // Also reached when the row was deleted after the list was read.
    if (!query || query->RecordCount() == 0) {
        MsgBox(kNotFound, kError);
        return;
    }
    TQorCustomCardDetailsForm *launcher = DetailsLauncher();
    if (!launcher)
        return;
    ADefault = false;
    TQorSQLLookup *lookup = qobject_cast<TQorSQLLookup *>(Owner());
    query->First();
    const int keyIndex = query->FindFieldIndex(keyField);
    // The key comes from the fresh row; if the query has no such field, the id of the grid's
    // current row is used.
    const qint64 cardID = keyIndex >= 0 ? query->Cell(0, keyIndex).toLongLong() : id;
    launcher->GetParams(this, lookup ? static_cast<QObject *>(lookup) : this, Connection(), query.get(), CardDetails(),
                        true, cardID, false);
    // Unlike a new card, an edit starts the count again, so CountSaved afterwards holds this
    // edit's saves alone.
    CountSaved = 0;
    // A modeless card form keeps the row it shows; a modal one is done with it on return.
    if (NotShowModal)
        query.release();
    const bool saved = launcher->Execute(this, false, NotShowModal, NotShowModal);
    CountSaved += launcher->CountSaved();
    if (launcher->CountSaved() > 0) {
        if (launcher->AllowUpdateList)
            DoCustomRefresh(ASender, false);
        // Puts the cursor back on the edited card, since a refresh may have moved it.
        FindRecord(id);
    }
    if (saved)
        FocusSelectButton();
}

// ------------------------------------------------------------------------------------------------
// Delete

void TfrmCoreCardList::DoDeleteCommand(QObject *ASender, bool &ADefault, bool &ADeleted)
{
    // The row is noted before anything runs, because FindRecord and the removal of rows both move
    // the cursor.
    const int rememberedRow = grd->Row();
    RunBracketed([&] { DeleteChosen(ASender, ADefault, ADeleted, rememberedRow); });
}

// Goes through the earlier handler, the checks on the current card, the set of ids, a first gate
// check, the user's answer and then the gated delete. Each step can end it with nothing deleted;
// exceptions end in the message at the bottom.
void TfrmCoreCardList::DeleteChosen(QObject *ASender, bool &ADefault, bool &ADeleted, int ARememberedRow)
{
    try {
        if (FPrevDelete)
            FPrevDelete(ASender, ADefault, ADeleted);
        if (!ADefault)
            return;
        const int record = grd->RecordOfRow(grd->Row());
        // The cursor may stand on a row with no record behind it, such as a header or an empty
        // grid.
        if (!ClientDataSet1() || ClientDataSet1()->RecordCount() == 0 || record < 0) {
            MsgBox(kNotFound, kError);
            return;
        }
        if (CardDetails().TABLENAME.isEmpty()) {
            MsgBox(kNoTable, kError);
            return;
        }
        const int id = GetCurrentID();
        CardDetails().ID = id;
        const int nameField = ClientDataSet1()->FindFieldIndex(QStringLiteral("NAME"));
        const QString name = nameField >= 0 ? ClientDataSet1()->Cell(record, nameField).toString() : QString();
        if (!Connection())
            return;
        // The current card must pass this check even when other rows are checked; a refusal stops
        // the whole delete.
        if (CheckCardSelectable(*Connection(), CardDetails(), name, true) != 0) {
            ADefault = false;
            SetModalResult(mrNone);
            return;
        }
        // The order matters: the cursor is set on the card first, because UpdateCardDetailsInfo
        // reads the current row and sets HasList, ListIDs and CountChecked, which decide the
        // question below.
        FindRecord(id);
        UpdateCardDetailsInfo();

        QString ids;
        QString question;
        // One record is meant when no list was built, or when there is neither a check column nor
        // a second selected row.
        if (!CardDetails().HasList || (!ShowCheckCol() && grd->SelectedRowCount() <= 1)) {
            ids = QString::number(id);
            question = QStringLiteral("Bạn có muốn xóa đối tượng đang chọn không?");
        } else {
            // Every checked row is named, also when they are all the table's rows: rows another
            // user adds meanwhile are not the user's to delete.
            ids = CardDetails().ListIDs;
            question = QStringLiteral("Bạn có muốn xóa %1 đối tượng đang chọn không?").arg(CountChecked);
        }
        // The rows go through the same gate as a card's delete: the rights, each row's lock and the
        // table's own checks; when none may go, the card's message and nothing asked.
        if (DoRefuseDelete())
            return;
        // This first check only decides whether asking makes sense. A partly allowed set goes on,
        // and the gate is asked again for the full list.
        const TQorWriteVerdict verdict = CheckWrite(*Connection(), WriteRequest(TQorWriteAction::Delete, ids));
        if (verdict.Allowed.isEmpty()) {
            ShowRefusal(verdict);
            return;
        }
        if (MsgBox(question, win::MB_YESNO | win::MB_ICONWARNING) != win::IDYES)
            return;

        // Counted from the list the user agreed to, so the message can tell how many rows stayed.
        const int asked = countIds(ids);
        // Asked again inside the delete's transaction, the rows read FOR UPDATE: a lock set or a
        // voucher linked meanwhile holds its row, and only what passed there is deleted.
        int deleted = 0;
        TQorWriteVerdict written;
        RunGatedWrite(
            *Connection(), WriteRequest(TQorWriteAction::Delete, ids), TQorGatePass::AnyPassed,
            [&](const TQorWriteVerdict &APassed) {
                // Set again before each run of the delete, since DeleteRows takes a false to mean
                // that DoDeleteRecords did the work itself.
                ADefault = true;
                // Only the ids that passed inside the transaction are deleted, not the list asked
                // about.
                deleted = DeleteRows(IdListText(APassed.Allowed), ADefault);
                return deleted > 0;
            },
            &written);
        if (written.Allowed.isEmpty())
            return;
        QString suffix;
        // With 5 asked and 3 deleted, the message adds that 2 could not be deleted.
        if (deleted < asked)
            suffix = QStringLiteral("\r\n") + QString::number(asked - deleted) +
                     QStringLiteral(" đối tượng không xóa được nguyên nhân có thể nhóm của user đăng nhập bị giới hạn "
                                    "quyền.");
        if (deleted > 0)
            MsgBox(QStringLiteral("Có %1 đối tượng đã bị xóa khỏi CSDL.").arg(deleted) + suffix, kWarning);
        else
            MsgBox(QStringLiteral("Không đối tượng nào được xóa khỏi CSDL.") + suffix, kError);
        ADeleted = deleted > 0;
        if (!ADeleted)
            return;
        ++CountSaved;
        // A modal chooser closes, so that its lookup reads its list again.
        SetModalResult(mrAll);
        IsLoading = true;
        struct Off
        {
            bool &f;
            ~Off() { f = false; }
        } off{IsLoading};
        // An unpaged grid just hides the deleted rows. A paged one is read again, but only as an
        // MDI child, because a modal list is closing with mrAll.
        if (!grd->PageMode()) {
            RemoveDeletedRows();
        } else if (FormStyle() == fsMDIChild) {
            bool d = true;
            DoRefreshCommand(ASender, d);
        }
        // Keeps the cursor near its old place: with 1 fixed row, 6 rows left and old row 10, the
        // bounds are 1 to 6 and row 6 is chosen. An empty grid is skipped, as its upper bound
        // would fall below the lower.
        if (grd->DataRowCount() > 0)
            grd->SetRow(qBound(grd->FixedRows(), ARememberedRow, grd->FixedRows() + grd->DataRowCount() - 1));
    } catch (const std::exception &e) {
        // Passwords are masked before the error text is built, since database errors can quote
        // connection details.
        MsgBox(TfrmCustomCard::DeleteErrorText(TfrmCustomCard::MaskPasswords(QString::fromUtf8(e.what()))),
               win::MB_HELP | win::MB_ICONERROR);
    }
}

// Returns the number of rows deleted. DoDeleteRecords goes first; when it clears ADefault its
// count stands and no SQL is built here.
int TfrmCoreCardList::DeleteRows(const QString &AIds, bool &ADefault)
{
    int deleted = DoDeleteRecords(AIds, ADefault);
    if (!ADefault)
        return deleted;
    // An empty list would make "IN ()", which is not valid SQL, so it ends as 0 rows.
    if (IsEmptyIdList(AIds))
        return 0;
    const QString where = QStringLiteral(" WHERE ID IN (") + SqlIdList(AIds) + QStringLiteral(");");
    // Voucher headers go through DeleteVouchers instead of a plain DELETE. The comparison ignores
    // case, so differently written table names take the same path.
    if (CardDetails().TABLENAME.compare(QStringLiteral("tblinvoiceheader"), Qt::CaseInsensitive) == 0)
        return DeleteVouchers(*Connection(), where, true);
    return ExecuteDirect(QStringLiteral("DELETE FROM `") + SqlIdent(CardDetails().TABLENAME) + QStringLiteral("` ") +
                         where);
}

void TfrmCoreCardList::RemoveDeletedRows()
{
    // The rows that were deleted leave the list without reading it again.
    QSet<int> gone;
    const QStringList ids = CardDetails().ListIDs.split(TextDelimiter, Qt::SkipEmptyParts);
    for (const QString &id : ids)
        gone.insert(id.trimmed().toInt());
    // With no id list, the single current card is the one to take out.
    if (gone.isEmpty())
        gone.insert(CardDetails().ID);
    dac::DataSet *data = ClientDataSet1();
    const int keyField = data->FindFieldIndex(GetKeyFieldName());
    // Without the key field no row can be matched, so the grid is left as it is.
    if (keyField < 0)
        return;
    QSet<int> records;
    // Turns ids into record numbers, as the grid's filter is asked by record and not by id.
    for (int r = 0; r < data->RecordCount(); ++r) {
        if (gone.contains(data->Cell(r, keyField).toInt()))
            records.insert(r);
    }
    // The filter owns a copy of the set, because the grid goes on calling it after this method has
    // returned. The records stay in the data set and are only hidden.
    grd->SetRecordFilter([records](int ARecord) { return !records.contains(ARecord); });
}

// ------------------------------------------------------------------------------------------------
// Cancel and help

void TfrmCoreCardList::DoCancelCommand(QObject *ASender, bool &ADefault)
{
    // The earlier handler can keep the list open by clearing ADefault.
    if (FPrevCancel)
        FPrevCancel(ASender, ADefault);
    if (ADefault)
        close();
}

// A tab separates each key from its meaning, and the lines are joined for one message box. The
// keys are fixed text here, so a change in CardButtonShortCuts must be repeated by hand.
QString TfrmCoreCardList::HelpText()
{
    const QString t = QStringLiteral("\t");
    const QStringList lines = {
        QStringLiteral("(*) CÁCH TÌM & LỌC DỮ LIỆU (FILTER):"),
        QStringLiteral("Muốn lọc (Filter giống Excel): Phải tick chọn nút \"Lọc\" phía đỉnh góc phải để khởi hoạt chức "
                       "năng lọc và sắp xếp"),
        QStringLiteral("Chọn cột cần lọc (F4) hoặc lọc với <<TẤT CẢ>>. Các cách lọc có thể sử dụng như sau:"),
        QStringLiteral(" - Nhập giá trị bất kỳ để lọc, chương trình lọc theo cách gần đúng"),
        QStringLiteral(" - Nếu lọc chuỗi thì có thể sử dụng các ký tự \"*\", \"?\". Ví dụ bạn gõ *hàng* máy sẽ lọc các "
                       "dữ liệu chứa từ \"hàng\""),
        QStringLiteral(" - Nếu giá trị lọc là con số trên một cột xác định thì phải chọn cột để lọc (F4) dùng các toán "
                       "tử so sánh: >, >=, <, <=, ! (khác),= , & (và), | (hoặc)"),
        QStringLiteral("   Ví dụ:"),
        t + QStringLiteral(">20 & <50 (lọc số lượng lớn hơn 20 VÀ nhỏ hơn 50)"),
        t + QStringLiteral("<10 | >50 (nhỏ hơn 10 HOẶC lớn hơn 50)."),
        QStringLiteral("(*) CÁC PHÍM TẮT:"),
        QStringLiteral("F4") + t + QStringLiteral("Chọn cột cần lọc"),
        QStringLiteral("ALT+L") + t + QStringLiteral("Bật/tắt chế độ lọc - Filter"),
        QStringLiteral("ALT+C") + t + QStringLiteral("Xóa điều kiện lọc"),
        QStringLiteral("ALT+K") + t + QStringLiteral("Chọn cột tìm kiếm"),
        QStringLiteral("CTRL+ALT+K") + t + QStringLiteral("Con trỏ tìm kiếm"),
        QStringLiteral("SẮP XẾP") + t + QStringLiteral("Nhấp chuột vào tên cột muốn sắp xếp tăng dần hoặc giảm dần"),
        QStringLiteral("ENTER+ENTER") + t +
            QStringLiteral("(hai lần nhấn ENTER) để chọn đối tượng - Tương đương nhấn nút \"Chọn\""),
        QStringLiteral("ENTER") + t + QStringLiteral("Tại mục \"Tìm kiếm\" sẽ tìm và lọc ngay"),
        QStringLiteral("CTRL+M") + t + QStringLiteral("Hiển thị (hoặc không) cột cho phép chọn nhiều đối tượng (dòng)"),
        QStringLiteral("F6") + t + QStringLiteral("Hiển thị (hoặc không) những dòng được chọn \"show checked only)"),
        QStringLiteral("F7") + t + QStringLiteral("Ẩn (hoặc không) những dòng được chọn (hide checked)"),
        QStringLiteral("CTRL+F") + t + QStringLiteral("Hiển thị (hoặc không) thanh tìm kiếm dưới đáy danh sách"),
        QStringLiteral("CTRL+ALT+F") + t + QStringLiteral("Lọc nhiều điều kiện cho các chứng từ"),
        QStringLiteral("F2") + t + QStringLiteral("Sửa đối tượng"),
        QStringLiteral("F3") + t + QStringLiteral("Tạo mới"),
        QStringLiteral("F5") + t + QStringLiteral("Cập nhật lại danh sách (Refresh)"),
        QStringLiteral("F8") + t + QStringLiteral("Xóa đối tượng đang chọn"),
        QStringLiteral("F9") + t + QStringLiteral("In/Print đối tượng đang chọn (mở)"),
        QStringLiteral("F1") + t + QStringLiteral("Hướng dẫn sử dụng"),
        QStringLiteral("ESC") + t + QStringLiteral("Đóng cửa sổ đang mở"),
        QStringLiteral("CTRL+SH+C") + t + QStringLiteral("Đóng tất cả cửa sổ"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

void TfrmCoreCardList::DoHelpCommand(QObject *ASender, bool &ADefault)
{
    if (FPrevHelp)
        FPrevHelp(ASender, ADefault);
    // An opener with its own help clears ADefault, and this text is not shown.
    if (ADefault)
        MsgBox(HelpText(), kInformation, QStringLiteral("TRỢ GIÚP"));
}

// ------------------------------------------------------------------------------------------------
// Approval status

void TfrmCoreCardList::SetupApproveStatus()
{
    // Values set beforehand are kept. The table name has to be settled first, because the default
    // query below is built from it.
    if (StatusTable.isEmpty())
        StatusTable = QStringLiteral("tblstatus");
    if (StatusField.isEmpty())
        StatusField = QStringLiteral("STATUS_ID");
    if (StatusSQL.isEmpty())
        StatusSQL = QStringLiteral("SELECT ID, NAME FROM ") + StatusTable + QStringLiteral(" ORDER BY ID");
    if (!Connection() || !DoSetupApproveStatus())
        return;
    std::unique_ptr<TQorQuery> statuses;
    Execute(StatusSQL, nullptr, &statuses);
    // On an empty menu this is null, and QMenu then appends the separator instead of inserting it
    // before something.
    QAction *top = mpExport->actions().value(0);
    QAction *separator = new QAction(mpExport);
    separator->setSeparator(true);
    mpExport->insertAction(top, separator);
    top = separator;
    if (!statuses)
        return;
    const int idField = statuses->FindFieldIndex(QStringLiteral("ID"));
    const int nameField = statuses->FindFieldIndex(QStringLiteral("NAME"));
    for (int r = 0; r < statuses->RecordCount(); ++r) {
        auto *item = new QAction(statuses->Cell(r, nameField).toString(), mpExport);
        // The status id rides in the action and is read back by DoApproveStatus.
        item->setData(statuses->Cell(r, idField).toInt());
        // Without the approval right the statuses are visible but cannot be picked.
        item->setEnabled(CardDetails().RightDetails.APPROVAL);
        // The slot runs inside Guarded, and the item is captured because triggered does not say
        // which action sent it.
        connect(item, &QAction::triggered, this, [this, item] { Guarded([&] { DoApproveStatus(item); }); });
        // Each goes on top: the statuses show in descending order above the separator.
        mpExport->insertAction(top, item);
        top = item;
    }
}

void TfrmCoreCardList::DoApproveStatus(QAction *ASender)
{
    // Brings ListIDs up to date with the rows checked now; the request below is built from it.
    UpdateCardDetailsInfo();
    if (!Connection())
        return;
    // A status is a write: the approval right, each voucher's lock and its period's.
    // Asked again inside the change's transaction, the vouchers read FOR UPDATE; the statuses
    // of all that passed are written there as one change.
    int changed = 0;
    TQorWriteVerdict written;
    RunGatedWrite(
        *Connection(), WriteRequest(TQorWriteAction::Approval, CardDetails().ListIDs), TQorGatePass::AnyPassed,
        [&](const TQorWriteVerdict &APassed) {
            // The status is written only for the vouchers that passed the gate, which may be fewer
            // than were checked.
            changed = DoRecordStatus(ASender->data().toInt(), IdListText(APassed.Allowed));
            return changed > 0;
        },
        &written);
    if (written.Allowed.isEmpty())
        return;
    if (changed > 0) {
        // Recreating the grid loses the cursor, so its row is kept and then bounded to the data
        // rows, as after a delete.
        const int row = grd->Row();
        DoRecreateGrid();
        if (grd->DataRowCount() > 0)
            grd->SetRow(qBound(grd->FixedRows(), row, grd->FixedRows() + grd->DataRowCount() - 1));
    }
    MsgBox(QStringLiteral("Có %1 phiếu đã được thực hiện.").arg(changed), kInformation, ASender->text());
}

// Builds the gate's question for both deletes and status changes, so that both are judged by the
// same card, user and options.
TQorWriteRequest TfrmCoreCardList::WriteRequest(TQorWriteAction AAction, const QString &AIDs)
{
    TQorWriteRequest request;
    request.Action = AAction;
    // A copy: filling in the user below does not touch the list's own details.
    request.Card = CardDetails();
    // User ID 0 means that the card carries no user, and the list's own user is taken.
    if (request.Card.UserDetails.UserID == 0)
        request.Card.UserDetails = UserDetails;
    request.IDs = IdsOfList(AIDs);
    request.ApprovalPassesRecordLock = CheckApprovalAndRight;
    // Called last, so what it sets overrides the values above.
    DoFillWriteRequest(request);
    return request;
}

int TfrmCoreCardList::DoRecordStatus(int AStatusID, const QString &AIDs)
{
    // No ids means no statement; the caller sees 0 changed.
    if (IsEmptyIdList(AIDs))
        return 0;
    // All four values go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a value is not taken for a placeholder. Status 3 for ids 7 and 9 ends in "=3
    // WHERE ID IN (7,9)".
    return ExecuteDirect(QStringLiteral("UPDATE %1 SET %2=%3 WHERE ID IN (%4)")
                             .arg(SqlIdent(CardDetails().TABLENAME), SqlIdent(StatusField), QString::number(AStatusID),
                                  SqlIdList(AIDs)));
}

// ------------------------------------------------------------------------------------------------
// Keys, activation and closing

void TfrmCoreCardList::grdKeyDown(QKeyEvent *AEvent, bool &AHandled)
{
    if (!EnableEvents())
        return;
    // Space toggles the check box of a data row only while the check column shows; otherwise the
    // key is left to the grid.
    if (AEvent->key() == Qt::Key_Space && ShowCheckCol() && grd->IsDataRow(grd->Row())) {
        // Check states are kept by real row, which can differ from the displayed row when rows are
        // hidden.
        const int real = grd->RealRowIndex(grd->Row());
        grd->SetCheckBoxState(0, real, !grd->GetCheckBoxState(0, real));
        AHandled = true;
        return;
    }
    // Enter, on the keypad too, does what a double click on the current cell does. With Ctrl held
    // it stays unhandled.
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) &&
        !(AEvent->modifiers() & Qt::ControlModifier)) {
        grdDblClickCell(grd->Row(), grd->Col());
        AHandled = true;
    }
}

void TfrmCoreCardList::DoEscape()
{
    // While PreventESC is set the key is swallowed here and the form stays open.
    if (PreventESC)
        return;
    TfrmQorForm::DoEscape();
}

bool TfrmCoreCardList::event(QEvent *AEvent)
{
    // The base class handles the event first, so DoActivate works on a window that is already
    // active, and its focus change is the later one.
    const bool result = TfrmQorForm::event(AEvent);
    if (AEvent->type() == QEvent::WindowActivate)
        Guarded([this] { DoActivate(); });
    return result;
}

void TfrmCoreCardList::DoActivate()
{
    if (!EnableEvents())
        return;
    AllowResize = true;
    // Selecting needs a data row under the cursor and at least one record; an empty list leaves
    // the button disabled.
    const bool enable = grd->IsDataRow(grd->Row()) && ClientDataSet1() && ClientDataSet1()->RecordCount() > 0;
    SetSelectButtonEnabled(enable);
    // The main window coming back to the front activates every form in it: a list behind
    // another form's window leaves the focus there, or its own window would come forward.
    QWidget *focused = window()->focusWidget();
    // Focus counts as the list's own when nothing has it, when it is on the list or inside it, or
    // when it is on a widget that contains the list. A field in a neighbouring form fails all of
    // these and keeps it.
    const bool focusIsOurs = !focused || focused == this || isAncestorOf(focused) || focused->isAncestorOf(this);
    if (enable && focusIsOurs)
        grd->View()->setFocus();
}

// ------------------------------------------------------------------------------------------------
// The card forms opened from the list

void TfrmCoreCardList::SetListCardID(qint64 AID)
{
    SetCardID(AID);
    CardDetails().ID = int(AID);
}

void TfrmCoreCardList::RefreshToCard(qint64 AID, bool AForNewRecord)
{
    const bool events = EnableEvents();
    DoCustomRefresh(this, AForNewRecord);
    // The cursor starts on the first data row, so it stands on a valid row even if FindRecord does
    // not find the card.
    if (grd->DataRowCount() > 0)
        grd->SetRow(grd->FixedRows());
    FindRecord(int(AID));
    Q_UNUSED(events);
}

void TfrmCoreCardList::RefreshAfterDelete()
{
    DoCustomRefresh(this, false);
}

bool TfrmCoreCardList::ListNotShowModal() const
{
    // The cards it opens are modeless exactly then.
    return NotShowModal;
}

TfrmQorForm *TfrmCoreCardList::GetChildForm(TQorFormClass AClass)
{
    QWidget *form = nullptr;
    // Null both when the list has no form registry and when no form of that class is registered.
    if (!Forms || !Forms->GetForm(AClass, form))
        return nullptr;
    return qobject_cast<TfrmQorForm *>(form);
}

void TfrmCoreCardList::AddChildForm(TfrmQorForm *AForm)
{
    // metaObject is virtual, so the form is registered under its real class and not under
    // TfrmQorForm; GetChildForm looks it up by class.
    if (Forms && AForm)
        Forms->Add(AForm->metaObject(), AForm);
}
