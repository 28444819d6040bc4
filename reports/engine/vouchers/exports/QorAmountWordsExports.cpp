// The C face of the amounts in words. Nothing thrown may cross into a C caller, so every entry
// answers "#VALUE" (or, for IniReadFile, keeps the settings it had) when something fails.
#include "reports/engine/vouchers/exports/qorwords.h"
#include "reports/engine/vouchers/QorAmountWords.h"
#include "reports/engine/vouchers/QorAmountWordsSettings.h"
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

// The C linkage keeps each name unmangled so that a C caller can find it, and the visibility
// attribute exports it even when the library is built with its symbols hidden.
#define QORWORDS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

QString fromUtf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// The copy is made with malloc because QorWordsFree releases it with free. The extra byte takes
// the zero that QByteArray keeps after its data: a text of 6 bytes takes 7. The caller gets NULL
// when malloc fails.
char *toCaller(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    char *copy = static_cast<char *>(std::malloc(size_t(utf8.size()) + 1));
    if (copy)
        std::memcpy(copy, utf8.constData(), size_t(utf8.size()) + 1);
    return copy;
}

// The settings file lives beside this library, wherever the program that loads it runs.
QString settingsFileBesideLibrary()
{
    Dl_info info{};
    // The address looked up is this function's own, so the name found is the library's file and
    // not the program's. A failed lookup gives an empty path.
    if (dladdr(reinterpret_cast<void *>(&settingsFileBesideLibrary), &info) == 0 || !info.dli_fname)
        return QString();
    return QDir(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()).filePath(AmountWordsFileName);
}

void readSettingsOnce()
{
    // The static's initialiser runs once even when threads arrive together, the others waiting for
    // it. If it throws, the static stays unset and the next call tries again.
    static const bool read = [] {
        IniReadFileFrom(settingsFileBesideLibrary());
        return true;
    }();
    (void)read;
}

template <typename Reading>
char *answer(Reading reading)
{
    try {
        readSettingsOnce();
        return toCaller(reading());
    } catch (...) {
        return toCaller(AmountWordsError);
    }
}

} // namespace

QORWORDS_EXPORT char *VND(double amount, int selector, const char *unit1, const char *unit2, int mUnit2, int sep)
{
    // The QString units select the C++ overload; this entry takes char pointers, so the call
    // cannot come back to itself.
    return answer([&] { return ::VND(amount, selector, fromUtf8(unit1), fromUtf8(unit2), mUnit2, sep != 0); });
}

QORWORDS_EXPORT char *USD(double amount, const char *unit1, const char *unit2, int mUnit2, int sep)
{
    return answer([&] { return ::USD(amount, fromUtf8(unit1), fromUtf8(unit2), mUnit2, sep != 0); });
}

QORWORDS_EXPORT char *Num2Str(double amount, int lang, const char *unit1, const char *unit2, int mUnit2, int sep)
{
    return answer([&] { return ::Num2Str(amount, lang, fromUtf8(unit1), fromUtf8(unit2), mUnit2, sep != 0); });
}

QORWORDS_EXPORT char *Vidu(double amount, const char *unit1, const char *unit2, int mUnit2, int sep)
{
    return answer([&] { return ::Vidu(amount, fromUtf8(unit1), fromUtf8(unit2), mUnit2, sep != 0); });
}

QORWORDS_EXPORT void IniReadFile(void)
{
    // This does not mark the first read as done: a words function called afterwards for the first
    // time reads the file once more.
    try {
        IniReadFileFrom(settingsFileBesideLibrary());
    } catch (...) {
    }
}

QORWORDS_EXPORT void QorWordsFree(char *text)
{
    std::free(text);
}
