/*
 * Shows and saves the program's settings, which live in two places: display, search and
 * recalculation choices in the settings file, business options and the costing method in the
 * database. The constructor builds the tabs and a list that ties each business option to its check
 * box; loading and saving walk that list, so a new option needs only a row in the table. Saving
 * happens after the format marks and the typing delay have been checked. Two buttons repair
 * existing data, each behind a rights check, a question and a second check inside the writing
 * transaction.
 */
#include "shell/QorSettingForm.h"

#include "controls/QorCheckBox.h"
#include "controls/QorComboBox.h"
#include "controls/QorEdit.h"
#include "controls/QorEditBtn.h"
#include "controls/QorMsgBox.h"
#include "controls/QorSQLLookup.h"
#include "controls/QorSpinEdit.h"
#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "db/QorRepairInventoryUnits.h"
#include "db/QorSystemSettings.h"
#include "framework/QorPlaceControl.h"
#include "framework/QorWriteGate.h"
#include "platform/ini/IniFile.h"
#include "shell/QorCompanyInfo.h"
#include "shell/QorFormatMarks.h"
#include "util/QorMessageTypes.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"
#include "util/QorFormat.h"

#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace {

const QString kFormat = QStringLiteral("FORMAT");
const QString kSystem = QStringLiteral("SYSTEM");
// Milliseconds. Used when the settings file has no value, and as the fallback when the typed text
// gives none.
constexpr int kDefaultTimeDelay = 800;

// One row describes one business option: the box's object name and caption, the code it is stored
// under, the value assumed when nothing is stored, and a tooltip, where null means none. The texts
// are literals, so the pointers stay valid for the whole life of the program.
struct OptionLook
{
    const char *name;
    const char16_t *caption;
    const char *code;
    const char *defaultValue;
    const char16_t *hint;
};

// The business options in the order the card shows and saves them.
constexpr OptionLook kOptions[] = {
    {"chkPackage", u"Quản lý theo lô, hạn sử dụng:", "PACKAGEMETHOD", "0", nullptr},
    {"chkPetrol", u"Quản lý hàng xăng dầu:", "PETROL", "0", nullptr},
    {"chkMedicines", u"Quản lý hàng thuốc, thực phẩm:", "MEDICINES", "0", nullptr},
    {"chkRequestJob", u"Yêu cầu nhập mã vụ việc trong các phiếu:", "REQUESTJOB", "0", nullptr},
    {"chkAllowNagative", u"Cho phép xuất âm: ", "ALLOWNAGATIVE", "0",
     u"Hệ thống không cập nhật số tồn kho của mặt hàng khi xuất"},
    {"chkUnitCalc", u"Đa đơn vị tính (quy đổi đvt):", "ALLOWUNITCALC", "1", nullptr},
    {"chkITEMNAMEANDSPEC", u"Diễn giải hàng hóa gồm tên và quy cách:  ", "ITEMNAMEANDSPEC", "0",
     u"Khi nhập mã hàng trên các phiếu, tên mặt hàng hiển thị bao gồm quy cách"},
    {"chkShift", u"Theo dõi ca làm việc:", "ALLOWSHIFT", "0",
     u"Thường dùng trong hệ thống quản lý bán hàng, nhà hàng, thu ngân."},
    {"chkLocation", u"Quản lý theo vị trí đặt hàng:", "ALLOWLOCATION", "0", nullptr},
    {"chkBarcodeIsItemCode", u"Mã vạch theo mã hàng:", "BARCODEISCODE", "1", nullptr},
    {"chkApprove", u"Thực hiện quy trình phê duyệt chứng từ:", "APPROVETRANS", "0",
     u"Thường dùng trong hệ thống quản lý bán hàng, nhà hàng, thu ngân."},
    {"chkCreateImportIssueAuto", u"Tạo phiếu nhập, xuất tự động từ hóa đơn mua, bán:", "IMPORTISSUEAUTO", "1",
     u"Hệ thống không tạo phiếu nhập, xuất khi tạo hóa đơn mua, bán hàng"},
    {"chkQtyOnly", u"Chỉ quản lý số lượng:", "QTYONLY", "0", u"Hệ thống sẽ không tính giá vốn lúc xuất kho"},
};

