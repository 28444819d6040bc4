/*
 * Compares the utility functions with expected results, mostly as tables of input and output
 * walked by one loop, so a new case is one more row. Two things outlive a test: the settings that
 * FormatSettings() returns by reference, and the environment. A test that changes either puts it
 * back, through FormatSettingsScope or by hand at its end, because others rely on a decimal dot
 * and on month before day.
 */
#include "platform/core/QorError.h"
#include "platform/win/FileAttributes.h"
#include "platform/win/ShellFolders.h"
#include "util/QorFormat.h"
#include "util/QorDateText.h"
#include "util/QorUtilsDates.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsPaths.h"
#include "util/QorUtilsText.h"
#include "util/QorUtilsVarArray.h"
#include "util/QorUtilsVariant.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Runs a test under other format settings and puts the program's back afterwards.
class FormatSettingsScope
{
public:
    // The initialiser copies the settings before the body changes them, so nested scopes put back
    // the values of the scope around them.
    explicit FormatSettingsScope(QChar decimalSeparator)
        : m_saved(FormatSettings())
    {
        FormatSettings().DecimalSeparator = decimalSeparator;
        // The two separators are kept different: a decimal comma gets a thousands dot, and any
        // other decimal separator a thousands comma.
        FormatSettings().ThousandSeparator = decimalSeparator == u',' ? QChar(u'.') : QChar(u',');
    }
    ~FormatSettingsScope() { FormatSettings() = m_saved; }

private:
    TQorFormatSettings m_saved;
};

// The first flag asks for a date as its day number, the second for U+0002 to become a space. Day 0
// is 30 December 1899, so 5 March 2024 is day 45356, and 14:30 adds 14.5 / 24 = 0.6041666667.
TEST(UtilsVariantTest, VarToTextByKind)
{
    const QDateTime withTime(QDate(2024, 3, 5), QTime(14, 30));
    EXPECT_EQ(VarToText(true, false, false), QStringLiteral("-1"));
    EXPECT_EQ(VarToText(false, false, false), QStringLiteral("0"));
    EXPECT_EQ(VarToText(QVariant(), false, false), QString());
    EXPECT_EQ(VarToText(qint64(-1234567890123), false, false), QStringLiteral("-1234567890123"));
    EXPECT_EQ(VarToText(2.5, false, false), QStringLiteral("2.5"));
    EXPECT_EQ(VarToText(withTime, false, false), QStringLiteral("3/5/2024"));
    EXPECT_EQ(VarToText(withTime, true, false), QStringLiteral("45356.6041666667"));
    EXPECT_EQ(VarToText(QDate(1899, 12, 31), true, false), QStringLiteral("1"));
    // Before day zero the whole days count back and the fraction still gives the time of day.
    const struct
    {
        QDateTime value;
        const char *dayNumber;
    } early[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), "0.25"},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), "-1.25"},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), "-2.75"},
        {QDateTime(QDate(1899, 12, 29), QTime(0, 0)), "-1"},
        {QDateTime(QDate(1800, 1, 1), QTime(12, 0)), "-36522.5"},
    };
    // 28 December 1899 18:00 is two whole days back, with 18 / 24 = 0.75 written after them:
    // -2.75. It is no plain distance in time, which would be -1.25.
    for (const auto &e : early)
        EXPECT_EQ(VarToText(e.value, true, false), QString::fromLatin1(e.dayNumber)) << e.dayNumber;
    const QString stx = QStringLiteral("a") + QChar(2) + QStringLiteral("b");
    EXPECT_EQ(VarToText(stx, false, true), QStringLiteral("a b"));
    EXPECT_EQ(VarToText(stx, false, false), stx);
    EXPECT_EQ(VarToText(QByteArray("\x89PNG"), false, false), QString());
}

