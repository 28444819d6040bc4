// Reading the program-wide settings: defaults, the values that depend on each other, separators,
// secrets, and settings files as older installations left them.
#include "ShellFixture.h"

#include "db/QorCostItems.h"
#include "db/QorDBUtils.h"
#include "platform/core/Secrets.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "shell/QorSysSettings.h"
#include "util/QorFormat.h"

#include <QFile>

using namespace shelltest;

class SysSettingsTest : public ShellFixture
{
protected:
    // Puts the bytes in a writable program folder and locates the settings file there.
    void useSettings(const QByteArray &bytes)
    {
        const QString prog = folder(QStringLiteral("prog"));
        path = prog + QStringLiteral("/sysinfo.ini");
        writeFile(path, bytes);
        ASSERT_TRUE(LocateSysInfoFile({prog, folder(QStringLiteral("roaming"))}));
    }

    QString path;
};

TEST_F(SysSettingsTest, DefaultsOnAFileWithoutValues)
{
    useSettings("");
    LoginPort = 3307;          // kept: the file names no port
    QuantityDecimals = 3;      // kept: the file names no quantity decimals
    ReadStartFormats();
    ReadSysSettings();
    const TQorFormatSettings &fs = FormatSettings();
    EXPECT_EQ(LoginPort, 3307);
    EXPECT_EQ(QuantityDecimals, 3);
    EXPECT_EQ(SettingsLanguage, 1);
    EXPECT_EQ(SessionInfo[lrRootUser].toString(), QStringLiteral("root"));
    EXPECT_EQ(SessionInfo[lrRootPassword].toString(), QString());
    EXPECT_EQ(SessionInfo[lrCompanyID].toInt(), 0);
    EXPECT_EQ(CurrentCompanyID, 0);
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(fs.ThousandSeparator, u',');
    EXPECT_EQ(fs.DecimalSeparator, u'.');
    EXPECT_EQ(fs.CurrencyFormat, 1);
    EXPECT_EQ(fs.NegCurrFormat, 4);
    EXPECT_EQ(fs.CurrencyDecimals, 0);
    EXPECT_EQ(fs.CurrencyString, QString());
    EXPECT_EQ(ShowCurrencyString, 0);
    EXPECT_EQ(CurrencyFormatCopy, 1);
    EXPECT_EQ(SessionInfo[lrNumToWordsLang].toInt(), 1);
    EXPECT_EQ(SessionInfo[lrSelectAllNull].toBool(), false);
    EXPECT_EQ(TimeDelayForKey, 800);
}