// The order of the saved values: the costing method goes between the first option and the rest.
constexpr const char *kCostMethod = "COSTMETHOD";

// The repair of the lines of the vouchers %1 (an ID list): dates of 30/12/1899 and blank packages
// emptied, the flag of a line that lacks an account set, and cleared once it has both.
const QString kFixDataBatch = QStringLiteral(
    "UPDATE tblstockreceive SET EXPIREDDATE = NULL WHERE EXPIREDDATE='1899/12/30' AND INVOICEHEADER_ID IN (%1);\r\n"
    "UPDATE tblstockreceive SET PACKAGE = NULL WHERE TRIM(PACKAGE) = '' AND INVOICEHEADER_ID IN (%1);\r\n"
    "UPDATE tblstockreceive sr\r\nINNER JOIN tblinvoiceheader hd\r\nON sr.INVOICEHEADER_ID = hd.ID\r\nSET\r\n"
    "  sr.FLAT = 2\r\nWHERE\r\n  hd.TRANSTYPE_ID <> 9\r\n  AND (sr.DEBITACCOUNT_ID IS NULL\r\n"
    "  OR sr.CREDITACCOUNT_ID IS NULL) AND hd.ID IN (%1);\r\n"
    "UPDATE tblstockreceive sr\r\nINNER JOIN tblinvoiceheader hd\r\nON sr.INVOICEHEADER_ID = hd.ID\r\nSET\r\n"
    "sr.FLAT = NULL\r\nWHERE\r\nhd.TRANSTYPE_ID <> 9\r\nAND (sr.DEBITACCOUNT_ID IS NOT NULL\r\n"
    "AND sr.CREDITACCOUNT_ID IS NOT NULL) AND hd.ID IN (%1);");

// The vouchers whose lines the batch changes: each is held by its own lock and its period's.
const QString kFixDataVouchers = QStringLiteral(
    "SELECT DISTINCT hd.ID FROM tblstockreceive sr INNER JOIN tblinvoiceheader hd ON sr.INVOICEHEADER_ID = hd.ID WHERE"
    " sr.EXPIREDDATE='1899/12/30' OR TRIM(sr.PACKAGE) = ''"
    " OR (hd.TRANSTYPE_ID <> 9 AND (sr.DEBITACCOUNT_ID IS NULL OR sr.CREDITACCOUNT_ID IS NULL) AND NOT (sr.FLAT <=> 2))"
    " OR (hd.TRANSTYPE_ID <> 9 AND sr.DEBITACCOUNT_ID IS NOT NULL AND sr.CREDITACCOUNT_ID IS NOT NULL"
    " AND sr.FLAT IS NOT NULL)");

// What the repair left: the locked periods by name, then the count of other vouchers it may not
// change (locked themselves, or not the user's).
QString leftText(TQorConnection &ACnn, const QList<qint64> &ALeft)
{
    // Besides having nothing to tell, an empty list would make the query below end in "IN ()",
    // which the server refuses.
    if (ALeft.isEmpty())
        return QString();
    const QString ids = IdListText(ALeft);
    QStringList periods;
    const auto locked = ExecuteOrRaise(ACnn, QStringLiteral("SELECT p.NAME, COUNT(*) FROM tblinvoiceheader h INNER JOIN tblperiod p "
                                                            "ON p.ID = h.PERIOD_ID WHERE h.ID IN (%1) AND p.ISLOCKED = 1 GROUP BY "
                                                            "p.ID, p.NAME, p.DATE ORDER BY p.DATE, p.ID")
                                                 .arg(ids));
    // Counts the vouchers explained by a locked period, so that the second sentence covers only
    // the rest. With 5 vouchers left and 3 of them in locked periods, the periods are named and
    // the second sentence speaks of 2.
    qint64 inLocked = 0;
    for (locked->First(); !locked->Eof(); locked->Next()) {
        periods << QStringLiteral("\"%1\"").arg(locked->Fields(0).AsString());
        inLocked += locked->Fields(1).AsLargeInt();
    }
    QString text;
    if (!periods.isEmpty())
        text += QStringLiteral("\r\nKhông sửa các chứng từ của kỳ đã khóa sổ: %1.").arg(periods.join(QStringLiteral(", ")));
    if (ALeft.size() > inLocked)
        text += QStringLiteral("\r\nKhông sửa %1 chứng từ đã khóa hoặc bạn không được sửa.").arg(ALeft.size() - inLocked);
    return text;
}

