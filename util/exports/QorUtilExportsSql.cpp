// The C face of the spreadsheet SQL: the stored server, late binding, connections and
// recordsets, query results written into workbooks, and the workbooks themselves.
#include "util/exports/ExportValues.h"

#include "platform/ado/Connection.h"
#include "util/QorLateBinding.h"
#include "util/sheet/QorDataSources.h"
#include "util/sheet/QorSheetConnections.h"
#include "util/sheet/QorSheetQuery.h"
#include "util/sheet/QorSheetRanges.h"

#include <QFileInfo>

using namespace qorexp;
using Kind = LibraryObject::Kind;

namespace {

// A null object gives an empty variant and not an object variant with a null pointer inside, so
// the type alone tells the caller whether there is something to use.
QORVARIANT objectVariant(com::Dispatch *object)
{
    QORVARIANT v = emptyVariant();
    if (object) {
        v.vt = QOR_VT_DISPATCH;
        v.value.pdispVal = handle(object);
    }
    return v;
}

// An empty connection becomes a null pointer here and an empty variant in connectionVariant, so no
// wrapper object is ever made around a connection that was not opened.
QOROBJECT *connectionObject(const AdoConnection &connection)
{
    return connection ? handle(LibraryObject::connection(connection)) : nullptr;
}

QORVARIANT connectionVariant(const AdoConnection &connection)
{
    return connection ? objectVariant(LibraryObject::connection(connection)) : emptyVariant();
}

// The failure code an error carries: an automation or data-access code, else E_UNEXPECTED.
QORHRESULT failureOf(const std::exception_ptr &error)
{
    // An exception_ptr cannot be looked into, so the error is thrown again and sorted by type. It
    // must not be null; variantSafecall meets this by calling from inside its catch block.
    try {
        std::rethrow_exception(error);
    } catch (const com::OleError &e) {
        return e.code();
    } catch (const ado::Error &e) {
        return QORHRESULT(e.hresult());
    } catch (...) {
        return kUnexpected;
    }
}

// The counterpart of textSafecall for variants, with one difference: the failure keeps its own
// automation or data-access code through failureOf, where textSafecall reduces every failure to
// kUnexpected.
template <typename Body>
QORHRESULT variantSafecall(QORVARIANT *result, Body body)
{
    empty(result);
    try {
        ensureApplication();
        // The value is built in a local first and handed over only when complete, so a body that
        // throws halfway leaves nothing partial with the caller.
        QORVARIANT value = body();
        // When the caller gave no place for the result, the value is cleared here. It may hold an
        // object or a text that nobody else could release.
        if (result)
            *result = value;
        else
            clearVariant(&value);
        return kOk;
    } catch (...) {
        empty(result);
        return failureOf(std::current_exception());
    }
}

// Anything that is not a connection object gives an empty AdoConnection and no error, so GetRS
// also receives an empty one when the caller leaves the argument out.
AdoConnection connectionOf(const QORVARIANT &value)
{
    LibraryObject *o = objectOf(value, Kind::Connection);
    return o ? o->adoConnection() : AdoConnection();
}

QORVARIANT recordsetVariant(const QORVARIANT &sql, const QORVARIANT &connection, int32_t options, int32_t lockType,
                            int32_t cursorType, uint8_t raiseError)
{
    AdoRecordset rs = GetRS(textOf(sql), connectionOf(connection), options, lockType, cursorType, raiseError != 0);
    if (rs)
        return objectVariant(LibraryObject::recordset(rs));
    // Reached when GetRS gives no recordset but does not throw. The variant of error type lets the
    // caller tell this from an empty variant.
    QORVARIANT error = emptyVariant();
    error.vt = QOR_VT_ERROR;
    error.value.lVal = kFail;
    return error;
}

// The workbook and the sheet (empty: the workbook itself) an owner variant stands for.
bool ownerOf(const QORVARIANT &owner, std::shared_ptr<office::Workbook> &book, QString &sheet)
{
    // The sheet name is cleared for a workbook because the empty text is what marks workbook
    // scope. For any other owner the function returns false and leaves both outputs untouched.
    if (LibraryObject *o = objectOf(owner, Kind::Workbook)) {
        book = o->book();
        sheet.clear();
        return true;
    }
    if (LibraryObject *o = objectOf(owner, Kind::Worksheet)) {
        book = o->book();
        sheet = o->sheetName();
        return true;
    }
    return false;
}

// The query functions answer with the target replaced by the range of the result.
template <typename Run>
int32_t runIntoTarget(QOROBJECT **target, Run run)
{
    if (!target)
        return 0;
    return guarded(int32_t(0), [&] {
        LibraryObject *o = objectOf(*target, Kind::Range);
        if (!o)
            return int32_t(0);
        // Run works on this copy and may move or resize it, while the object behind target keeps
        // its old area. That makes the comparison below possible.
        office::Range range = o->officeRange();
        const int32_t answer = run(range);
        // A new object is made only when the position or size changed. A target of one cell whose
        // result fills 10 rows and 3 columns differs in rows and columns and is replaced; a target
        // that had that area already keeps its pointer.
        if (range.area.row != o->officeRange().area.row || range.area.rows != o->officeRange().area.rows
            || range.area.column != o->officeRange().area.column || range.area.columns != o->officeRange().area.columns) {
            // The new object is made before the old one is released, because o->book() is read
            // from the old one, which the release may destroy. Afterwards the caller must use the
            // pointer now in target; its reference to the former one is gone.
            QOROBJECT *replaced = handle(LibraryObject::range(o->book(), range.area));
            dispatchOf(*target)->Release();
            *target = replaced;
        }
        return answer;
    });
}

} // namespace

