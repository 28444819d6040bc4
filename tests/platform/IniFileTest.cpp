/*
 * Checks reading and writing of INI files against the exact bytes on disk. A test usually puts raw
 * bytes in a temporary file, works on it through TIniFile, and then looks at the values returned
 * or at the file itself. Covered are the matching of names, the keeping of untouched lines, older
 * encodings, refused input, file permissions, and dates stored as day numbers. Several tests
 * rewrite the file under a live TIniFile and expect the next read to see the new content.
 */
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "support/TimeZoneScope.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Replaces the whole file. It is opened without text mode, so the line ends reach the disk as
    // given, and it is closed when f goes out of scope.
    QString write(const QByteArray &bytes)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QByteArray read() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it. The file does not exist until a test
    // writes it.
    QString path = dir.filePath(QStringLiteral("sysinfo.ini"));
};

} // namespace

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions)
{
    write("; settings\n[Login]\n  svrname = server1  \nUSER=\"kế toán\"\nuser=second\nnoequals\n"
          "PORT=$CEA\nBAD=12x\n[FORMAT]\nDECIMALSEPARATOR=,\nRATE=1,5\n[login]\nDB=later\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("SVRNAME"), QString()), QStringLiteral("server1"));
    // Of two equal names the first wins, and the quotes around the value are dropped.
    EXPECT_EQ(ini.ReadString(QStringLiteral("login"), QStringLiteral("User"), QString()), QStringLiteral("kế toán"));
    // DB stands under a second [login], which is not merged with the first, so the default comes
    // back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("DB"), QStringLiteral("def")), QStringLiteral("def"));
    // The dollar sign marks hexadecimal: $CEA is 12 * 256 + 14 * 16 + 10 = 3306.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("LOGIN"), QStringLiteral("PORT"), 0), 3306);
    // A number followed by other text counts as no number; the leading 12 is not used.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("LOGIN"), QStringLiteral("BAD"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("NONE"), QStringLiteral("X"), -1), -1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("FORMAT"), QStringLiteral("RATE"), 0), 1.5);
    // Names keep the file's spelling; the repeated user and the line without an equals sign are
    // left out.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("login")), (QStringList{"svrname", "USER", "PORT", "BAD"}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Login", "FORMAT"}));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("LOGIN"), QStringLiteral("port")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LOGIN"), QStringLiteral("noequals")));
}

TEST_F(IniFileTest, WritingKeepsCommentsOrderAndLineEnds)
{
    write("; top comment\r\n[LOGIN]\r\nSVRNAME=a\r\n; keep me\r\n\r\n[FORMAT]\r\nX=1\r\n");
    TIniFile ini(path);
    // The line is replaced where it stands and takes the caller's spelling of the key, while the
    // section header keeps its own.
    ini.WriteString(QStringLiteral("login"), QStringLiteral("svrname"), QStringLiteral("máy chủ"));
    // A new key goes after the section's last line that is not blank, so the empty line before
    // [FORMAT] stays a separator.
    ini.WriteInteger(QStringLiteral("LOGIN"), QStringLiteral("PORT"), 3307);
    ini.WriteBool(QStringLiteral("NEW"), QStringLiteral("FLAG"), true);
    EXPECT_EQ(QString::fromUtf8(read()),
              QStringLiteral("; top comment\r\n[LOGIN]\r\nsvrname=máy chủ\r\n; keep me\r\nPORT=3307\r\n\r\n"
                             "[FORMAT]\r\nX=1\r\n\r\n[NEW]\r\nFLAG=1\r\n"));
    ini.DeleteKey(QStringLiteral("LOGIN"), QStringLiteral("PORT"));
    ini.EraseSection(QStringLiteral("format"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("FORMAT")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("LOGIN"), QStringLiteral("PORT")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("SVRNAME"), QString()), QStringLiteral("máy chủ"));
}

TEST_F(IniFileTest, EncodingsOfOlderFiles)
{
    // The UTF-16 text has 11 units, so 22 bytes. The length is given because its zero bytes would
    // end a C string early.
    struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 with bom", QByteArray("\xEF\xBB\xBF[A]\nK=Đồng\n")},
        {"utf-16 le with bom", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(u"[A]\nK=Đồng\n"), 22)},
    };
    for (const Case &c : cases) {
        write(c.bytes);
        EXPECT_EQ(TIniFile(path).ReadString(QStringLiteral("A"), QStringLiteral("K"), QString()), QStringLiteral("Đồng"))
            << c.what;
    }
    // Bytes that are not UTF-8 are read in the Vietnamese 8-bit code page.
    write("[A]\nK=caf\xE9 \xD0\n");
    // Byte D0 tells the code pages apart: the Vietnamese one has Đ there, the Western one the
    // similar-looking Icelandic letter.
    EXPECT_EQ(TIniFile(path).ReadString(QStringLiteral("A"), QStringLiteral("K"), QString()), QStringLiteral("café Đ"));
    // A new write turns the whole file into UTF-8.
    TIniFile(path).WriteString(QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("x"));
    EXPECT_EQ(read(), QByteArray("[A]\nK=caf\xC3\xA9 \xC4\x90\nK2=x\n"));
}