// Gives a plain edit unless the caller names another type, as the currency and costing fields do
// with TQorEditBtn.
template <typename Edit = TQorEdit>
Edit *settingEdit(QWidget *APage, const char *AName, const QString &ACaption, int y, int w)
{
    auto *edit = PlaceControl(new Edit(APage), AName, 300, y, w, 24);
    edit->SetLabelCaption(ACaption);
    return edit;
}

// The order of AItems matters beyond display: the card stores the chosen position, not the text.
TQorComboBox *itemsCombo(QWidget *APage, const char *AName, const QString &ACaption, int y,
                         const QStringList &AItems)
{
    auto *combo = PlaceControl(new TQorComboBox(APage), AName, 300, y, 200, 24);
    combo->SetLabelCaption(ACaption);
    combo->addItems(AItems);
    return combo;
}

TQorCheckBox *checkBox(QWidget *APage, const char *AName, const QString &ACaption, int x, int y)
{
    return PlaceControl(new TQorCheckBox(ACaption, APage), AName, x, y, 330, 24);
}

// The same "1" and "0" serve the settings file and the database; loading ticks a business option
// only for exactly "1".
QString boxFlag(const TQorCheckBox *ABox)
{
    return ABox->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// The typing delay as typed, read with the user's marks ("1.000" is a thousand under the
// Vietnamese ones): a whole number of milliseconds, or nothing for any other text.
std::optional<int> typedDelay(const QString &AText)
{
    const std::optional<QString> plain = StrictTypedNumberText(AText);
    bool whole = false;
    // Text that is no number leaves whole false and gives nothing, as does a number too large for
    // an int. A negative one such as -5 converts but is stopped by the test below, while 0 is
    // accepted.
    const int delay = plain ? plain->toInt(&whole) : 0;   // "1.5" is not whole
    return whole && delay >= 0 ? std::optional<int>(delay) : std::nullopt;
}

} // namespace

