/*
 * Pins the text protocol of the net messages at both ends. Outgoing, a request is turned into JSON
 * and framed behind its numeric code; incoming, the code, the JSON part, a server error or a whole
 * data set is read back out of such text. The outgoing checks compare exact strings, so a change
 * in member order, escaping or number format fails here. Input that cannot be read or does not fit
 * its type is expected to throw qor::Error.
 */
#include "db/QorNetMessages.h"
#include "platform/core/QorError.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(QorNetMessages, LinesFrameTheCodeAndTheJson)
{
    EXPECT_EQ(BuildNetMessage(10017, ConnectionNameToJSON(QStringLiteral("c1"))),
              QStringLiteral("<MSG>10017</MSG><JSONSTRUCT>{\"connectionName\":\"c1\"}</JSONSTRUCT>"));
    // The code is signed: a minus before the digits is part of the number.
    EXPECT_EQ(GetNetMessageCode(QStringLiteral("<MSG>-2</MSG><JSONSTRUCT>{}</JSONSTRUCT>")), -2);
    // With two codes in one text, the first one counts.
    EXPECT_EQ(GetNetMessageCode(QStringLiteral("<MSG>10015</MSG><MSG>10014</MSG>")), 10015);
    // A missing JSON part gives an empty string, while a code that cannot be read throws.
    EXPECT_EQ(GetNetMessageJSON(QStringLiteral("<MSG>1</MSG>")), QString());
    // A closing tag before the opening one leaves no value: the code cannot be read.
    EXPECT_THROW(GetNetMessageCode(QStringLiteral("</MSG>10014<MSG>")), qor::Error);
    EXPECT_THROW(GetNetMessageCode(QStringLiteral("<MSG>abc</MSG>")), qor::Error);
}

TEST(QorNetMessages, ErrorsAreReadFromTheJsonPartOrTheWholeText)
{
    const QString json = QStringLiteral("{\"code\":\"E1\",\"codeNumber\":7,\"message\":\"Lỗi máy chủ\"}");
    // The same error is read once framed behind -2 and once as bare JSON, so a reader must not
    // depend on the tags being there.
    for (const QString &text : {BuildNetMessage(-2, json), json}) {
        const TQorError e = ReadNetError(text);
        EXPECT_EQ(e.code, QStringLiteral("E1"));
        EXPECT_EQ(e.codeNumber, 7);
        EXPECT_EQ(e.message, QStringLiteral("Lỗi máy chủ"));
    }
}

TEST(QorNetMessages, RequestIsPureAsciiInItsFixedOrder)
{
    TQorRequestSQL r;
    r.connectionName = QStringLiteral("c1");
    // The text mixes what needs escaping: accented letters, double quotes, a backslash and a line
    // feed. Single quotes pass unchanged.
    r.commandText = QStringLiteral("SELECT 'Hà \"Nội\"\\'\nFROM t");
    r.CommandType = ctQuery;
    EXPECT_EQ(RequestSQLToJSON(r),
              QStringLiteral("{\"connectionName\":\"c1\",\"commandText\":\"SELECT 'H\\u00E0 \\\"N\\u1ED9i\\\"\\\\'\\u000AFROM t\","
                             "\"CommandType\":0,\"paramCheck\":false,\"paramCount\":0,\"blobEnabled\":false}"));
}

TEST(QorNetMessages, ParametersTravelByTheirType)
{
    TQorRequestSQL r;
    r.CommandType = ctCommand;
    r.paramCheck = true;
    // One parameter for each way of writing a value. The date becomes a count of days since
    // 1899-12-30: 1900-01-02 is day 3 and noon adds half a day, hence 3.5. An empty blob and an
    // invalid QVariant both become null, and so does the stream parameter although it holds a
    // byte.
    r.params = {{QStringLiteral("b"), qftBlob, QByteArray("\x01\x02\xff", 3)},
                {QStringLiteral("e"), qftBlob, QByteArray()},
                {QStringLiteral("i"), qftInteger, 42},
                {QStringLiteral("l"), qftLargeint, qint64(1) << 40},
                {QStringLiteral("f"), qftBoolean, true},
                {QStringLiteral("d"), qftDateTime, QDateTime(QDate(1900, 1, 2), QTime(12, 0))},
                {QStringLiteral("n"), qftFloat, QVariant()},
                {QStringLiteral("s"), qftStream, QByteArray("x")},
                {QStringLiteral("w"), qftWideString, QStringLiteral("ấ")}};
    // The count is a field of its own beside the list, so it is set from the list's size once the
    // list is filled.
    r.paramCount = int(r.params.size());
    // Blobs are off, yet a blob parameter still carries its bytes under "blob".
    EXPECT_EQ(RequestSQLToJSON(r),
              QStringLiteral("{\"connectionName\":\"\",\"commandText\":\"\",\"CommandType\":1,\"paramCheck\":true,"
                             "\"paramCount\":9,\"blobEnabled\":false,\"params\":["
                             "{\"name\":\"b\",\"dataType\":15,\"blob\":[1,2,255]},"
                             "{\"name\":\"e\",\"dataType\":15,\"blob\":null},"
                             "{\"name\":\"i\",\"dataType\":3,\"value\":42},"
                             "{\"name\":\"l\",\"dataType\":25,\"value\":1099511627776},"
                             "{\"name\":\"f\",\"dataType\":5,\"value\":true},"
                             "{\"name\":\"d\",\"dataType\":11,\"value\":3.5},"
                             "{\"name\":\"n\",\"dataType\":6,\"value\":null},"
                             "{\"name\":\"s\",\"dataType\":48,\"value\":null},"
                             "{\"name\":\"w\",\"dataType\":24,\"value\":\"\\u1EA5\"}]}"));
}