QOR_EXPORT_FN(void, SetServer, (QORVARIANT server, QORVARIANT userId, QORVARIANT password, uint8_t windowsAuth,
                                QORVARIANT database))
{
    guarded(0, [&] {
        SetServer(textOf(server), textOf(userId), textOf(password), windowsAuth != 0, textOf(database));
        return 0;
    });
}

QOR_EXPORT_FN(QORVARIANT, GetServer, (void)) { return guarded(emptyVariant(), [] { return textVariant(GetServer()); }); }
QOR_EXPORT_FN(QORVARIANT, GetSvrUserID, (void)) { return guarded(emptyVariant(), [] { return textVariant(GetSvrUserID()); }); }
QOR_EXPORT_FN(QORVARIANT, GetSvrPass, (void)) { return guarded(emptyVariant(), [] { return textVariant(GetSvrPass()); }); }
QOR_EXPORT_FN(uint8_t, IsAuthSvrWinNT, (void)) { return guarded(uint8_t(0), [] { return uint8_t(IsAuthSvrWinNT() ? 1 : 0); }); }

QOR_EXPORT_FN(uint8_t, ObjectHasMethod, (QOROBJECT *object, QORVARIANT name, int32_t *code))
{
    // Declared outside the lambda so that it outlives a failure: if the call throws before setting
    // it, the caller still gets 0 in code.
    int32_t answer = 0;
    const bool has = guarded(false, [&] { return ObjectHasMethod(dispatchOf(object), toQVariant(name), answer); });
    if (code)
        *code = answer;
    return has ? 1 : 0;
}

QOR_EXPORT_FN(const uint16_t *, MyTypeName, (const QORVARIANT *value, int16_t style))
{
    // The returned pointer leads into this string, so it has to outlive the call. The next call on
    // the same thread replaces it, and other threads have their own. The caller must copy the text
    // and must not free it.
    static thread_local QString name;
    // A null pointer is treated like an empty value: the name is then asked for an invalid
    // QVariant.
    name = guarded(QString(), [&] { return MyTypeName(value ? toQVariant(*value) : QVariant(), style != 0); });
    return reinterpret_cast<const uint16_t *>(name.utf16());
}

QOR_EXPORT_FN(void, SetExcelHDR, (uint8_t flag)) { SetExcelHDR(flag != 0); }
QOR_EXPORT_FN(uint8_t, GetExcelHDR, (void)) { return GetExcelHDR() ? 1 : 0; }

QOR_EXPORT_FN(QOROBJECT *, GetConnXLS, (QORVARIANT file, uint8_t raiseError))
{
    // The cast gives the fallback the same pointer type that the lambda returns; a bare nullptr
    // would have the type std::nullptr_t.
    return guarded(static_cast<QOROBJECT *>(nullptr), [&] { return connectionObject(GetConnXLS(textOf(file), raiseError != 0)); });
}

