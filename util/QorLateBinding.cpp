/*
 * Keeps one process-wide list of pending call arguments and makes late-bound calls on automation
 * objects with it. The Add functions all go through addArg into that list, DispInvoke resolves the
 * member and argument names in one lookup and then invokes, and the property and method wrappers
 * unpack the object from a QVariant before delegating to it. The list survives a call, so
 * arguments for the next one pile up behind the old unless ResetDispArgs or mode 1 empties it. The
 * rest maps QVariant types to OLE type codes and those codes to names.
 */
#include "util/QorLateBinding.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// Invariant: values and notOwned grow and empty together, index for index, and names always has
// its slot 0. Each further name is appended along with a value, so names never exceeds values by
// more than one.
struct PendingArgs
{
    QVector<QVariant> values;
    QVector<bool> notOwned;
    QStringList names; // names[0] is the member of the call under way
};

PendingArgs &pending()
{
    // Built on first use with slot 0 already present, because DispInvoke writes names[0] without
    // checking and PendingNamedArgCount subtracts it.
    static PendingArgs args = [] {
        PendingArgs made;
        made.names << QString();
        return made;
    }();
    return args;
}

bool addArg(const QString &name, bool notOwned, const QVariant &value)
{
    PendingArgs &args = pending();
    // A full list is refused before anything is appended, so names and values stay in step. A
    // refused object is not taken over: the list will not release it.
    if (args.values.size() >= MaxDispArgs)
        return false;
    if (!name.isEmpty())
        args.names.append(name);
    args.values.append(value);
    args.notOwned.append(notOwned);
    return true;
}

// The first index is the style, the second the type code, so the columns must stay in code order.
// The rows differ at 8, 9, 19, 20 and 21; VarTypeName's limit of 21 depends on the 22 columns.
const char *const TypeNames[2][22] = {
    {"Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date", "OleStr", "Dispatch", "Error",
     "Boolean", "Variant", "Unknown", "Decimal", "$0F", "ShortInt", "Byte", "Word", "Cardinal", "Int64", "UInt64"},
    {"Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date", "String", "Object", "Error",
     "Boolean", "Variant", "Unknown", "Decimal", "$0F", "ShortInt", "Byte", "Word", "Long", "LongPtr", "LongPtr"},
};

std::uint16_t scalarType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::UnknownType: return 0;
    case QMetaType::Nullptr: return 1;
    case QMetaType::Short: return 2;
    case QMetaType::Int: return 3;
    case QMetaType::Float: return 4;
    case QMetaType::Double: return 5;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return 7;
    case QMetaType::QString: return 8;
    case QMetaType::Bool: return 11;
    case QMetaType::SChar: return 16;
    case QMetaType::UChar: return 17;
    case QMetaType::UShort: return 18;
    case QMetaType::UInt: return 19;
    case QMetaType::LongLong: return 20;
    case QMetaType::ULongLong: return 21;
    default: break;
    }
    // Compared outside the switch because a custom type gets its id at run time and cannot be a
    // case label.
    if (type == QMetaType::fromType<com::Dispatch *>())
        return 9;
    return 12;
}

// The list a value holds as an array, when it is one.
bool arrayLength(const QVariant &value, qsizetype &length)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList: length = value.toList().size(); return true;
    case QMetaType::QStringList: length = value.toStringList().size(); return true;
    case QMetaType::QByteArray: length = value.toByteArray().size(); return true;
    default: break;
    }
    if (value.metaType() == QMetaType::fromType<QList<int>>()) {
        length = value.value<QList<int>>().size();
        return true;
    }
    if (value.metaType() == QMetaType::fromType<QList<double>>()) {
        length = value.value<QList<double>>().size();
        return true;
    }
    return false;
}

// Zero-padded to eight upper-case digits: 255 gives "000000FF". Taking an unsigned value keeps a
// failing HRESULT, which is negative, from printing a minus sign.
QString hex8(std::uint32_t value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

std::uint16_t VarTypeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantList: return varArray | 12;
    case QMetaType::QStringList: return varArray | 8;
    case QMetaType::QByteArray: return varArray | 17;
    default: break;
    }
    if (value.metaType() == QMetaType::fromType<QList<int>>())
        return varArray | 3;
    if (value.metaType() == QMetaType::fromType<QList<double>>())
        return varArray | 5;
    return scalarType(value.metaType());
}

void ResetDispArgs()
{
    PendingArgs &args = pending();
    // Taken out first: a release may reach code that adds arguments again.
    const QVector<QVariant> values = std::exchange(args.values, {});
    const QVector<bool> notOwned = std::exchange(args.notOwned, {});
    args.names = QStringList{QString()};
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (notOwned.at(i))
            continue;
        // Values that hold no object, or a null one, give a null pointer here and need no release.
        if (com::Dispatch *object = com::DispatchFromVariant(values.at(i)))
            object->Release();
    }
}