TEST_F(SysSettingsTest, ValuesOfTheFile)
{
    useSettings("[login]\nport=3310\nUSERROOT=admin\nCOMPANY_ID=7\n"
                "[Format]\nSHORTDATEFORMAT=yyyy/MM/dd\nTHOUSANDSEPARATOR=.\nDECIMALSEPARATOR=,\n"
                "SHOWCURRENCYSTRING=1\nCURRENCYFORMAT=3\nNEGCURRFORMAT=8\nQUANTITYDECIMALS=4\nLANGUAGE=2\n"
                "[FILTER]\nSELECTALLNULL=1\n[SYSTEM]\nTIMEDELAYFORKEY=300\n");
    SessionInfo[lrCurrencyCode] = QStringLiteral("VND");
    SessionInfo[lrCurrencyDecimals] = 2.0;
    ReadStartFormats();
    ReadSysSettings();
    const TQorFormatSettings &fs = FormatSettings();
    EXPECT_EQ(LoginPort, 3310);
    EXPECT_EQ(SessionInfo[lrRootUser].toString(), QStringLiteral("admin"));
    EXPECT_EQ(SessionInfo[lrCompanyID].toInt(), 7);
    EXPECT_EQ(CurrentCompanyID, 7);
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(fs.ThousandSeparator, u'.');
    EXPECT_EQ(fs.DecimalSeparator, u',');
    EXPECT_EQ(fs.CurrencyString, QStringLiteral("VND"));
    EXPECT_EQ(fs.CurrencyDecimals, 2);
    EXPECT_EQ(fs.CurrencyFormat, 3);
    EXPECT_EQ(CurrencyFormatCopy, 3);
    EXPECT_EQ(fs.NegCurrFormat, 8);
    EXPECT_EQ(QuantityDecimals, 4);
    EXPECT_EQ(SettingsLanguage, 2);
    EXPECT_EQ(SessionInfo[lrNumToWordsLang].toInt(), 0);
    EXPECT_EQ(SessionInfo[lrSelectAllNull].toBool(), true);
    EXPECT_EQ(TimeDelayForKey, 300);

    EXPECT_TRUE(sink.shown().isEmpty());

    // Without the currency string switched on, a loaded company's currency code is not shown.
    // The marks and the date format the run started with stay until the next start, whatever the
    // file now holds.
    TIniFile ini(path);
    ini.WriteInteger(QStringLiteral("FORMAT"), QStringLiteral("SHOWCURRENCYSTRING"), 0);
    ini.WriteString(QStringLiteral("FORMAT"), QStringLiteral("THOUSANDSEPARATOR"), QStringLiteral(","));
    ini.WriteString(QStringLiteral("FORMAT"), QStringLiteral("DECIMALSEPARATOR"), QStringLiteral("."));
    ini.WriteString(QStringLiteral("FORMAT"), QStringLiteral("SHORTDATEFORMAT"), QStringLiteral("MM/dd/yyyy"));
    ini.WriteInteger(QStringLiteral("FORMAT"), QStringLiteral("LANGUAGE"), 1);
    ReadSysSettings();
    EXPECT_EQ(fs.CurrencyString, QString());
    EXPECT_EQ(fs.ThousandSeparator, u'.');
    EXPECT_EQ(fs.DecimalSeparator, u',');
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(SessionInfo[lrNumToWordsLang].toInt(), 1);
    // The next start takes them.
    ReadStartFormats();
    EXPECT_EQ(fs.ThousandSeparator, u',');
    EXPECT_EQ(fs.DecimalSeparator, u'.');
    EXPECT_EQ(fs.ShortDateFormat, QStringLiteral("MM/dd/yyyy"));
}