TEST(QorNetMessages, ResultValuesConvertByColumnType)
{
    EXPECT_EQ(JSONToFieldValue(qftInteger, QJsonValue(7)), QVariant(7));
    // A JSON null becomes an invalid QVariant, not a zero.
    EXPECT_FALSE(JSONToFieldValue(qftInteger, QJsonValue(QJsonValue::Null)).isValid());
    EXPECT_EQ(JSONToFieldValue(qftBoolean, QJsonValue(true)), QVariant(true));
    EXPECT_EQ(JSONToFieldValue(qftBCD, QJsonValue(12.5)), QVariant(12.5));
    // The way back from a day count: 3 days and a half after 1899-12-30 is noon on 1900-01-02.
    EXPECT_EQ(JSONToFieldValue(qftDateTime, QJsonValue(3.5)).toDateTime(), QDateTime(QDate(1900, 1, 2), QTime(12, 0)));
    EXPECT_EQ(JSONToFieldValue(qftBlob, QJsonArray{1, 2, 255}).toByteArray(), QByteArray("\x01\x02\xff", 3));
    EXPECT_EQ(JSONToFieldValue(qftWideString, QJsonValue(QStringLiteral("Hà"))), QVariant(QStringLiteral("Hà")));
    // A number arriving for a text column is turned into its digits rather than refused.
    EXPECT_EQ(JSONToFieldValue(qftWideString, QJsonValue(5)), QVariant(QStringLiteral("5")));
    // A 64-bit column is read as a 32-bit integer: a larger value is refused, never cut.
    EXPECT_EQ(JSONToFieldValue(qftLargeint, QJsonValue(2147483647)), QVariant(2147483647));
    // 4294967296 is 2^32; its low 32 bits are all zero, so cutting it would silently give 0.
    EXPECT_THROW(JSONToFieldValue(qftLargeint, QJsonValue(qint64(4294967296))), qor::Error);
    // 255 is the largest value of a byte, so 256 is the first one refused.
    EXPECT_THROW(JSONToFieldValue(qftByte, QJsonValue(256)), qor::Error);
}

TEST(QorNetMessages, DataSetLoadsFieldsAndRows)
{
    dac::DataSet ds;
    // A field left from earlier use: loading must replace the field list, not add to it, as the
    // names checked below show.
    ds.AddField(QStringLiteral("OLD"), dac::FieldType::String);
    const int rows = JSONToDataSet(
        QStringLiteral("{\"fields\":[{\"fieldname\":\"ID\",\"fieldtype\":3,\"fieldsize\":0},"
                       "{\"fieldname\":\"NAME\",\"fieldtype\":24,\"fieldsize\":65530},"
                       "{\"fieldname\":\"PIC\",\"fieldtype\":15,\"fieldsize\":0}],"
                       "\"rows\":[[1,\"Hà Nội\",[65,66]],[2,null,null]]}"),
        ds);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(ds.FieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("PIC")}));
    // The declared size of 65530 is brought down to 255 for the text field.
    EXPECT_EQ(ds.FieldDefs()[1].length, 255);
    // After loading, the cursor stands on the first row, so the values can be read without a call
    // to First.
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Hà Nội"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("PIC")).AsBytes(), QByteArray("AB"));
    ds.Next();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NAME")).IsNull());

    // Text that parses but has no rows member, and text that breaks off in the middle, both throw.
    EXPECT_THROW(JSONToDataSet(QStringLiteral("{\"fields\":[]}"), ds), qor::Error);
    EXPECT_THROW(JSONToDataSet(QStringLiteral("{\"fields\":"), ds), qor::Error);
}

TEST(QorNetMessages, JsonTextOfAMember)
{
    // A default QJsonValue is null, so "n" is present without a value and is told apart from a
    // missing name.
    const QJsonObject o{{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), QJsonValue()}, {QStringLiteral("i"), 3}};
    EXPECT_EQ(GetJSONStr(o, QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("x"));
    // Null and missing both give the default; the number 3 below gives its text instead.
    EXPECT_EQ(GetJSONStr(o, QStringLiteral("n"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetJSONStr(o, QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetJSONStr(o, QStringLiteral("i"), QStringLiteral("d")), QStringLiteral("3"));
}
