// Texts, variants and objects across the C boundary of libqorutil.
#include "util/exports/ExportValues.h"

#include "platform/core/CalendarDateTime.h"
#include "util/QorWindowFinders.h"
#include "util/exports/qorutil.h"
#include "platform/ado/Connection.h"

#include <QApplication>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace qorexp {

void ensureApplication()
{
    // An application object created by the host program is used as it is; a second one may not
    // exist beside it.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps referring to argc and argv as long as it lives, so they must be static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "qorutil";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QString fromBstr(QORBSTR text)
{
    if (!text)
        return QString();
    // The length comes from the string itself and not from a terminator, so NUL characters inside
    // the text survive.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), QorSysStringLen(text));
}

// The caller owns the new string and releases it with freeBstr, or through the variant that holds
// it.
QORBSTR toBstr(const QString &text)
{
    return QorSysAllocStringLen(reinterpret_cast<const uint16_t *>(text.utf16()), uint32_t(text.size()));
}

void freeBstr(QORBSTR text)
{
    QorSysFreeString(text);
}

void clearVariant(QORVARIANT *value)
{
    QorVariantClear(value);
}

QString fromWide(const uint16_t *text)
{
    // No length is known here, so the text ends at its first NUL, unlike in fromBstr.
    return text ? QString::fromUtf16(reinterpret_cast<const char16_t *>(text)) : QString();
}

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The copy comes from malloc and must be released with free, not delete. The extra byte holds the
// terminator; nullptr means that no memory was left.
char *toText(const QByteArray &bytes)
{
    auto *copy = static_cast<char *>(std::malloc(size_t(bytes.size()) + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    copy[bytes.size()] = 0;
    return copy;
}

void empty(QORVARIANT *value)
{
    if (value) {
        // All bytes are zeroed, not just the type, so no stale pointer or number remains in the
        // union.
        std::memset(value, 0, sizeof *value);
        value->vt = QOR_VT_EMPTY;
    }
}

// Overwrites without releasing, as setSigned does; the variant must not hold a string or object at
// that moment.
void setUnsigned(QORVARIANT *value, uint32_t number)
{
    value->vt = QOR_VT_UI4;
    value->value.ulVal = number;
}

void setSigned(QORVARIANT *value, int32_t number)
{
    value->vt = QOR_VT_I4;
    value->value.lVal = number;
}

QORVARIANT emptyVariant()
{
    QORVARIANT v;
    empty(&v);
    return v;
}

// The variant owns its string, so whoever receives it has to call clearVariant.
QORVARIANT textVariant(const QString &text)
{
    QORVARIANT v = emptyVariant();
    v.vt = QOR_VT_BSTR;
    v.value.bstrVal = toBstr(text);
    return v;
}

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Day numbers: the whole days from 30 December 1899 (negative before it), the time of day as
// the fraction's size, whatever the sign.
QDateTime fromDayNumber(double days)
{
    // Truncates towards zero: -1.25 splits into day -1 and 0.25, which is 29 December 1899 at
    // 06:00 and not 18:00 of the day before.
    const double whole = std::trunc(days);
    const qint64 ms = std::llround(std::fabs(days - whole) * kMsPerDay);
    return QDateTime(qor::kDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

double toDayNumber(const QDateTime &moment)
{
    const qint64 days = qor::kDayZero.daysTo(moment.date());
    const double fraction = double(moment.time().msecsSinceStartOfDay()) / kMsPerDay;
    // The exact reverse of fromDayNumber: before day zero the time is subtracted, so day -1 at
    // 06:00 gives -1.25 again.
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

} // namespace

QVariant toQVariant(const QORVARIANT &value)
{
    // Tested before the switch because an array's type is a combination of two flags. Elements are
    // converted by the same function, so nested arrays become nested lists; a null array gives an
    // empty list.
    if (value.vt == (QOR_VT_ARRAY | QOR_VT_VARIANT)) {
        QVariantList items;
        if (const QORARRAY *array = value.value.parray) {
            for (uint32_t i = 0; i < array->count; ++i)
                items.append(toQVariant(array->items[i]));
        }
        return items;
    }
    switch (value.vt) {
    // Short integers are widened to int, so fromQVariant returns them as the 32-bit type.
    case QOR_VT_I2: return int(value.value.iVal);
    case QOR_VT_I4: return int(value.value.lVal);
    case QOR_VT_UI4: return uint(value.value.ulVal);
    case QOR_VT_I8: return qlonglong(value.value.llVal);
    case QOR_VT_R8: return value.value.dblVal;
    case QOR_VT_DATE: return fromDayNumber(value.value.dblVal);
    case QOR_VT_BOOL: return value.value.boolVal != 0;
    case QOR_VT_BSTR: return fromBstr(value.value.bstrVal);
    case QOR_VT_DISPATCH: return com::VariantFromDispatch(dispatchOf(value.value.pdispVal));
    // Null stays a valid QVariant of the null pointer type, while an empty or unlisted type
    // becomes an invalid one.
    case QOR_VT_NULL: return QVariant(QMetaType::fromType<std::nullptr_t>());
    default: return QVariant();
    }
}

QORVARIANT fromQVariant(const QVariant &value)
{
    QORVARIANT out = emptyVariant();
    if (com::Dispatch *object = com::DispatchFromVariant(value)) {
        // The result holds a reference of its own, independent of the one in value; its receiver
        // has to release it.
        object->AddRef();
        out.vt = QOR_VT_DISPATCH;
        out.value.pdispVal = handle(object);
        return out;
    }
    switch (value.metaType().id()) {
    case QMetaType::UnknownType: break;
    case QMetaType::Bool:
        out.vt = QOR_VT_BOOL;
        // Variant booleans use -1, all bits set, for true.
        out.value.boolVal = value.toBool() ? -1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::Short:
        setSigned(&out, value.toInt());
        break;
    case QMetaType::UInt:
        setUnsigned(&out, value.toUInt());
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        out.vt = QOR_VT_I8;
        out.value.llVal = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        out.vt = QOR_VT_R8;
        out.value.dblVal = value.toDouble();
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        out.vt = QOR_VT_DATE;
        // A plain date becomes midnight of that day, so its day number has no fraction.
        out.value.dblVal = toDayNumber(value.toDateTime());
        break;
    default:
        // Other types cross the boundary as text; one that cannot be converted leaves the result
        // empty.
        if (value.canConvert<QString>())
            out = textVariant(value.toString());
        break;
    }
    return out;
}

QString textOf(const QORVARIANT &value)
{
    if (value.vt == QOR_VT_NULL)
        throw qor::Error(QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    // Handled apart because QVariant would write booleans in lower case, "true" and "false".
    if (value.vt == QOR_VT_BOOL)
        return value.value.boolVal ? QStringLiteral("True") : QStringLiteral("False");
    return toQVariant(value).toString();
}

int64_t toInteger(const QORVARIANT &value)
{
    const QVariant v = toQVariant(value);
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    // An empty variant passes both checks and answers 0. A text such as "abc" gets past this one
    // and raises the error below.
    if (!ok && v.isValid() && v.typeId() != QMetaType::QString)
        throw qor::Error(QStringLiteral("Invalid variant type conversion"));
    if (!ok && v.typeId() == QMetaType::QString)
        throw qor::Error(QStringLiteral("Could not convert variant of type (String) into type (Integer)"));
    return number;
}

win::HWND windowOf(const QORVARIANT &value)
{
    // Even a text of digits is taken as a form caption, not as a handle; only other types are read
    // as a number.
    if (value.vt == QOR_VT_BSTR)
        return WindowUtils::GetHwndOfTarget(toQVariant(value), 0);
    return win::HWND(toInteger(value));
}

// This factory and the four after it fix the kind at creation and fill just the members that kind
// uses. The shared pointer keeps the wrapped object alive as long as the wrapper holds it.
LibraryObject *LibraryObject::connection(std::shared_ptr<ado::Connection> c)
{
    auto *o = new LibraryObject(Connection);
    o->m_connection = std::move(c);
    return o;
}

LibraryObject *LibraryObject::recordset(std::shared_ptr<ado::Recordset> r)
{
    auto *o = new LibraryObject(Recordset);
    o->m_recordset = std::move(r);
    return o;
}

LibraryObject *LibraryObject::workbook(std::shared_ptr<office::Workbook> book)
{
    auto *o = new LibraryObject(Workbook);
    o->m_book = std::move(book);
    return o;
}

LibraryObject *LibraryObject::worksheet(std::shared_ptr<office::Workbook> book, const QString &sheet)
{
    auto *o = new LibraryObject(Worksheet);
    o->m_book = std::move(book);
    // Only the sheet name is set; the rest of the area keeps its defaults, unlike for a range.
    o->m_area.sheet = sheet;
    return o;
}

LibraryObject *LibraryObject::range(std::shared_ptr<office::Workbook> book, const office::CellArea &area)
{
    auto *o = new LibraryObject(Range);
    o->m_book = std::move(book);
    o->m_area = area;
    return o;
}

com::HRESULT LibraryObject::GetIDsOfNames(const QStringList &names, std::uint32_t, QVector<com::DISPID> &ids)
{
    // The list is sized and filled before failing, so a caller that reads it finds one unknown id
    // for each name.
    ids = QVector<com::DISPID>(names.size(), com::DISPID_UNKNOWN);
    return com::DISP_E_UNKNOWNNAME;
}

com::HRESULT LibraryObject::Invoke(com::DISPID, std::uint32_t, std::uint16_t, const com::DispParams &, QVariant *,
                                   com::ExcepInfo *, std::uint32_t *)
{
    // No member can be called by late binding; the library reaches the contents through objectOf
    // instead.
    return com::DISP_E_MEMBERNOTFOUND;
}

QString LibraryObject::TypeInfoName(std::uint32_t) const
{
    switch (m_kind) {
    case Connection: return QStringLiteral("Connection");
    case Recordset: return QStringLiteral("Recordset");
    case Workbook: return QStringLiteral("Workbook");
    case Worksheet: return QStringLiteral("Worksheet");
    case Range: return QStringLiteral("Range");
    }
    return QString();
}

LibraryObject *objectOf(QOROBJECT *object, LibraryObject::Kind kind)
{
    // The cast gives null for an object that is not a LibraryObject, and the kind test then
    // rejects a wrong one, such as a recordset where a connection is wanted. No reference is
    // added, so the result is valid only while the caller's object lives.
    auto *o = dynamic_cast<LibraryObject *>(dispatchOf(object));
    return o && o->kind() == kind ? o : nullptr;
}

LibraryObject *objectOf(const QORVARIANT &value, LibraryObject::Kind kind)
{
    // The type is checked first because the union holds an object pointer only for this type.
    return value.vt == QOR_VT_DISPATCH ? objectOf(value.value.pdispVal, kind) : nullptr;
}

} // namespace qorexp
