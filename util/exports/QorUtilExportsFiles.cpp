// The C face of the folder, number, network and file functions.
#include "util/exports/ExportValues.h"

#include "platform/win/ShellExecute.h"
#include "platform/win/WinWindows.h"
#include "util/QorFiles.h"
#include "util/QorFilesBrowse.h"
#include "util/QorFilesDelete.h"
#include "util/QorFilesShell.h"
#include "util/QorFilesTemp.h"
#include "util/QorNetwork.h"
#include "util/QorNetworkDate.h"
#include "util/QorNetworkHost.h"
#include "util/QorUtilsNumbers.h"
#include "util/QorUtilsPaths.h"

#include <QCoreApplication>
#include <QProcess>
#include <QWidget>

#include <dlfcn.h>

using namespace qorexp;

namespace {

// DllRegisterServer or DllUnregisterServer of a library, E_FAIL for every failure; the library
// is let go in every case.
QORHRESULT callRegistration(const char *file, const char *entry)
{
    // An empty name ends here as well as a null one. dlopen given null would answer with a handle
    // to the running program itself, and the entry would then be looked up there.
    if (!file || !*file)
        return kFail;
    // RTLD_NOW resolves the library's symbols before dlopen returns, so a missing dependency shows
    // up as a failed load and not halfway through the registration. RTLD_LOCAL keeps its symbols
    // from serving libraries loaded later.
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return kFail;
    QORHRESULT result = kFail;
    // dlsym gives null for a name the library does not export. The call is then skipped and result
    // keeps kFail, so a missing entry and a failed load look the same to the caller.
    if (auto *fn = reinterpret_cast<QORHRESULT (*)()>(dlsym(library, entry))) {
        // The exception is caught before dlclose runs, because the exception object's code may lie
        // in the library and must still be mapped when the object is destroyed.
        try {
            result = fn();
        } catch (...) {
            result = kFail;
        }
    }
    // This gives back only the reference taken by dlopen above; a library the process had loaded
    // already stays loaded.
    dlclose(library);
    return result;
}

// Cuts a path to at most 260 UTF-16 units without reporting it: a path of 300 units comes back as
// its first 260, a shorter one unchanged.
QORVARIANT folderVariant(const QString &path)
{
    return textVariant(path.left(260));
}

// With no place to put the text, toBstr is not called, so no BSTR is made that nobody could free.
void setText(QORBSTR *out, const QString &text)
{
    if (out)
        *out = toBstr(text);
}

// The old pointer is overwritten and not freed. The slot counts as output only, so a caller that
// keeps a live BSTR in it must free that before the call.
void clearText(QORBSTR *out)
{
    if (out)
        *out = nullptr;
}

// Runs a body that gives a text and turns any exception into kUnexpected. The slot is cleared
// first, so after a failure the caller reads null. The body runs even when out is null, so
// whatever else it does still happens.
template <typename Body>
QORHRESULT textSafecall(QORBSTR *out, Body body)
{
    clearText(out);
    try {
        ensureApplication();
        setText(out, body());
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

// True is -1, all sixteen bits set, the form automation expects. In Basic, Not works on bits: Not
// -1 is 0, but Not 1 would be -2, which still counts as true.
int16_t vbool(bool value)
{
    return value ? -1 : 0;
}

// Handle 0 means no owner and is never looked up; the callers pass the null widget on as it is.
QWidget *ownerWidget(uint32_t window)
{
    return window ? win::WidgetOf(window) : nullptr;
}

} // namespace

// The file name goes to dlopen as raw bytes. A name without a slash is searched for along the
// loader's library path, not in the current folder.
QOR_EXPORT_FN(QORHRESULT, RegisterDLL, (const char *file)) { return callRegistration(file, "DllRegisterServer"); }
QOR_EXPORT_FN(QORHRESULT, UnRegisterDLL, (const char *file)) { return callRegistration(file, "DllUnregisterServer"); }

QOR_EXPORT_FN(QORVARIANT, GetRoamingAllUsersAppDataPath, (void))
{
    return guarded(emptyVariant(), [] { return folderVariant(GetRoamingAllUsersAppDataPath()); });
}

QOR_EXPORT_FN(QORVARIANT, GetRoamingUserAppDataPath, (void))
{
    return guarded(emptyVariant(), [] { return folderVariant(GetRoamingUserAppDataPath()); });
}

QOR_EXPORT_FN(QORVARIANT, GetUserPath, (int32_t csidl))
{
    return guarded(emptyVariant(), [&] { return folderVariant(GetUserPath(csidl)); });
}

// Unlike the three folder functions above, this one does not go through folderVariant, so a path
// longer than 260 units comes back whole.
QOR_EXPORT_FN(QORVARIANT, GetPathForWrite, (void))
{
    return guarded(emptyVariant(), [] { return textVariant(GetPathForWrite()); });
}

// The calls other threads queued for this thread's objects run now; whether any ran is seen by
// a filter that counts them on their way.
QOR_EXPORT_FN(int32_t, CheckSynchronize, (void))
{
    return guarded(int32_t(0), [] {
        struct Counter : QObject
        {
            int calls = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Queued slots and queued invocations arrive as MetaCall events, so each one
                // counted is one call about to run.
                if (event->type() == QEvent::MetaCall)
                    ++calls;
                // False lets the event go on to its receiver; true would swallow the queued call
                // after counting it.
                return false;
            }
        } counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        // The null receiver stands for every object of this thread. The event type limits the
        // delivery, so other posted events stay in the queue for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::instance()->removeEventFilter(&counter);
        // Only whether something ran is told, not how much: three queued calls give -1, the same
        // as one.
        return int32_t(counter.calls > 0 ? -1 : 0);
    });
}

QOR_EXPORT_FN(QORHRESULT, GetLastRowSafecall, (QORBSTR cellAddress, int32_t *row))
{
    // Set before anything can throw, so a caller that ignores the returned code reads 0 and not an
    // old value.
    if (row)
        *row = 0;
    try {
        const int found = GetLastRowSafecall(fromBstr(cellAddress));
        if (row)
            *row = found;
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

QOR_EXPORT_FN(QORVARIANT, URLEncode, (QORVARIANT text))
{
    return guarded(emptyVariant(), [&] { return textVariant(URLEncode(textOf(text))); });
}

// Uses the same encoder as URLEncode, but a failure reaches the caller as kUnexpected with a null
// text.
QOR_EXPORT_FN(QORHRESULT, URLEncodeSafecall, (QORBSTR text, QORBSTR *encoded))
{
    return textSafecall(encoded, [&] { return URLEncode(fromBstr(text)); });
}

QOR_EXPORT_FN(QORVARIANT, URLDecode, (QORVARIANT text))
{
    return guarded(emptyVariant(), [&] { return textVariant(URLDecode(textOf(text))); });
}

QOR_EXPORT_FN(QORHRESULT, URLDecodeSafecall, (QORBSTR text, QORBSTR *decoded))
{
    return textSafecall(decoded, [&] { return URLDecode(fromBstr(text)); });
}

// True is 1 here, while InternetConnectedStateSafecall writes -1 through vbool. Callers should
// test for non-zero and not compare with one of the two.
QOR_EXPORT_FN(int32_t, InternetConnectedState, (void))
{
    return guarded(int32_t(0), [] { return int32_t(IsInternetConnected() ? 1 : 0); });
}

QOR_EXPORT_FN(QORHRESULT, InternetConnectedStateSafecall, (int16_t *connected))
{
    if (connected)
        *connected = 0;
    try {
        const bool state = IsInternetConnected();
        if (connected)
            *connected = vbool(state);
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

QOR_EXPORT_FN(QORHRESULT, InternetToDateTimeSafecall, (QORBSTR text, QORVARIANT *date))
{
    // The text is trimmed before it is read, so a value cut from a header line may still carry its
    // CR LF. With a null date nothing is parsed at all.
    return safecall(date, [&] {
        if (date)
            *date = fromQVariant(InternetToDateTimeSafecall(fromBstr(text).trimmed()));
    });
}

QOR_EXPORT_FN(QORVARIANT, GetShortPath, (QORVARIANT path))
{
    return guarded(emptyVariant(), [&] { return textVariant(GetShortPath(textOf(path))); });
}

QOR_EXPORT_FN(QORBSTR, GetPathTemp, (void))
{
    return guarded(QORBSTR(nullptr), [] { return toBstr(GetPathTemp()); });
}

QOR_EXPORT_FN(QORHRESULT, GetPathTempSafeCall, (QORBSTR *folder))
{
    return textSafecall(folder, [] { return GetPathTemp(); });
}

QOR_EXPORT_FN(QORBSTR, GetFileTemp, (QORBSTR extension))
{
    return guarded(QORBSTR(nullptr), [&] { return toBstr(GetFileTemp(fromBstr(extension))); });
}

QOR_EXPORT_FN(QORHRESULT, GetFileTempSafeCall, (QORBSTR extension, QORBSTR *name))
{
    return textSafecall(name, [&] { return GetFileTemp(fromBstr(extension)); });
}

QOR_EXPORT_FN(int16_t, BrowseForFolder, (QORVARIANT title, QORVARIANT *folder, uint32_t owner, uint8_t newFolderButton))
{
    return guarded(int16_t(0), [&] {
        // The variant serves both ways: its text goes in with the call, the chosen path comes out.
        // With a null folder the dialog still runs and only the answer tells whether something was
        // picked.
        QString chosen = folder ? textOf(*folder) : QString();
        if (!BrowseForFolder(textOf(title), chosen, ownerWidget(owner), newFolderButton != 0))
            return int16_t(0);
        // The old content is cleared before the new variant is written over it, or the text it
        // held would leak. When the user cancels, the code returns above and the caller's variant
        // stays as it was.
        if (folder) {
            clearVariant(folder);
            *folder = textVariant(chosen);
        }
        return int16_t(-1);
    });
}

QOR_EXPORT_FN(QORHRESULT, _BrowseForFolder,
              (QORBSTR *folder, QORBSTR title, QORVARIANT owner, uint8_t newFolderButton, int16_t *chosen))
{
    if (chosen)
        *chosen = 0;
    try {
        ensureApplication();
        // A missing owner (a variant of the error type, or none at all) counts as none.
        const uint32_t window = owner.vt == QOR_VT_EMPTY || owner.vt == 10 ? 0 : uint32_t(toInteger(owner));
        // The caller's BSTR is read here as input, which is why this function does not go through
        // textSafecall: that would set it to null first.
        QString path = folder ? fromBstr(*folder) : QString();
        const bool picked = BrowseForFolder(fromBstr(title), path, ownerWidget(window), newFolderButton != 0);
        if (picked && folder) {
            freeBstr(*folder);
            *folder = toBstr(path);
        }
        // Cancelling is not a failure: the function returns kOk with 0 in chosen, and the caller's
        // folder text is left alone.
        if (chosen)
            *chosen = vbool(picked);
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

namespace {

// Fills the fields that both parameter structures hold in the same form. Callback and owner differ
// in type between the two, so each caller sets them afterwards. The captions stay variants, which
// lets BrowseForFolderEx see their type and not only their text.
TBrowseFolderParams browseParams(const QORVARIANT &caption, const QORVARIANT &title, const QORVARIANT &status,
                                 const QORVARIANT &ok, const QORVARIANT &cancel, const QORVARIANT &newFolder,
                                 int16_t newFolderButton, int16_t checkSelection, int32_t flags)
{
    TBrowseFolderParams p;
    p.caption = toQVariant(caption);
    p.title = toQVariant(title);
    p.statusText = toQVariant(status);
    p.okCaption = toQVariant(ok);
    p.cancelCaption = toQVariant(cancel);
    p.newFolderCaption = toQVariant(newFolder);
    p.newFolderButton = newFolderButton != 0;
    p.checkSelection = checkSelection != 0;
    p.flags = flags;
    return p;
}

// The caller's callback sees the selected path as a variant holding a BSTR.
std::function<bool(const QString &)> browseCallback(QORBROWSECALLBACK callback)
{
    // An empty function object can be tested for before a call; wrapping the null pointer in the
    // lambda would hide that there is no callback.
    if (!callback)
        return {};
    // The variant lives only for the length of the call, so a callback that wants to keep the path
    // must copy it. Changes the callback makes to it are not read back.
    return [callback](const QString &path) {
        QORVARIANT value = textVariant(path);
        const bool accepted = callback(&value) != 0;
        clearVariant(&value);
        return accepted;
    };
}

} // namespace

QOR_EXPORT_FN(int32_t, BrowseForFolderEx, (QORBROWSEFOLDERPARAMS *params))
{
    if (!params)
        return 0;
    return guarded(int32_t(0), [&] {
        TBrowseFolderParams p = browseParams(params->caption, params->title, params->statusText, params->okCaption,
                                             params->cancelCaption, params->newFolderCaption, params->newFolderButton,
                                             params->checkSelection, params->flags);
        p.callback = browseCallback(params->callback);
        p.owner = ownerWidget(params->owner);
        const int length = BrowseForFolderEx(p);
        // The owner is written back whether or not a folder was picked, and becomes 0 when no
        // widget stands behind it.
        params->owner = p.owner ? win::HandleOf(p.owner) : 0;
        // Only a positive length replaces the folder; otherwise the caller's variant keeps its
        // content.
        if (length > 0) {
            clearVariant(&params->folder);
            params->folder = fromQVariant(p.folder);
        }
        return int32_t(length);
    });
}

QOR_EXPORT_FN(QORHRESULT, _BrowseForFolderEx, (QORBROWSEFOLDERPARAMSEX *params, int32_t *length))
{
    if (length)
        *length = 0;
    // A null structure is an error code here, where BrowseForFolderEx answers 0. The length has
    // been zeroed already.
    if (!params)
        return kUnexpected;
    try {
        ensureApplication();
        TBrowseFolderParams p = browseParams(params->caption, params->title, params->statusText, params->okCaption,
                                             params->cancelCaption, params->newFolderCaption, params->newFolderButton,
                                             params->checkSelection, params->flags);
        // The callback arrives as a number holding its address. An empty variant gives 0, thus a
        // null pointer, which browseCallback turns into no callback.
        p.callback = browseCallback(reinterpret_cast<QORBROWSECALLBACK>(
            params->callback.vt == QOR_VT_EMPTY ? 0 : intptr_t(toInteger(params->callback))));
        p.owner = ownerWidget(params->owner.vt == QOR_VT_EMPTY ? 0 : uint32_t(toInteger(params->owner)));
        const int found = BrowseForFolderEx(p);
        if (found > 0) {
            clearVariant(&params->folder);
            params->folder = fromQVariant(p.folder);
        }
        if (length)
            *length = found;
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

QOR_EXPORT_FN(int32_t, DeleteAllFiles, (QORVARIANT folder))
{
    return guarded(int32_t(0), [&] { return int32_t(DeleteAllFiles(textOf(folder))); });
}

QOR_EXPORT_FN(int16_t, DelTree, (QORVARIANT path))
{
    return guarded(int16_t(0), [&] { return vbool(DelTree(textOf(path))); });
}

QOR_EXPORT_FN(int32_t, CountFileInProcess, (QORVARIANT file))
{
    return guarded(int32_t(0), [&] { return int32_t(CountFileInProcess(textOf(file))); });
}

QOR_EXPORT_FN(int16_t, ExeIs64, (QORVARIANT file))
{
    return guarded(int16_t(0), [&] { return vbool(ExeIs64(textOf(file))); });
}

QOR_EXPORT_FN(int16_t, IsDirectoryEmpty, (QORVARIANT folder))
{
    return guarded(int16_t(0), [&] { return vbool(IsDirectoryEmpty(textOf(folder))); });
}

QOR_EXPORT_FN(int16_t, IsDirectory, (QORVARIANT path))
{
    return guarded(int16_t(0), [&] { return vbool(IsDirectory(textOf(path))); });
}

// splitCommand parts the parameters at spaces and keeps double-quoted pieces together: /a "My
// File.txt" becomes the two arguments /a and My File.txt.
QOR_EXPORT_FN(QORHRESULT, _ShellExecute,
              (QORVARIANT owner, QORBSTR operation, QORBSTR file, QORBSTR parameters, QORBSTR directory,
               int32_t showCommand, QORVARIANT *result))
{
    return safecall(result, [&] {
        // The parameters are one command-line text; they reach the program as its arguments,
        // never through a shell.
        const int answer = win::ShellExecute(ownerWidget(uint32_t(toInteger(owner))), fromBstr(operation),
                                             fromBstr(file), QProcess::splitCommand(fromBstr(parameters)),
                                             fromBstr(directory), showCommand);
        // The answer of the start goes into result, while the returned code tells only whether the
        // call got through without an exception. A caller has to look at both.
        if (result)
            setSigned(result, answer);
    });
}

QOR_EXPORT_FN(int16_t, ForceDirectories, (QORVARIANT path))
{
    return guarded(int16_t(0), [&] { return vbool(ForceDirectories(textOf(path))); });
}

// followLink is compared with 0, so both 1 and Basic's true, -1, switch it on.
QOR_EXPORT_FN(int16_t, DirectoryExists, (QORVARIANT path, int16_t followLink))
{
    return guarded(int16_t(0), [&] { return vbool(DirectoryExists(textOf(path), followLink != 0)); });
}

QOR_EXPORT_FN(int16_t, FileExists, (QORVARIANT path, int16_t followLink))
{
    return guarded(int16_t(0), [&] { return vbool(FileExists(textOf(path), followLink != 0)); });
}
