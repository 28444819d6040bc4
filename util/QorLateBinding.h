#pragma once
// Late-bound calls on automation objects (com::Dispatch): the program's one list of pending call
// arguments, positional and named, filled before a call and emptied by the caller; one call by
// member name and kind; property and method wrappers; and the tests and type names of values.
// Main thread only: the list is one for the process and has no lock.
//
// Type codes are those of OLE variants (0 empty, 1 null, 2 16-bit integer, 3 32-bit integer, 4
// single, 5 double, 6 currency, 7 date, 8 string, 9 object, 10 error, 11 Boolean, 12 variant, ...,
// with 0x2000 for an array and 0x4000 for a reference); VarTypeOf gives a QVariant's.
#include "platform/com/Dispatch.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// The most arguments one call takes.
inline constexpr int MaxDispArgs = 11;

enum : std::uint16_t { varArray = 0x2000, varByRef = 0x4000, varTypeMask = 0x0FFF };

// The type code of a value: 0 invalid, 1 a null (std::nullptr_t), 2 short, 3 int, 4 float, 5 double,
// 7 a date or time, 8 text, 9 an object (also a null one), 11 bool, 16 signed char, 17 unsigned
// char, 18 unsigned short, 19 unsigned int, 20 qint64, 21 quint64; a list of such values is an
// array of them (a QVariantList an array of variants, 0x200C; a QByteArray 0x2011); anything
// else 12.
std::uint16_t VarTypeOf(const QVariant &value);

// Empties the list: owned objects are released, the others only forgotten.
void ResetDispArgs();

// Each adds one argument, named when name is not empty, and answers true; false (nothing added)
// when the list holds MaxDispArgs already. With notOwned clear the list releases an object
// argument at ResetDispArgs. Named arguments are paired with values by position: add the named
// ones first, in the order of their names, then the unnamed ones, last argument first.
bool AddVariantArg(const QString &name, bool notOwned, const QVariant &value);
bool AddDispatchArg(const QString &name, bool notOwned, com::Dispatch *object);
bool AddIntArg(const QString &name, bool notOwned, std::int32_t value);
bool AddBoolArg(const QString &name, bool notOwned, bool value);
bool AddStringArg(const QString &name, bool notOwned, const QString &text);

// The count of pending values and of named ones.
int PendingDispArgCount();
int PendingNamedArgCount();

// Calls member of object with the pending arguments. kind: com::DISPATCH_METHOD, _PROPERTYGET,
// _PROPERTYPUT or _PROPERTYPUTREF. Mode 1 empties the list first. A put sends its one value named
// by DISPID_PROPERTYPUT and asks no result. Answers whether the call succeeded; in mode 3 a
// failure raises com::OleError with the object's exception or the call's failure described.
// The list stays filled after the call.
bool DispInvoke(com::Dispatch *object, const QString &member, QVariant *result, int mode, std::uint16_t kind);

// The wrappers take the object as a value; a value without object answers false at once.
bool DispGetProperty(const QVariant &object, QVariant &result, const QString &name, int mode);
bool DispSetProperty(const QVariant &object, const QString &name, int mode);
bool DispCallFunction(const QVariant &object, QVariant &result, const QString &name, int mode);
bool DispCallMethod(const QVariant &object, const QString &name, int mode);

// The value holds the object, with one reference added.
void DispatchToVariant(com::Dispatch *object, QVariant &value);

// Bounds of a dimension of an array value (only the first exists); -1 for another dimension or
// a value that is no array.
std::int32_t GetArrayLowBound(const QVariant &value, int dimension);
std::int32_t GetArrayHighBound(const QVariant &value, int dimension);

// The low twelve bits of a type code: 0 to 36 as they are, the platform's string codes 256 and
// 258 as 8; any other raises qor::Error ("Invalid variant operation").
std::uint16_t VarBaseType(std::uint32_t typeCode);

// strict: VarBaseType of the value's type is a string (an array of strings too); otherwise the
// value itself is a text.
bool VarIsString(const QVariant &value, bool strict);

// The value holds an object that is not null.
bool IsObjectSet(const QVariant &value);
bool IsDispatchVar(const QVariant &value);

// Whether the object knows the member name; code receives the lookup's result code.
bool ObjectHasMethod(com::Dispatch *object, const QVariant &name, std::int32_t &code);

// The name of a type code: style 0 the platform's names, style 1 the macro language's.
QString VarTypeName(std::uint32_t typeCode, int style);

// The type name of a value: for an object its type information's name ("Nothing" for a null
// object, "Object" when it has none), else VarTypeName of its type code.
QString MyTypeName(const QVariant &value, bool style);
