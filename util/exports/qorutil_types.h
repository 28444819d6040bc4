/* The value types of libqorutil's C interface (qorutil.h). */
#ifndef QORUTIL_TYPES_H
#define QORUTIL_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t *QORBSTR;
typedef int32_t QORHRESULT;

enum {
    QOR_VT_EMPTY = 0, QOR_VT_NULL = 1, QOR_VT_I2 = 2, QOR_VT_I4 = 3, QOR_VT_R8 = 5, QOR_VT_DATE = 7,
    QOR_VT_BSTR = 8, QOR_VT_DISPATCH = 9, QOR_VT_ERROR = 10, QOR_VT_BOOL = 11, QOR_VT_VARIANT = 12, QOR_VT_UI4 = 19,
    QOR_VT_I8 = 20, QOR_VT_ARRAY = 0x2000
};

/* An object of the library (a connection, a recordset, a workbook, a worksheet, a range). It
 * counts its references: whoever is handed one releases it with QorObjectRelease, or clears the
 * variant that holds it with QorVariantClear. */
typedef struct QOROBJECT QOROBJECT;
struct QORARRAY;

typedef struct QORVARIANT {
    uint16_t vt;
    uint16_t reserved1, reserved2, reserved3;
    union {
        int16_t iVal;
        int16_t boolVal; /* -1 true, 0 false */
        int32_t lVal;
        uint32_t ulVal;
        int64_t llVal;
        double dblVal;   /* QOR_VT_DATE: days since 30 December 1899, the time as the fraction */
        QORBSTR bstrVal;
        QOROBJECT *pdispVal;
        struct QORARRAY *parray; /* QOR_VT_ARRAY | QOR_VT_VARIANT */
    } value;
} QORVARIANT;

/* A one-dimensional array of variants, as the caller lays it out; the library only reads it. */
typedef struct QORARRAY {
    uint32_t count;
    int32_t lowerBound;
    QORVARIANT *items;
} QORARRAY;


/* The records of the folder picker, the message boxes and the input box. */
/* A folder picker's record. Each text is used when its variant holds a BSTR; the chosen folder
 * comes back in folder as a BSTR the caller clears. */
typedef int16_t (*QORBROWSECALLBACK)(const QORVARIANT *path); /* -1: the folder may be chosen */

typedef struct QORBROWSEFOLDERPARAMS {
    QORVARIANT caption, title, statusText, okCaption, cancelCaption, newFolderCaption, folder;
    int16_t newFolderButton;
    int16_t checkSelection;
    int32_t flags;
    QORBROWSECALLBACK callback;
    uint32_t owner;
} QORBROWSEFOLDERPARAMS;

/* The exported twin's form: the callback and the owner as variants holding integers. */
typedef struct QORBROWSEFOLDERPARAMSEX {
    QORVARIANT caption, title, statusText, okCaption, cancelCaption, newFolderCaption, folder;
    int16_t newFolderButton;
    int16_t checkSelection;
    int32_t flags;
    QORVARIANT callback;
    QORVARIANT owner;
} QORBROWSEFOLDERPARAMSEX;

/* A message box's count-down and settings. */
typedef int32_t (*QORMSGTIMERPROC)(int32_t unused, uint32_t box, uint32_t timerId, int32_t duration, int32_t count);

typedef struct QORMSGTIMERSTRUCT {
    QORVARIANT DisableButton_IDs;   /* one control id, or an array of variants holding ids */
    int16_t bAddProgress;
    uint32_t hOwnerWindow;
    int32_t nDuration;
    int32_t nTimerCountDown;
    int32_t nInterval;
    uint32_t nExpireButtonClick_ID;
    uint32_t nDisplayOnButton_ID;
    QORMSGTIMERPROC lpFunc;
    int16_t bStopProgress;
} QORMSGTIMERSTRUCT;

typedef struct QORMSGBOXPARAMS {
    QORVARIANT Icon;
    int32_t BACKCOLOR;
    int32_t FORECOLOR;
    uint32_t hFontMsg;
    uint8_t InputType;
    QORMSGTIMERSTRUCT TimerStruct;
    uint32_t ParentHwnd;
    int32_t PosX, PosY;
} QORMSGBOXPARAMS;

/* The record macros lay out for _MsgBoxParams (variants at multiples of 8; the callback's
 * address as a variant holding an integer). */
typedef struct QORMSGBOXPARAMSVBA {
    int32_t backColor;          /* 0 */
    int32_t foreColor;          /* 4 */
    QORVARIANT font;            /* 8 */
    uint8_t inputType;          /* 24 */
    QORVARIANT disabledButtons; /* 32 */
    int16_t showProgress;       /* 48 */
    uint32_t owner;             /* 52 */
    int32_t duration;           /* 56 */
    int32_t countStart;         /* 60 */
    int32_t interval;           /* 64 */
    uint32_t expireClickId;     /* 68 */
    uint32_t displayOnButtonId; /* 72 */
    QORVARIANT callback;        /* 80 */
    int16_t stopProgress;       /* 96 */
    QORVARIANT icon;            /* 104 */
} QORMSGBOXPARAMSVBA;

/* The record macros pass to StartHookInputBox, with the password character and the callback as
 * addresses. */
typedef struct QORINPUTBOXPARAMSVBA {
    QORVARIANT okCaption, cancelCaption, button3Caption, disabledButtons;
    const uint16_t *passChar;   /* its first character hides what is typed; "*" asks for a circle */
    int32_t backColor;
    int32_t foreColor;
    uint32_t font;
    uint8_t centerV;
    uint8_t centerH;
    int32_t interval;
    int32_t duration;
    int32_t expireClickId;
    int32_t displayOnButtonId;
    QORMSGTIMERPROC callback;
    int32_t posX, posY;
    uint32_t refWindow;
} QORINPUTBOXPARAMSVBA;

#ifdef __cplusplus
}
#endif

#endif