// Builds the three tabs and fills SystemOptions, but reads no setting: the lookups get their
// connection in DoSetConnectionToCtrls and the values arrive in DoLoadData.
TfrmSetting::TfrmSetting(QWidget *AParent)
    : TfrmCustomCard(AParent)
{
    setObjectName(QStringLiteral("frmSetting"));
    setWindowTitle(QStringLiteral("THIẾT LẬP HỆ THỐNG"));
    resize(720, 520);
    pclSetting = AddCardTabs(ClientArea(), "pclSetting");

    QWidget *general = AddTabPage(pclSetting, "tabGeneral", QStringLiteral("THÔNG TIN CHUNG"));
    edtDateFmt = settingEdit(general, "edtDateFmt", QStringLiteral("Định dạng ngày:"), 15, 150);
    // The position is what LANGUAGE stores, 0 for the first entry and 1 for the second, so
    // changing the order would change the meaning of settings already saved.
    cbbLang = itemsCombo(general, "cbbLang", QStringLiteral("Ngôn ngữ:"), 45,
                         {QStringLiteral("Tiếng Anh"), QStringLiteral("Tiếng Việt")});
    speQtyDec = PlaceControl(new TQorSpinEdit(general), "speQtyDec", 300, 75, 70, 24);
    speQtyDec->SetLabelCaption(QStringLiteral("Số đơn vị thập phân số lượng hàng:"));
    // The spin box holds its value within this range, so a stored number of decimals above 10 is
    // shown as 10.
    speQtyDec->setRange(0, 10);
    connect(speQtyDec, &QSpinBox::valueChanged, this, [this] { DoDirty(speQtyDec, true); });
    chkShowCurr = checkBox(general, "chkShowCurr", QStringLiteral("Hiển thị ký hiệu tiền tệ:"), 300, 105);
    edtSymThousan = settingEdit(general, "edtSymThousan", QStringLiteral("Tiền tệ: ký tự hàng ngàn:"), 135, 40);
    edtSymDec = settingEdit(general, "edtSymDec", QStringLiteral("Tiền tệ: ký tự thập phân:"), 165, 40);
    ebtCurrID = settingEdit<TQorEditBtn>(general, "ebtCurrID", QStringLiteral("Loại tiền tệ:"), 195, 250);
    chkSelectAllNull =
        checkBox(general, "chkSelectAllNull", QStringLiteral("Chọn tất cả sẽ gồm cả giá trị trống (NULL):"), 300, 225);
    // The helper makes every box 330 wide; this longer caption gets 380 at the same place.
    chkSelectAllNull->setGeometry(300, 225, 380, 24);

    QWidget *business = AddTabPage(pclSetting, "tabBusiness", QStringLiteral("NGHIỆP VỤ"));
    ebtCOS_ID = settingEdit<TQorEditBtn>(business, "ebtCOS_ID", QStringLiteral("PP Tính giá xuất kho:"), 15, 250);
    chkAutoRecalc = checkBox(business, "chkAutoRecalc",
                             QStringLiteral("Tự động tính lại giá vốn khi sửa chứng từ:"), 20, 45);
    // Counts only the boxes placed on the business tab. The barcode option goes to the general tab
    // and must not use up a place in the grid.
    int row = 0;
    for (const OptionLook &look : kOptions) {
        // Two columns of boxes under the costing method.
        QWidget *parent = look.code == QByteArrayView("BARCODEISCODE") ? general : business;
        TQorCheckBox *box = nullptr;
        if (parent == general) {
            box = checkBox(general, look.name, QString::fromUtf16(look.caption), 300, 255);
        } else {
            // Even places go left and odd ones right, with a new line after every two. Place 0
            // lands at 20, 75 and place 3 at 360, 75 + 1 * 30 = 105.
            box = checkBox(business, look.name, QString::fromUtf16(look.caption), row % 2 == 0 ? 20 : 360,
                           75 + (row / 2) * 30);
            ++row;
        }
        if (look.hint)
            box->setToolTip(QString::fromUtf16(look.hint));
        // Appended in table order, which DoRecordData relies on when it treats the first entry
        // specially.
        SystemOptions.append({look.code, look.defaultValue, box});
    }
    // The half is rounded up so that a last line with a single box still counts. The 12 boxes here
    // give 75 + 6 * 30 + 10 = 265, below the last line at 225.
    const int buttonsY = 75 + ((row + 1) / 2) * 30 + 10;
    cmdFixData = PlaceControl(new QPushButton(QStringLiteral("Kiểm tra, sửa dữ liệu"), business), "cmdFixData", 20,
                              buttonsY, 200, 28);
    cmdFixUnitCalc = PlaceControl(new QPushButton(QStringLiteral("Sửa lại đơn vị quy đổi"), business),
                                  "cmdFixUnitCalc", 240, buttonsY, 200, 28);
    connect(cmdFixData, &QPushButton::clicked, this, &TfrmSetting::cmdFixDataClick);
    connect(cmdFixUnitCalc, &QPushButton::clicked, this, &TfrmSetting::cmdFixUnitCalcClick);

    QWidget *system = AddTabPage(pclSetting, "tabSystem", QStringLiteral("SYSTEM"));
    edtTimeDelayKey =
        settingEdit(system, "edtTimeDelayKey", QStringLiteral("Thời gian tìm kiếm sau khi gõ ký tự:"), 15, 100);
    edtTimeDelayKey->setToolTip(QStringLiteral("Đơn vị thời gian mili giây"));
    // ITEMSEARCHTYPE stores the position: 0 from the left, 1 contained, 2 from the right. New
    // kinds belong at the end of the list.
    cboItemSearchType = itemsCombo(system, "cboItemSearchType", QStringLiteral("Kiểu tìm kiếm hàng hóa:"), 45,
                                   {QStringLiteral("Từ trái sang phải"), QStringLiteral("Chứa trong"),
                                    QStringLiteral("Từ phải sang trái")});

    pclSetting->setCurrentWidget(business);
}

