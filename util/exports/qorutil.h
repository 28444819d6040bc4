/* Window and icon functions for macros and programs outside qorvelmar: a shared library with a
 * plain C interface. Handles of windows, icons, fonts and regions are 32-bit numbers. Texts are
 * BSTRs: UTF-16 with a 32-bit byte length before the first character, made and freed with
 * QorSysAllocString and QorSysFreeString. A value of any kind travels as a 16-byte QORVARIANT.
 * The functions whose names begin with "_" answer an HRESULT: 0 on success, their value through
 * the last argument (emptied first), and E_UNEXPECTED (0x8000FFFF) when anything failed inside;
 * no error reaches the caller. A window argument given as a variant holding a text names a
 * macro user form by its caption; any other variant is read as the window's number.
 * All functions must be called from the thread that runs the program's windows; in a program
 * without windows the library makes its own application object on first use. */
#ifndef QORUTIL_H
#define QORUTIL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t *QORBSTR;
typedef int32_t QORHRESULT;

enum {
    QOR_VT_EMPTY = 0, QOR_VT_I2 = 2, QOR_VT_I4 = 3, QOR_VT_R8 = 5, QOR_VT_BSTR = 8,
    QOR_VT_BOOL = 11, QOR_VT_UI4 = 19, QOR_VT_I8 = 20
};

typedef struct QORVARIANT {
    uint16_t vt;
    uint16_t reserved1, reserved2, reserved3;
    union {
        int16_t iVal;
        int16_t boolVal; /* -1 true, 0 false */
        int32_t lVal;
        uint32_t ulVal;
        int64_t llVal;
        double dblVal;
        QORBSTR bstrVal;
    } value;
} QORVARIANT;

QORBSTR QorSysAllocString(const uint16_t *text);       /* NULL gives NULL */
QORBSTR QorSysAllocStringLen(const uint16_t *text, uint32_t length);
void QorSysFreeString(QORBSTR text);                  /* NULL is allowed */
uint32_t QorSysStringLen(QORBSTR text);               /* in characters */
void QorVariantClear(QORVARIANT *value);              /* frees a BSTR it holds; then empty */

/* Thin wrappers for macros. */
QORHRESULT _Sleep(int32_t milliseconds);
QORHRESULT _ExtractIcon(QORVARIANT module, QORBSTR file, int32_t index, QORVARIANT *icon);
QORHRESULT _ExtractIconEx(QORBSTR file, int32_t index, uint32_t *large, uint32_t *small, uint32_t count,
                          QORVARIANT *found);
QORHRESULT _DragForm(QORVARIANT window, int32_t flag);
QORHRESULT _SetWinSkinEx(QORVARIANT window, QORBSTR points, int32_t lines);
QORHRESULT _SetFormNoCaption(QORVARIANT window, int32_t caption);
QORHRESULT _SetTextUnicode(QORVARIANT window, QORBSTR text, QORVARIANT *windowOut);
QORHRESULT _SendMessage(QORVARIANT window, int32_t message, QORVARIANT wParam, QORVARIANT lParam,
                        QORVARIANT *result);
QORHRESULT _SetWindowLong(QORVARIANT window, int32_t index, QORVARIANT value, QORVARIANT *previous);
QORHRESULT _GetWindowLong(QORVARIANT window, int32_t index, QORVARIANT *value);
QORHRESULT _CreatehFont(QORBSTR face, uint8_t size, int16_t bold, int16_t italic, int16_t underline,
                        int16_t strike, QORVARIANT *font);
QORHRESULT _DeleteObject(QORVARIANT object, QORVARIANT *deleted);
QORHRESULT _GetSysDir(QORVARIANT *folder);
QORHRESULT _FindWindowEx(QORVARIANT parent, QORVARIANT after, QORBSTR className, QORBSTR windowText,
                         QORVARIANT *window);
QORHRESULT _FindWindow(QORBSTR className, QORBSTR windowText, QORVARIANT *window);
/* No HRESULT: the handle found (0 when none) goes to window. */
void _FindHwnd(QORVARIANT *start, QORBSTR classPart, QORBSTR captionPart, QORVARIANT *window);
QORHRESULT _DirectoryExists(QORBSTR folder, int16_t *exists);
QORHRESULT _FileExists(QORBSTR file, int16_t *exists);
QORHRESULT _DestroyIcon(QORVARIANT icon, int32_t *destroyed);
QORHRESULT _GetFuncPtr(QORVARIANT function, QORVARIANT *value);

int32_t PixelsPerInch(uint32_t window);
int32_t GetHiWord(int32_t value);   /* the low 16 bits */
int32_t GetLoWord(int32_t value);   /* the high 16 bits */
int32_t IntegersToLong(int32_t low, int32_t high);
intptr_t GetFuncPtr(void *address);

/* Region skins and styles. */
void SetWinSkinEx(uint32_t window, QORVARIANT points, int32_t lines);
int32_t SetFormNoCaption(uint32_t window, int32_t caption);
int32_t WindowStyle(uint32_t window, int32_t style, uint8_t set);

/* The interface fonts. */
int16_t SaveFontSys(int32_t unused);
int32_t RestoreFontSys(uint32_t window);
/* oldFace receives a BSTR the caller frees. */
int32_t ChangeFont(const uint16_t *face, QORBSTR *oldFace, uint32_t window);

/* Icons of a file's type; the caller destroys the handles (_DestroyIcon). */
int32_t GetAssociatedIcon(QORBSTR file, uint32_t *large, uint32_t *small);
QORHRESULT _GetAssociatedIcon(QORBSTR file, QORVARIANT *large, QORVARIANT *small, int32_t *count);

#ifdef __cplusplus
}
#endif

#endif
