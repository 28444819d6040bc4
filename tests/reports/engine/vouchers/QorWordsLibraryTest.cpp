// The shared library as another program sees it: a plain C program loads it with dlopen and
// prints what the functions answer.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts a separate client process on the library and compares the one line it prints with the
// expected wording. Both tests go through runClient, which turns a failed run into text beginning
// "client failed: ", so a crash or a missing function shows up as an ordinary mismatch with the
// reason in it. The first test uses the built library in place, the second a copy with a settings
// file next to it.
QString runClient(const QString &library, const QStringList &arguments)
{
    QProcess client;
    client.start(QStringLiteral(QORWORDS_CLIENT), QStringList{library} + arguments);
    // The wait is also false when the process never started. The exit status is tested before the
    // exit code, which means nothing after a crash.
    if (!client.waitForFinished(30000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return QStringLiteral("client failed: ") + QString::fromLocal8Bit(client.readAllStandardError());
    // The client ends its answer with a newline, which is cut off here.
    return QString::fromUtf8(client.readAllStandardOutput()).chopped(1);
}

TEST(WordsLibraryTest, OutsideProgramReadsAmounts)
{
    const QString library = QStringLiteral(QORWORDS_LIBRARY);
    EXPECT_EQ(runClient(library, {"VND", "1005", "3"}), QStringLiteral("Một ngàn, không trăm lẻ năm đồng chẵn."));
    // The empty strings hold the places of the two units so that the last argument, 0, can switch
    // off the comma after each group.
    EXPECT_EQ(runClient(library, {"VND", "1200000", "3", "", "", "1", "0"}),
              QStringLiteral("Một triệu hai trăm ngàn đồng chẵn."));
    EXPECT_EQ(runClient(library, {"USD", "123.45"}),
              QStringLiteral("One hundred and twenty three dollars and forty five cents."));
    EXPECT_EQ(runClient(library, {"NUM2STR-VN", "-5"}), QStringLiteral("Âm năm đồng chẵn."));
    EXPECT_EQ(runClient(library, {"NUM2STR-EN", "1000"}), QStringLiteral("One thousand dollars only."));
    EXPECT_EQ(runClient(library, {"VND", "15", "3", "USD"}), QStringLiteral("Mười lăm USD chẵn."));
    // TCVN3 bytes come back as the UTF-8 of the characters with those codes.
    const QString tcvn3 = runClient(library, {"VND", "1", "1"});
    EXPECT_TRUE(tcvn3.startsWith(QLatin1Char('M')) && tcvn3.endsWith(QLatin1Char('.'))) << tcvn3.toStdString();
    for (QChar c : tcvn3)
        EXPECT_LE(c.unicode(), 0xFF) << tcvn3.toStdString();
}

TEST(WordsLibraryTest, SettingsFileBesideTheLibrary)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("libqorwords.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QORWORDS_LIBRARY), copy));
    QFile ini(dir.filePath(QStringLiteral("pelmox.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[NUM2STRING]\nNgan=nghìn\nLinh=linh\nOnlyE=exactly\n");
    ini.close();
    // 1005 needs both replaced words: "nghìn" for the thousand and "linh" for the empty tens
    // place.
    EXPECT_EQ(runClient(copy, {"VND", "1005", "3", "", "", "1", "0"}),
              QStringLiteral("Một nghìn không trăm linh năm đồng chẵn."));
    EXPECT_EQ(runClient(copy, {"USD", "2"}), QStringLiteral("Two dollars exactly."));
}

} // namespace
