// The C face of the Vietnamese text encodings.
#include "util/exports/ExportValues.h"

#include "util/QorVietnamese.h"

using namespace qorexp;

namespace {

// A text in, a text out: the result starts as the empty text, and a value that cannot be read
// as text leaves it so.
template <typename Convert>
QORVARIANT converted(const QORVARIANT &text, Convert convert)
{
    // Reading the variant happens inside the lambda too, so a failure there is caught just like
    // one in the conversion itself.
    return guarded(textVariant(QString()), [&] { return textVariant(convert(toQVariant(text))); });
}

} // namespace

// The lambda's QVariant argument selects the program's own function of this name; passing the
// QORVARIANT on would name this export again.
QOR_EXPORT_FN(QORVARIANT, Tcvn3ToUnicode, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return Tcvn3ToUnicode(t); }); }
QOR_EXPORT_FN(QORVARIANT, UNC, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return UNC(t); }); }
QOR_EXPORT_FN(QORVARIANT, UnicodeToTCVN3, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return UnicodeToTCVN3(t); }); }
QOR_EXPORT_FN(QORVARIANT, VniToUnicode, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return VniToUnicode(t); }); }
QOR_EXPORT_FN(QORVARIANT, UnicodeToVni, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return UnicodeToVni(t); }); }
QOR_EXPORT_FN(QORVARIANT, Tcvn3ToVNI, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return Tcvn3ToVNI(t); }); }
QOR_EXPORT_FN(QORVARIANT, VniToTcvn3, (QORVARIANT text)) { return converted(text, [](const QVariant &t) { return VniToTcvn3(t); }); }

QOR_EXPORT_FN(QORVARIANT, ConvertStr, (QORVARIANT text, int32_t mode))
{
    // The mode goes on unchanged; no range is checked here.
    return converted(text, [mode](const QVariant &t) { return ConvertStr(t, mode); });
}

QOR_EXPORT_FN(QORHRESULT, _ConvertStr, (QORBSTR text, int32_t mode, QORBSTR *result))
{
    // Emptied before anything can fail, so a caller who sees an error never finds a stale pointer.
    // The old value is overwritten, not freed.
    if (result)
        *result = nullptr;
    try {
        const QString out = ConvertStr(fromBstr(text), mode);
        // The BSTR is made only when there is a place for it, since nobody could free it
        // otherwise. Without one the conversion still runs and its success or failure is answered.
        if (result)
            *result = toBstr(out);
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

QOR_EXPORT_FN(char *, WtoA, (const uint16_t *text))
{
    return guarded(static_cast<char *>(nullptr), [&] { return toText(WtoA(fromWide(text))); });
}

QOR_EXPORT_FN(QORBSTR, AtoW, (const char *text))
{
    // NULL is read as the empty text, so it takes the same path as "".
    return guarded(QORBSTR(nullptr), [&] { return toBstr(AtoW(QByteArray(text ? text : ""))); });
}
