#pragma once
// What every export of libqorutil shares: texts and variants across the C boundary, the
// library's objects behind QOROBJECT, and the guard that keeps errors on this side.
#include "platform/com/Dispatch.h"
#include "platform/office/Range.h"
#include "platform/win/WinHandles.h"
#include "util/exports/qorutil_types.h"

#include <QString>
#include <QVariant>

#include <memory>

// An export whose C name may also be the name of one of the project's C++ functions: the
// function is defined as qorx_<name> and carries <name> as its symbol.
#define QOR_EXPORT_FN(ret, name, params)                                                          \
    extern "C" __attribute__((visibility("default"))) ret qorx_##name params __asm__(#name);      \
    extern "C" ret qorx_##name params

namespace ado {
class Connection;
class Recordset;
} // namespace ado

namespace qorexp {

constexpr QORHRESULT kOk = 0;
constexpr QORHRESULT kFail = QORHRESULT(0x80004005);
constexpr QORHRESULT kUnexpected = QORHRESULT(0x8000FFFF);

// A program without windows of its own gets an application object for the windows and fonts.
void ensureApplication();

QString fromBstr(QORBSTR text);
QORBSTR toBstr(const QString &text);
void freeBstr(QORBSTR text);
void clearVariant(QORVARIANT *value);   // frees what it holds, then empty
QString fromWide(const uint16_t *text);   // zero-terminated; null gives a null text
QString fromUtf8(const char *text);
char *toText(const QByteArray &bytes);    // freed with QorTextFree

void empty(QORVARIANT *value);
void setUnsigned(QORVARIANT *value, uint32_t number);
void setSigned(QORVARIANT *value, int32_t number);
QORVARIANT textVariant(const QString &text);
QORVARIANT emptyVariant();

// A variant's value as a QVariant: numbers, Booleans, dates, texts, the library's objects and
// arrays of variants; anything else empty.
QVariant toQVariant(const QORVARIANT &value);
// The other way: numbers, Booleans, dates, texts and objects (one more reference taken).
QORVARIANT fromQVariant(const QVariant &value);
// The variant's text as the standard conversion gives it; a null raises the conversion error.
QString textOf(const QORVARIANT &value);
int64_t toInteger(const QORVARIANT &value);
// The window rule: a text names a user form, anything else is the window's number.
win::HWND windowOf(const QORVARIANT &value);

// Runs the body with the out value emptied first: 0 when it ran, E_UNEXPECTED (and the out value
// emptied again) when it raised anything.
template <typename Body>
QORHRESULT safecall(QORVARIANT *out, Body body)
{
    empty(out);
    try {
        ensureApplication();
        body();
        return kOk;
    } catch (...) {
        empty(out);
        return kUnexpected;
    }
}

// Runs the body for a plain export: its answer, or the fallback when it raised anything.
template <typename T, typename Body>
T guarded(T fallback, Body body)
{
    try {
        ensureApplication();
        return body();
    } catch (...) {
        return fallback;
    }
}

// The objects the library hands out. Each is an automation object without members of its own
// (the late-bound functions see its type name) holding the project's object.
class LibraryObject final : public com::Dispatch
{
public:
    enum Kind { Connection, Recordset, Workbook, Worksheet, Range };

    static LibraryObject *connection(std::shared_ptr<ado::Connection> c);
    static LibraryObject *recordset(std::shared_ptr<ado::Recordset> r);
    static LibraryObject *workbook(std::shared_ptr<office::Workbook> book);
    static LibraryObject *worksheet(std::shared_ptr<office::Workbook> book, const QString &sheet);
    static LibraryObject *range(std::shared_ptr<office::Workbook> book, const office::CellArea &area);

    Kind kind() const { return m_kind; }
    const std::shared_ptr<ado::Connection> &adoConnection() const { return m_connection; }
    const std::shared_ptr<ado::Recordset> &adoRecordset() const { return m_recordset; }
    const std::shared_ptr<office::Workbook> &book() const { return m_book; }
    const QString &sheetName() const { return m_area.sheet; }
    office::Range officeRange() const { return office::Range{m_book.get(), m_area}; }

    com::HRESULT GetIDsOfNames(const QStringList &names, std::uint32_t, QVector<com::DISPID> &ids) override;
    com::HRESULT Invoke(com::DISPID, std::uint32_t, std::uint16_t, const com::DispParams &, QVariant *,
                        com::ExcepInfo *, std::uint32_t *) override;
    QString TypeInfoName(std::uint32_t) const override;

private:
    explicit LibraryObject(Kind kind) : m_kind(kind) {}
    Kind m_kind;
    std::shared_ptr<ado::Connection> m_connection;
    std::shared_ptr<ado::Recordset> m_recordset;
    std::shared_ptr<office::Workbook> m_book;
    office::CellArea m_area;
};

inline QOROBJECT *handle(com::Dispatch *object) { return reinterpret_cast<QOROBJECT *>(object); }
inline com::Dispatch *dispatchOf(QOROBJECT *object) { return reinterpret_cast<com::Dispatch *>(object); }
// The library's object a handle or variant holds, of the kind asked; null when it holds another.
LibraryObject *objectOf(QOROBJECT *object, LibraryObject::Kind kind);
LibraryObject *objectOf(const QORVARIANT &value, LibraryObject::Kind kind);

} // namespace qorexp