bool AddVariantArg(const QString &name, bool notOwned, const QVariant &value)
{
    return addArg(name, notOwned, value);
}

bool AddDispatchArg(const QString &name, bool notOwned, com::Dispatch *object)
{
    return addArg(name, notOwned, com::VariantFromDispatch(object));
}

bool AddIntArg(const QString &name, bool notOwned, std::int32_t value)
{
    return addArg(name, notOwned, QVariant(int(value)));
}

bool AddBoolArg(const QString &name, bool notOwned, bool value)
{
    return addArg(name, notOwned, QVariant(value));
}

bool AddStringArg(const QString &name, bool /*notOwned*/, const QString &text)
{
    // A text is always the list's own copy.
    return addArg(name, false, QVariant(text));
}

int PendingDispArgCount()
{
    return int(pending().values.size());
}

int PendingNamedArgCount()
{
    return int(pending().names.size() - 1);
}

bool DispInvoke(com::Dispatch *object, const QString &member, QVariant *result, int mode, std::uint16_t kind)
{
    // Returns ahead of the mode 1 reset, so a null object leaves the pending list as it was.
    if (!object)
        return false;
    // The reset has to come before names[0] is set, since it replaces the whole name list.
    if (mode == 1)
        ResetDispArgs();
    PendingArgs &args = pending();
    args.names[0] = member;
    QVector<com::DISPID> ids;
    // One lookup covers the member and its named arguments: ids[0] is the member, ids[1] onwards
    // the arguments. The size check guards the indexing below.
    if (object->GetIDsOfNames(args.names, com::LOCALE_SYSTEM_DEFAULT, ids) != com::S_OK
        || ids.size() != args.names.size())
        return false;
    if (result)
        *result = QVariant();

    com::DispParams params;
    params.args = args.values;
    const bool put = kind == com::DISPATCH_PROPERTYPUT || kind == com::DISPATCH_PROPERTYPUTREF;
    // A put replaces the looked-up argument ids with the single DISPID_PROPERTYPUT, which labels
    // the first pending value as the new one.
    if (put) {
        params.namedArgs = {com::DISPID_PROPERTYPUT};
        result = nullptr;
    } else {
        // These ids label the first entries of args. With two named values followed by one
        // unnamed, ids holds three entries and mid(1) passes two, leaving the third value
        // positional.
        params.namedArgs = ids.mid(1);
    }
    com::ExcepInfo exception;
    std::uint32_t argErr = 0;
    const com::HRESULT hr = object->Invoke(ids.at(0), com::LOCALE_SYSTEM_DEFAULT, kind, params, result,
                                           mode == 3 ? &exception : nullptr, &argErr);
    if (hr == com::S_OK)
        return true;
    if (mode != 3)
        return false;
    if (hr == com::DISP_E_EXCEPTION) {
        QString text = QStringLiteral("COM Exception\r\n");
        if (!exception.source.isEmpty())
            text += QStringLiteral("Source: ") + exception.source + QStringLiteral("\r\n");
        if (!exception.description.isEmpty())
            text += QStringLiteral("Description: ") + exception.description + QStringLiteral("\r\n");
        if (!exception.helpFile.isEmpty())
            text += QStringLiteral("HelpFile: ") + exception.helpFile + QStringLiteral("\r\n");
        text += QStringLiteral("Member: ") + member;
        // The object's own scode is preferred; when it left that at 0, the HRESULT of the call is
        // reported.
        throw com::OleError(text, exception.scode != 0 ? exception.scode : hr);
    }
    throw com::OleError(QStringLiteral("Invoke failed for \"") + member + QStringLiteral("\"\r\nHRESULT: 0x")
                            + hex8(std::uint32_t(hr)) + QStringLiteral("\r\nArgErr : ") + QString::number(argErr),
                        hr);
}

bool DispGetProperty(const QVariant &object, QVariant &result, const QString &name, int mode)
{
    // Cleared before object is read, so object and result must be separate variables. After a
    // failure result is empty.
    result = QVariant();
    com::Dispatch *target = com::DispatchFromVariant(object);
    return target && DispInvoke(target, name, &result, mode, com::DISPATCH_PROPERTYGET);
}

// The new value must already be pending, and mode 1 would discard it before the call.
bool DispSetProperty(const QVariant &object, const QString &name, int mode)
{
    com::Dispatch *target = com::DispatchFromVariant(object);
    return target && DispInvoke(target, name, nullptr, mode, com::DISPATCH_PROPERTYPUT);
}

