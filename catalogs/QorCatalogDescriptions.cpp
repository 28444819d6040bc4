/*
 * Describes the catalog cards as data: which controls each has, which column each control writes
 * and in what form, and which rules the save, the code and the copy follow. Every description
 * function builds a new TQorCardDescription and returns it by value, so a card may change its own
 * without touching another's. What a function leaves unset keeps the struct's default: stamping by
 * table, a suffix on copies, no code rule and the cursor in edtNAME. The small helpers at the top
 * each set one aspect of a field and can be nested in any order.
 */
#include "catalogs/QorCatalogDescriptions.h"

#include "db/QorCostItems.h"

namespace {

using F = TQorValueForm;

// Takes the field by value and returns the changed copy, as the helpers below do, so that calls
// can wrap one another inside a field list. Use it for values that tend to repeat from row to row,
// since they survive the clearing of the card for the next one.
TQorCardField Keep(TQorCardField AField)
{
    AField.KeepOnClear = true;
    return AField;
}

TQorCardField Required(TQorCardField AField)
{
    AField.Required = true;
    return AField;
}

TQorCardField Hidden(TQorCardField AField)
{
    AField.Hidden = true;
    return AField;
}

// AID is the row ID a lookup starts with when the card is set up. 0 means no preset, and
// PresetCompanyCountry (-1) is replaced by the working company's country, so neither can serve as
// a real row ID here.
TQorCardField Preset(TQorCardField AField, qint64 AID)
{
    AField.Preset = AID;
    return AField;
}

// Gives a lookup its own list statement along with the table the list comes from. The two belong
// together: a changed statement that reads another table needs the other ATable too.
TQorCardField WithSQL(TQorCardField AField, const QString &ASQL, const QString &ATable)
{
    AField.LookupSQL = ASQL;
    AField.LookupTable = ATable;
    return AField;
}

TQorCardField Field(const QString &AColumn, const QString &AName, const QString &ALabel,
                    TQorFieldKind AKind = TQorFieldKind::Edit, TQorValueForm AForm = F::Text)
{
    return DescribedField(AColumn, AName, ALabel, AKind, AForm);
}

// An account lookup. With the default form Id an empty choice is written as NULL; pass F::PlainId
// for a column that takes 0 instead.
TQorCardField Account(const QString &AColumn, const QString &AName, const QString &ALabel, F AForm = F::Id)
{
    return LookupField(AColumn, AName, ALabel, ctAccount, AForm);
}

// The sort goes by position: "order by 2" is the second selected column, here CODE. Putting
// another column in second place would change the order of the list. BALANCE is a constant 0, so
// no balance is computed for it.
const QString kAccountListSQL = QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from `tblaccount` order by 2");

} // namespace

// Table and caption stay empty on purpose of reuse: the table then comes from the card details and
// the caption from the kind, so one description serves many catalogs. There is no code field, and
// the code rule stays None to match.
TQorCardDescription CusCatNoCodeDescription()
{
    TQorCardDescription s;
    s.Fields = {NameField(), NoteField(), InactiveField()};
    return s;
}

TQorCardDescription CusCatWithCodeDescription()
{
    TQorCardDescription s;
    s.Fields = {NameField(), CodeField(), NoteField(), InactiveField()};
    // With this rule the code is checked on save, a copy gets a free code, and leaving the name
    // proposes the next one. It needs the code control that CodeField puts in the list.
    s.Code = TQorCodeRule::OnNameExit;
    return s;
}

// Serves kinds whose tables differ in whether they have a code column. The code field is therefore
// optional in two ways: it may be left blank, and it is neither shown nor written when the kind's
// columns hold no code.
TQorCardDescription CustomCatDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("LOẠI");
    TQorCardField code = CodeField(QStringLiteral("Mã:"), false);
    code.OnlyWithCodeColumn = true;
    s.Fields = {NameField(), code, NoteField(true, QStringLiteral("memGHICHU")), InactiveField()};
    // The base set-up would offer the copy button on a stored row. It is switched off together
    // with the copy rule below, as this card makes no copies.
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    return s;
}

// The four accounts describe what goods of this kind are booked to. InventoryDescription has
// fields for the same four columns and copies them from the chosen kind, so a column renamed here
// has to be renamed there as well. All four are required, start from a preset and stay when the
// card is cleared.
TQorCardDescription KindOfInvDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT CHỦNG LOẠI");
    // The presets 6, 10, 9 and 11 are row IDs of accounts. InventoryDescription uses the same
    // numbers for the same columns, so a change to one belongs in both places. COSACCOUNNT_ID is
    // spelled this way throughout, and the copy from kind to goods depends on the same spelling.
    s.Fields = {NameField(QStringLiteral("Tên loại:")),
                Keep(Required(Preset(Account(QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("ebtPURCHASEACCOUNT_ID"),
                                             QStringLiteral("TK mua hàng:")), 6))),
                Keep(Required(Preset(Account(QStringLiteral("COSACCOUNNT_ID"), QStringLiteral("ebtCOSACCOUNNT_ID"),
                                             QStringLiteral("TK giá vốn:")), 10))),
                Keep(Required(Preset(Account(QStringLiteral("INCOMEACCOUNT_ID"), QStringLiteral("ebtINCOMEACCOUNT_ID"),
                                             QStringLiteral("TK doanh thu:")), 9))),
                Keep(Required(Preset(Account(QStringLiteral("SALERETURNACCOUNT_ID"),
                                             QStringLiteral("ebtSALERETURNACCOUNT_ID"), QStringLiteral("TK hàng bán bị TL:")),
                                     11))),
                NoteField(), InactiveField()};
    // No stamp is written for this card, whatever columns its table has.
    s.Stamp = TQorStampRule::None;
    return s;
}

// The two account columns are the ones ServiceDescription copies when a group is chosen. Both may
// be left open and are then written as NULL. The name is not marked as required here.
TQorCardDescription ServiceCatDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT NHÓM DỊCH VỤ");
    s.Fields = {NameField(QStringLiteral("Tên:"), false),
                Account(QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("ebtPURCHASEACCOUNT_ID"), QStringLiteral("TK chi phí:")),
                Account(QStringLiteral("SALEACCOUNT_ID"), QStringLiteral("ebtSALEACCOUNT_ID"), QStringLiteral("TK doanh thu:")),
                NoteField(false, QStringLiteral("edtNOTE")), InactiveField()};
    // Unlike the default ByTable, this rule stamps the row without regard to the table.
    s.Stamp = TQorStampRule::Always;
    return s;
}

