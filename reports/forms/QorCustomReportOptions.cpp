/*
 * Manages the print variants of a report, together with the header lines and signature texts
 * printed with them. Choosing a variant raises OnFound, which loads its tblreport row, then its
 * header record and the four header lines; a choice made by a user with the edit right is saved at
 * once and so becomes the active variant. Variants belong to a voucher type when FTransTypeID is
 * set and to the command otherwise, and listing and replacing them follow that scope. FLoading
 * marks selections made by code, which must not be saved. Handlers that run SQL need the
 * connection that DoCreate supplies.
 */
#include "reports/forms/QorCustomReportOptions.h"
#include "util/QorMessageTypes.h"

#include "controls/QorComboBox.h"
#include "controls/QorEditBtn.h"
#include "controls/QorGuard.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "db/QorDBUtils.h"
#include "db/QorDatabase.h"
#include "framework/QorCustomCardDetailsForm.h"
#include "framework/QorFormRegistry.h"
#include "framework/QorPlaceControl.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "reports/engine/QorReportInfo.h"
#include "util/SqlGuards.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

constexpr std::uint32_t kExclamationOkCancel = 48 + 1;
using namespace MsgType;

// Escapes only; the surrounding quotes are part of each statement's pattern.
QString text(const TQorEdit *AEdit)
{
    return SqlEscape(AEdit->text());
}

QString id(qint64 AID)
{
    return IntToSqlStr(quint32(AID), false);
}

} // namespace