QOR_EXPORT_FN(QOROBJECT *, GetConnMDB, (QORVARIANT file, QORVARIANT password, uint8_t raiseError))
{
    return guarded(static_cast<QOROBJECT *>(nullptr),
                   [&] { return connectionObject(GetConnMDB(textOf(file), textOf(password), raiseError != 0)); });
}

QOR_EXPORT_FN(QOROBJECT *, GetConnDBF, (const uint16_t *folder, uint8_t raiseError))
{
    return guarded(static_cast<QOROBJECT *>(nullptr), [&] { return connectionObject(GetConnDBF(fromWide(folder), raiseError != 0)); });
}

QOR_EXPORT_FN(QOROBJECT *, GetConnSQL, (QORVARIANT server, QORVARIANT database, QORVARIANT userId, QORVARIANT password,
                                        uint8_t trusted, uint8_t raiseError))
{
    return guarded(static_cast<QOROBJECT *>(nullptr), [&] {
        return connectionObject(GetConnSQL(textOf(server), textOf(database), textOf(userId), textOf(password), trusted != 0,
                                           raiseError != 0));
    });
}

QOR_EXPORT_FN(QORVARIANT, GetConnDB, (QORVARIANT source, QORVARIANT password, uint8_t raiseError))
{
    return guarded(emptyVariant(), [&] { return connectionVariant(GetConnDB(textOf(source), textOf(password), raiseError != 0)); });
}

// Opens like GetConnDB, but an exception comes back as its own code from failureOf. A connection
// that merely stays empty still counts as kOk, with an empty variant.
QOR_EXPORT_FN(QORHRESULT, GetConnDBSafecall, (QORVARIANT source, QORVARIANT password, uint8_t raiseError, QORVARIANT *result))
{
    return variantSafecall(result, [&] { return connectionVariant(GetConnDB(textOf(source), textOf(password), raiseError != 0)); });
}

QOR_EXPORT_FN(int32_t, GetConnDB2, (QORVARIANT source, QOROBJECT **connection, QORVARIANT password, uint8_t raiseError))
{
    if (connection)
        *connection = nullptr;
    return guarded(int32_t(0), [&] {
        AdoConnection opened;
        const int answer = GetConnDB2(textOf(source), opened, textOf(password), raiseError != 0);
        // The answer and the connection are reported separately. If opened stayed empty,
        // connectionObject writes null; if the caller passed no pointer, no object is made at all.
        if (connection)
            *connection = connectionObject(opened);
        return int32_t(answer);
    });
}

QOR_EXPORT_FN(QORVARIANT, GetConnDB3, (QORVARIANT source, uint8_t raiseError))
{
    return guarded(emptyVariant(), [&] { return connectionVariant(GetConnDB3(textOf(source), raiseError != 0)); });
}

// No handle is given back: the opened database is held behind OpenSharedDatabase, which is why
// _CloseDatabase takes no argument. The caller sees only 1 or 0.
QOR_EXPORT_FN(uint8_t, _OpenDatabase, (QORVARIANT source, QORVARIANT password))
{
    return guarded(uint8_t(0), [&] { return uint8_t(OpenSharedDatabase(textOf(source), textOf(password)) ? 1 : 0); });
}

QOR_EXPORT_FN(void, _CloseDatabase, (void))
{
    guarded(0, [] {
        CloseSharedDatabase();
        return 0;
    });
}

QOR_EXPORT_FN(QORVARIANT, GetRS, (QORVARIANT sql, QORVARIANT connection, int32_t options, int32_t lockType,
                                  int32_t cursorType, uint8_t raiseError))
{
    return guarded(emptyVariant(), [&] { return recordsetVariant(sql, connection, options, lockType, cursorType, raiseError); });
}

// kOk does not prove there is a recordset. When GetRS gives none without throwing, the code is kOk
// and the variant is of the error type with kFail in it, so the caller must check the variant's
// type too.
QOR_EXPORT_FN(QORHRESULT, GetRSSafecall, (QORVARIANT sql, QORVARIANT connection, int32_t options, int32_t lockType,
                                          int32_t cursorType, uint8_t raiseError, QORVARIANT *result))
{
    return variantSafecall(result, [&] { return recordsetVariant(sql, connection, options, lockType, cursorType, raiseError); });
}

