// The information file of a backup: the company name travels as VNI text, one byte per
// character, both ways; files written as UTF-8 by earlier builds still read right.
#include "db/QorDBInfoIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "Công ty của bạn" in VNI, byte by byte: o + circumflex (E2), u + hook (FB), a + dot below (EF).
const QByteArray kCompanyVni = QByteArray("Co") + '\xE2' + "ng ty cu" + '\xFB' + "a ba" + '\xEF' + "n";

class DBInfoIniTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The bytes of the COMPANY line's value, line ends aside.
    static QByteArray companyBytes(const QByteArray &file)
    {
        for (QByteArray line : file.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.startsWith("COMPANY="))
                return line.mid(8);
        }
        return QByteArray();
    }

    static TQorDBInfo record(const QString &company)
    {
        TQorDBInfo info;
        info.VERSION = QStringLiteral("1.1.4.8");
        info.APPCODE = QStringLiteral("1000");
        info.APPVERSION = QStringLiteral("2.0.3.036");
        info.DATE = QDateTime(QDate(2024, 1, 1), QTime(12, 0));
        info.BACKUPDATE = QDateTime(QDate(2026, 1, 3), QTime(0, 0));
        info.COMMAPNY = company;
        info.USER = QStringLiteral("admin");
        return info;
    }

    static void expectRecord(const TQorDBInfo &got, const TQorDBInfo &want)
    {
        EXPECT_EQ(got.COMMAPNY, want.COMMAPNY);
        EXPECT_EQ(got.VERSION, want.VERSION);
        EXPECT_EQ(got.APPCODE, want.APPCODE);
        EXPECT_EQ(got.APPVERSION, want.APPVERSION);
        EXPECT_EQ(got.DATE, want.DATE);
        EXPECT_EQ(got.BACKUPDATE, want.BACKUPDATE);
        EXPECT_EQ(got.USER, want.USER);
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DBInfoIniTest, CompanyNamesComeBackAsWritten)
{
    // Between them the names use every VNI byte that the 8-bit code page would read as another
    // letter: E3, F5, EC, F2 (small) and C3, D5, CC, D2 (capital).
    const QString names[] = {
        QStringLiteral("Công ty của bạn"),
        QStringLiteral("Nguyễn Thị Mỹ Hình"),
        QStringLiteral("CÔNG TY NGUYỄN THỊ HÌNH NGÕ"),
        QStringLiteral("Đặng Ánh Ưng, Ỉn ỵ"),
        QStringLiteral("ABC Co., Ltd"),
        QString(),
    };
    QByteArray written;
    int n = 0;
    for (const QString &name : names) {
        const QString file = path(QStringLiteral("info%1.ini").arg(n++));
        ASSERT_TRUE(SaveDBInfoToIni(file, record(name)));
        written += companyBytes(readBytes(file));
        TQorDBInfo back;
        ASSERT_TRUE(LoadDBInfoFromIni(file, back));
        expectRecord(back, record(name));
    }
    for (const char byte : {'\xE3', '\xF5', '\xEC', '\xF2', '\xC3', '\xD5', '\xCC', '\xD2'})
        EXPECT_TRUE(written.contains(byte)) << "the table lacks the byte " << int(quint8(byte));
}

TEST_F(DBInfoIniTest, TheCompanyIsWrittenAsItsVniBytes)
{
    const QString file = path(QStringLiteral("ours.ini"));
    ASSERT_TRUE(SaveDBInfoToIni(file, record(QStringLiteral("Công ty của bạn"))));
    const QByteArray bytes = readBytes(file);
    EXPECT_EQ(companyBytes(bytes), kCompanyVni);
    EXPECT_TRUE(bytes.contains("\nAPPCODE=1000"));
    EXPECT_TRUE(bytes.contains("\nDATE=45292.5"));
    EXPECT_TRUE(bytes.contains("\nBACKUPDATE=46025"));
}

TEST_F(DBInfoIniTest, AFileMadeByteByByteIsRead)
{
    // As another program writes it: CR LF line ends, "Nguyễn Thị Hình" as VNI bytes.
    const QByteArray vni = QByteArray("Nguye") + '\xE3' + "n Th" + '\xF2' + " H" + '\xEC' + "nh";
    const QString file = path(QStringLiteral("theirs.ini"));
    writeBytes(file, "[DBINFO]\r\nVERSION=1.1.4.8\r\nAPPCODE=1000\r\nAPPVERSION=2.0.3.036\r\nDATE=45292.5\r\n"
                     "BACKUPDATE=46025\r\nCOMPANY=" + vni + "\r\nUSER=admin\r\n");
    TQorDBInfo info;
    ASSERT_TRUE(LoadDBInfoFromIni(file, info));
    expectRecord(info, record(QStringLiteral("Nguyễn Thị Hình")));
}

TEST_F(DBInfoIniTest, AFileOfAnEarlierBuildInUtf8IsRead)
{
    // Earlier builds wrote each VNI byte from 0x80 up as a two-byte UTF-8 sequence.
    const QString file = path(QStringLiteral("earlier.ini"));
    writeBytes(file, "[DBINFO]\nAPPCODE=1000\nCOMPANY=" + QString::fromLatin1(kCompanyVni).toUtf8() + "\nUSER=lan\n");
    TQorDBInfo info;
    ASSERT_TRUE(LoadDBInfoFromIni(file, info));
    EXPECT_EQ(info.COMMAPNY, QStringLiteral("Công ty của bạn"));
    EXPECT_EQ(info.APPCODE, QStringLiteral("1000"));
    EXPECT_EQ(info.USER, QStringLiteral("lan"));
}

TEST_F(DBInfoIniTest, AUserNameBeyondEightBitsIsNotLost)
{
    // A character above U+00FF has no single byte: that line alone is written as UTF-8.
    TQorDBInfo info = record(QStringLiteral("Công ty của bạn"));
    info.USER = QStringLiteral("Nguyễn Lan");
    const QString file = path(QStringLiteral("user.ini"));
    ASSERT_TRUE(SaveDBInfoToIni(file, info));
    EXPECT_EQ(companyBytes(readBytes(file)), kCompanyVni);
    TQorDBInfo back;
    ASSERT_TRUE(LoadDBInfoFromIni(file, back));
    EXPECT_EQ(back.USER, QStringLiteral("Nguyễn Lan"));
    EXPECT_EQ(back.COMMAPNY, QStringLiteral("Công ty của bạn"));
}
