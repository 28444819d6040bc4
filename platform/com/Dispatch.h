#pragma once
// Automation objects reached by name at run time: an object answers the numbers (DISPIDs) of
// member and argument names, and runs a member by number with positional and named arguments.
// Objects count their references: whoever holds one calls Release when done. Values are
// QVariants; an object travels in a QVariant as a Dispatch pointer (VariantFromDispatch).
#include "platform/core/QorError.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>

namespace com {

using HRESULT = std::int32_t;
using DISPID = std::int32_t;

enum : HRESULT {
    S_OK = 0,
    E_FAIL = std::int32_t(0x80004005),
    E_UNEXPECTED = std::int32_t(0x8000FFFF),
    E_NOINTERFACE = std::int32_t(0x80004002),
    DISP_E_UNKNOWNNAME = std::int32_t(0x80020006),
    DISP_E_MEMBERNOTFOUND = std::int32_t(0x80020003),
    DISP_E_BADPARAMCOUNT = std::int32_t(0x8002000E),
    DISP_E_TYPEMISMATCH = std::int32_t(0x80020005),
    DISP_E_EXCEPTION = std::int32_t(0x80020009),
    DISP_E_PARAMNOTFOUND = std::int32_t(0x80020004),
};

enum : DISPID { DISPID_UNKNOWN = -1, DISPID_PROPERTYPUT = -3 };

// Call kinds, as Invoke takes them.
enum : std::uint16_t {
    DISPATCH_METHOD = 1,
    DISPATCH_PROPERTYGET = 2,
    DISPATCH_PROPERTYPUT = 4,
    DISPATCH_PROPERTYPUTREF = 8,
};

// The locales name lookups and calls are made in.
enum : std::uint32_t { LOCALE_SYSTEM_DEFAULT = 0x800, LOCALE_EN_US = 1033 };

// The arguments of a call: args[0] is the first slot of the call (the last argument of the
// member, as the automation convention orders them, unless named); namedArgs[i] is the number of
// the name args[i] is given for.
struct DispParams
{
    QVector<QVariant> args;
    QVector<DISPID> namedArgs;
};

// What an object reports of an error raised inside a member.
struct ExcepInfo
{
    QString source;
    QString description;
    QString helpFile;
    HRESULT scode = 0;
};

class Dispatch
{
public:
    Dispatch() = default;
    Dispatch(const Dispatch &) = delete;
    Dispatch &operator=(const Dispatch &) = delete;

    void AddRef() { ++m_references; }
    // Deletes the object when the last reference goes.
    void Release()
    {
        if (--m_references == 0)
            delete this;
    }
    int References() const { return m_references; }

    // The numbers of names[0] (a member) and names[1...] (its argument names), in order; an
    // unknown name gives DISPID_UNKNOWN and the answer DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(const QStringList &names, std::uint32_t locale, QVector<DISPID> &ids) = 0;

    // Runs the member. result may be null (no result wanted), as may excepInfo and argErr.
    virtual HRESULT Invoke(DISPID member, std::uint32_t locale, std::uint16_t flags, const DispParams &params,
                           QVariant *result, ExcepInfo *excepInfo, std::uint32_t *argErr) = 0;

    // The name of the object's type from its type information; empty when it has none.
    virtual QString TypeInfoName(std::uint32_t locale) const
    {
        Q_UNUSED(locale);
        return QString();
    }

protected:
    virtual ~Dispatch() = default;

private:
    int m_references = 1;
};

} // namespace com

Q_DECLARE_METATYPE(com::Dispatch *)

namespace com {

// An error raised by a late-bound call, with the call's failure code.
class OleError : public qor::Error
{
public:
    OleError(const QString &text, HRESULT code) : qor::Error(text), m_code(code) {}
    HRESULT code() const { return m_code; }

private:
    HRESULT m_code;
};

// A dispatch value holding the object (no reference is added).
inline QVariant VariantFromDispatch(Dispatch *object)
{
    return QVariant::fromValue(object);
}

// The object a value holds; null when it holds none (or holds a null object).
inline Dispatch *DispatchFromVariant(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Dispatch *>() ? value.value<Dispatch *>() : nullptr;
}

inline bool HoldsDispatch(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Dispatch *>();
}

} // namespace com