// The settings file is read with the settings card's own checks. What the card would refuse falls
// back to the defaults, said once at the start; an empty thousands mark groups nothing, as the card
// takes it; no run ever has two equal marks.
TEST_F(SysSettingsTest, MarksAndDateFormatsTheCardWouldRefuseFallBackToTheDefaultsAndAreToldOnce)
{
    const QChar none;
    const struct
    {
        const char *what, *format;
        QChar decimal, thousands;
        const char *date;
        const char *told;   // a part of the one message; nullptr: none
    } cases[] = {
        {"Vietnamese marks", "DECIMALSEPARATOR=,\nTHOUSANDSEPARATOR=.\n", u',', u'.', "dd/MM/yyyy", nullptr},
        {"no grouping beside a decimal comma", "DECIMALSEPARATOR=,\nTHOUSANDSEPARATOR=\n", u',', none, "dd/MM/yyyy",
         nullptr},
        {"a year first", "SHORTDATEFORMAT=yy/MM/dd\n", u'.', u',', "yy/MM/dd", nullptr},
        {"equal marks", "DECIMALSEPARATOR=,\nTHOUSANDSEPARATOR=,\n", u'.', u',', "dd/MM/yyyy",
         "Dấu thập phân và dấu phân cách hàng nghìn đều là \",\""},
        {"equal marks by default", "DECIMALSEPARATOR=,\n", u'.', u',', "dd/MM/yyyy", "đều là \",\""},
        {"an empty decimal mark", "DECIMALSEPARATOR=\nTHOUSANDSEPARATOR=.\n", u'.', u',', "dd/MM/yyyy",
         "Dấu thập phân \"\" không dùng được"},
        {"a date that does not read back", "DECIMALSEPARATOR=,\nTHOUSANDSEPARATOR=.\nSHORTDATEFORMAT=dd-MM-yyyy\n", u',',
         u'.', "dd/MM/yyyy", "Định dạng ngày \"dd-MM-yyyy\" không dùng được"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useSettings(QByteArray("[FORMAT]\n") + c.format);
        sink.clear();
        ReadStartFormats();
        ReadSysSettings();   // a later read of the same run tells nothing more
        const TQorFormatSettings &fs = FormatSettings();
        EXPECT_EQ(fs.DecimalSeparator, c.decimal);
        EXPECT_EQ(fs.ThousandSeparator, c.thousands);
        EXPECT_NE(fs.DecimalSeparator, fs.ThousandSeparator);
        EXPECT_EQ(fs.ShortDateFormat, QString::fromLatin1(c.date));
        if (!c.told) {
            EXPECT_TRUE(sink.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(sink.shown().size(), 1);
        EXPECT_TRUE(sink.last().text.contains(QString::fromUtf8(c.told))) << sink.last().text.toStdString();
    }
    // A thousand and a half typed and shown under no grouping beside the decimal comma.
    useSettings("[FORMAT]\nDECIMALSEPARATOR=,\nTHOUSANDSEPARATOR=\n");
    ReadStartFormats();
    EXPECT_EQ(StrictTypedNumberText(QStringLiteral("1500,5")), QStringLiteral("1500.5"));
    EXPECT_EQ(StrictTypedNumberText(QStringLiteral("1.500")), std::nullopt);
    EXPECT_EQ(Format(QStringLiteral("%.1n"), {1500.5}), QStringLiteral("1500,5"));
}

TEST_F(SysSettingsTest, PasswordsOfTheFileAreMaskedOnceRead)
{
    useSettings("[LOGIN]\nPWD=Mk-4711-pwd\nPASSWORDROOT=Root;=Pass 9\n"
                "[SECURITY]\nAPPPASSWORD=app-Secret-1\nADMINPASSWORD=admin-Secret-2\n");
    ReadSysSettings();
    EXPECT_EQ(SessionInfo[lrRootPassword].toString(), QStringLiteral("Root;=Pass 9"));
    EXPECT_EQ(qor::Secrets::mask(QStringLiteral("a Mk-4711-pwd b Root;=Pass 9 c app-Secret-1 d admin-Secret-2")),
              QStringLiteral("a *** b *** c *** d ***"));
}

// Settings files as older installations left them: the values are read alike whatever the
// encoding and letter case, and writing the date keeps comments and order.
TEST_F(SysSettingsTest, SettingsFilesOfOlderInstallations)
{
    const QString text = QStringLiteral("; máy trạm kế toán\r\n[login]\r\nUserRoot=quản trị\r\nport=3308\r\n"
                                        "[Database]\r\nConnStr=Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%s;"
                                        "Extended Properties=\"Excel 12.0;HDR=YES\";\r\n");
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    // The 8-bit Vietnamese code page writes the tone marks as marks of their own.
    const QByteArray ansi = "[LOGIN]\r\nUSERROOT=qua\xD2n tri\xF2\r\nPORT=3308\r\n"
                            "[DATABASE]\r\nCONNSTR=Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%s;"
                            "Extended Properties=\"Excel 12.0;HDR=YES\";\r\n";
    const struct {
        const char *what;
        QByteArray bytes;
        bool keepsComment;
    } cases[] = {
        {"UTF-8", text.toUtf8(), true},
        {"UTF-16 with byte-order mark", utf16, true},
        {"8-bit code page", ansi, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useSettings(c.bytes);
        ReadSysSettings();
        EXPECT_EQ(LoginPort, 3308);
        EXPECT_EQ(SessionInfo[lrRootUser].toString().normalized(QString::NormalizationForm_C),
                  QStringLiteral("quản trị"));
        // The value keeps every "=" and ";" after the first "=" (the quotes are inside it).
        EXPECT_EQ(SessionInfo[lrSpreadsheetConnStr].toString(),
                  QStringLiteral("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=%s;Extended Properties=\"Excel "
                                 "12.0;HDR=YES\";"));
        const QString written = QString::fromUtf8(readFile(path));
        EXPECT_TRUE(written.startsWith(c.keepsComment ? QStringLiteral("; máy trạm kế toán\r\n[login]\r\n")
                                                      : QStringLiteral("[LOGIN]\r\n")));
        EXPECT_TRUE(written.contains(QStringLiteral("3308\r\nDATE=")));
        QFile::remove(path);
    }
}
