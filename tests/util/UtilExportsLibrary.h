/*
 * Provides a test fixture that opens the library once per suite and wraps its string and variant
 * types in small helpers. The string helpers go through fn, which looks symbols up in the shared
 * handle, so none of them works before SetUpTestSuite has run.
 */
#pragma once
// libqorutil as a caller outside the program sees it: loaded with dlopen, every export reached
// through its C name.
#include "util/exports/qorutil_types.h"

#include <QString>

#include <dlfcn.h>
#include <gtest/gtest.h>

constexpr QORHRESULT Unexpected = QORHRESULT(0x8000FFFF);

class UtilExportsLibrary : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        library = dlopen(QORUTIL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
    }

    // F is a function type such as uint32_t(QORBSTR). The cast checks nothing, so F must agree
    // with the real signature of the export.
    template <typename F>
    static F *fn(const char *name)
    {
        void *symbol = dlsym(library, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F *>(symbol);
    }

    static QORBSTR bstr(const QString &text)
    {
        return fn<QORBSTR(const uint16_t *, uint32_t)>("QorSysAllocStringLen")(
            reinterpret_cast<const uint16_t *>(text.utf16()), uint32_t(text.size()));
    }

    static void freeBstr(QORBSTR text) { fn<void(QORBSTR)>("QorSysFreeString")(text); }

    // The length comes from the library, not from a terminator, so embedded NULs survive.
    static QString text(QORBSTR value)
    {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(value),
                                  fn<uint32_t(QORBSTR)>("QorSysStringLen")(value));
    }

    static QORVARIANT number(int64_t value)
    {
        QORVARIANT v{};
        v.vt = QOR_VT_I8;
        v.value.llVal = value;
        return v;
    }

    // Stores the pointer without copying, so the string must outlive the variant's use.
    static QORVARIANT textValue(QORBSTR value)
    {
        QORVARIANT v{};
        v.vt = QOR_VT_BSTR;
        v.value.bstrVal = value;
        return v;
    }

    static inline void *library = nullptr;
};