TfrmSetting::~TfrmSetting() = default;

TQorCheckBox *TfrmSetting::SystemOptionBox(const QString &ACode) const
{
    // Looks the code up with regard to case and answers null for one that is not in the table, so
    // a caller must test the result.
    for (const SystemOption &option : SystemOptions)
        if (QLatin1String(option.code) == ACode)
            return option.box;
    return nullptr;
}

bool TfrmSetting::DoSetConnectionToCtrls()
{
    TfrmCustomCard::DoSetConnectionToCtrls();
    TQorSQLLookup &currency = *ebtCurrID->SQLLookup();
    currency.SetConnection(Connection());
    // Sorted by the second column, the currency's name.
    currency.SetSQL(QStringLiteral("select ID,NAME,CODE, `RATE`, 0 AS `BALANCE` from `tblcurrency` order by 2"));
    currency.EnableCheck = true;
    currency.SetEnableSQLLookup(true);
    currency.SetID(SessionInfo[lrCurrencyID].toLongLong());
    TQorSQLLookup &costing = *ebtCOS_ID->SQLLookup();
    costing.SetConnection(Connection());
    // This lookup is given a card type where the currency's is given a query. Its current value is
    // set later, in DoLoadData.
    costing.SetCardType(ctCOS);
    costing.EnableCheck = true;
    costing.SetEnableSQLLookup(true);
    return true;
}

// Fills the controls from the settings file first, then from the database. Each read names the
// value to show when nothing is stored, so a new installation still gets a complete card.
bool TfrmSetting::DoLoadData()
{
    const TIniFile ini = SysInfoIni();
    edtDateFmt->setText(ini.ReadString(kFormat, QStringLiteral("SHORTDATEFORMAT"), QStringLiteral("dd/MM/yyyy")));
    // Without a stored value the number of decimals now in use is shown.
    speQtyDec->setValue(ini.ReadInteger(kFormat, QStringLiteral("QUANTITYDECIMALS"), QuantityDecimals));
    chkShowCurr->setChecked(ini.ReadInteger(kFormat, QStringLiteral("SHOWCURRENCYSTRING"), 0) != 0);
    chkAutoRecalc->setChecked(ini.ReadInteger(QStringLiteral("TRANSACTION"), QStringLiteral("AUTORECALC"), 1) != 0);
    // Only the first character is kept, since a separator is a single mark; a longer stored text
    // is cut, and an empty one stays empty.
    edtSymThousan->setText(ini.ReadString(kFormat, QStringLiteral("THOUSANDSEPARATOR"), QStringLiteral(",")).left(1));
    edtSymDec->setText(ini.ReadString(kFormat, QStringLiteral("DECIMALSEPARATOR"), QStringLiteral(".")).left(1));
    chkSelectAllNull->setChecked(ini.ReadInteger(QStringLiteral("FILTER"), QStringLiteral("SELECTALLNULL"), 0) != 0);
    try {
        cbbLang->SetItemIndex(ini.ReadInteger(kFormat, QStringLiteral("LANGUAGE"), SettingsLanguage));
    } catch (...) {
        // A language the list does not hold leaves the choice as it is.
    }
    edtTimeDelayKey->setText(QString::number(ini.ReadInteger(kSystem, QStringLiteral("TIMEDELAYFORKEY"), kDefaultTimeDelay)));
    cboItemSearchType->SetItemIndex(ini.ReadInteger(kSystem, QStringLiteral("ITEMSEARCHTYPE"), 0));

    // The table's default applies to an option the database does not hold. Any value other than
    // "1" shows as not ticked.
    for (const SystemOption &option : SystemOptions)
        option.box->setChecked(GetSystemValue(*Connection(), QLatin1String(option.code),
                                              QLatin1String(option.defaultValue)) == QStringLiteral("1"));
    ebtCOS_ID->SQLLookup()->SetID(SessionInfo[lrCostMethod].toLongLong());
    return true;
}