bool DispCallFunction(const QVariant &object, QVariant &result, const QString &name, int mode)
{
    com::Dispatch *target = com::DispatchFromVariant(object);
    if (!target)
        return false;
    // Received in a local so that a failed call leaves the caller's result untouched, unlike
    // DispGetProperty.
    QVariant answer;
    if (!DispInvoke(target, name, &answer, mode, com::DISPATCH_METHOD))
        return false;
    result = answer;
    return true;
}

bool DispCallMethod(const QVariant &object, const QString &name, int mode)
{
    com::Dispatch *target = com::DispatchFromVariant(object);
    return target && DispInvoke(target, name, nullptr, mode, com::DISPATCH_METHOD);
}

void DispatchToVariant(com::Dispatch *object, QVariant &value)
{
    if (object)
        object->AddRef();
    value = com::VariantFromDispatch(object);
}

std::int32_t GetArrayLowBound(const QVariant &value, int dimension)
{
    qsizetype length = 0;
    return dimension == 1 && arrayLength(value, length) ? 0 : -1;
}

std::int32_t GetArrayHighBound(const QVariant &value, int dimension)
{
    qsizetype length = 0;
    // Three elements give 2. An empty array gives -1, the same as no array; GetArrayLowBound tells
    // them apart with 0 against -1.
    return dimension == 1 && arrayLength(value, length) ? std::int32_t(length - 1) : -1;
}

std::uint16_t VarBaseType(std::uint32_t typeCode)
{
    // Matched on the whole code, before masking: 0x2003 masks to 3, but 0x2100, an array flag on
    // 256, misses this test and raises the error.
    if (typeCode == 256 || typeCode == 258)
        return 8;
    const std::uint16_t base = std::uint16_t(typeCode & varTypeMask);
    if (base > 36)
        throw qor::Error(QStringLiteral("Invalid variant operation"));
    return base;
}

bool VarIsString(const QVariant &value, bool strict)
{
    // A QStringList has code 0x2008, which masks to 8, so it passes here but not the test below.
    // Codes from VarTypeOf have a base of at most 21, so this cannot raise.
    if (strict)
        return VarBaseType(VarTypeOf(value)) == 8;
    return value.metaType().id() == QMetaType::QString;
}

bool IsObjectSet(const QVariant &value)
{
    return com::DispatchFromVariant(value) != nullptr;
}

bool IsDispatchVar(const QVariant &value)
{
    return com::DispatchFromVariant(value) != nullptr;
}

bool ObjectHasMethod(com::Dispatch *object, const QVariant &name, std::int32_t &code)
{
    if (!object) {
        code = com::E_FAIL;
        return false;
    }
    QVector<com::DISPID> ids;
    // Only looks the name up; nothing is invoked and the pending list is not touched.
    code = object->GetIDsOfNames(QStringList{name.toString()}, com::LOCALE_SYSTEM_DEFAULT, ids);
    return code == com::S_OK;
}

QString VarTypeName(std::uint32_t typeCode, int style)
{
    const int table = style == 1 ? 1 : 0;
    const std::uint32_t base = typeCode & varTypeMask;
    QString name;
    if (base <= 21)
        name = QString::fromLatin1(TypeNames[table][base]);
    else if (typeCode == 256)
        name = QStringLiteral("String");
    else if (typeCode == 258)
        name = QStringLiteral("UnicodeString");
    else if (typeCode == 257)
        name = QStringLiteral("Any");
    else
        name = QStringLiteral("$") + QStringLiteral("%1").arg(base, 4, 16, QLatin1Char('0')).toUpper();
    // Array is applied before ByRef, so 0x6003 reads "ByRef Array Integer" in style 0. In style 1
    // it reads "Integer()", with the reference flag left out.
    if (typeCode & varArray)
        name = table == 1 ? name + QStringLiteral("()") : QStringLiteral("Array ") + name;
    if ((typeCode & varByRef) && table == 0)
        name = QStringLiteral("ByRef ") + name;
    return name;
}

QString MyTypeName(const QVariant &value, bool style)
{
    // Tested before the type code, because a null object also has code 9 and would otherwise be
    // named like any object.
    if (com::HoldsDispatch(value)) {
        com::Dispatch *object = com::DispatchFromVariant(value);
        if (!object)
            return QStringLiteral("Nothing");
        const QString name = object->TypeInfoName(com::LOCALE_EN_US);
        return name.isEmpty() ? QStringLiteral("Object") : name;
    }
    return VarTypeName(VarTypeOf(value), style ? 1 : 0);
}