// Where the value's text holds the decimal separator in force, it is cut there; a number whose
// text does not is rounded. The same 3.5 therefore gives 3 under a decimal dot and 4 under a
// decimal comma.
TEST(UtilsVariantTest, VarToIntPartFollowsTheDecimalSeparator)
{
    EXPECT_EQ(VarToIntPart(QStringLiteral("123.9")), 123);
    EXPECT_EQ(VarToIntPart(7), 7);
    EXPECT_EQ(VarToIntPart(true), -1);
    {
        FormatSettingsScope dot(u'.');
        EXPECT_EQ(VarToIntPart(3.5), 3);     // its text is cut at the dot
        EXPECT_EQ(VarToIntPart(-2.7), -2);
    }
    {
        FormatSettingsScope comma(u',');
        EXPECT_EQ(VarToIntPart(3.5), 4);     // nearest, halves to the even neighbour
        EXPECT_EQ(VarToIntPart(2.5), 2);
        EXPECT_EQ(VarToIntPart(QStringLiteral("4,5")), 4);
    }
    EXPECT_THROW(VarToIntPart(QStringLiteral("abc")), qor::Error);
    EXPECT_THROW(VarToIntPart(1e12), qor::Error);
}

// False comes in two forms: an invalid variant leaves the output as it was, while a text of
// nothing but white space sets it to empty. On success the text is trimmed at both ends.
TEST(UtilsVariantTest, TryVarToStr)
{
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(TryVarToStr(QVariant(), text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
    EXPECT_TRUE(TryVarToStr(QStringLiteral("\t value \n"), text));
    EXPECT_EQ(text, QStringLiteral("value"));
    EXPECT_FALSE(TryVarToStr(QStringLiteral("  \r\n"), text));
    EXPECT_EQ(text, QString());
    // A boolean is written as a word here, where VarToText gives "-1".
    EXPECT_TRUE(TryVarToStr(true, text));
    EXPECT_EQ(text, QStringLiteral("True"));
    QVariant host = 5;
    EXPECT_FALSE(GetExcelApplication(host));
    EXPECT_FALSE(host.isValid());
}

struct NumberCase
{
    const char *text;
    bool isInteger;
    bool isFloat;
};

TEST(UtilsNumbersTest, IntegerAndFloatTexts)
{
    // Hexadecimal texts are integers but not floats. 2147483648 is one above the 32-bit maximum
    // and so only a float, while -2147483648 still fits. A comma is refused even between
    // thousands.
    const NumberCase cases[] = {
        {"42", true, true},         {"  -17", true, true},       {"+5", true, true},
        {"$1F", true, false},       {"0x1f", true, false},       {"2147483647", true, true},
        {"2147483648", false, true}, {"-2147483648", true, true}, {"$FFFFFFFF", true, false},
        {"1.5", false, true},       {" 1.5e3 ", false, true},    {".5", false, true},
        {"1.", false, true},        {"1e", false, false},        {"1,5", false, false},
        {"1,000", false, false},    {"", false, false},          {"-", false, false},
        {"12a", false, false},      {"e5", false, false},
    };
    for (const NumberCase &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsInteger(text), c.isInteger) << c.text;
        EXPECT_EQ(IsFloat(text), c.isFloat) << c.text;
        EXPECT_EQ(IsNumber(text), c.isFloat) << c.text;
    }
    int value = 0;
    // Hexadecimal digits fill the 32 bits directly: $FFFFFFFF sets them all, which as a signed
    // number is -1.
    ASSERT_TRUE(TryStrToInt(QStringLiteral("$FFFFFFFF"), value));
    EXPECT_EQ(value, -1);
    // The comma holds to the end of the test, so the table above, written for a decimal dot, has
    // to run first.
    FormatSettingsScope comma(u',');
    EXPECT_TRUE(IsNumber(QStringLiteral("1,5")));
    EXPECT_FALSE(IsNumber(QStringLiteral("1.5")));
    EXPECT_TRUE(IsDigitChar(u'7'));
    EXPECT_FALSE(IsDigitChar(u'a'));
}

// Versions compare part by part as numbers, so 10 beats 9 and 2 loses to 10. The version that runs
// out of parts first is the lower one, even if the other only adds a 0.
TEST(UtilsNumbersTest, VersionsAndRows)
{
    EXPECT_EQ(CompareVersion(QStringLiteral("1.2.10"), QStringLiteral("1.2.9")), 1);
    EXPECT_EQ(CompareVersion(QStringLiteral("1.2"), QStringLiteral("1.2.0")), -1);
    EXPECT_EQ(CompareVersion(QStringLiteral("rel-1.2"), QStringLiteral("1.2")), 0);
    EXPECT_EQ(CompareVersion(QStringLiteral("2.0.3"), QStringLiteral("10.0")), -1);
    // The remaining characters close up, so the 3 of "beta3" joins the 2 before it and the last
    // part becomes 23.
    EXPECT_EQ(DigitsAndDots(QStringLiteral("v1.2-beta3")), QStringLiteral("1.23"));
    EXPECT_EQ(GetLastRowSafecall(QStringLiteral("Sheet1!$B$12")), 12);
    EXPECT_EQ(GetLastRowSafecall(QStringLiteral("B")), 0);
    EXPECT_EQ(GetLastRowSafecall(QStringLiteral("A99999999999")), 0);
}

struct KeyCase
{
    const char *text;
    const char *key;
    const char *value;
};

// The key is found in either letter case and anywhere in the text; its value runs to the next
// semicolon and is trimmed. An absent key and an empty value both give an empty text, so a caller
// cannot tell them apart.
TEST(UtilsTextTest, GetKeyValue)
{
    const KeyCase cases[] = {
        {"DSN=abc;UID=sa", "uid", "sa"},
        {"USERID=5;ID=3", "ID", "5"},        // the first occurrence, inside a longer key
        {"A=1", "B", ""},
        {"A=  spaced value \t;B=2", "a", "spaced value"},
        {"A=;B=2", "A", ""},
        {"A;B=2", "A", ""},
        {"A=1;B=2;", "b", "2"},
        {"A=1", "", ""},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(GetKeyValue(QString::fromLatin1(c.text), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.value))
            << c.text << " / " << c.key;
}

// An address is known by how it begins, or by being exactly four numbers joined by dots; a dot
// alone does not make a file path an address.
TEST(UtilsTextTest, IsUrlAndGoogleDriveLinks)
{
    for (const char *url : {"http://x", "https://a.b", "ftp.site", "www.example.com", "localhost:8080",
                            "192.168.1.10"})
        EXPECT_TRUE(IsUrl(QString::fromLatin1(url))) << url;
    for (const char *notUrl : {"192.168.1", "1.2.3.x", "1.2.3.4.5", "192.168.1.10.", "C:\\data\\a.xls", "HTTP://upper", "",
                               "reports\\a.b"})
        EXPECT_FALSE(IsUrl(QString::fromLatin1(notUrl))) << notUrl;

    EXPECT_EQ(GoogleDriveDownloadUrl(QStringLiteral("https://drive.google.com/file/d/1AbC_x/view?usp=sharing")),
              QStringLiteral("https://drive.google.com/uc?id=1AbC_x"));
    EXPECT_EQ(GoogleDriveDownloadUrl(QStringLiteral("https:\\\\Drive.Google.com\\file\\d\\XYZ\\view")),
              QStringLiteral("https://drive.google.com/uc?id=XYZ"));
    for (const char *unchanged : {"https://example.com/file/d/ID/view", "https://drive.google.com/file",
                                  "https://drive.google.com/file/d", "C:\\pics\\a.jpg"})
        EXPECT_EQ(GoogleDriveDownloadUrl(QString::fromLatin1(unchanged)), QString::fromLatin1(unchanged));
    EXPECT_EQ(StxToSpace(QStringLiteral("a") + QChar(2) + QChar(2)), QStringLiteral("a  "));
}

struct PathCase
{
    const char *base;
    const char *path;
    const char *expected;
};

// A path beginning with "." climbs once for each "..\", dropping what stands before it. From
// "C:\app\sub", "..\x\..\y" goes up to "C:/app", then drops "x" and goes up to "C:", which leaves
// "C:/y". Once the base is empty, a further "..\" stays in the result.
TEST(UtilsPathsTest, ExpandRelPath)
{
    const PathCase cases[] = {
        {"C:\\app\\sub\\", "..\\a.xls", "C:/app/a.xls"},
        {"C:\\app", "data\\a.xls", "C:/app/data/a.xls"},
        {"C:\\app", "\\data\\a.xls", "C:/app/data/a.xls"},
        {"C:\\a", "..\\..\\..\\f", "../f"},                     // climbs until the base is empty
        {"C:\\app\\sub", "..\\x\\..\\y", "C:/y"},               // every "..\" climbs, wherever it is
        {"C:\\app", "data\\..\\x", "C:/app/data/../x"},         // no climbing unless it begins with "."
        {"/opt/qor/reports", "..\\pics\\logo.png", "/opt/qor/pics/logo.png"},
        {"/opt", "..\\..\\x.png", "/x.png"},                    // the root stays the root
        // Unchanged: a drive path, a network path, an address, an absolute path, no base.
        {"C:\\app", "D:\\x\\a.xls", "D:/x/a.xls"},
        {"C:\\app", "\\\\srv\\share\\a.xls", "\\\\srv\\share\\a.xls"},
        {"C:\\app", "http://host/a.png", "http://host/a.png"},
        {"C:\\app", "10.0.0.1", "10.0.0.1"},
        {"/opt/qor", "/srv/pics/a.png", "/srv/pics/a.png"},
        {"", "data\\a.xls", "data\\a.xls"},
    };
    for (const PathCase &c : cases)
        EXPECT_EQ(ExpandRelPath(QString::fromLatin1(c.base), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.expected))
            << c.base << " + " << c.path;
    // A trailing separator is no level of its own. A drive has no parent and gives an empty text,
    // but a folder directly under "/" gives "/".
    EXPECT_EQ(ParentFolder(QStringLiteral("C:\\app\\sub\\")), QStringLiteral("C:/app"));
    EXPECT_EQ(ParentFolder(QStringLiteral("C:")), QString());
    EXPECT_EQ(ParentFolder(QStringLiteral("/opt")), QStringLiteral("/"));
}

TEST(UtilsPathsTest, SpecialFoldersAndTheHiddenWritableFolder)
{
    QTemporaryDir home;
    // The variable points the per-user folder at a temporary directory, so the folder made below
    // stays out of the real profile. EXPECT carries on after a failure, so the old value is still
    // put back.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));

    EXPECT_EQ(GetRoamingUserAppDataPath(), home.path());
    EXPECT_EQ(GetSpecialFolder(win::CSIDL_APPDATA | 0x8000), home.path());
    EXPECT_EQ(GetUserPath(win::CSIDL_PROFILE), QDir::homePath());
    EXPECT_FALSE(GetRoamingAllUsersAppDataPath().isEmpty());
    EXPECT_EQ(GetSpecialFolder(0x7F), QString());

    // The call creates the folder as well as naming it; a second call returns the same path.
    const QString folder = GetPathForWrite();
    EXPECT_EQ(folder, home.path() + QStringLiteral("/Microsoft/Windows/ZentabSys"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(GetPathForWrite(), folder);
    const unsigned attributes = win::GetFileAttributes(folder);
    if (attributes != 0)   // where the file system keeps the attributes at all
        EXPECT_EQ(attributes, win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM);

    // A null array means the variable was not set at all, which differs from one set to an empty
    // text.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(UtilsDatesTest, DayMonthYearTextsAndElapsedSeconds)
{
    EXPECT_EQ(StrToDateDMY(QStringLiteral("25-12-2024")), QDateTime(QDate(2024, 12, 25), QTime(0, 0)));
    EXPECT_EQ(StrToDateDMY(QStringLiteral(" 5/1/2024 ")), QDateTime(QDate(2024, 1, 5), QTime(0, 0)));
    EXPECT_EQ(StrToDateDMY(QStringLiteral("7-3")).date(), QDate(QDate::currentDate().year(), 3, 7));
    // A two-digit year is the one from 50 years before this year up to 49 after it.
    const int windowStart = QDate::currentDate().year() - 50;
    for (const int yy : {3, 99, 50}) {
        // The remainder is the distance of yy from the start of the window; adding 100 keeps it
        // from going negative. Were this year 2024, the window would start at 1974: 3 gives (3 -
        // 74 + 100) % 100 = 29, so 2003.
        const int expected = windowStart + ((yy - windowStart % 100) + 100) % 100;
        EXPECT_EQ(StrToDateDMY(QStringLiteral("1-2-%1").arg(yy, 2, 10, QLatin1Char('0'))).date(), QDate(expected, 2, 1))
            << yy;
    }
    EXPECT_EQ(StrToDateDMY(QStringLiteral("1-2-0099")).date(), QDate(99, 2, 1)) << "four digits stay as typed";
    // "2024-12" has two parts like "7-3" above, but 2024 can be no day.
    for (const char *bad : {"31-02-2024", "2024-12", "a-b-c", "", "1-2-2024x"})
        EXPECT_THROW(StrToDateDMY(QString::fromLatin1(bad)), qor::Error) << bad;

    const QDateTime now(QDate(2024, 1, 1), QTime(12, 0, 0));
    EXPECT_FALSE(SecondsElapsed(0, now.addMSecs(-999), now));    // 0 counts as 1
    EXPECT_TRUE(SecondsElapsed(0, now.addSecs(-1), now));
    EXPECT_TRUE(SecondsElapsed(5, now.addSecs(5), now));         // either direction
    EXPECT_FALSE(SecondsElapsed(5, now.addMSecs(-4999), now));
}

TEST(UtilsDatesTest, DisplayOfEarlyYearsAndTwelveHourMarks)
{
    // The copy has to be taken before anything is written through the reference below. No ASSERT
    // leaves the test early, so the last line restores the settings even after a failed check.
    const TQorFormatSettings saved = FormatSettings();
    TQorFormatSettings &fs = FormatSettings();
    fs.ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    fs.DateSeparator = u'/';
    EXPECT_EQ(ShortDateText(QDate(800, 1, 5)), QStringLiteral("05/01/0800"));
    EXPECT_EQ(ShortDateText(QDate(2024, 1, 5)), QStringLiteral("05/01/2024"));
    // A two-digit year that would read back in another century is written whole: what is written
    // always reads back as the same day (the window runs from 50 years back to 49 ahead).
    fs.ShortDateFormat = QStringLiteral("d/M/yy");
    EXPECT_EQ(ShortDateText(QDate(800, 1, 5)), QStringLiteral("5/1/0800"));
    const int year = QDate::currentDate().year();
    // The years stand on both sides of each end of the window. Were this year 2024, 1973 and 2073
    // would both end in 73; only 2073 lies in the window, so 1973 needs four digits.
    const struct
    {
        int year;
        bool twoDigits;
    } years[] = {{year, true}, {year - 50, true}, {year - 51, false}, {year + 49, true}, {year + 50, false}};
    for (const auto &y : years) {
        SCOPED_TRACE(y.year);
        const QDate day(y.year, 3, 14);
        const QString text = ShortDateText(day);
        EXPECT_EQ(text, QStringLiteral("14/3/") + (y.twoDigits ? QString::number(y.year % 100).rightJustified(2, u'0')
                                                                : QString::number(y.year)));
        QDate back;
        EXPECT_TRUE(TryStrToDate(text, back, fs));
        EXPECT_EQ(back, day);
        EXPECT_EQ(DateTimeText(QDateTime(day, QTime(0, 0))), text);
    }

    // am/pm and a/p come out in the letter case of the pattern; ampm is always capital.
    const struct
    {
        const char *pattern;
        QTime time;
        const char *text;
    } marks[] = {
        {"hh:mm AM/PM", QTime(14, 5), "02:05 PM"},  {"hh:mm AM/PM", QTime(9, 5), "09:05 AM"},
        {"h:mm am/pm", QTime(14, 5), "2:05 pm"},    {"h:mm Am/pM", QTime(14, 5), "2:05 pM"},
        {"h:mm A/P", QTime(0, 5), "12:05 A"},       {"h:mm a/p", QTime(12, 5), "12:05 p"},
        {"h:mm ampm", QTime(23, 0), "11:00 PM"},    {"hh:mm", QTime(14, 5), "14:05"},
    };
    fs.TimeSeparator = u':';
    for (const auto &m : marks) {
        fs.LongTimeFormat = QString::fromLatin1(m.pattern);
        // On day zero only the time is written. With a mark in the pattern the hours run on the
        // twelve-hour clock, so 00:05 is "12:05 A"; without one, 14:05 stays as it is.
        EXPECT_EQ(DateTimeText(QDateTime(QDate(1899, 12, 30), m.time)), QString::fromLatin1(m.text)) << m.pattern;
    }
    FormatSettings() = saved;
}

// Each pair holds the lowest and highest index of one dimension, both included, and dimensions
// count from 1. A QVariantList passes as one dimension from 0, so three elements give an upper
// bound of 2.
TEST(UtilsVarArrayTest, BoundsOfArrays)
{
    const QVariant grid = QVariant::fromValue(TVarArray({{1, 4}, {0, 1}}));
    EXPECT_EQ(LBound(grid, 1), 1);
    EXPECT_EQ(UBound(grid, 1), 4);
    EXPECT_EQ(LBound(grid, 2), 0);
    EXPECT_EQ(UBound(grid, 2), 1);
    EXPECT_THROW(LBound(grid, 3), qor::Error);
    EXPECT_EQ(UBound(QVariantList{1, 2, 3}, 1), 2);
    EXPECT_THROW(UBound(QVariantList{1}, 2), qor::Error);
    EXPECT_THROW(LBound(QStringLiteral("no array"), 1), qor::Error);
    TVarArray a({{1, 2}, {1, 2}});
    EXPECT_THROW(a.at(0, 1), qor::Error);
}

// The rows cover a picture, a text longer than 255 characters, and missing values, given both as
// an invalid variant and as an empty array.
dac::DataSet sampleDataSet()
{
    dac::DataSet ds;
    ds.AddField(QStringLiteral("CODE"), dac::FieldType::String);
    ds.AddField(QStringLiteral("PIC"), dac::FieldType::Blob);
    ds.AppendRow({QStringLiteral("A1"), QByteArray("\x89PNG")});
    ds.AppendRow({QString(300, u'x'), QVariant()});
    ds.AppendRow({QVariant(), QByteArray()});
    ds.SetActive(true);
    return ds;
}

TEST(UtilsVarArrayTest, DataSetToVarArray)
{
    dac::DataSet ds = sampleDataSet();
    QVariant values;
    // Four rows are the headings and three records. The last argument is the lowest index of both
    // dimensions, so the first record is in row 2.
    EXPECT_EQ(DataSetToVarArray(ds, true, false, values, 1), 4);
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(LBound(values, 1), 1);
    EXPECT_EQ(UBound(values, 1), 4);
    EXPECT_EQ(UBound(values, 2), 2);
    const TVarArray a = values.value<TVarArray>();
    EXPECT_EQ(a.at(1, 1).toString(), QStringLiteral("CODE"));
    EXPECT_EQ(a.at(1, 2).toString(), QStringLiteral("PIC"));
    EXPECT_EQ(a.at(2, 1).toString(), QStringLiteral("A1"));
    EXPECT_EQ(a.at(2, 2).toString(), QStringLiteral("(PICTURE)"));
    EXPECT_EQ(a.at(3, 1).toString().size(), 255);
    EXPECT_EQ(a.at(3, 2), QVariant(QString()));
    EXPECT_EQ(a.at(4, 1), QVariant(QString()));

    // The set stands at its end after the first call, so the conversion has to go back to the
    // first record itself. With base 0, row 1 is the second record.
    EXPECT_EQ(DataSetToVarArray(ds, false, true, values, 0), 3);
    EXPECT_EQ(values.value<TVarArray>().at(1, 0).toString().size(), 300);

    dac::DataSet empty;
    empty.AddField(QStringLiteral("A"), dac::FieldType::Integer);
    empty.AddField(QStringLiteral("B"), dac::FieldType::Integer);
    empty.SetActive(true);
    // Without records there is still an array, one row of unset cells, so its bounds can be asked
    // for; the count of 0 tells it is empty.
    EXPECT_EQ(DataSetToVarArray(empty, false, false, values, 1), 0);
    EXPECT_EQ(UBound(values, 1), 1);
    EXPECT_EQ(UBound(values, 2), 2);
    EXPECT_FALSE(values.value<TVarArray>().at(1, 2).isValid());

    empty.SetActive(false);
    // An inactive set clears the array left by the call before, and no heading row is counted.
    EXPECT_EQ(DataSetToVarArray(empty, true, false, values, 1), 0);
    EXPECT_FALSE(values.isValid());
}

} // namespace
