/*
 * Converts network messages, SQL requests, responses and whole data sets to JSON text and back. On
 * the way out, parameter values become JSON values according to their wire type and are then
 * rendered as text here. On the way in, text is parsed into an object first, and a data set's
 * cells are converted one by one by the wire types its field list announces. Text that is not a
 * JSON object, or a value that does not fit a numeric type, raises qor::Error. The functions share
 * no changing state.
 */
#include "db/QorNetMessages.h"

#include "platform/core/CalendarDateTime.h"
#include "platform/core/QorError.h"
#include "platform/ini/IniFile.h"
#include "util/QorNetwork.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsVariant.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

const QString kMsgTag = QStringLiteral("MSG");
const QString kJsonTag = QStringLiteral("JSONSTRUCT");

// Marked noreturn because callers go on to use the value as valid right after the check that calls
// this.
[[noreturn]] void notAnInteger(const QString &text)
{
    throw qor::Error(QStringLiteral("Không chuyển được \"%1\" thành số nguyên.").arg(text));
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"')
            out += QStringLiteral("\\\"");
        else if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u < 32 || u > 127)
            out += QStringLiteral("\\u") + QString::number(uint(u), 16).rightJustified(4, u'0').toUpper();
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString numberText(const QJsonValue &value)
{
    const double d = value.toDouble();
    const qint64 i = value.toInteger();
    // toInteger answers 0 for a fraction, so 2.5 fails this comparison and takes the shortest
    // exact form, while 5.0 is written as 5. Printing the integer keeps all digits of a 64-bit
    // value that a double would round.
    if (double(i) == d)
        return QString::number(i);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// The converter takes a date with a time, so a bare date gets midnight and a bare time gets 30
// December 1899. Any other type is taken as a day number already.
double dayNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return TIniFile::DateTimeToDayNumber(value.toDateTime());
    case QMetaType::QDate:
        return TIniFile::DateTimeToDayNumber(qor::CalendarDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return TIniFile::DateTimeToDayNumber(qor::CalendarDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        return value.toDouble();
    }
}

// Accepts true and false as 1 and 0, numbers without a fraction, and strings such as " 42 ". Null,
// arrays and objects read as an empty string and therefore raise.
qint64 wholeNumber(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        const qint64 i = value.toInteger();
        // 2.5 is refused here rather than cut to 2.
        if (double(i) != d || !std::isfinite(d))
            notAnInteger(numberText(value));
        return i;
    }
    bool ok = false;
    const qint64 i = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        notAnInteger(value.toString());
    return i;
}

int int32(const QJsonValue &value)
{
    const qint64 i = wholeNumber(value);
    // Checked before narrowing: 3000000000 raises instead of wrapping to a negative number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        notAnInteger(QString::number(i));
    return int(i);
}

// Unlike wholeNumber, this refuses booleans. Strings are read with a dot as the decimal sign,
// whatever the user's locale.
double number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw qor::Error(QStringLiteral("Không chuyển được \"%1\" thành số.").arg(JSONText(value)));
    return d;
}

QJsonObject parseObject(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // The offset counts bytes of the UTF-8 text, so it runs ahead of the character position after
    // any accented letter.
    if (error.error != QJsonParseError::NoError)
        throw qor::Error(QStringLiteral("Dữ liệu JSON không đọc được (vị trí %1): %2")
                             .arg(error.offset)
                             .arg(error.errorString()));
    if (!doc.isObject())
        throw qor::Error(QStringLiteral("Dữ liệu JSON không phải là một đối tượng."));
    return doc.object();
}

QJsonArray requiredArray(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    // A missing member is Undefined, so it fails in the same way as one of another type.
    if (!value.isArray())
        throw qor::Error(QStringLiteral("Tập dữ liệu JSON thiếu mục \"%1\".").arg(name));
    return value.toArray();
}

} // namespace

// Renders compactly and calls itself for nested values. Members come out in the key order of
// QJsonObject, not the order in which they were added.
QString JSONText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return numberText(value);
    case QJsonValue::String:
        return quoted(value.toString());
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue &item : value.toArray())
            items << JSONText(item);
        return u'[' + items.join(u',') + u']';
    }
    case QJsonValue::Object: {
        QStringList members;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            members << quoted(it.key()) + u':' + JSONText(it.value());
        return u'{' + members.join(u',') + u'}';
    }
    }
    return QStringLiteral("null");
}

QString BuildNetMessage(int code, const QString &json)
{
    return MakeTag(kMsgTag, code) + MakeTag(kJsonTag, json);
}

QString GetNetMessageJSON(const QString &line)
{
    return GetTagValue(line, kJsonTag, QString());
}