TEST_F(IniFileTest, RefusesTextThatWouldAddLines)
{
    TIniFile ini(path);
    // Written as is, the value would add a line PWD=x. Likewise a bracket would end the section
    // name early, and an equals sign would split the key.
    EXPECT_THROW(ini.WriteString(QStringLiteral("LOGIN"), QStringLiteral("USER"), QStringLiteral("a\nPWD=x")), qor::Error);
    EXPECT_THROW(ini.WriteString(QStringLiteral("LOG]IN"), QStringLiteral("USER"), QStringLiteral("a")), qor::Error);
    EXPECT_THROW(ini.WriteString(QStringLiteral("LOGIN"), QStringLiteral("US=ER"), QStringLiteral("a")), qor::Error);
    // Neither the constructor nor a refused write creates the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, NewFilePermissionsAndDates)
{
    TIniFile ini(path);
    // Set before the first write, since that write creates the file.
    ini.SetNewFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime when(QDate(2026, 12, 13), QTime(12, 0));
    ini.WriteDateTime(QStringLiteral("LOGIN"), QStringLiteral("DATE"), when);
    const auto perms = QFile::permissions(path);
    EXPECT_TRUE(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                          QFileDevice::WriteOther));
    // Days count from 30 December 1899 as day 0, so 13 December 2026 is 46369, and noon adds a
    // half.
    EXPECT_EQ(ini.ReadString(QStringLiteral("LOGIN"), QStringLiteral("DATE"), QString()), QStringLiteral("46369.5"));
    EXPECT_EQ(ini.ReadDateTime(QStringLiteral("LOGIN"), QStringLiteral("DATE"), QDateTime()), when);
    EXPECT_FALSE(ini.ReadDateTime(QStringLiteral("LOGIN"), QStringLiteral("NONE"), QDateTime()).isValid());
}

TEST_F(IniFileTest, DayNumbersBeforeDayZeroAndInSummerTimeGaps)
{
    TIniFile ini(path);
    // Before day zero the whole part counts days back, but the fraction still counts the time
    // forward: -1.25 is day -1, 29 December, at 0.25 of a day, 06:00.
    const struct
    {
        QDateTime value;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), "-1.25"},
        {QDateTime(QDate(1899, 12, 28), QTime(18, 0)), "-2.75"},
        {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), "0.25"},
        {QDateTime(QDate(1800, 1, 1), QTime(0, 0)), "-36522"},
    };
    for (const auto &c : cases) {
        ini.WriteDateTime(QStringLiteral("S"), QStringLiteral("D"), c.value);
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("D"), QString()), QString::fromLatin1(c.text));
        EXPECT_EQ(ini.ReadDateTime(QStringLiteral("S"), QStringLiteral("D"), QDateTime()), c.value) << c.text;
    }
    // A fraction that rounds up to the next day (or, before day zero, the day before).
    write("[S]\nUP=1.99999999999\nDOWN=-1.99999999999\n");
    // Day 1 is 31 December 1899, and the fraction falls less than a microsecond short of midnight.
    EXPECT_EQ(ini.ReadDateTime(QStringLiteral("S"), QStringLiteral("UP"), QDateTime()),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(ini.ReadDateTime(QStringLiteral("S"), QStringLiteral("DOWN"), QDateTime()),
              QDateTime(QDate(1899, 12, 28), QTime(0, 0)));

    // 02:30 on 31 March 2024 does not exist in Berlin's local time; the day number still has it.
    write("[S]\nD=45382.1041666667\n");
    qortest::TimeZoneScope berlin("Europe/Berlin");
    const QDateTime gap = ini.ReadDateTime(QStringLiteral("S"), QStringLiteral("D"), QDateTime());
    EXPECT_TRUE(gap.isValid());
    EXPECT_EQ(gap.date(), QDate(2024, 3, 31));
    EXPECT_EQ(gap.time(), QTime(2, 30));
    EXPECT_DOUBLE_EQ(TIniFile::DateTimeToDayNumber(gap), 45382.0 + 2.5 / 24);
}