TQorCardDescription ServiceDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT DỊCH VỤ");
    // The table is fixed here, so the statement names tblservice even if the card details carry
    // something else.
    s.Table = QStringLiteral("tblservice");
    // Services entered one after another often share unit, tax, price, accounts and group, so
    // these fields are wrapped in Keep. The name, the code, the note and the inactive flag start
    // afresh for each row.
    TQorCardField unit = Keep(LookupField(QStringLiteral("UNIT_ID"), QStringLiteral("ebtUnit"), QStringLiteral("ĐVT:"), ctUnit));
    unit.LookupCommand = 31;
    TQorCardField tax = Keep(LookupField(QStringLiteral("TAX_ID"), QStringLiteral("ebtTAX_ID"), QStringLiteral("Thuế:"), ctTax));
    tax.LookupCommand = 10;
    // The control is called edtSALEPRICE but writes the column PRICE. The Number form writes '.'
    // as the decimal point, and 0 when the edit is empty.
    TQorCardField price = Keep(Field(QStringLiteral("PRICE"), QStringLiteral("edtSALEPRICE"), QStringLiteral("Giá bán:"),
                                     TQorFieldKind::Number, F::Number));
    // The statement selects the two account columns besides ID and NAME because CopyOnFound below
    // reads them from the chosen row. Dropping them from the select would leave nothing to copy.
    // The control's name says TAXCAT, yet the column it writes is SERVICECAT_ID.
    TQorCardField group = Keep(WithSQL(LookupField(QStringLiteral("SERVICECAT_ID"), QStringLiteral("ebtTAXCAT_ID"),
                                                   QStringLiteral("&Nhóm dịch vụ:"), ctUnknown),
                                       QStringLiteral("select sv.ID, sv.NAME, sv.PURCHASEACCOUNT_ID, sv.SALEACCOUNT_ID "
                                                      "FROM tblservicecat sv"),
                                       QStringLiteral("tblservicecat")));
    group.LookupCommand = 145;
    // Choosing a group fills this card's own accounts: if the group's row has PURCHASEACCOUNT_ID
    // 40, the purchase account lookup here takes 40. The user can still choose another account
    // afterwards.
    group.CopyOnFound = {QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("SALEACCOUNT_ID")};
    s.Fields = {NameField(QStringLiteral("Tên:"), false),
                CodeField(QStringLiteral("Mã:"), false),
                unit,
                tax,
                price,
                Keep(Account(QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("edtPURCHASEACCOUNT_ID"), QStringLiteral("TK chi phí:"))),
                Keep(Account(QStringLiteral("SALEACCOUNT_ID"), QStringLiteral("edtSALEACCOUNT_ID"), QStringLiteral("TK doanh thu:"))),
                group,
                NoteField(true, QStringLiteral("edtGHICHU")),
                InactiveField(QStringLiteral("Không hoạt động:"))};
    s.Stamp = TQorStampRule::Always;
    // A new card shows the next code at once, so the code need not be marked as required in the
    // list above.
    s.Code = TQorCodeRule::OnClear;
    return s;
}

// The code comes first, both in the list and for the cursor, since accounts are entered by code.
// With the code rule left at None, the code is a plain required field and no next code is
// proposed.
TQorCardDescription AccountDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("DANH MỤC TÀI KHOẢN");
    s.Table = QStringLiteral("tblaccount");
    // The category list selects an empty CODE and a BALANCE of 0 as constants, which gives it the
    // same column names as an account list. It is sorted by its second column, here NAME. The form
    // PlainId writes 0 and not NULL for an open choice, and Required marks the category as one
    // that has to be chosen. ISHEADER is written as 1 or 0.
    s.Fields = {CodeField(),
                NameField(),
                Required(WithSQL(LookupField(QStringLiteral("ACCOUNTCAT_ID"), QStringLiteral("ebtACCOUNTCAT_ID"),
                                             QStringLiteral("Loại TK:"), ctAccountCat, F::PlainId),
                                 QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE`  from tblACCOUNTCAT order by 2"),
                                 QStringLiteral("tblACCOUNTCAT"))),
                Field(QStringLiteral("ISHEADER"), QStringLiteral("chbISHEADER"), QStringLiteral("Tài khoản nhóm:"),
                      TQorFieldKind::Check, F::Flag),
                NoteField(true, QStringLiteral("edtGHICHU")),
                InactiveField(QStringLiteral("K. hoạt động"))};
    s.Copy = TQorCopyRule::UniqueSuffix;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// Both lookups bring their own list statement and write PlainId, so a category saved without a
// rule or without a counterpart in tblaccountcat_qd holds 0 in that column, not NULL. Code that
// reads these columns has to treat 0 as "none".
TQorCardDescription AccountCatDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("LOẠI TÀI KHOẢN");
    // The server folds table names, so the mixed-case name reaches the same table.
    s.Table = QStringLiteral("tblACCOUNTCAT");
    // The two lists sort differently: "order by 1" keeps the rules in the order of their IDs,
    // while "order by 2" sorts the other list by NAME.
    s.Fields = {NameField(QStringLiteral("Tên:"), false),
                WithSQL(LookupField(QStringLiteral("ACCOUNTRULE_ID"), QStringLiteral("ebtRule"), QStringLiteral("Tính chất:"),
                                    ctAccountRule, F::PlainId),
                        QStringLiteral("select ID, NAME from `tblAccountRule` order by 1"), QStringLiteral("tblAccountRule")),
                WithSQL(LookupField(QStringLiteral("ACCOUNTCAT_QD_ID"), QStringLiteral("ebtACCOUNTCAT_QD_ID"),
                                    QStringLiteral("Loại TK QĐ:"), ctAccountCatQD, F::PlainId),
                        QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE`  from `tblaccountcat_qd` order by 2"),
                        QStringLiteral("tblaccountcat_qd")),
                NoteField(false, QStringLiteral("edtGHICHU")),
                InactiveField()};
    // No copy button and no copy rule: the two settings go together on this card.
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    return s;
}

// The accounts reach this card in two ways. A new card starts with the presets, and choosing a tax
// category then copies that category's accounts over them. Both lookups list the accounts through
// kAccountListSQL, sorted by code.
TQorCardDescription TaxDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT THUẾ");
    // The percent sign is only a label beside the edit. The column receives the bare number: 10 is
    // written for ten percent, not 0.1. An empty rate is written as 0.
    TQorCardField rate = Field(QStringLiteral("RATE"), QStringLiteral("ebtTYLE"), QStringLiteral("Thuế suất:"),
                               TQorFieldKind::Number, F::Number);
    rate.Suffix = QStringLiteral("%");
    TQorCardField taxCat = Keep(LookupField(QStringLiteral("TAXCAT_ID"), QStringLiteral("ebtTAXCAT_ID"),
                                            QStringLiteral("&Loại Thuế:"), ctTaxCat));
    taxCat.LookupCommand = 37;
    // The names are columns, and they have to match the columns of the two account fields below.
    // The chosen row must carry them too, so the category's list has to include both.
    taxCat.CopyOnFound = {QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("SALEACCOUNT_ID")};
    // 16 and 24 are account row IDs for the purchase and the sale side. They only apply until a
    // category is chosen or the user picks an account.
    s.Fields = {NameField(QStringLiteral("Tên:"), false),
                CodeField(QStringLiteral("Mã:"), false),
                rate,
                Keep(Preset(WithSQL(Account(QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("edtPURCHASEACCOUNT_ID"),
                                            QStringLiteral("TK thuế đầu vào (mua):")),
                                    kAccountListSQL, QStringLiteral("tblaccount")),
                            16)),
                Keep(Preset(WithSQL(Account(QStringLiteral("SALEACCOUNT_ID"), QStringLiteral("edtSALEACCOUNT_ID"),
                                            QStringLiteral("TK thuế đầu ra (bán):")),
                                    kAccountListSQL, QStringLiteral("tblaccount")),
                            24)),
                taxCat,
                NoteField(true, QStringLiteral("edtGHICHU")),
                InactiveField(QStringLiteral("Không hoạt động:"))};
    // The code field is not marked as required, but this rule still has the code checked on save
    // and gives a copy a free code. Nothing is proposed while typing.
    s.Code = TQorCodeRule::Control;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// Shared by tax categories and payment kinds. The labels below are worded for taxes;