// Stops at the first problem and shows only that one: the marks and date format, then the delay.
// The base class's own check runs once both are accepted.
bool TfrmSetting::DoCheckData()
{
    QString refused = RefusedFormatMarks(edtSymDec->text(), edtSymThousan->text(), edtDateFmt->text());
    if (refused.isEmpty() && !typedDelay(edtTimeDelayKey->text()))
        refused = QStringLiteral("Thời gian tìm kiếm sau khi gõ ký tự \"%1\" không dùng được: thời gian là một số nguyên "
                                 "mili giây, ví dụ 800.")
                      .arg(edtTimeDelayKey->text());
    if (refused.isEmpty())
        return TfrmCustomCard::DoCheckData();
    MsgBox(refused, MsgType::kError);
    return false;
}

bool TfrmSetting::DoRecordProc(const TReferProc &ARecordProc, bool AClearForm)
{
    // Told once the save is over, outside its transaction.
    const QString note = FormatMarksChangeNote(edtSymDec->text(), edtSymThousan->text(), edtDateFmt->text());
    // The note is worked out before the save and shown only if the save succeeds; a refused save
    // leaves just its own message.
    const bool saved = TfrmCustomCard::DoRecordProc(ARecordProc, AClearForm);
    if (saved && !note.isEmpty())
        MsgBox(note, MsgType::kInformation);
    return saved;
}

// Writes the settings file first and the database options after it, then reloads the company
// information. DoCheckData is expected to have passed by now, as the values are written here
// without another test.
bool TfrmSetting::DoRecordData()
{
    TIniFile ini = SysInfoIni();
    ini.WriteString(kFormat, QStringLiteral("SHORTDATEFORMAT"), edtDateFmt->text());
    ini.WriteInteger(kFormat, QStringLiteral("QUANTITYDECIMALS"), speQtyDec->value());
    ini.WriteString(kFormat, QStringLiteral("SHOWCURRENCYSTRING"), boxFlag(chkShowCurr));
    ini.WriteString(QStringLiteral("TRANSACTION"), QStringLiteral("AUTORECALC"), boxFlag(chkAutoRecalc));
    ini.WriteInteger(kFormat, QStringLiteral("LANGUAGE"), cbbLang->ItemIndex());
    ini.WriteString(kFormat, QStringLiteral("THOUSANDSEPARATOR"), edtSymThousan->text());
    ini.WriteString(kFormat, QStringLiteral("DECIMALSEPARATOR"), edtSymDec->text());
    ini.WriteString(QStringLiteral("FILTER"), QStringLiteral("SELECTALLNULL"), boxFlag(chkSelectAllNull));
    // Stores the parsed number, not the typed text, so "1.000" typed under Vietnamese marks is
    // written as 1000 and reads back as an integer whatever marks are chosen later.
    ini.WriteInteger(kSystem, QStringLiteral("TIMEDELAYFORKEY"), typedDelay(edtTimeDelayKey->text()).value_or(kDefaultTimeDelay));
    ini.WriteInteger(kSystem, QStringLiteral("ITEMSEARCHTYPE"), cboItemSearchType->ItemIndex());

    TQorConnection &cnn = *Connection();
    // Goes by index because the costing method is written straight after entry 0: PACKAGEMETHOD,
    // COSTMETHOD, PETROL and so on. Moving another option to the top of the table would move that
    // place too.
    for (int i = 0; i < SystemOptions.size(); ++i) {
        SetSystemValue(cnn, QLatin1String(SystemOptions[i].code), boxFlag(SystemOptions[i].box));
        if (i == 0)
            SetSystemValue(cnn, QLatin1String(kCostMethod), QString::number(ebtCOS_ID->SQLLookup()->ID()));
    }
    // Has to follow the writes above and uses the same connection, so that it reads the options as
    // just saved.
    LoadCompanyInfo(&cnn);
    return true;
}

// True only for the Yes button, whose answer is 6. Anything else makes both repair handlers return
// before they write.
bool TfrmSetting::ConfirmRepair()
{
    // Yes and No, the warning icon, No the default button.
    return MsgBox(QStringLiteral("Chức năng này sẽ làm thay đổi trạng thái dữ liệu gốc. Bạn nên sao lưu CSDL trước khi "
                                 "thực hiện chức năng này.\r\nBạn có muốn tiếp tực sửa không?"),
                  4 | 48 | 256)
           == 6;
}

