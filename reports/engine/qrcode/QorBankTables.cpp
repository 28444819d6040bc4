/*
 * Keeps the built-in bank and currency tables and searches them, and also searches a bank list
 * handed in by the caller. The bank rows start as UTF-8 literals and become a table of QString
 * cells on first use, when the logo addresses are completed too. Reads of both built-in tables go
 * through the cell functions, which check the range before they index, and the two table searches
 * are built on those. The searches are plain walks from row 0, so row order decides which of
 * several matches wins. The tables are never changed after they are built, so the references
 * handed out stay good.
 */
#include "reports/engine/qrcode/QorBankTables.h"
#include "util/QorUtilsText.h"
#include <array>
#include <stdexcept>

namespace {

// The bank-list service shows each bank's logo under this address.
const char *const logoHost = "https://api.vietqr.io/img/";

// One bank as plain literals. The members stand in the order of TQorBankColumn, and the rows below
// are filled by position, so a member moved here must be moved in each row and in bankTable() as
// well. A bank without a SWIFT code holds an empty literal, not a null pointer.
struct TBankRow
{
    const char *code;
    const char *shortName;
    const char *bin;
    const char *name;
    const char *swiftCode;
    const char *logoName;   // the picture's name on the logo host; a full link when it has "://"
};

// The array size is BankInfoRowCount, so the constant in the header has to change together with
// the rows. A row too many does not compile; a row too few does compile and leaves null pointers
// at the end, which turn into a row of empty cells. Row order matters too, since FindBankInfo
// returns the first match and callers get the row number.
const TBankRow bankRows[BankInfoRowCount] = {
    {"ICB", "VietinBank", "970415", "Ngân hàng TMCP Công thương Việt Nam", "ICBVVNVX", "ICB"},
    {"VCB", "Vietcombank", "970436", "Ngân hàng TMCP Ngoại Thương Việt Nam", "BFTVVNVX", "VCB"},
    {"BIDV", "BIDV", "970418", "Ngân hàng TMCP Đầu tư và Phát triển Việt Nam", "BIDVVNVX", "BIDV"},
    {"VBA", "Agribank", "970405", "Ngân hàng Nông nghiệp và Phát triển Nông thôn Việt Nam", "VBAAVNVX", "VBA"},
    {"OCB", "OCB", "970448", "Ngân hàng TMCP Phương Đông", "ORCOVNVX", "OCB"},
    {"MB", "MBBank", "970422", "Ngân hàng TMCP Quân đội", "MSCBVNVX", "MB"},
    {"TCB", "Techcombank", "970407", "Ngân hàng TMCP Kỹ thương Việt Nam", "VTCBVNVX", "TCB"},
    {"ACB", "ACB", "970416", "Ngân hàng TMCP Á Châu", "ASCBVNVX", "ACB"},
    {"VPB", "VPBank", "970432", "Ngân hàng TMCP Việt Nam Thịnh Vượng", "VPBKVNVX", "VPB"},
    {"TPB", "TPBank", "970423", "Ngân hàng TMCP Tiên Phong", "TPBVVNVX", "TPB"},
    {"STB", "Sacombank", "970403", "Ngân hàng TMCP Sài Gòn Thương Tín", "SGTTVNVX", "STB"},
    {"HDB", "HDBank", "970437", "Ngân hàng TMCP Phát triển Thành phố Hồ Chí Minh", "HDBCVNVX", "HDB"},
    {"VCCB", "VietCapitalBank", "970454", "Ngân hàng TMCP Bản Việt", "VCBCVNVX", "VCCB"},
    {"SCB", "SCB", "970429", "Ngân hàng TMCP Sài Gòn", "SACLVNVX", "SCB"},
    {"VIB", "VIB", "970441", "Ngân hàng TMCP Quốc tế Việt Nam", "VNIBVNVX", "VIB"},
    {"SHB", "SHB", "970443", "Ngân hàng TMCP Sài Gòn - Hà Nội", "SHBAVNVX", "SHB"},
    {"EIB", "Eximbank", "970431", "Ngân hàng TMCP Xuất Nhập khẩu Việt Nam", "EBVIVNVX", "EIB"},
    {"MSB", "MSB", "970426", "Ngân hàng TMCP Hàng Hải Việt Nam", "MCOBVNVX", "MSB"},
    {"CAKE", "CAKE", "546034", "Ngân hàng số CAKE by VPBank - Ngân hàng TMCP Việt Nam Thịnh Vượng", "", "CAKE"},
    {"Ubank", "Ubank", "546035", "Ngân hàng số Ubank by VPBank - Ngân hàng TMCP Việt Nam Thịnh Vượng", "", "UBANK"},
    {"TIMO", "Timo", "963388", "Ngân hàng số Timo by Bản Việt Bank", "",
     "https://vietqr.net/portal-service/resources/icons/TIMO.png"},
    {"VTLMONEY", "ViettelMoney", "971005", "Tổng Công ty Dịch vụ số Viettel", "", "VIETTELMONEY"},
    {"VNPTMONEY", "VNPTMoney", "971011", "VNPT Money", "", "VNPTMONEY"},
    {"SGICB", "SaigonBank", "970400", "Ngân hàng TMCP Sài Gòn Công Thương", "SBITVNVX", "SGICB"},
    {"BAB", "BacABank", "970409", "Ngân hàng TMCP Bắc Á", "NASCVNVX", "BAB"},
    {"PVCB", "PVcomBank", "970412", "Ngân hàng TMCP Đại Chúng Việt Nam", "WBVNVNVX", "PVCB"},
    {"Oceanbank", "Oceanbank", "970414", "Ngân hàng Thương mại TNHH MTV Đại Dương", "OCBKUS3M", "OCEANBANK"},
    {"NCB", "NCB", "970419", "Ngân hàng TMCP Quốc Dân", "NVBAVNVX", "NCB"},
    {"SHBVN", "ShinhanBank", "970424", "Ngân hàng TNHH MTV Shinhan Việt Nam", "SHBKVNVX", "SHBVN"},
    {"ABB", "ABBANK", "970425", "Ngân hàng TMCP An Bình", "ABBKVNVX", "ABB"},
    {"VAB", "VietABank", "970427", "Ngân hàng TMCP Việt Á", "VNACVNVX", "VAB"},
    {"NAB", "NamABank", "970428", "Ngân hàng TMCP Nam Á", "NAMAVNVX", "NAB"},
    {"PGB", "PGBank", "970430", "Ngân hàng TMCP Xăng dầu Petrolimex", "PGBLVNVX", "PGB"},
    {"VIETBANK", "VietBank", "970433", "Ngân hàng TMCP Việt Nam Thương Tín", "VNTTVNVX", "VIETBANK"},
    {"BVB", "BaoVietBank", "970438", "Ngân hàng TMCP Bảo Việt", "BVBVVNVX", "BVB"},
    {"SEAB", "SeABank", "970440", "Ngân hàng TMCP Đông Nam Á", "SEAVVNVX", "SEAB"},
    {"COOPBANK", "COOPBANK", "970446", "Ngân hàng Hợp tác xã Việt Nam", "", "COOPBANK"},
    {"LPB", "LienVietPostBank", "970449", "Ngân hàng TMCP Bưu Điện Liên Việt", "LVBKVNVX", "LPB"},
    {"KLB", "KienLongBank", "970452", "Ngân hàng TMCP Kiên Long", "KLBKVNVX", "KLB"},
    {"KBank", "KBank", "668888", "Ngân hàng Đại chúng TNHH Kasikornbank", "KASIVNVX", "KBANK"},
    {"UOB", "UnitedOverseas", "970458", "Ngân hàng United Overseas - Chi nhánh TP. Hồ Chí Minh", "", "UOB"},
    {"SCVN", "StandardChartered", "970410", "Ngân hàng TNHH MTV Standard Chartered Bank Việt Nam", "SCBLVNVX",
     "SCVN"},
    {"PBVN", "PublicBank", "970439", "Ngân hàng TNHH MTV Public Việt Nam", "VIDPVNVX", "PBVN"},
    {"NHB HN", "Nonghyup", "801011", "Ngân hàng Nonghyup - Chi nhánh Hà Nội", "", "NHB"},
    {"IVB", "IndovinaBank", "970434", "Ngân hàng TNHH Indovina", "", "IVB"},
    {"IBK - HCM", "IBKHCM", "970456", "Ngân hàng Công nghiệp Hàn Quốc - Chi nhánh TP. Hồ Chí Minh", "", "IBK"},
    {"IBK - HN", "IBKHN", "970455", "Ngân hàng Công nghiệp Hàn Quốc - Chi nhánh Hà Nội", "", "IBK"},
    {"VRB", "VRB", "970421", "Ngân hàng Liên doanh Việt - Nga", "", "VRB"},
    {"WVN", "Woori", "970457", "Ngân hàng TNHH MTV Woori Việt Nam", "", "WVN"},
    {"KBHN", "KookminHN", "970462", "Ngân hàng Kookmin - Chi nhánh Hà Nội", "", "KBHN"},
    {"KBHCM", "KookminHCM", "970463", "Ngân hàng Kookmin - Chi nhánh Thành phố Hồ Chí Minh", "", "KBHCM"},
    {"HSBC", "HSBC", "458761", "Ngân hàng TNHH MTV HSBC (Việt Nam)", "HSBCVNVX", "HSBC"},
    {"HLBVN", "HongLeong", "970442", "Ngân hàng TNHH MTV Hong Leong Việt Nam", "HLBBVNVX", "HLBVN"},
    {"GPB", "GPBank", "970408", "Ngân hàng Thương mại TNHH MTV Dầu Khí Toàn Cầu", "GBNKVNVX", "GPB"},
    {"DOB", "DongABank", "970406", "Ngân hàng TMCP Đông Á", "EACBVNVX", "DOB"},
    {"DBS", "DBSBank", "796500", "DBS Bank Ltd - Chi nhánh Thành phố Hồ Chí Minh", "DBSSVNVX", "DBS"},
    {"CIMB", "CIMB", "422589", "Ngân hàng TNHH MTV CIMB Việt Nam", "CIBBVNVN", "CIMB"},
    {"CBB", "CBBank", "970444", "Ngân hàng Thương mại TNHH MTV Xây dựng Việt Nam", "GTBAVNVX", "CBB"},
    {"CITIBANK", "Citibank", "533948", "Ngân hàng Citibank, N.A. - Chi nhánh Hà Nội", "", "CITIBANK"},
    {"KEBHANAHCM", "KEBHanaHCM", "970466", "Ngân hàng KEB Hana - Chi nhánh Thành phố Hồ Chí Minh", "",
     "KEBHANAHCM"},
    {"KEBHANAHN", "KEBHANAHN", "970467", "Ngân hàng KEB Hana - Chi nhánh Hà Nội", "", "KEBHANAHN"},
    {"MAFC", "MAFC", "977777", "Công ty Tài chính TNHH MTV Mirae Asset (Việt Nam)", "", "MAFC"},
    {"VBSP", "VBSP", "999888", "Ngân hàng Chính sách Xã hội", "", "VBSP"},
};

using TBankTable = std::array<std::array<QString, BankInfoColumnCount>, BankInfoRowCount>;

// The one shared table of bank cells, indexed by row and then by TQorBankColumn.
const TBankTable &bankTable()
{
    // A local static is filled on the first call, and C++ makes other threads wait until that has
    // finished. Later calls pay only for the return of the reference.
    static const TBankTable table = [] {
        TBankTable t;
        for (int row = 0; row < BankInfoRowCount; ++row) {
            const TBankRow &r = bankRows[row];
            const QString logo = QString::fromUtf8(r.logoName);
            // The cells must follow TQorBankColumn, with the logo last. The logo name ICB becomes
            // the logo host followed by ICB.png, while the TIMO row already holds a full link with
            // "://" in it and is taken unchanged.
            t[row] = {QString::fromUtf8(r.code), QString::fromUtf8(r.shortName), QString::fromUtf8(r.bin),
                      QString::fromUtf8(r.name), QString::fromUtf8(r.swiftCode),
                      logo.contains(QLatin1String("://")) ? logo
                                                          : QLatin1String(logoHost) + logo + QLatin1String(".png")};
        }
        return t;
    }();
    return table;
}

using TCurrencyTable = std::array<std::array<QString, CurrencyInfoColumnCount>, CurrencyInfoRowCount>;

// The cells follow TQorCurrencyColumn. The numeric codes are kept as text, so a search for one
// compares characters and not values.
const TCurrencyTable &currencyTable()
{
    // China, Indonesia and the Philippines keep their vehicle codes RC, RI and RP.
    static const TCurrencyTable table = {{
        {QStringLiteral("JPY"), QStringLiteral("392"), QStringLiteral("Yên Japan"), QStringLiteral("JP")},
        {QStringLiteral("KRW"), QStringLiteral("410"), QStringLiteral("Won Korea"), QStringLiteral("KR")},
        {QStringLiteral("MYR"), QStringLiteral("458"), QStringLiteral("Ringgit Malaysia"), QStringLiteral("MY")},
        {QStringLiteral("CNY"), QStringLiteral("156"), QStringLiteral("Nhân dân tệ"), QStringLiteral("RC")},
        {QStringLiteral("IDR"), QStringLiteral("360"), QStringLiteral("Rupiah Indonesia"), QStringLiteral("RI")},
        {QStringLiteral("PHP"), QStringLiteral("608"), QStringLiteral("Peso Philippines"), QStringLiteral("RP")},
        {QStringLiteral("SGD"), QStringLiteral("702"), QStringLiteral("Dollar Singapore"), QStringLiteral("SG")},
        {QStringLiteral("THB"), QStringLiteral("764"), QStringLiteral("Baht Thailand"), QStringLiteral("TH")},
        {QStringLiteral("VND"), QStringLiteral("704"), QStringLiteral("Viet Nam"), QStringLiteral("VN")},
    }};
    return table;
}

// Throws unless both indices lie within the table. The indices are signed, so the lower end is
// tested as well: a -1 from a failed search that is passed on as a row ends here instead of
// reading in front of the array.
void checkCell(int row, int rows, int column, int columns)
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        throw std::out_of_range("table cell out of range");
}

} // namespace