int GetNetMessageCode(const QString &line)
{
    const QString text = GetTagValue(line, kMsgTag, QString());
    int code = 0;
    // Raises instead of answering 0, so an unreadable line cannot pass for a message with code 0.
    if (!TryStrToInt(text, code))
        notAnInteger(text);
    return code;
}

TQorError ReadNetError(const QString &text)
{
    QString json = GetNetMessageJSON(text);
    // Without a tagged part the whole text is taken as the JSON, so both a full message line and a
    // bare object can be read.
    if (json.isEmpty())
        json = text;
    const QJsonObject object = parseObject(json);
    TQorError error;
    error.code = GetJSONStr(object, QStringLiteral("code"), QString());
    // Stays 0 when the member is absent or is not a number.
    error.codeNumber = object.value(QStringLiteral("codeNumber")).toInt();
    error.message = GetJSONStr(object, QStringLiteral("message"), QString());
    return error;
}

QString ConnectionNameToJSON(const QString &connectionName)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("connectionName"), connectionName}}).toJson(QJsonDocument::Compact));
}

// Joined by hand to keep this order of members; a QJsonObject would sort them by key and move
// CommandType to the front. paramCount is the request's own figure, not counted from params, and
// params is left out when empty.
QString RequestSQLToJSON(const TQorRequestSQL &request)
{
    QString out = QStringLiteral("{\"connectionName\":") + quoted(request.connectionName)
        + QStringLiteral(",\"commandText\":") + quoted(request.commandText)
        + QStringLiteral(",\"CommandType\":") + QString::number(int(request.CommandType))
        + QStringLiteral(",\"paramCheck\":") + JSONText(request.paramCheck)
        + QStringLiteral(",\"paramCount\":") + QString::number(request.paramCount)
        + QStringLiteral(",\"blobEnabled\":") + JSONText(request.blobEnabled);
    if (!request.params.isEmpty()) {
        QStringList params;
        for (const TQorParam &p : request.params) {
            QString item = QStringLiteral("{\"name\":") + quoted(p.Name) + QStringLiteral(",\"dataType\":")
                + QString::number(p.DataType);
            // A blob parameter goes under its own member name and is written even when blobEnabled
            // is false, where FieldValueToJSON would give null.
            if (p.DataType == qftBlob)
                item += QStringLiteral(",\"blob\":") + JSONText(BytesToJSONArray(p.Value.toByteArray()));
            else
                item += QStringLiteral(",\"value\":") + JSONText(FieldValueToJSON(p.Value, p.DataType, request.blobEnabled));
            params << item + u'}';
        }
        out += QStringLiteral(",\"params\":[") + params.join(u',') + u']';
    }
    return out + u'}';
}

TQorResponseSQL ReadResponseSQL(const QString &json)
{
    const QJsonObject object = parseObject(json);
    TQorResponseSQL response;
    response.connectionName = GetJSONStr(object, QStringLiteral("connectionName"), QString());
    const QJsonValue rows = object.value(QStringLiteral("rowsAffected"));
    // An absent or null count means 0; anything else must be a whole number that fits an int.
    response.rowsAffected = rows.isNull() || rows.isUndefined() ? 0 : int32(rows);
    const QJsonValue dataSet = object.value(QStringLiteral("dataSet"));
    // The data set may arrive as a nested object or as a string that holds JSON; either way it
    // leaves as text that JSONToDataSet can parse.
    response.dataSet = dataSet.isObject() ? JSONText(dataSet) : dataSet.toString();
    return response;
}