QOR_EXPORT_FN(int32_t, CountRecordsetRows, (QOROBJECT *recordset))
{
    return guarded(int32_t(0), [&] {
        LibraryObject *o = objectOf(recordset, Kind::Recordset);
        // Something that is not a recordset counts as 0 rows, the same answer as for a recordset
        // without rows.
        return o ? int32_t(CountRecordsetRows(*o->adoRecordset())) : int32_t(0);
    });
}

// The connection is taken as text here, not as a connection object as in GetRS. RunSqlA may change
// range through the reference, and runIntoTarget then compares it with the target's area.
QOR_EXPORT_FN(int32_t, RunSqlA, (QOROBJECT **target, QORVARIANT sql, QORVARIANT connection, QORVARIANT name, int16_t header))
{
    return runIntoTarget(target, [&](office::Range &range) {
        return int32_t(RunSqlA(range, textOf(sql), toQVariant(connection).toString(), textOf(name), header != 0));
    });
}

QOR_EXPORT_FN(int32_t, RunSqlW, (QOROBJECT **target, QORVARIANT sql, QORVARIANT connection, QORVARIANT name, int16_t header,
                                 uint8_t useParameters))
{
    return runIntoTarget(target, [&](office::Range &range) {
        return int32_t(RunSqlW(range, textOf(sql), toQVariant(connection).toString(), textOf(name), header != 0,
                               useParameters != 0));
    });
}

QOR_EXPORT_FN(void, CreateName, (QORVARIANT owner, QORVARIANT name, QORVARIANT refersTo))
{
    guarded(0, [&] {
        std::shared_ptr<office::Workbook> book;
        QString sheet;
        // An owner that is neither a workbook nor a worksheet is passed over in silence. With no
        // return value, the caller has no sign that the name was not created.
        if (ownerOf(owner, book, sheet))
            CreateName(*book, sheet, textOf(name), textOf(refersTo));
        return 0;
    });
}

QOR_EXPORT_FN(void, DeleleName, (QORVARIANT owner, QORVARIANT name))
{
    guarded(0, [&] {
        std::shared_ptr<office::Workbook> book;
        QString sheet;
        if (ownerOf(owner, book, sheet))
            DeleleName(*book, sheet, textOf(name));
        return 0;
    });
}

QOR_EXPORT_FN(void, CreateAutoNames, (QOROBJECT *range, QORVARIANT names, QORVARIANT prefix, QORVARIANT columnPrefix,
                                      int16_t header))
{
    guarded(0, [&] {
        LibraryObject *o = objectOf(range, Kind::Range);
        if (!o)
            return 0;
        // The names come from a recordset if one is given, else from a list. A single text
        // converts to a list of one, so "Name" works like an array with one entry.
        if (LibraryObject *rs = objectOf(names, Kind::Recordset))
            CreateAutoNames(o->officeRange(), *rs->adoRecordset(), textOf(prefix), textOf(columnPrefix), header != 0);
        else
            CreateAutoNames(o->officeRange(), toQVariant(names).toStringList(), textOf(prefix), textOf(columnPrefix),
                            header != 0);
        return 0;
    });
}

QOR_EXPORT_FN(uint8_t, StrIsExcelName, (QORVARIANT text))
{
    return guarded(uint8_t(0), [&] { return uint8_t(StrIsExcelName(textOf(text)) ? 1 : 0); });
}

QOR_EXPORT_FN(QORHRESULT, QorWorkbookOpen, (const char *file, QOROBJECT **workbook))
{
    if (workbook)
        *workbook = nullptr;
    return safecall(nullptr, [&] {
        const QString path = fromUtf8(file);
        std::shared_ptr<office::Workbook> book;
        // A missing file is not an error: a new workbook is made in memory, and nothing here
        // writes it to disk. It gets a sheet at once because QorWorkbookRange refuses a workbook
        // without any.
        if (QFileInfo::exists(path)) {
            book = office::Workbook::Open(path);
        } else {
            book = std::make_shared<office::Workbook>();
            book->addSheet(QStringLiteral("Sheet1"));
        }
        // The absolute path is stored because QorWorkbookSave falls back on it when no file is
        // named; a relative one would point elsewhere once the current folder changes.
        book->setFullName(QFileInfo(path).absoluteFilePath());
        if (workbook)
            *workbook = handle(LibraryObject::workbook(book));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorWorkbookSave, (QOROBJECT *workbook, const char *file))
{
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(workbook, Kind::Workbook);
        if (!o)
            throw qor::Error(QStringLiteral("Không phải một sổ tính."));
        o->book()->Save(file ? fromUtf8(file) : o->book()->fullName());
    });
}