// TfrmTaxCatDetails replaces them for payment kinds and looks the two account controls up by the
// names given here, so renaming a control means changing both places.
TQorCardDescription TaxCatDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("CHI TIẾT LOẠI THUẾ");
    // The accounts use the default form Id: a category without an account stores NULL.
    // TaxDescription copies from these two columns when its category is chosen.
    s.Fields = {NameField(QStringLiteral("Tên:"), false),
                Account(QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("ebtPURCHASEACCOUNT_ID"),
                        QStringLiteral("TK thuế đầu vào (mua):")),
                Account(QStringLiteral("SALEACCOUNT_ID"), QStringLiteral("ebtSALEACCOUNT_ID"),
                        QStringLiteral("TK thuế đầu ra (bán):")),
                NoteField(false, QStringLiteral("edtNOTE")),
                InactiveField()};
    // Payment kinds are kept in a table without the stamp columns: only tables that have them
    // are stamped.
    s.Stamp = TQorStampRule::ByTable;
    return s;
}

TQorCardDescription CountryDescription()
{
    TQorCardDescription s;
    s.Table = QStringLiteral("tblCOUNTRY");
    // The code stays when the card is cleared, the name does not. "VN" and "Việt Nam" below are
    // placeholders, so they show the expected shape of the input and are not written as values.
    TQorCardField code = Keep(CodeField());
    code.Placeholder = QStringLiteral("VN");
    TQorCardField name = NameField();
    name.Placeholder = QStringLiteral("Việt Nam");
    s.Fields = {code, name, NoteField(false, QStringLiteral("edtGHICHU")), InactiveField(QStringLiteral("K. hoạt động"))};
    // Neither the copy button nor a copy rule applies to countries.
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    // A statement that runs without an error but reaches no row counts as a failed save. This
    // catches, for example, an update of a country that has been deleted in the meantime.
    s.NeedsRow = true;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// Table and caption are left to the card details and the kind. The row counts as saved only if the
// statement reached one.
TQorCardDescription ProvinceDescription()
{
    TQorCardDescription s;
    // The preset is the marker value -1 and not a row ID: a new province starts in the country of
    // the working company. Currencies and banks use the fixed ID 1 for their country instead. The
    // country is required and stays for the next province, which suits entering several of one
    // country.
    s.Fields = {NameField(),
                Keep(Required(Preset(LookupField(QStringLiteral("COUNTRY_ID"), QStringLiteral("ebtCOUNTRY_ID"),
                                                 QStringLiteral("Nước:"), ctCountry),
                                     PresetCompanyCountry))),
                NoteField(), InactiveField(QStringLiteral("K. hoạt động"))};
    s.NeedsRow = true;
    return s;
}

// The name is required and the code is not, since OnClear already puts the next code into a new
// card. A lookup left open on this card is written as 0.
TQorCardDescription ExpenseDescription()
{
    TQorCardDescription s;
    // The category and the account are both written as PlainId. Here Account is given that form
    // explicitly, because its default Id would write NULL.
    s.Fields = {CodeField(QStringLiteral("Mã:"), false),
                NameField(),
                LookupField(QStringLiteral("EXPENSECAT_ID"), QStringLiteral("ebtEXPENSECAT_ID"), QStringLiteral("Loại chi phí:"),
                            ctExpenseCat, F::PlainId),
                Account(QStringLiteral("ACCOUNT_ID"), QStringLiteral("ebtACCOUNT_ID"), QStringLiteral("Tài khoản:"), F::PlainId),
                NoteField(), InactiveField()};
    s.Code = TQorCodeRule::OnClear;
    return s;
}

// A new stock shows the next code at once. The code is nevertheless required, so clearing the
// proposed one does not leave the stock without a code.
TQorCardDescription StockDescription()
{
    TQorCardDescription s;
    // The account is part of the row although the user never sees it. A new stock carries account
    // 6 from the preset, while a stored stock loads its own account and writes it back unchanged.
    // Removing the field would take ACCOUNT_ID out of the written columns.
    TQorCardField account = Keep(Preset(Account(QStringLiteral("ACCOUNT_ID"), QStringLiteral("ebtACCOUNT_ID"),
                                                QStringLiteral("Tài khoản kho:")),
                                        6));
    account.Hidden = true;
    // The storekeeper is optional and becomes NULL when nobody is chosen. ADDRESS is a memo in the
    // Text form, so an empty address is stored as ''.
    s.Fields = {CodeField(),
                NameField(),
                LookupField(QStringLiteral("EMPLOYEE_ID"), QStringLiteral("ebtEMPLOYEE_ID"), QStringLiteral("Thủ kho:"), ctEmployee),
                account,
                Field(QStringLiteral("ADDRESS"), QStringLiteral("memADDRESS"), QStringLiteral("Địa chỉ:"), TQorFieldKind::Memo),
                NoteField(), InactiveField(QStringLiteral("K. hoạt động"))};
    s.Code = TQorCodeRule::OnClear;
    return s;
}

// The hours stay when the card is cleared, so a following shift can be entered by adjusting them.
// The row gets no stamp.
TQorCardDescription ShiftDescription()
{
    TQorCardDescription s;
    // The Time form writes 'hh:mm:ss', so a start at 6:30 is stored as '06:30:00'. The value
    // 00:00:00 is written as NULL, which means that a reader of STARTHOUR or ENDHOUR has to expect
    // NULL for midnight as well as for an hour left at zero.
    s.Fields = {NameField(QStringLiteral("Tên ca làm việc:"), false),
                Keep(Field(QStringLiteral("STARTHOUR"), QStringLiteral("edtSTARTHOUR"), QStringLiteral("Giờ bắt đầu:"),
                           TQorFieldKind::Time, F::Time)),
                Keep(Field(QStringLiteral("ENDHOUR"), QStringLiteral("edtENDHOUR"), QStringLiteral("Giờ kết thúc:"),
                           TQorFieldKind::Time, F::Time)),
                NoteField(), InactiveField()};
    s.Stamp = TQorStampRule::None;
    return s;
}

TQorCardDescription CurrencyDescription()
{
    TQorCardDescription s;
    s.Table = QStringLiteral("tblCURRENCY");
    // The placeholders show how the two names are used when an amount is spelled out: NAME for the
    // whole units, as in "Đồng", and NAME2 for the fraction, as in "Xu".
    TQorCardField name = NameField(QStringLiteral("Tên (đọc số chẵn):"));
    name.Placeholder = QStringLiteral("Đồng");
    TQorCardField name2 = Field(QStringLiteral("NAME2"), QStringLiteral("edtNAME2"), QStringLiteral("Đọc số lẻ:"));
    name2.Placeholder = QStringLiteral("Xu");
    // The number of a currency is kept as text, so leading zeros survive: "036" is not turned into
    // 36. A blank entry becomes NULL and not ''.
    TQorCardField number = Keep(Field(QStringLiteral("CODENUMBER"), QStringLiteral("edtCODENUMBER"), QStringLiteral("Mã số:"),
                                      TQorFieldKind::Edit, F::NullableText));
    number.Placeholder = QStringLiteral("704");
    // An empty rate is written as 0, so arithmetic with this column has to allow for zero.
    TQorCardField rate = Field(QStringLiteral("RATE"), QStringLiteral("ebtTYLE"), QStringLiteral("Tỷ giá:"),
                               TQorFieldKind::Number, F::Number);
    // The code is upper-cased when written: "usd" is stored as 'USD'. Being a combo under the name
    // cbCode, it is not the edtCODE control that CodeField makes, and the code rule stays None.
    // DEC comes from a spin control and is written as a whole number. The country is required and
    // starts with ID 1.
    s.Fields = {Field(QStringLiteral("CODE"), QStringLiteral("cbCode"), QStringLiteral("Mã tiền tệ:"), TQorFieldKind::Combo,
                      F::UpperText),
                name,
                name2,
                number,
                Keep(Required(Preset(LookupField(QStringLiteral("COUNTRY_ID"), QStringLiteral("ebtCOUNTRY_ID"),
                                                 QStringLiteral("Nước:"), ctCountry),
                                     1))),
                Field(QStringLiteral("DEC"), QStringLiteral("chbDEC"), QStringLiteral("Số lẻ:"), TQorFieldKind::Spin, F::Integer),
                rate,
                InactiveField(QStringLiteral("K. hoạt động"))};
    // The save reports success only if a currency row was actually reached.
    s.NeedsRow = true;
    return s;
}

// The code column holds the account's own identifier, so the Control rule checks it on save but
// never proposes a next one. Most of the remaining fields stay for the next account, while code,
// note, bank and inactive flag are cleared.
TQorCardDescription BankAccountDescription()
{
    TQorCardDescription s;
    // The list shows the short name first and is sorted by it. Its heading is the alias "TÊN
    // NGẮN", so code that reads this list by column name has to use the alias and not SHORTNAME.
    TQorCardField bank = Required(WithSQL(LookupField(QStringLiteral("BANK_ID"), QStringLiteral("ebtBANK_ID"),
                                                      QStringLiteral("Ngân hàng:"), ctBank, F::PlainId),
                                          QStringLiteral("SELECT ID, SHORTNAME AS `TÊN NGẮN`, CODE, NAME FROM tblbank "
                                                         "ORDER BY SHORTNAME;"),
                                          QStringLiteral("tblbank")));
    // The owner is stored in two columns, OBJECTTYPE_ID for its type and OBJECT_ID for its row,
    // because an ID alone does not tell which kind of owner is meant. Both write 0 when open. The
    // owner lookup is described with suppliers as its type. ACCOUNT_ID is hidden but still loaded
    // and written, so an existing value survives an edit of the other fields.
    s.Fields = {CodeField(QStringLiteral("Mã tài khoản:")),
                Keep(NameField(QStringLiteral("Tên tài khoản:"), false)),
                NoteField(),
                bank,
                Keep(Field(QStringLiteral("BRANCH"), QStringLiteral("edtBranch"), QStringLiteral("Chi nhánh:"))),
                Keep(LookupField(QStringLiteral("OBJECTTYPE_ID"), QStringLiteral("cboObjectType_ID"),
                                 QStringLiteral("Loại chủ tài khoản:"), ctObjectType, F::PlainId)),
                Keep(LookupField(QStringLiteral("OBJECT_ID"), QStringLiteral("ebtObject_ID"), QStringLiteral("Chủ tài khoản:"),
                                 ctSupplier, F::PlainId)),
                Keep(Required(Preset(LookupField(QStringLiteral("CURRENCY_ID"), QStringLiteral("ebtCURRENCY_ID"),
                                                 QStringLiteral("Tiền tệ:"), ctCurrency),
                                     1))),
                InactiveField(),
                Hidden(Account(QStringLiteral("ACCOUNT_ID"), QStringLiteral("ebtACCOUNT_ID"), QStringLiteral("TK. Kế toán:")))};
    s.Code = TQorCodeRule::Control;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// The text fields use the nullable forms, so what is left blank is stored as NULL and not as ''.
// Queries on these columns therefore test for NULL. The fields are built with Field and not with
// NameField or NoteField, because those would write the plain Text form.
TQorCardDescription BankDescription()
{
    TQorCardDescription s;
    // The country is required and starts with the fixed ID 1. It is not wrapped in Keep.
    TQorCardField country = Required(Preset(LookupField(QStringLiteral("COUNTRY_ID"), QStringLiteral("ebtCOUNTRY_ID"),
                                                        QStringLiteral("Nước:"), ctCountry),
                                            1));
    // The code is upper-cased, and a blank one becomes NULL: "vcb" is written as "VCB", an empty
    // combo as NULL. BIN is text, not a number, so its digits are kept exactly as typed. The full
    // name is a memo although its control is called edtNAME.
    s.Fields = {Field(QStringLiteral("CODE"), QStringLiteral("cbCode"), QStringLiteral("Mã:"), TQorFieldKind::Combo,
                      F::NullableUpper),
                Required(Field(QStringLiteral("NAME"), QStringLiteral("edtNAME"), QStringLiteral("Tên đầy đủ:"),
                               TQorFieldKind::Memo, F::NullableText)),
                Required(Field(QStringLiteral("SHORTNAME"), QStringLiteral("edtSHORTNAME"), QStringLiteral("Tên ngắn gọn:"),
                               TQorFieldKind::Edit, F::NullableText)),
                Field(QStringLiteral("BIN"), QStringLiteral("edtBIN"), QStringLiteral("BIN:"), TQorFieldKind::Edit, F::NullableText),
                Field(QStringLiteral("SWIFTCODE"), QStringLiteral("edtSWIFTCODE"), QStringLiteral("SWIFT CODE:"),
                      TQorFieldKind::Edit, F::NullableText),
                country,
                Field(QStringLiteral("URLLOGO"), QStringLiteral("memURLLOGO"), QStringLiteral("URL Logo:"), TQorFieldKind::Memo,
                      F::NullableText),
                Field(QStringLiteral("NOTE"), QStringLiteral("memNOTE"), QStringLiteral("Ghi chú:"), TQorFieldKind::Memo,
                      F::NullableText),
                InactiveField()};
    // No stamp is written and no copy rule applies; the save needs a row that was really reached.
    s.Stamp = TQorStampRule::None;
    s.Copy = TQorCopyRule::None;
    s.NeedsRow = true;
    // The code is a combo named cbCode, so the default edtNAME would put the cursor into the
    // second field.
    s.ActiveControl = QStringLiteral("cbCode");
    return s;
}

// Vehicles are always stamped, and their code is checked on save without a proposal for the next
// one. Capacity, unit and note stay for the next vehicle; code, name, employee and the inactive
// flag are cleared.
TQorCardDescription VehicleDescription()
{
    TQorCardDescription s;
    s.Caption = QStringLiteral("PHƯƠNG TIỆN VẬN CHUYỂN");
    // A capacity left empty is written as 0. It has a meaning only together with the unit below,
    // which is why the unit is required and kept along with it.
    TQorCardField capacity = Keep(Field(QStringLiteral("CAPACITY"), QStringLiteral("edtCapacity"),
                                        QStringLiteral("Dung tích/Trọng tải:"), TQorFieldKind::Number, F::Number));
    capacity.Hint = QStringLiteral("Khả năng chưa đựng hàng");
    // The unit uses the form Id but is required, while the employee may stay open and is then
    // written as NULL.
    s.Fields = {CodeField(),
                NameField(),
                capacity,
                Keep(Required(LookupField(QStringLiteral("UNIT_ID"), QStringLiteral("ebtUnit_ID"), QStringLiteral("Đơn vị:"),
                                          ctUnit))),
                LookupField(QStringLiteral("EMPLOYEE_ID"), QStringLiteral("ebtEMPLOYEE_ID"), QStringLiteral("Nhân viên:"),
                            ctEmployee),
                Keep(NoteField()),
                InactiveField()};
    s.Stamp = TQorStampRule::Always;
    s.Code = TQorCodeRule::Control;
    s.ActiveControl = QStringLiteral("edtCODE");
    return s;
}

// One description covers customers, suppliers and employees, so it holds the fields of them all on
// three pages: the general one, the sales page and the staff page. Several rules are switched off
// at the end because the partner card handles them in its own code.
TQorCardDescription PartnerDescription()
{
    const QString sales = QStringLiteral("tbtChitietBanHang");
    const QString staff = QStringLiteral("tbtChiTietNhanVien");
    // Puts a field on one of the later pages. A field that does not pass through here has an empty
    // Page and lands on the first one.
    auto on = [](const QString &APage, TQorCardField AField) {
        AField.Page = APage;
        return AField;
    };
    // Builds the usual list statement from a table name, so it fits only tables with the columns
    // ID and NAME. For tblprovince it gives "select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from
    // tblprovince order by 2", sorted by NAME. The table name goes into the text as it stands, so
    // pass only fixed names.
    auto listed = [](TQorCardField AField, const QString &ATable) {
        AField.LookupSQL = QStringLiteral("select ID,NAME,'' AS `CODE`,0 AS `BALANCE` from %1 order by 2").arg(ATable);
        AField.LookupTable = ATable;
        return AField;
    };
    TQorCardDescription s;
    // The page names come from the same two constants that the fields use, so a page and its
    // fields cannot drift apart by a misspelling.
    s.Pages = {{sales, QStringLiteral("CHI TIẾT BÁN HÀNG")}, {staff, QStringLiteral("CHI TIẾT NHÂN VIÊN")}};
    // Some columns appear twice under different controls: NAME as edtName and edtCompany, TAXCODE
    // as edtABN and edtTAXCODE, and the three bank columns once on each of the later pages. Only
    // the control name tells such fields apart, so look a field up by Name and not by Column. The
    // control names also mix upper and lower case and have to be used exactly as written. Dates
    // left empty are stored as NULL.
    s.Fields = {
        Keep(Field(QStringLiteral("INDIVIDUAL"), QStringLiteral("cbINDIVIDUAL"), QStringLiteral("Cá nhân:"),
                   TQorFieldKind::Check, F::Flag)),
        Field(QStringLiteral("LASTNAME"), QStringLiteral("edtLASTNAME"), QStringLiteral("Họ (*):")),
        Field(QStringLiteral("NAME"), QStringLiteral("edtName"), QStringLiteral("Tên (*):")),
        Required(Field(QStringLiteral("CODE"), QStringLiteral("edtCardID"), QStringLiteral("Mã Khách hàng(*):"))),
        // The category column follows the partner's group: the card writes it itself. Marked "(*)",
        // it is required (the department of an employee too).
        Keep(Required(LookupField(QString(), QStringLiteral("ebtCat"), QStringLiteral("Loại Khách hàng(*):"), ctCustomerCat))),
        Field(QStringLiteral("ADDRESS"), QStringLiteral("memAddress"), QStringLiteral("Địa chỉ:"), TQorFieldKind::Memo),
        Field(QStringLiteral("STATE"), QStringLiteral("edtDistrict"), QStringLiteral("Quận/Huyện:")),
        Keep(listed(LookupField(QStringLiteral("PROVINCE_ID"), QStringLiteral("ebtCity"), QStringLiteral("Tỉnh/TP:"), ctProvince),
                    QStringLiteral("tblprovince"))),
        Keep(listed(LookupField(QStringLiteral("COUNTRY_ID"), QStringLiteral("ebtCountry"), QStringLiteral("Nước:"), ctCountry),
                    QStringLiteral("tblcountry"))),
        Field(QStringLiteral("TAXCODE"), QStringLiteral("edtABN"), QStringLiteral("Mã số thuế:")),
        Field(QStringLiteral("TEL1"), QStringLiteral("edtPhone1"), QStringLiteral("Tel 1:")),
        Field(QStringLiteral("TEL2"), QStringLiteral("edtPhone2"), QStringLiteral("Tel 2:")),
        Field(QStringLiteral("FAX1"), QStringLiteral("edtFax1"), QStringLiteral("Fax:")),
        Field(QStringLiteral("EMAIL"), QStringLiteral("edtEmail"), QStringLiteral("Email:")),
        Field(QStringLiteral("WEB"), QStringLiteral("edtWebsite"), QStringLiteral("Website:")),
        Keep(NoteField(true, QStringLiteral("memNote"))),
        Field(QStringLiteral("INACTIVE"), QStringLiteral("cbInactive"), QStringLiteral("K. hoạt động:"), TQorFieldKind::Check,
              F::Flag),
        Keep(Field(QStringLiteral("ISLEADER"), QStringLiteral("chkISLEADER"), QStringLiteral("Trưởng bộ phận:"),
                   TQorFieldKind::Check, F::Flag)),
        Keep(Hidden(Field(QStringLiteral("ALLOWAPPROVE"), QStringLiteral("chkALLOWAPPROVE"),
                          QStringLiteral("Cho phép phê duyệt:"), TQorFieldKind::Check, F::Flag))),
        Keep(WithSQL(LookupField(QStringLiteral("JOB_ID"), QStringLiteral("ebtJob"), QStringLiteral("Vụ việc đang làm:"), ctJob),
                     QString(), QStringLiteral("tbljob"))),
        Keep(WithSQL(LookupField(QStringLiteral("LOCATION_ID"), QStringLiteral("ebtLocation"),
                                 QStringLiteral("Khu vực giao nhận:"), ctLocation),
                     QString(), QStringLiteral("tbllocation"))),
        // A company's name and representative take the rows of the two names (the card places them).
        Field(QStringLiteral("NAME"), QStringLiteral("edtCompany"), QStringLiteral("Tên công ty (*):")),
        Field(QStringLiteral("REP_PERSON"), QStringLiteral("edtREP_PERSON"), QStringLiteral("Người đại diện:")),
        // What customers and suppliers are sold and paid with.
        on(sales, listed(LookupField(QStringLiteral("DELIVERYMETHOD_ID"), QStringLiteral("ebtShippingMethod"),
                                     QStringLiteral("PT. Vận chuyển:"), ctDeliveryMethod),
                         QStringLiteral("tbldeliverymethod"))),
        on(sales, Keep(WithSQL(LookupField(QStringLiteral("BILLLAYOUT_ID"), QStringLiteral("ebtlayout"),
                                           QStringLiteral("Loại hóa đơn:"), ctBillLayout),
                               QStringLiteral("select ID,NAME,'' as CODE,0 AS `BALANCE` from tblbilllayout order by 2"),
                               QStringLiteral("tblbilllayout")))),
        on(sales, Keep(WithSQL(LookupField(QStringLiteral("CURRENCY_ID"), QStringLiteral("ebtCurrency"),
                                           QStringLiteral("Loại tiền tệ:"), ctCurrency),
                               QStringLiteral("select ID,NAME,CODE,0 AS `BALANCE` from tblcurrency order by 2"),
                               QStringLiteral("tblcurrency")))),
        on(sales, WithSQL(Account(QStringLiteral("INCOMEACCOUNT_ID"), QStringLiteral("ebtIncome"), QStringLiteral("TK. Doanh thu:")),
                          QStringLiteral("select ID,CODE, NAME, 0 AS `BALANCE` from tblaccount order by 2"),
                          QStringLiteral("tblaccount"))),
        on(sales, Field(QStringLiteral("BANKACCOUNT"), QStringLiteral("edtBANKACCOUNT"), QStringLiteral("Tài khoản NH:"))),
        on(sales, Field(QStringLiteral("BANKNAME"), QStringLiteral("edtBANKNAME"), QStringLiteral("Tên tài khoản:"))),
        on(sales, Field(QStringLiteral("BANKBRANCH"), QStringLiteral("edtBANKBRANCH"), QStringLiteral("Chi nhánh:"))),
        // The personnel data of employees.
        on(staff, Field(QStringLiteral("TAXCODE"), QStringLiteral("edtTAXCODE"), QStringLiteral("Mã số thuế :"))),
        on(staff, Field(QStringLiteral("DOB"), QStringLiteral("edtBOD"), QStringLiteral("Ngày sinh:"), TQorFieldKind::Date,
                        F::DateTime)),
        on(staff, Field(QStringLiteral("DOC"), QStringLiteral("edtDOC"), QStringLiteral("Ngày ký HĐ:"), TQorFieldKind::Date,
                        F::DateTime)),
        on(staff, Field(QStringLiteral("MARRIED"), QStringLiteral("cbMARRIED"), QStringLiteral("Có gia đình:"),
                        TQorFieldKind::Check, F::Flag)),
        on(staff, Field(QStringLiteral("CHILDREN"), QStringLiteral("edtCHILDREN"), QStringLiteral("Số con:"), TQorFieldKind::Spin,
                        F::Integer)),
        on(staff, Field(QStringLiteral("BANKACCOUNT"), QStringLiteral("edtBANKACCOUNT2"), QStringLiteral("Tài khoản NH:"))),
        on(staff, Field(QStringLiteral("BANKNAME"), QStringLiteral("edtBANKNAME2"), QStringLiteral("Tên tài khoản:"))),
        on(staff, Field(QStringLiteral("BANKBRANCH"), QStringLiteral("edtBANKBRANCH2"), QStringLiteral("Chi nhánh:"))),
    };
    s.Stamp = TQorStampRule::None; // the card stamps its rows itself, keeping their company and period
    s.Code = TQorCodeRule::None;   // the code control is named by the card
    s.Copy = TQorCopyRule::None;
    // Replaces the default edtNAME, a name that no control of this card has; its name control is
    // edtName.
    s.ActiveControl = QString();
    return s;
}

// The company card has no code field, so the code rule keeps its default None. Stamps are off and
// the copy rule is None. Name, address, province, country, currency, book type and period are
// required.
TQorCardDescription CompanyDescription()
{
    // Column and control names are plain ASCII and may pass through fromLatin1. The label is taken
    // as a QString because Vietnamese letters such as "ế" lie outside Latin-1 and would be garbled
    // by the same conversion. The kind and form are the defaults, so memNAME and memNAME_TRADE are
    // single-line edits despite their names.
    auto text = [](const char *AColumn, const char *AName, const QString &ALabel) {
        return Field(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel);
    };
    // The placeholder "0" agrees with what the Number form writes for an empty edit, so the user
    // sees the value that will be stored.
    auto number = [](const char *AColumn, const char *AName, const QString &ALabel) {
        TQorCardField f = Field(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, TQorFieldKind::Number, F::Number);
        f.Placeholder = QStringLiteral("0");
        return f;
    };
    // The tax is entered in percent and stored as entered: 20 means twenty percent, and the sign
    // is only a label.
    TQorCardField tax = number("INCOMETAX", "ebtINCOMETAX", QStringLiteral("Thuế TNDN:"));
    tax.Suffix = QStringLiteral("%");
    TQorCardField amount = Keep(number("AMOUNT", "edtAMOUNT", QStringLiteral("Số cổ phần:")));
    // The lookup has no card type of its own (ctUnknown), so both its list statement and the
    // command number for its details are given here. The list also shows the period's date and
    // whether it is locked.
    TQorCardField period = Required(WithSQL(LookupField(QStringLiteral("PERIOD_ID"), QStringLiteral("ebtPeriod_ID"),
                                                        QStringLiteral("Kỳ làm việc:"), ctUnknown),
                                            QStringLiteral("SELECT ID, NAME, DATE, ISLOCKED from tblperiod"),
                                            QStringLiteral("tblperiod")));
    period.LookupCommand = 121;
    TQorCardDescription s;
    // The order of this list is the order in which the fields are described, with the locals tax,
    // period and amount set in at their places. The parent company may stay open and is then NULL.
    // BRANCH is hidden but still loaded and written, so an edit keeps its stored value.
    s.Fields = {
        Required(text("NAME", "memNAME", QStringLiteral("Tên:"))),
        text("NAME_TRADE", "memNAME_TRADE", QStringLiteral("Tên giao dịch:")),
        text("TAXCODE", "edtTAXCODE", QStringLiteral("Mã số thuế:")),
        Required(Field(QStringLiteral("ADDRESS"), QStringLiteral("memADDRESS"), QStringLiteral("Địa chỉ:"), TQorFieldKind::Memo)),
        text("TEL1", "edtTEL1", QStringLiteral("Tel1:")),
        text("TEL2", "edtTEL2", QStringLiteral("Tel2:")),
        text("FAX", "edtFAX", QStringLiteral("Fax:")),
        text("WEB", "edtWEB", QStringLiteral("Website:")),
        text("EMAIL", "edtEMAIL", QStringLiteral("Email:")),
        Required(LookupField(QStringLiteral("PROVINCE_ID"), QStringLiteral("ebtPROVINCE_ID"), QStringLiteral("Tỉnh/TP:"), ctProvince)),
        text("STATE", "edtSTATE", QStringLiteral("Quận/Huyện:")),
        Required(LookupField(QStringLiteral("COUNTRY_ID"), QStringLiteral("ebtCOUNTRY_ID"), QStringLiteral("Nước:"), ctCountry)),
        Required(LookupField(QStringLiteral("CURRENCY_ID"), QStringLiteral("ebtCURRENCY_ID"), QStringLiteral("Tiền tệ:"), ctCurrency)),
        text("REP_PERSON", "edtREP_PERSON", QStringLiteral("Người ĐD:")),
        text("TITLE", "edtTITLE", QStringLiteral("Chức danh:")),
        tax,
        Required(LookupField(QStringLiteral("BOOKTYPE_ID"), QStringLiteral("ebtBOOKTYPE_ID"), QStringLiteral("HTGS:"), ctBookType)),
        LookupField(QStringLiteral("COMPANY_ID"), QStringLiteral("ebtCOMPANY_ID"), QStringLiteral("Công ty mẹ:"), ctCompany),
        Hidden(Field(QStringLiteral("BRANCH"), QStringLiteral("chbBRANCH"), QStringLiteral("Chi nhánh:"), TQorFieldKind::Check, F::Flag)),
        period,
        WithSQL(LookupField(QStringLiteral("BANKACCOUNT_ID"), QStringLiteral("ebtBankAccount"), QStringLiteral("Tài khoản NH:"),
                            ctBankAccount),
                QString(), QStringLiteral("tblbankaccount")),
        amount,
        InactiveField(),
    };
    s.Stamp = TQorStampRule::None;
    s.Copy = TQorCopyRule::None; // the company card names its copy itself
    // The name control here is memNAME; there is no edtNAME for the default to find.
    s.ActiveControl = QStringLiteral("memNAME");
    return s;
}

// The category is required, the two people are not. An open supervisor or manager is written as 0,
// since both use PlainId, so a join to the employees has to allow for 0 as "nobody".
TQorCardDescription ProjectDescription()
{
    TQorCardDescription s;
    // The dates are written as 'yyyy/mm/dd hh:mm:ss', and as NULL when empty, so a project without
    // a fixed end has NULL in DATE_END. Nothing in this list is kept when the card is cleared.
    s.Fields = {NameField(),
                CodeField(),
                Required(LookupField(QStringLiteral("PROJECTCAT_ID"), QStringLiteral("ebtPROJECTCAT_ID"), QStringLiteral("Loại dự án:"),
                                     ctProjectCat, F::PlainId)),
                Field(QStringLiteral("DATE_BEGIN"), QStringLiteral("dedDATE_BEGIN"), QStringLiteral("Ngày bắt đầu:"),
                      TQorFieldKind::Date, F::DateTime),
                Field(QStringLiteral("DATE_END"), QStringLiteral("dedDATE_END"), QStringLiteral("Ngày kết thúc:"),
                      TQorFieldKind::Date, F::DateTime),
                LookupField(QStringLiteral("SUPERVISER_ID"), QStringLiteral("ebtSUPERVISER_ID"), QStringLiteral("Người giám sát:"),
                            ctEmployee, F::PlainId),
                LookupField(QStringLiteral("MANAGER_ID"), QStringLiteral("ebtMANAGER_ID"), QStringLiteral("Người quản lý:"),
                            ctEmployee, F::PlainId),
                Field(QStringLiteral("CONTACT"), QStringLiteral("memCONTACT"), QStringLiteral("Liên hệ:"), TQorFieldKind::Memo),
                NoteField(),
                InactiveField()};
    // A project row is stamped on every save, without regard to its table.
    s.Stamp = TQorStampRule::Always;
    s.Code = TQorCodeRule::Control; // leaving the name fills only an empty code (the project card's)
    return s;
}

// The largest goods card, built mostly through small local builders so that each group of fields
// shares one set of rules. Choosing the kind of goods fills the four accounts, which otherwise
// start from presets. Code that adds a field should use the builder of its group to get the same
// treatment on clearing and saving.
TQorCardDescription InventoryDescription()
{
    // Every unit is required, starts with ID 1 and stays for the next row. A new item therefore
    // begins with the same unit in all four unit columns until the user changes one.
    const auto unit = [](const char *AColumn, const char *AName, const QString &ALabel) {
        return Keep(Required(Preset(LookupField(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, ctUnit), 1)));
    };
    // Taxes are optional: without Required and Preset an open tax is written as NULL.
    const auto tax = [](const char *AColumn, const char *AName, const QString &ALabel) {
        return Keep(LookupField(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, ctTax));
    };
    // APreset is an account row ID. The four calls below pass 6, 10, 9 and 11, the same IDs that
    // KindOfInvDescription gives to these columns.
    const auto account = [](const char *AColumn, const char *AName, const QString &ALabel, qint64 APreset) {
        return Keep(Required(Preset(Account(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel), APreset)));
    };
    // Decimals and form do separate jobs: ADecimals sets how many places the edit has, AForm how
    // the value is written. DAYBEFOREXPIRED combines Integer with 0 places, so the number shown is
    // the number stored. The prices use two places and the Number form. Keep is left to the
    // caller, since the retail price stays on clearing and the other two prices do not.
    const auto number = [](const char *AColumn, const char *AName, const QString &ALabel, F AForm, int ADecimals) {
        TQorCardField f = Field(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, TQorFieldKind::Number, AForm);
        f.Decimals = ADecimals;
        return f;
    };
    // For longer texts; with the default Text form an empty one is stored as ''.
    const auto memo = [](const char *AColumn, const char *AName, const QString &ALabel) {
        return Field(QString::fromLatin1(AColumn), QString::fromLatin1(AName), ALabel, TQorFieldKind::Memo);
    };
    // The statement selects all columns because the copy below needs the account columns of the
    // chosen kind as well as its name. A narrower select has to keep those four. The card starts
    // with kind 1.
    TQorCardField kind = Keep(Preset(WithSQL(LookupField(QStringLiteral("KIND_ID"), QStringLiteral("ebtKind_ID"),
                                                         QStringLiteral("Loại VLSPHH(*):"), ctUnknown),
                                             QStringLiteral("SELECT * FROM tblkindofinventory"),
                                             QStringLiteral("tblkindofinventory")),
                                     1));
    kind.LookupCommand = 221;
    // Each name has to exist both in tblkindofinventory and as the column of a lookup on this
    // card. If the chosen kind has INCOMEACCOUNT_ID 9, the income account lookup here takes 9. A
    // fifth account would need an entry here as well as a field below.
    kind.CopyOnFound = {QStringLiteral("PURCHASEACCOUNT_ID"), QStringLiteral("COSACCOUNNT_ID"),
                        QStringLiteral("INCOMEACCOUNT_ID"), QStringLiteral("SALERETURNACCOUNT_ID")};
    // The maker has no card type, so the command number set below is what leads from the lookup to
    // the card details of a maker.
    TQorCardField maker = Keep(WithSQL(LookupField(QStringLiteral("MAKER_ID"), QStringLiteral("ebtMAKER_ID"),
                                                   QStringLiteral("Nhà sản xuất:"), ctUnknown),
                                       QString(), QStringLiteral("tblmaker")));
    maker.LookupCommand = 116;
    // The list offers the note next to the name, which helps to tell similar locations apart. The
    // choice is optional and stays for the next item.
    TQorCardField location = Keep(WithSQL(LookupField(QStringLiteral("LOCATION_ID"), QStringLiteral("ebtLOCATION"),
                                                      QStringLiteral("Vị trí đặt hàng:"), ctUnknown),
                                          QStringLiteral("select ID, NAME, NOTE from tbllocation"),
                                          QStringLiteral("tbllocation")));
    location.LookupCommand = 194;
    // Written as 1 or 0 and kept on clearing, so a run of cost objects can be entered without
    // ticking the box each time.
    TQorCardField expense = Keep(Field(QStringLiteral("ISEXPENSEOBJECT"), QStringLiteral("chkIsExpenseObject"),
                                       QStringLiteral("Tập hợp chi phí:"), TQorFieldKind::Check, F::Flag));
    expense.Hint = QStringLiteral("Là đối tượng được dùng để tập hợp chi phí, tính giá thành. Mã này sẽ xuất hiện trong "
                                  "cột \"ĐTCF\" ở các chứng từ");
    TQorCardField code = CodeField(QStringLiteral("Mã(*):"));
    // The costing method is required but has no preset, so the user has to choose it once; after
    // that it stays for the following items.
    TQorCardField cos = Keep(Required(LookupField(QStringLiteral("COS_ID"), QStringLiteral("ebtCOS_ID"),
                                                  QStringLiteral("PP Tính giá kho(*):"), ctCOS)));

    TQorCardDescription s;
    // The table is named here and does not depend on the card details.
    s.Table = QStringLiteral("tblinventory");
    // Most fields are wrapped in Keep, directly or through their builder, because items entered in
    // a row tend to differ only in a few places. Names, code, maker's barcode, purchase and sale
    // price, supplier, note, inactive flag and the three memos are cleared. The maker's barcode is
    // stored as NULL when blank, and as text otherwise, so leading zeros are kept.
    s.Fields = {NameField(QStringLiteral("Tên(*):")),
                Field(QStringLiteral("NAME2"), QStringLiteral("edtNAME2"), QStringLiteral("Tên khác:")),
                code,
                Field(QStringLiteral("CODEMAKER"), QStringLiteral("edtCODEMAKER"), QStringLiteral("Mã vạch NSX:"),
                      TQorFieldKind::Edit, F::NullableText),
                kind,
                Keep(Field(QStringLiteral("SPECIFICATION"), QStringLiteral("edtSPECIFICATION"),
                           QStringLiteral("Quy cách/Thuộc tính:"))),
                unit("UNIT_ID", "ebtUnit_ID", QStringLiteral("ĐVT cơ sở(*) :")),
                unit("UNIT2_ID", "ebtUnit2_ID", QStringLiteral("ĐVT QĐ(*):")),
                unit("PURCHASEUNIT_ID", "ebtPURCHASEUNIT_ID", QStringLiteral("ĐV&T mua:")),
                unit("SALEUNIT_ID", "ebtSALEUNIT_ID", QStringLiteral("ĐVT bán:")),
                Keep(Required(LookupField(QStringLiteral("INVENTORYCAT_ID"), QStringLiteral("ebtINVENTORYCAT_ID"),
                                          QStringLiteral("Nhóm(*):"), ctInventoryCat))),
                number("PURCHASEPRICE", "edtPURCHASEPRICE", QStringLiteral("Giá &mua:"), F::Number, 2),
                number("SALEPRICE", "edtSALEPRICE", QStringLiteral("Giá bán buôn:"), F::Number, 2),
                Keep(number("RETAILPRICE", "edtRetail", QStringLiteral("Giá bán lẻ:"), F::Number, 2)),
                account("PURCHASEACCOUNT_ID", "ebtPURCHASEACCOUNT_ID", QStringLiteral("TK mua hàng(*):"), 6),
                account("COSACCOUNNT_ID", "ebtCOSACCOUNNT_ID", QStringLiteral("TK giá vốn(*):"), 10),
                account("INCOMEACCOUNT_ID", "ebtINCOMEACCOUNT_ID", QStringLiteral("TK doanh thu(*):"), 9),
                tax("TAX_ID", "ebtTAX_ID", QStringLiteral("Thuế:")),
                tax("IMPORTTAX_ID", "ebtImportTax_ID", QStringLiteral("Thuế N&K:")),
                tax("EXCISETAX_ID", "ebtExciseTax_ID", QStringLiteral("Thuế TTĐ&B:")),
                account("SALERETURNACCOUNT_ID", "ebtSALERETURNACCOUNT_ID", QStringLiteral("TK hàng bán bị TL(*):"), 11),
                cos,
                LookupField(QStringLiteral("SUPPLIER_ID"), QStringLiteral("ebtSUPPLIER_ID"), QStringLiteral("Người bán:"),
                            ctSupplier),
                maker,
                Keep(number("MIN_IN_STOCK", "edtMIN_IN_STOCK", QStringLiteral("Tồn kho an toàn:"), F::Number, QuantityDecimals)),
                NoteField(),
                InactiveField(),
                expense,
                memo("HOWUSE", "edtHOWUSE", QStringLiteral("Liều dùng:")),
                memo("CAUSE", "edtCAUSE", QStringLiteral("Tác dụng phụ:")),
                memo("PROHIBITED", "memPROHIBITED", QStringLiteral("Những điều cấm: ")),
                Keep(number("MAXRECEIVE", "edtMAXRECEIVE", QStringLiteral("SL tối đa:"), F::Integer, QuantityDecimals)),
                location,
                Keep(number("DAYBEFOREXPIRED", "edtDAYBEFOREXPIRED", QStringLiteral("Ngày cảnh báo:"), F::Integer, 0))};
    s.Stamp = TQorStampRule::Always;
    // A new card shows the next code, the code is checked on save, and a copied item gets a free
    // one.
    s.Code = TQorCodeRule::OnClear;
    s.Copy = TQorCopyRule::UniqueSuffix;
    // An update that reaches no row is reported as a failed save and not passed over.
    s.NeedsRow = true;
    return s;
}

// One row says how a base unit converts to a second unit, for a single item or, with the item left
// open and ITEM_ID written as NULL, without naming one. Both units and the rate are required.
TQorCardDescription UnitCalcDescription()
{
    // An empty rate would be written as 0 by the Number form, which is no usable factor; Required
    // is there to demand an entry.
    TQorCardField rate = Keep(Required(Field(QStringLiteral("RATE"), QStringLiteral("edtRATE"),
                                             QStringLiteral("Hệ số quy đổi:"), TQorFieldKind::Number, F::Number)));
    // Every decimal the column keeps: shown with two, a rate of 0.125 reopened and saved became 0.13.
    rate.Decimals = 4;
    TQorCardDescription s;
    s.Caption = QStringLiteral("ĐƠN VỊ QUY ĐỔI");
    // All seven fields stay when the card is cleared, so the next conversion starts as a repeat of
    // the last one and the user changes only what differs.
    s.Fields = {Keep(NameField(QStringLiteral("Tên:"), false)),
                Keep(Required(LookupField(QStringLiteral("UNIT_ID"), QStringLiteral("ebtUNIT_ID"),
                                          QStringLiteral("Đơn vị cơ sở:"), ctUnit))),
                rate,
                Keep(Required(LookupField(QStringLiteral("UNIT2_ID"), QStringLiteral("ebtUNIT2_ID"),
                                          QStringLiteral("Đơn vị quy đổi:"), ctUnit))),
                Keep(LookupField(QStringLiteral("ITEM_ID"), QStringLiteral("ebtITEM_ID"), QStringLiteral("Mặt hàng:"),
                                 ctInventory)),
                Keep(NoteField()),
                Keep(InactiveField())};
    // The table is fixed, and the row gets neither a stamp nor a copy button. A save that reaches
    // no row counts as failed.
    s.Table = QStringLiteral("tblunitcalc");
    s.Stamp = TQorStampRule::None;
    s.BaseSetup = false;
    s.Copy = TQorCopyRule::None;
    s.NeedsRow = true;
    // The cursor starts in the rate and not in the name, which is optional here.
    s.ActiveControl = QStringLiteral("edtRATE");
    return s;
}
