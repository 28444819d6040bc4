/*
 * Checks the network helpers against fixed examples: tag framing, percent encoding, name and value
 * lists, Internet dates and facts about the local machine. The tests share no state, and several
 * run through a table of cases. The host checks depend on the machine they run on, so they test
 * the form of the answers and their agreement with each other or with Qt.
 */
#include "platform/core/QorError.h"
#include "util/QorNetwork.h"
#include "util/QorNetworkDate.h"
#include "util/QorNetworkHost.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

TEST(NetworkTagTest, MakeTagAndGetTagValue)
{
    // An integer is written in decimal, true as -1, and an invalid QVariant as an empty value
    // between its tags.
    EXPECT_EQ(MakeTag(QStringLiteral("MSG"), 10014), QStringLiteral("<MSG>10014</MSG>"));
    EXPECT_EQ(MakeTag(QStringLiteral("MSG"), true), QStringLiteral("<MSG>-1</MSG>"));
    EXPECT_EQ(MakeTag(QStringLiteral("A"), QVariant()), QStringLiteral("<A></A>"));

    // Values holding the tag characters, other tags and even their own opening tag come back whole.
    const QString values[] = {
        QStringLiteral("<>/\\</"),
        QStringLiteral("a < b > c"),
        QStringLiteral("<MSG>nested opening"),
        QStringLiteral("{\"x\":\"</JSONSTRUCT>\"}"),
        QStringLiteral("</MSG >"),
        QStringLiteral("Đường <phố>"),
        QString(),
    };
    // A second MSG frame follows the value, so a search for the last closing tag would return too
    // much. The empty value must come back empty, not as the default, because its tags are
    // present.
    for (const QString &value : values) {
        const QString framed = QStringLiteral("pre") + MakeTag(QStringLiteral("MSG"), value)
            + MakeTag(QStringLiteral("MSG"), QStringLiteral("second"));
        EXPECT_EQ(GetTagValue(framed, QStringLiteral("MSG"), QStringLiteral("default")), value) << value.toStdString();
    }
    // Its own closing tag would end the frame early: refused rather than framed wrong.
    EXPECT_THROW(MakeTag(QStringLiteral("MSG"), QStringLiteral("x</MSG>y")), qor::Error);

    const QString text = QStringLiteral("<MSG>1</MSG><MSG>2</MSG>");
    EXPECT_EQ(GetTagValue(text, QStringLiteral("MSG"), QStringLiteral("d")), QStringLiteral("1"));
    // Names are case-sensitive. The default also comes back when no closing tag follows the
    // opening one, even if one stands in front of it.
    EXPECT_EQ(GetTagValue(text, QStringLiteral("msg"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetTagValue(QStringLiteral("<MSG>open"), QStringLiteral("MSG"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetTagValue(QStringLiteral("</MSG><MSG>"), QStringLiteral("MSG"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetTagValue(QStringLiteral("<MSG></MSG>"), QStringLiteral("MSG"), QStringLiteral("d")), QString());
}

struct CodingCase
{
    const char16_t *plain;
    const char *encoded;
};

TEST(NetworkUrlTest, EncodeAndDecode)
{
    // The escapes stand for UTF-8 bytes: ă is U+0103, in UTF-8 C4 83, so %C4%83. Each case runs in
    // both directions.
    const CodingCase cases[] = {
        {u"a b", "a%20b"},
        {u"100%", "100%25"},
        {u"ă", "%C4%83"},
        {u"A-Z_a.z~09", "A-Z_a.z~09"},
        {u"a+b&c=d/e?f", "a%2Bb%26c%3Dd%2Fe%3Ff"},
        {u"Đường phố", "%C4%90%C6%B0%E1%BB%9Dng%20ph%E1%BB%91"},
        {u"\n", "%0A"},
    };
    for (const CodingCase &c : cases) {
        const QString plain = QString::fromUtf16(c.plain);
        EXPECT_EQ(URLEncode(plain), QString::fromLatin1(c.encoded)) << c.encoded;
        EXPECT_EQ(URLDecode(QString::fromLatin1(c.encoded)), plain) << c.encoded;
    }
    // A plus sign is not read as a space, unlike in form data; a space travels as %20.
    EXPECT_EQ(URLDecode(QStringLiteral("a+b")), QStringLiteral("a+b"));
    EXPECT_EQ(URLDecode(QStringLiteral("%c4%83")), QStringLiteral("ă"));
    for (const char *unchanged : {"%4", "%zz", "%", "50%x"})
        EXPECT_EQ(URLDecode(QString::fromLatin1(unchanged)), QString::fromLatin1(unchanged));
    EXPECT_EQ(URLDecode(QStringLiteral("%FF")), QString(QChar(0xFFFD)));   // no UTF-8: replaced, no crash
}

TEST(NetworkNameValueTest, UniqueAndRepeatedNames)
{
    TNameValueArray list;
    // With true, a name already in the list is matched without regard to case and its entry is
    // overwritten, spelling included: Host=a becomes HOST=b.
    AddNameValue(list, QStringLiteral("Host"), QStringLiteral("a"), true);
    AddNameValue(list, QStringLiteral("HOST"), QStringLiteral("b"), true);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Name, QStringLiteral("HOST"));
    EXPECT_EQ(list[0].Value, QStringLiteral("b"));
    // With false the pair is appended although HOST is there, giving HOST, host, Accept. A lookup
    // returns the first match, here index 0.
    AddNameValue(list, QStringLiteral("host"), QStringLiteral("c"), false);
    AddNameValue(list, QStringLiteral("Accept"), QStringLiteral("d"), true);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(IndexOfName(list, QStringLiteral("hOsT")), 0);
    EXPECT_EQ(IndexOfName(list, QStringLiteral("accept")), 2);
    EXPECT_EQ(IndexOfName(list, QStringLiteral("Cookie")), -1);
}

struct DateCase
{
    const char *text;
    QDateTime expected;
};

TEST(NetworkDateTest, InternetDates)
{
    const QDateTime nov6(QDate(1994, 11, 6), QTime(8, 49, 37));
    // The result for text without a valid date, which includes the impossible 31 February.
    const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
    const DateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", nov6},
        {"  Sun, 06 Nov 1994 08:49:37 +0700 ", nov6},      // the zone is not applied
        {"Sunday, 06-Nov-94 08:49:37 GMT", nov6},
        {"Sun Nov  6 08:49:37 1994", nov6},
        {"06 Nov 1994 08:49:37", nov6},
        {"Mon, 3 Feb 2025 1:05 PM", QDateTime(QDate(2025, 2, 3), QTime(13, 5))},
        {"3 Feb 2025 12:30:00 AM", QDateTime(QDate(2025, 2, 3), QTime(0, 30))},
        {"Tue, 01 Jan 08 00:00:00 GMT", QDateTime(QDate(2008, 1, 1), QTime(0, 0))},
        {"", dayZero},
        {"not a date", dayZero},
        {"31 Feb 2024 10:00:00", dayZero},
    };
    for (const DateCase &c : cases)
        EXPECT_EQ(InternetToDateTimeSafecall(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(NetworkHostTest, NamesAddressesAndTheWayOut)
{
    EXPECT_FALSE(GetLocalComputerName().isEmpty());
    EXPECT_FALSE(GetLocalUserName().isEmpty());

    const QStringList addresses = GetLocalIPList();
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    bool interfaceHasAddress = false;
    // Qt's own list decides whether the loopback rule below applies, so a machine without a
    // network can pass too.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        interfaceHasAddress |= a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback();
    for (const QString &a : addresses)
        EXPECT_TRUE(dotted.match(a).hasMatch()) << a.toStdString();
    if (interfaceHasAddress) {   // a machine on a network is not answered with its loopback address
        ASSERT_FALSE(addresses.isEmpty());
        EXPECT_FALSE(QHostAddress(GetLocalIP()).isLoopback());
    }
    // value(0) of an empty list is an empty string, so GetLocalIP must be empty when there are no
    // addresses.
    EXPECT_EQ(GetLocalIP(), addresses.value(0));
    EXPECT_EQ(IsInternetConnected(), IsInternetConnectedEx());
}

} // namespace