// The reference points into the static table, so it stays valid until the program's static objects
// are destroyed.
const QString &BankInfoCell(int row, int column)
{
    checkCell(row, BankInfoRowCount, column, BankInfoColumnCount);
    return bankTable()[row][column];
}

const QString &CurrencyInfoCell(int row, int column)
{
    checkCell(row, CurrencyInfoRowCount, column, CurrencyInfoColumnCount);
    return currencyTable()[row][column];
}

// Rows are the outer loop, so a match in an earlier row wins over a match in a column named
// earlier in the list. With the columns code, short name and BIN, the text "970436" fails on the
// three cells of row 0 and then matches the BIN of row 1, which gives 1. An empty column list
// gives -1.
int FindBankInfo(const QString &text, std::initializer_list<int> columns, QString &value, int resultColumn)
{
    for (int row = 0; row < BankInfoRowCount; ++row)
        for (int column : columns)
            if (SameTextAscii(text, BankInfoCell(row, column))) {
                // The comparing is over when value is written, so text and value may be the same
                // string. A result column outside the table throws here, which means only once a
                // row has matched.
                value = BankInfoCell(row, resultColumn);
                return row;
            }
    return -1;
}

// The result column comes before value here, the other way round from FindBankInfo. Searching
// cuNumber for "704" with cuCode as the result column puts "VND" into value and returns 8.
int FindCurrencyInfo(const QString &text, int searchColumn, int resultColumn, QString &value)
{
    for (int row = 0; row < CurrencyInfoRowCount; ++row)
        if (SameTextAscii(text, CurrencyInfoCell(row, searchColumn))) {
            value = CurrencyInfoCell(row, resultColumn);
            return row;
        }
    return -1;
}

// Compares one field only, the one of the lowest bit set, through the whole list. The index
// returned belongs to the list as it is now and means nothing once the list has been replaced.
int FindBankInList(const QString &text, const TQorBankList &list, unsigned fields)
{
    // Entry n belongs to bit n of TQorBankField. The order here and the order of the enum have to
    // change together, or a search would compare another field than the one asked for.
    QString TQorBankInfo::*const members[] = {&TQorBankInfo::code, &TQorBankInfo::shortName,
                                              &TQorBankInfo::bin,  &TQorBankInfo::name,
                                              &TQorBankInfo::swiftCode, &TQorBankInfo::UrlLogo};
    for (int bit = 0; bit < 6; ++bit) {
        if ((fields & (1u << bit)) == 0)
            continue;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (SameTextAscii(text, list[i].*members[bit]))
                return int(i);
        // The walk ends with the first field that was asked for. For bfShortName | bfBin, bit 0 is
        // skipped, bit 1 is compared with each bank, and the BIN is not looked at even when no
        // short name matched.
        return -1;
    }
    // Reached when none of the six known bits is set, for example with a field set of 0.
    return -1;
}
