#pragma once
// The line protocol to an application server: message lines, message codes, the JSON records
// they carry, and result sets sent as JSON. A line is "<MSG>code</MSG><JSONSTRUCT>json</JSONSTRUCT>";
// statements and queries travel as byte-counted streams holding a request record.
#include "db/QorDatabase.h"
#include "platform/dac/DataSet.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Message codes.
enum : int {
    nmError = -2,
    nmExecute = 10014,         // statement without result set (request stream)
    nmQuery = 10015,           // query with result set (request stream)
    nmInTransaction = 10016,
    nmStartTransaction = 10017,
    nmCommit = 10018,
    nmRollback = 10019,
    nmDisconnect = 10020,
    nmRelease = 10021,         // the client goes away: release the named connection
};

// Field types as their numbers travel on the wire.
enum : int {
    qftString = 1,
    qftSmallint = 2,
    qftInteger = 3,
    qftWord = 4,
    qftBoolean = 5,
    qftFloat = 6,
    qftCurrency = 7,
    qftBCD = 8,
    qftDate = 9,
    qftTime = 10,
    qftDateTime = 11,
    qftBlob = 15,
    qftWideString = 24,
    qftLargeint = 25,
    qftTimeStamp = 36,
    qftLongWord = 42,
    qftShortint = 43,
    qftByte = 44,
    qftExtended = 45,
    qftStream = 48,
    qftSingle = 51,
};

enum TQorCommandType { ctQuery = 0, ctCommand = 1 };

struct TQorRequestSQL
{
    QString connectionName;
    QString commandText;
    TQorCommandType CommandType = ctCommand;
    bool paramCheck = false;
    int paramCount = 0;
    QList<TQorParam> params;
    bool blobEnabled = false;
};

struct TQorResponseSQL
{
    QString connectionName;
    int rowsAffected = 0;
    QString dataSet;   // a JSON document of fields and rows, held as text
};

struct TQorError
{
    QString code;
    int codeNumber = 0;
    QString message;
};

// The line without its line end.
QString BuildNetMessage(int code, const QString &json);
QString GetNetMessageJSON(const QString &line);
// The code of the line; a line without a readable code raises qor::Error.
int GetNetMessageCode(const QString &line);
// The error record from the JSON part of the text, or from the whole text when it has none.
TQorError ReadNetError(const QString &text);

QString ConnectionNameToJSON(const QString &connectionName);
// Members in their fixed order, no blanks, every character below 32 or above 127 written as
// \uXXXX: the text is pure ASCII and never holds a raw line end.
QString RequestSQLToJSON(const TQorRequestSQL &request);
TQorResponseSQL ReadResponseSQL(const QString &json);

QJsonValue FieldValueToJSON(const QVariant &value, int fieldType, bool blobEnabled);
// Raises qor::Error when the value does not convert to the field type.
QVariant JSONToFieldValue(int fieldType, const QJsonValue &value);
// An array of byte numbers; JSON null for no bytes.
QJsonValue BytesToJSONArray(const QByteArray &bytes);
// Replaces the fields and rows of the data set with those of the JSON text, leaves it open on
// its first row, and answers the number of rows. Raises on JSON that does not parse and on a
// missing "fields" or "rows" member.
int JSONToDataSet(const QString &json, dac::DataSet &dataSet);
// The member's text, or the default when the member is missing or null.
QString GetJSONStr(const QJsonObject &object, const QString &name, const QString &defaultValue);

// The data set's field type for a field type number of the wire.
dac::FieldType FieldTypeOfWireType(int fieldType);
// JSON text of any value with the request's escaping.
QString JSONText(const QJsonValue &value);