namespace {

// A repair's own rows: the card's right to edit alone, as for a record it adds.
TQorWriteRequest repairRequest(TQorConnection &ACnn, int ACommandID)
{
    // Asks the gate for an insert, then puts the card's edit right in place of its insert right. A
    // user who may edit but not add therefore passes, and one who may add but not edit does not.
    TQorWriteRequest request =
        WriteRequestForCommand(ACnn, ACommandID, QStringLiteral("tblunitcalc"), TQorWriteAction::Insert);
    request.Card.RightDetails.INSERT = request.Card.RightDetails.EDIT;
    return request;
}

} // namespace

// Lets a user without the right be refused before being asked to confirm. It does not replace the
// check made when the repair writes, since rights or locks may change while the question is open.
bool TfrmSetting::PassRepairGate()
{
    // Before the question; each repair asks again when it writes, in its own transaction.
    return ::PassWriteGate(*Connection(), repairRequest(*Connection(), CardDetails().CommandInfo.COMMAND_ID));
}

// Mends the lines of the vouchers the gate allows and reports the others. The same query serves
// twice, once for the gate to find the vouchers and once in the callback to work out which were
// refused.
void TfrmSetting::cmdFixDataClick()
{
    if (!PassRepairGate() || !ConfirmRepair())
        return;
    TQorConnection &cnn = *Connection();
    // The vouchers are read inside the repair, FOR UPDATE: it mends the lines of those that pass
    // the gate then (the open periods'), and names what it left.
    TQorWriteRequest request = WriteRequestForCommand(cnn, CardDetails().CommandInfo.COMMAND_ID,
                                                      QStringLiteral("tblinvoiceheader"), TQorWriteAction::Edit);
    request.Voucher = true;
    request.IdsSql = kFixDataVouchers;
    int changed = 0;
    QString left;
    const bool done = RunGatedWrite(cnn, request, TQorGatePass::WhatPasses, [&](const TQorWriteVerdict &APassed) {
        QList<qint64> refused;
        // Run again inside the transaction: a voucher found here but absent from the allowed list
        // is one the repair must leave alone. With 10 found and 7 allowed, 3 go to leftText.
        const auto found = ExecuteOrRaise(cnn, kFixDataVouchers);
        for (found->First(); !found->Eof(); found->Next())
            if (!APassed.Allowed.contains(found->Fields(0).AsLargeInt()))
                refused << found->Fields(0).AsLargeInt();
        left = leftText(cnn, refused);
        // With nothing allowed the batch is not sent, because an empty ID list would not be valid
        // SQL. Otherwise arg fills every %1 at once, so the four statements work on the same
        // vouchers.
        changed = APassed.Allowed.isEmpty() ? 0 : cnn.ExecuteDirect(kFixDataBatch.arg(IdListText(APassed.Allowed)));
        return true;
    });
    // No success message when the gate or the write did not go through.
    if (!done)
        return;
    MsgBox(QStringLiteral("Đã xử lý lại dữ liệu: 30/12/1899=>NULL và các vấn đề khác. Số bản ghi được sửa là: %1")
                   .arg(changed)
               + left,
           64);
}

// Unlike the voucher repair, this one is not split: it goes through the gate as a whole or not at
// all.
void TfrmSetting::cmdFixUnitCalcClick()
{
    if (!PassRepairGate() || !ConfirmRepair())
        return;
    // Asked again after the question, the repair whole in one transaction with it.
    TQorConnection &cnn = *Connection();
    // The callback passes on RepairInventoryUnits's own answer, and the success message depends on
    // the whole gated write answering true.
    if (RunGatedWrite(cnn, repairRequest(cnn, CardDetails().CommandInfo.COMMAND_ID), TQorGatePass::AllOrNothing,
                      [&](const TQorWriteVerdict &) { return RepairInventoryUnits(cnn); }))
        MsgBox(QStringLiteral("Đã xử lý lại đơn vị tính thành công!"), 64);
}