QJsonValue BytesToJSONArray(const QByteArray &bytes)
{
    // Empty and null look the same on the wire, so an empty blob is read back as a null value.
    if (bytes.isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonArray array;
    // Where char is signed, the byte FF would go out as -1 without the cast; with it, it is 255.
    for (const char b : bytes)
        array.append(int(static_cast<unsigned char>(b)));
    return array;
}

QJsonValue FieldValueToJSON(const QVariant &value, int fieldType, bool blobEnabled)
{
    // Tested before the conversions, which would turn a null into 0, false or an empty string.
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (fieldType) {
    case qftSmallint:
    case qftInteger:
    case qftWord:
    case qftLongWord:
    case qftShortint:
    case qftByte:
        return value.toInt();
    case qftBoolean:
        return value.toBool();
    case qftFloat:
    case qftCurrency:
    case qftBCD:
    case qftExtended:
    case qftSingle:
        return value.toDouble();
    case qftDate:
    case qftTime:
    case qftDateTime:
    case qftTimeStamp:
        return dayNumber(value);
    case qftBlob:
        return blobEnabled ? BytesToJSONArray(value.toByteArray()) : QJsonValue(QJsonValue::Null);
    case qftLargeint:
        return value.toLongLong();
    case qftStream:
        return QJsonValue(QJsonValue::Null);
    default:
        return VarToStr(value);
    }
}

QVariant JSONToFieldValue(int fieldType, const QJsonValue &value)
{
    // Null and absent cells give an invalid QVariant for every field type, so the conversions
    // below never see them.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    switch (fieldType) {
    case qftSmallint:
    case qftInteger:
    case qftWord:
    case qftShortint:
    case qftLargeint:
    case qftLongWord:
        return int32(value);
    case qftBoolean:
        // true, 3 and "1" all count as true, 0 as false; a string that is no whole number raises.
        return value.isBool() ? value.toBool() : wholeNumber(value) != 0;
    case qftFloat:
    case qftCurrency:
    case qftBCD:
    case qftSingle:
    case qftExtended:
        return number(value);
    case qftDate:
    case qftTime:
    case qftDateTime:
    case qftTimeStamp:
        return TIniFile::DayNumberToDateTime(number(value));
    case qftByte: {
        const qint64 b = wholeNumber(value);
        if (b < 0 || b > 255)
            notAnInteger(QString::number(b));
        return int(b);
    }
    case qftBlob:
        if (value.isArray()) {
            QByteArray bytes;
            for (const QJsonValue &b : value.toArray())
                bytes.append(char(wholeNumber(b)));
            return bytes;
        }
        break;
    default:
        break;
    }
    // Reached by types without a case of their own and by a blob that did not come as an array. A
    // number in a text column keeps its JSON form, so 12 becomes "12".
    return value.isString() ? value.toString() : JSONText(value);
}

// Folds the wire types into the few a data set knows, booleans with the integers; unknown types
// become strings. The step cannot be undone, so JSONToDataSet keeps the wire type as well.
dac::FieldType FieldTypeOfWireType(int fieldType)
{
    switch (fieldType) {
    case qftSmallint:
    case qftInteger:
    case qftWord:
    case qftBoolean:
    case qftLargeint:
    case qftLongWord:
    case qftShortint:
    case qftByte:
        return dac::FieldType::Integer;
    case qftFloat:
    case qftCurrency:
    case qftBCD:
    case qftExtended:
    case qftSingle:
        return dac::FieldType::Float;
    case qftDate:
        return dac::FieldType::Date;
    case qftTime:
        return dac::FieldType::Time;
    case qftDateTime:
    case qftTimeStamp:
        return dac::FieldType::DateTime;
    case qftBlob:
    case qftStream:
        return dac::FieldType::Blob;
    default:
        return dac::FieldType::String;
    }
}

int JSONToDataSet(const QString &json, dac::DataSet &dataSet)
{
    // Parsing comes before Close, so text that is no JSON object raises while the data set is
    // still untouched.
    const QJsonObject object = parseObject(json);
    dataSet.Close();
    // Runs parallel to the fields, because cells are converted by wire type and def.type no longer
    // tells a boolean from an integer.
    std::vector<int> wireTypes;
    for (const QJsonValue &entry : requiredArray(object, QStringLiteral("fields"))) {
        const QJsonObject f = entry.toObject();
        dac::FieldDef def;
        def.name = def.origName = GetJSONStr(f, QStringLiteral("fieldname"), QString());
        const int wireType = f.value(QStringLiteral("fieldtype")).toInt();
        def.type = FieldTypeOfWireType(wireType);
        def.serverType = wireType;
        def.length = f.value(QStringLiteral("fieldsize")).toInteger();
        if (wireType == qftWideString && def.length == 65530)
            def.length = 255;
        dataSet.AddField(def);
        wireTypes.push_back(wireType);
    }
    const QJsonArray rows = requiredArray(object, QStringLiteral("rows"));
    for (const QJsonValue &row : rows) {
        const QJsonArray cells = row.toArray();
        // Sized by the fields, not by the row. With three fields, a row of two cells gets a null
        // third value, since at() past the end answers Undefined; cells beyond the third are
        // ignored.
        std::vector<QVariant> values(wireTypes.size());
        for (size_t i = 0; i < wireTypes.size(); ++i)
            values[i] = JSONToFieldValue(wireTypes[i], cells.at(qsizetype(i)));
        dataSet.AppendRow(std::move(values));
    }
    dataSet.SetActive(true);
    // Moves back to the first row after the appends, so a caller can read from the top at once.
    dataSet.First();
    return int(rows.size());
}

// A null member counts as missing. Values that are not strings come back as JSON text: 5 as "5",
// true as "true".
QString GetJSONStr(const QJsonObject &object, const QString &name, const QString &defaultValue)
{
    const QJsonValue value = object.value(name);
    if (value.isNull() || value.isUndefined())
        return defaultValue;
    return value.isString() ? value.toString() : JSONText(value);
}