TfrmCustomReportOptions::TfrmCustomReportOptions(QWidget *AParent) : TfrmQorForm(AParent)
{
    setObjectName(QStringLiteral("frmCustomReportOptions"));
    setWindowTitle(QStringLiteral("TÙY CHỌN BÁO CÁO"));
    resize(900, 560);
    auto edit = [this](QWidget *AParent, const char *AName, const QString &ALabel, int x, int y, int w) {
        auto *e = PlaceControl(new TQorEdit(AParent), AName, x, y, w, 24);
        e->SetLabelCaption(ALabel);
        return e;
    };
    cbbReportType = PlaceControl(new TQorComboBox(this), "cbbReportType", 130, 12, 400, 24);
    cbbReportType->SetLabelCaption(QStringLiteral("Loại báo cáo:"));
    auto tool = [this](const char *AName, const char *ACaption, const QString &AHint, int x) {
        auto *b = PlaceControl(new QToolButton(this), AName, x, 12, 28, 24);
        b->setText(QString::fromUtf8(ACaption));
        b->setToolTip(AHint);
        return b;
    };
    cmdAdd = tool("cmdAdd", "+", QStringLiteral("Thêm loại báo cáo"), 536);
    cmdRemove = tool("cmdRemove", "-", QStringLiteral("Xóa loại báo cáo"), 566);
    cmdEdit = tool("cmdEdit", "...", QStringLiteral("Sửa tên"), 596);
    edtTitle = edit(this, "edtTitle", QStringLiteral("Tiêu đề:"), 130, 44, 494);
    ebtReportFile = edit(this, "ebtReportFile", QStringLiteral("Mẫu in:"), 130, 76, 464);
    cmdReportFile = PlaceControl(new QToolButton(this), "cmdReportFile", 596, 76, 28, 24);
    cmdReportFile->setText(QStringLiteral("..."));
    ebtREPORTINFO_ID = PlaceControl(new TQorEditBtn(this), "ebtREPORTINFO_ID", 130, 108, 494, 24);
    ebtREPORTINFO_ID->SetLabelCaption(QStringLiteral("Thông tin BC:"));

    auto *info = PlaceControl(new QGroupBox(QStringLiteral("Thông tin báo cáo"), this), "grpReportInfo", 650, 120, 340, 200);
    PlaceControl(new QLabel(QStringLiteral("Thông tin được in phía trên ở góc bên phải báo cáo."), info), "lblReportInfo", 12,
                 24, 320, 40)
        ->setWordWrap(true);
    for (int i = 0; i < 4; ++i)
        edtRIGHT[size_t(i)] = edit(info, QStringLiteral("edtRIGHT%1").arg(i + 1).toLatin1().constData(),
                                   QStringLiteral("Dòng %1:").arg(i + 1), 70, 70 + i * 31, 255);
    chbHideReportInfo = PlaceControl(new QCheckBox(QStringLiteral("Ẩn thông tin báo cáo"), this), "chbHideReportInfo", 130,
                                     140, 300, 24);

    // The column names serve three uses: the widget's name after "edt", the field read on loading
    // and the column written on saving. They must therefore match tblreportoptions exactly, odd
    // spellings included.
    const struct
    {
        const char *Column;
        const char *Label;
    } signatures[] = {{"DIRECTOR", "Giám đốc:"},         {"DIRECTORNAME", "Tên giám đốc:"},
                      {"CHIEFACC", "Kế toán trưởng:"},   {"CHIEFACCNAME", "Tên KTT:"},
                      {"ACCOUTAN", "Kế toán:"},          {"ACCOUTANNAME", "Tên kế toán:"},
                      {"TREASURER", "Thủ quỹ:"},         {"TREASURERNAME", "Tên thủ quỹ:"},
                      {"STOREKEEPER", "Thủ kho:"},       {"STOREKEEPERNAME", "Tên thủ kho:"},
                      {"SHIPPER", "Người giao hàng:"},   {"SHIPPERNAME", "Tên người giao:"},
                      {"SIG", "Người lập:"},             {"SIGMASK", "Mẫu chữ ký:"}};
    // Two fields to a row: even indexes go left, odd ones right. Index 5 gets x = 420 and y = 172
    // + 2 * 30 = 232; the last row, indexes 12 and 13, sits at y = 352.
    for (int i = 0; i < 14; ++i) {
        const QString name = QStringLiteral("edt") + QLatin1String(signatures[i].Column);
        Signatures[size_t(i)] = {signatures[i].Column,
                                 edit(this, name.toLatin1().constData(), QString::fromUtf8(signatures[i].Label),
                                      i % 2 == 0 ? 130 : 420, 172 + (i / 2) * 30, i % 2 == 0 ? 170 : 220)};
    }
    PlaceControl(new QLabel(QStringLiteral("Nếu thay đổi thiết lập thì phải  chọn lệnh \"Lưu thiết lập\" thì báo cáo mới "
                                           "cập nhật."),
                            this),
                 "lblSave", 650, 12, 240, 60)
        ->setWordWrap(true);
    cmdSave = PlaceControl(new QPushButton(QStringLiteral("&Lưu thiết lập"), this), "cmdSave", 650, 76, 130, 28);

    connect(cmdAdd, &QToolButton::clicked, this, [this] { Guarded([this] { cmdAddClick(); }); });
    connect(cmdEdit, &QToolButton::clicked, this, [this] { Guarded([this] { cmdEditClick(); }); });
    connect(cmdRemove, &QToolButton::clicked, this, [this] { Guarded([this] { cmdRemoveClick(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { Guarded([this] { cmdSaveClick(); }); });
    connect(cmdReportFile, &QToolButton::clicked, this, [this] { Guarded([this] { ebtReportFileClickBtn(); }); });
    // A failed search does not touch the page; only a variant that was found loads its fields.
    cbbReportType->OnFound = [this](QObject *, bool AFound) {
        if (AFound)
            Guarded([this] { cbbReportTypeFound(); });
    };
    ebtREPORTINFO_ID->OnFound = [this](QObject *, bool AFound) {
        if (AFound)
            Guarded([this] { ebtREPORTINFO_IDFound(); });
    };
    // Held as a replaceable function. An empty result stands for a cancelled dialog, and
    // ebtReportFileClickBtn treats it so.
    PickReportFile = [](QWidget *AParent) {
        QFileDialog dialog(AParent, QString(), QDir::currentPath(), QStringLiteral("Report files (*.fr3)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        return ui::runModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                             : QString();
    };
}

void TfrmCustomReportOptions::DoCreate(QObject *AOwner, const TQorCardDetails &ACardDetails, TQorConnection *AConnection)
{
    TfrmQorForm::DoCreate(AOwner, ACardDetails, AConnection);
    AllowDirty = false;
    TQorSQLLookup &info = *ebtREPORTINFO_ID->SQLLookup();
    info.SetConnection(Connection());
    info.CardDetails.RightDetails = CardDetails().RightDetails;
    info.SetCardType(ctUnknown);
    info.SetTableName(QStringLiteral("tblreportinfo"));
    // RIGHT1 to RIGHT4 must stay in this list, because ebtREPORTINFO_IDFound reads the header
    // lines from these rows instead of querying again. "order by 2" sorts by NAME.
    info.SetSQL(QStringLiteral("select ID,NAME,RIGHT1,RIGHT2,RIGHT3,RIGHT4 from `tblreportinfo` order by 2"));
    info.SetEnableSQLLookup(true);
    // New and edited header rows open the header-info card.
    auto *cards = new TQorCustomCardDetailsForm(this);
    // The card class is looked up by name when a card is wanted, so it has to be registered by
    // then.
    cards->OnGetFormCardClass = [](QObject *, TQorFormClass &AClass) {
        AClass = FindFormClass(QStringLiteral("TfrmReportInfo"));
    };
    info.CardDetailsForm = cards;
    TQorSQLLookup &variants = *cbbReportType->SQLLookup();
    // The connection must be set before SetTransTypeID, which goes on to load the list.
    variants.SetConnection(Connection());
    SetTransTypeID(FTransTypeID);
    DoLoadStockReportInfo();
    // Disabling the buttons is only the visible half: each handler checks the right again through
    // RefuseWithoutRight.
    const bool canEdit = CanEdit();
    for (QWidget *w : {static_cast<QWidget *>(cmdAdd), static_cast<QWidget *>(cmdRemove), static_cast<QWidget *>(cmdEdit),
                       static_cast<QWidget *>(cmdSave)})
        w->setEnabled(canEdit);
}

int TfrmCustomReportOptions::CommandNumber() const
{
    return CardDetails().CommandInfo.COMMAND_ID;
}

int TfrmCustomReportOptions::ReportID() const
{
    return int(cbbReportType->CardDetails().ID);
}

bool TfrmCustomReportOptions::CanEdit() const
{
    return CardDetails().RightDetails.EDIT;
}

// True means refused, with the message already shown, so callers simply return. Deleting needs
// EDIT plus either DELETE or NotCheckRights; EDIT alone is enough for the other changes.
bool TfrmCustomReportOptions::RefuseWithoutRight(bool ADeletes)
{
    // Removing a variant deletes it: the right to delete goes with the right to change.
    if (CanEdit() && (!ADeletes || CardDetails().RightDetails.DELETE || CardDetails().RightDetails.NotCheckRights))
        return false;
    MsgUserNotExists();
    return true;
}

void TfrmCustomReportOptions::RunSQL(const QString &ASQL)
{
    Connection()->ExecuteDirect(ASQL);
}

// Gives the condition that selects sibling variants: with FTransTypeID 7 it is "TRANSTYPE_ID = 7",
// with 0 it is the command's own number. The list and the choice of a new active variant after a
// deletion share it, so both see the same set.
QString TfrmCustomReportOptions::VariantsScope() const
{
    return FTransTypeID != 0 ? QStringLiteral("TRANSTYPE_ID = %1").arg(FTransTypeID) : QStringLiteral("COMMAND_ID = %1").arg(CommandNumber());
}

void TfrmCustomReportOptions::SetTransTypeID(int AValue)
{
    FTransTypeID = AValue;
    TQorSQLLookup &variants = *cbbReportType->SQLLookup();
    // ACTIVE DESC puts the active variant first, and ReloadReportTypes relies on that when it
    // selects item 0.
    variants.SetSQL(QStringLiteral("SELECT ID,NAME FROM tblreport WHERE %1 ORDER BY ACTIVE DESC,NAME").arg(VariantsScope()));
    // Called before the form has a connection, this only stores the type and the SQL; DoCreate
    // calls it again once the connection is there.
    if (!Connection())
        return;
    ReloadReportTypes();
}

void TfrmCustomReportOptions::ReloadReportTypes()
{
    // Selecting an item below can raise OnFound, and without the flag cbbReportTypeFound would
    // take that for the user's choice and save the page. The guard lowers the flag on an exception
    // too.
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    TQorSQLLookup &variants = *cbbReportType->SQLLookup();
    if (!variants.EnableSQLLookup()) {
        variants.SetEnableSQLLookup(true);
    } else {
        // The list is read again: a variant was added, renamed or deleted.
        variants.MustUpdate = true;
        variants.DoUpdateList();
    }
    // A selection that survived the reload is kept. Callers that want the active variant instead
    // set the index to -1 first.
    if (cbbReportType->count() > 0 && cbbReportType->ItemIndex() < 0)
        cbbReportType->SetItemIndex(0);
}

// The signatures and the hide mark come from the single row with ID 1, so they are shared by all
// variants. If that row is absent the fields keep their contents.
void TfrmCustomReportOptions::DoLoadStockReportInfo()
{
    std::unique_ptr<TQorQuery> row;
    Connection()->Execute(QStringLiteral("SELECT * from tblreportoptions WHERE ID = 1"), nullptr, &row);
    if (!row || row->Eof())
        return;
    chbHideReportInfo->setChecked(row->FieldByName(QStringLiteral("HIDEINFO")).AsInteger() == 1);
    for (const auto &[column, edit] : Signatures)
        edit->setText(row->FieldByName(QString::fromLatin1(column)).AsString());
}

// Brings a path to the form with doubled backslashes, whatever it started with. Three in a row
// shrink to two, then to one in the loop, and the last line makes that two; a path already stored
// comes out unchanged, so saving repeatedly does not make the backslashes grow.
QString TfrmCustomReportOptions::StoredReportPath(const QString &APath)
{
    QString path = APath;
    while (path.contains(QStringLiteral("\\\\")))
        path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return path.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}

// Writes the page in order: the siblings lose the active mark, the chosen variant gets it along
// with its title, template and header, then come the shared options and the header lines. Setting
// the mark before clearing it would leave no variant active.
void TfrmCustomReportOptions::DoSaveStockReportInfo()
{
    if (RefuseWithoutRight())
        return;
    const int command = CommandNumber();
    const qint64 infoID = ebtREPORTINFO_ID->CardDetails().ID;
    // Starting with HIDEINFO lets each signature be appended with a leading comma.
    QString options = QStringLiteral("UPDATE tblreportoptions SET HIDEINFO = %1").arg(chbHideReportInfo->isChecked() ? 1 : 0);
    // Both values go in through one arg() call, so a "%1" typed into a signature is not taken for
    // a placeholder.
    for (const auto &[column, edit] : Signatures)
        options += QStringLiteral(",%1 = '%2'").arg(QLatin1String(column), text(edit));
    options += QStringLiteral(" WHERE ID = 1");
    // A voucher type's variants give up the active mark among themselves only: the variants of
    // another voucher type printed under the same command (a sale's VAT invoice beside the goods
    // note of its stock issue) keep theirs.
    const QStringList statements{
        FTransTypeID != 0 ? QString() : QStringLiteral("UPDATE tblreport SET ACTIVE=0 WHERE COMMAND_ID = ") + QString::number(command),
        QStringLiteral("UPDATE tblreport SET ACTIVE=0 WHERE TRANSTYPE_ID = ") + QString::number(FTransTypeID),
        QStringLiteral("UPDATE %1 SET ACTIVE=1, TITLE = '").arg(QStringLiteral("tblreport")) + text(edtTitle)
            + QStringLiteral("',REPORTINFO_ID = ") + id(infoID) + QStringLiteral(",FILE = '")
            + SqlEscape(StoredReportPath(ebtReportFile->text())) + QStringLiteral("'") + QStringLiteral(",TRANSTYPE_ID = ")
            + id(FTransTypeID) + QStringLiteral(",COMMAND_ID = ") + id(command) + QStringLiteral(" WHERE ID = ")
            + QString::number(ReportID()),
        options,
        QStringLiteral("UPDATE tblreportinfo SET RIGHT1='%1',RIGHT2='%2',RIGHT3='%3',RIGHT4='%4'  WHERE ID =%5")
            .arg(text(edtRIGHT[0]), text(edtRIGHT[1]), text(edtRIGHT[2]), text(edtRIGHT[3]), QString::number(infoID)),
    };
    // The page is written whole or not at all, and only over a variant that is still there: one
    // another window deleted would leave the type without an active variant.
    TQorConnection &cnn = *Connection();
    cnn.StartTransaction();
    try {
        std::unique_ptr<TQorQuery> still;
        // FOR UPDATE keeps the row locked until the transaction ends, so the variant cannot be
        // deleted between this check and the updates.
        cnn.Execute(QStringLiteral("SELECT ID FROM tblreport WHERE ID = %1 FOR UPDATE").arg(ReportID()), nullptr, &still);
        if (!still || still->Eof()) {
            // The name is taken before the selection is cleared, as the message below needs it.
            const QString name = cbbReportType->Text();
            cnn.Rollback();
            cbbReportType->SetItemIndex(-1);
            ReloadReportTypes();
            throw qor::Error(QStringLiteral("Loại báo cáo \"%1\" không còn nữa: có thể nó vừa bị xóa ở một cửa sổ khác. "
                                            "Thiết lập chưa được lưu; hãy chọn lại loại báo cáo.")
                                 .arg(name));
        }
        // The empty entry is the command-wide reset, which is left out for a voucher type.
        for (const QString &sql : statements)
            if (!sql.isEmpty())
                RunSQL(sql);
        cnn.Commit();
    } catch (...) {
        cnn.Rollback();
        throw;
    }
}

void TfrmCustomReportOptions::cmdSaveClick()
{
    DoSaveStockReportInfo();
    // An exception from the save skips this line, so the page stays marked as changed.
    SetIsDirty(false);
}

void TfrmCustomReportOptions::cbbReportTypeFound()
{
    std::unique_ptr<TQorQuery> row;
    // The combo's list holds only ID and NAME, so the rest of the variant is read from the table.
    // A row that is gone leaves the page as it was.
    Connection()->Execute(QStringLiteral("SELECT * FROM tblreport WHERE ID = ") + QString::number(ReportID()), nullptr, &row);
    if (!row || row->Eof())
        return;
    edtTitle->setText(row->FieldByName(QStringLiteral("TITLE")).AsString());
    ebtReportFile->setText(row->FieldByName(QStringLiteral("FILE")).AsString());
    TQorCardDetails info = ebtREPORTINFO_ID->CardDetails();
    info.ID = row->FieldByName(QStringLiteral("REPORTINFO_ID")).AsInteger();
    ebtREPORTINFO_ID->SQLLookup()->SetID(info.ID);
    ebtREPORTINFO_IDFound();
    // The user's choice becomes the active variant; without the right it serves this run only.
    if (isVisible() && !FLoading && CanEdit())
        cmdSaveClick();
}

void TfrmCustomReportOptions::ebtREPORTINFO_IDFound()
{
    TQorSQLLookup &info = *ebtREPORTINFO_ID->SQLLookup();
    dac::DataSet *rows = info.SQLQuery();
    // The tests run in this order on purpose: DoGoToID comes last and moves the rows to the chosen
    // header, and the reads below take whatever row is current. Any failure clears the four lines,
    // so those of another header do not linger.
    if (!rows || info.CardDetails.ID <= 0 || !info.DoGoToID()) {
        for (TQorEdit *e : edtRIGHT)
            e->clear();
        return;
    }
    for (int i = 0; i < 4; ++i)
        edtRIGHT[size_t(i)]->setText(rows->FieldByName(QStringLiteral("RIGHT%1").arg(i + 1)).AsString());
}

void TfrmCustomReportOptions::cmdAddClick()
{
    if (RefuseWithoutRight())
        return;
    // The suggestion is the current name with the count plus one: with three variants listed, "X"
    // proposes "X 4". An empty answer ends the command without changes.
    const QString name = InputQueryStr(QStringLiteral("THÊM LOẠI BÁO CÁO"), QStringLiteral("Đặt tên loại báo cáo:"),
                                       cbbReportType->Text() + QStringLiteral(" ") + QString::number(cbbReportType->count() + 1));
    if (name.isEmpty())
        return;
    edtTitle->setText(name);
    // The shared signatures and the hide mark are read again, which replaces edits to them that
    // were not saved. The template and header on the page are kept and go into the new variant.
    DoLoadStockReportInfo();
    const bool voucher = FTransTypeID != 0;
    TQorConnection &cnn = *Connection();
    cnn.StartTransaction();
    try {
        // The new row is inserted as active, so its siblings lose the mark first; the transaction
        // keeps a failed insert from leaving them all without it.
        RunSQL(voucher ? QStringLiteral("UPDATE tblreport SET ACTIVE=0 WHERE TRANSTYPE_ID = ") + QString::number(FTransTypeID)
                       : QStringLiteral("UPDATE tblreport SET ACTIVE=0 WHERE COMMAND_ID = ") + QString::number(CommandNumber()));
        // A variant is tied to one owner: for a voucher type COMMAND_ID is NULL, for a command
        // TRANSTYPE_ID is NULL. All nine values go in through one arg() call, so percent signs in
        // a name stay as typed.
        RunSQL(QStringLiteral("INSERT INTO tblreport (`NAME`, COMMAND_ID, ACTIVE, REPORTINFO_ID, OPTION_ID, TITLE, FILE, ISSYS, "
                              "TRANSTYPE_ID) VALUES ('%1',%2,%3, %4,%5,'%6','%7',%8, %9)")
                   .arg(SqlEscape(name), voucher ? QStringLiteral("NULL") : id(CommandNumber()), QStringLiteral("1"),
                        id(ebtREPORTINFO_ID->CardDetails().ID), QStringLiteral("1"), text(edtTitle),
                        SqlEscape(StoredReportPath(ebtReportFile->text())), QStringLiteral("0"),
                        voucher ? id(FTransTypeID) : QStringLiteral("NULL")));
        cnn.Commit();
    } catch (...) {
        cnn.Rollback();
        throw;
    }
    // With no selection left, the reload picks the first entry, and the list's order puts the new
    // active variant there.
    cbbReportType->SetItemIndex(-1);
    ReloadReportTypes();
}

void TfrmCustomReportOptions::cmdEditClick()
{
    if (RefuseWithoutRight())
        return;
    const QString name =
        InputQueryStr(QStringLiteral("SỬA TÊN LOẠI BÁO CÁO"), QStringLiteral("Đặt tên loại báo cáo:"), cbbReportType->Text());
    if (name.isEmpty())
        return;
    // The ID is kept aside so that the same variant can be selected again after the reload, which
    // may reorder the list by name.
    const int variant = ReportID();
    RunSQL(QStringLiteral("UPDATE tblreport SET `NAME`='%1' WHERE ID = %2").arg(SqlEscape(name), QString::number(variant)));
    // Renaming also saves the whole page, so the renamed variant becomes the active one.
    cmdSaveClick();
    ReloadReportTypes();
    // ReloadReportTypes has lowered the flag on its way out; it is raised again so that SetID
    // below does not trigger another save.
    FLoading = true;
    const auto done = qScopeGuard([this] { FLoading = false; });
    cbbReportType->SQLLookup()->SetID(variant);
}

void TfrmCustomReportOptions::cmdRemoveClick()
{
    if (RefuseWithoutRight(true))
        return;
    // The box answers 1 for OK; any other answer cancels.
    if (MsgBox(QStringLiteral("Bạn có muốn xóa báo cáo \"%1\" không?").arg(cbbReportType->Text()), kExclamationOkCancel) != 1)
        return;
    // The type keeps an active variant: the first listed takes the mark of the one deleted.
    TQorConnection &cnn = *Connection();
    cnn.StartTransaction();
    try {
        // A variant with ISSYS = 1 matches no row and raises no error. The same holds for a NULL
        // ISSYS, since comparing NULL is not true in SQL.
        RunSQL(QStringLiteral("DELETE FROM tblreport WHERE ID = %1 AND ISSYS<>1").arg(ReportID()));
        std::unique_ptr<TQorQuery> first;
        cnn.Execute(QStringLiteral("SELECT ID, ACTIVE FROM tblreport WHERE %1 ORDER BY ACTIVE DESC, NAME LIMIT 1").arg(VariantsScope()),
                    nullptr, &first);
        // An active variant would sort first, so a first row without the mark means that none is
        // left with it. When the deleted variant was not active, or was the last one, nothing is
        // updated.
        if (first && !first->Eof() && first->FieldByName(QStringLiteral("ACTIVE")).AsInteger() != 1)
            RunSQL(QStringLiteral("UPDATE tblreport SET ACTIVE=1 WHERE ID = %1").arg(first->FieldByName(QStringLiteral("ID")).AsInteger()));
        cnn.Commit();
    } catch (...) {
        cnn.Rollback();
        throw;
    }
    // The count is taken before the reload, because an unchanged count afterwards is the only sign
    // here that the DELETE matched nothing.
    const int before = cbbReportType->count();
    cbbReportType->SetItemIndex(-1);
    ReloadReportTypes();
    if (cbbReportType->count() == before)
        MsgBox(QStringLiteral("Chương trình không xóa được loại báo cáo. Có thể bạn đang xóa báo cáo của hệ thống."), kError);
}

void TfrmCustomReportOptions::ebtReportFileClickBtn()
{
    const QString chosen = PickReportFile ? PickReportFile(this) : QString();
    if (chosen.isEmpty())
        return;
    // Stored as the shared definitions hold paths: below the program's folder, with backslashes.
    QString relative = GetRelativeReportPath(chosen);
    // A leading slash would make the path look absolute. "/reports/a.fr3" becomes "reports/a.fr3",
    // and the last line turns its slash into a doubled backslash.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    ebtReportFile->setText(StoredReportPath(relative.replace(u'/', u'\\')));
}

void RegisterCustomReportOptions()
{
    RegisterFormClass(&TfrmCustomReportOptions::staticMetaObject);
}