QOR_EXPORT_FN(QORHRESULT, QorWorkbookSheet, (QOROBJECT *workbook, const char *sheet, QOROBJECT **worksheet))
{
    if (worksheet)
        *worksheet = nullptr;
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(workbook, Kind::Workbook);
        // A missing result pointer is refused before the lookup below, so a call that could not
        // return the sheet does not add one either.
        if (!o || !worksheet)
            throw qor::Error(QStringLiteral("Không phải một sổ tính."));
        const QString name = fromUtf8(sheet);
        // A name that is not found adds a sheet of that name, so a misspelt name does not fail but
        // leaves a new sheet in the workbook.
        office::Worksheet *found = o->book()->sheet(name);
        if (!found)
            found = o->book()->addSheet(name);
        *worksheet = handle(LibraryObject::worksheet(o->book(), found->name()));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorWorkbookRange, (QOROBJECT *workbook, const char *reference, QOROBJECT **range))
{
    if (range)
        *range = nullptr;
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(workbook, Kind::Workbook);
        // The sheet count is checked here because sheet(0) is dereferenced below, both for
        // resolving the reference and for filling in the sheet name.
        if (!o || !range || o->book()->sheetCount() == 0)
            throw qor::Error(QStringLiteral("Không phải một sổ tính."));
        // The first sheet serves as the base for a reference that names none. In a workbook just
        // made by QorWorkbookOpen, B2:C5 thus means rows 2 to 5 and columns 2 to 3 of Sheet1.
        std::optional<office::CellArea> area = o->book()->resolve(fromUtf8(reference), o->book()->sheet(0)->name());
        if (!area)
            throw qor::Error(QStringLiteral("Vùng không hợp lệ."));
        if (area->sheet.isEmpty())
            area->sheet = o->book()->sheet(0)->name();
        *range = handle(LibraryObject::range(o->book(), *area));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorRangeAddress, (QOROBJECT *range, QORBSTR *address))
{
    if (address)
        *address = nullptr;
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(range, Kind::Range);
        if (!o || !address)
            throw qor::Error(QStringLiteral("Không phải một vùng."));
        *address = toBstr(RangeAddress(o->officeRange(), false));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorRangeValue, (QOROBJECT *range, int32_t row, int32_t column, QORVARIANT *value))
{
    return safecall(value, [&] {
        LibraryObject *o = objectOf(range, Kind::Range);
        if (!o || !value)
            throw qor::Error(QStringLiteral("Không phải một vùng."));
        *value = fromQVariant(o->officeRange().value(row, column));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorRangeSetValue, (QOROBJECT *range, int32_t row, int32_t column, QORVARIANT value))
{
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(range, Kind::Range);
        if (!o)
            throw qor::Error(QStringLiteral("Không phải một vùng."));
        // The range refers to the workbook and holds no cells of its own, so writing through this
        // temporary changes the shared workbook. The file changes only with QorWorkbookSave.
        o->officeRange().setValue(row, column, toQVariant(value));
    });
}

QOR_EXPORT_FN(QORHRESULT, QorWorkbookName, (QOROBJECT *workbook, const char *name, const char *sheet, QORBSTR *refersTo))
{
    if (refersTo)
        *refersTo = nullptr;
    return safecall(nullptr, [&] {
        LibraryObject *o = objectOf(workbook, Kind::Workbook);
        if (!o || !refersTo)
            throw qor::Error(QStringLiteral("Không phải một sổ tính."));
        // An unknown name is not an error: the call returns kOk with an empty text, so callers
        // must test the text to learn whether the name exists.
        const std::optional<office::DefinedName> found = o->book()->findName(fromUtf8(name), fromUtf8(sheet));
        *refersTo = toBstr(found ? found->refersTo : QString());
    });
}
