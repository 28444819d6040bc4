/* The utility functions for macros and programs outside qorvelmar: a shared library with a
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

#include "qorutil_types.h"

#ifdef __cplusplus
extern "C" {
#endif

QORBSTR QorSysAllocString(const uint16_t *text);       /* NULL gives NULL */
QORBSTR QorSysAllocStringLen(const uint16_t *text, uint32_t length);
void QorSysFreeString(QORBSTR text);                  /* NULL is allowed */
uint32_t QorSysStringLen(QORBSTR text);               /* in characters */
void QorVariantClear(QORVARIANT *value);   /* frees a BSTR or releases an object it holds; then empty */
void QorObjectRelease(QOROBJECT *object);   /* NULL is allowed */
char *QorTextAlloc(const char *text);       /* 8-bit texts the library hands out */
void QorTextFree(char *text);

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
/* Point lists (a text of "|x,y|" points, or a file of such lines): the highest index read (-1 for an
 * empty text, or an empty name that cannot be opened); as many points as capacity allows go to
 * x and y (either may be NULL). */
int32_t GetPointFromStr(QORVARIANT text, int32_t *x, int32_t *y, int32_t capacity);
int32_t GetPointFromFile(QORVARIANT file, int32_t *x, int32_t *y, int32_t capacity);
/* The region of a point file or text (0 when none); free it with _DeleteObject. */
uint32_t CreateRgn(QORVARIANT points, uint8_t lines);
/* The pixel skin; preset "G4" (any case) also cuts its rectangles; NULL for none. */
void SetWinSkin(uint32_t window, QORVARIANT points, const char *preset);
/* With flag 1 the window starts moving with the mouse, as from its caption. */
void DragForm_(uint32_t window, uint8_t flag);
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

/* ---- Folders, numbers, the main-thread queue ---- */
/* 8-bit file names and captions are UTF-8, as the system's own names are. */
QORHRESULT RegisterDLL(const char *file);     /* calls DllRegisterServer; E_FAIL (0x80004005) on any failure */
QORHRESULT UnRegisterDLL(const char *file);   /* calls DllUnregisterServer */
QORVARIANT GetRoamingAllUsersAppDataPath(void);
QORVARIANT GetRoamingUserAppDataPath(void);
QORVARIANT GetUserPath(int32_t csidl);
QORVARIANT GetPathForWrite(void);
int32_t CheckSynchronize(void);               /* -1 when a queued main-thread call ran, else 0 */
QORHRESULT GetLastRowSafecall(QORBSTR cellAddress, int32_t *row);

/* ---- Network texts ---- */
QORVARIANT URLEncode(QORVARIANT text);
QORHRESULT URLEncodeSafecall(QORBSTR text, QORBSTR *encoded);   /* the caller frees the out text */
QORVARIANT URLDecode(QORVARIANT text);
QORHRESULT URLDecodeSafecall(QORBSTR text, QORBSTR *decoded);
int32_t InternetConnectedState(void);
QORHRESULT InternetConnectedStateSafecall(int16_t *connected);
QORHRESULT InternetToDateTimeSafecall(QORBSTR text, QORVARIANT *date);

/* ---- Files, folders, the shell ---- */

QORVARIANT GetShortPath(QORVARIANT path);
QORBSTR GetPathTemp(void);
QORHRESULT GetPathTempSafeCall(QORBSTR *folder);
QORBSTR GetFileTemp(QORBSTR extension);
QORHRESULT GetFileTempSafeCall(QORBSTR extension, QORBSTR *name);
int16_t BrowseForFolder(QORVARIANT title, QORVARIANT *folder, uint32_t owner, uint8_t newFolderButton);
QORHRESULT _BrowseForFolder(QORBSTR *folder, QORBSTR title, QORVARIANT owner, uint8_t newFolderButton, int16_t *chosen);
int32_t BrowseForFolderEx(QORBROWSEFOLDERPARAMS *params);
QORHRESULT _BrowseForFolderEx(QORBROWSEFOLDERPARAMSEX *params, int32_t *length);
int32_t DeleteAllFiles(QORVARIANT folder);
int16_t DelTree(QORVARIANT path);
int32_t CountFileInProcess(QORVARIANT file);
int16_t ExeIs64(QORVARIANT file);
int16_t IsDirectoryEmpty(QORVARIANT folder);
int16_t IsDirectory(QORVARIANT path);
QORHRESULT _ShellExecute(QORVARIANT owner, QORBSTR operation, QORBSTR file, QORBSTR parameters, QORBSTR directory,
                         int32_t showCommand, QORVARIANT *result);
int16_t ForceDirectories(QORVARIANT path);
int16_t DirectoryExists(QORVARIANT path, int16_t followLink);
int16_t FileExists(QORVARIANT path, int16_t followLink);

/* ---- The stored server settings ---- */
void SetServer(QORVARIANT server, QORVARIANT userId, QORVARIANT password, uint8_t windowsAuth, QORVARIANT database);
QORVARIANT GetServer(void);
QORVARIANT GetSvrUserID(void);
QORVARIANT GetSvrPass(void);
uint8_t IsAuthSvrWinNT(void);

/* ---- Late binding ---- */
uint8_t ObjectHasMethod(QOROBJECT *object, QORVARIANT name, int32_t *code);
/* The text stays valid until the thread's next call of MyTypeName. */
const uint16_t *MyTypeName(const QORVARIANT *value, int16_t style);


/* ---- Message boxes ---- */
int32_t MsgBoxW2(QORVARIANT prompt, int32_t uType, QORVARIANT title, int32_t window);
int32_t MsgBoxW(QORVARIANT prompt, uint32_t uType, QORVARIANT title, uint8_t inputType, int32_t foreColor,
                int32_t backColor, uint32_t font);
QORHRESULT _MsgBoxW(QORBSTR prompt, uint32_t uType, QORBSTR title, uint8_t inputType, int32_t foreColor,
                    int32_t backColor, uint32_t font, int32_t *result);
int32_t MsgBoxTimer(QORMSGTIMERSTRUCT *timer, QORVARIANT prompt, uint32_t uType, QORVARIANT title, uint8_t inputType,
                    int32_t foreColor, int32_t backColor, uint32_t font);
QORHRESULT _MsgBoxTimer(QORMSGTIMERSTRUCT *timer, QORBSTR prompt, uint32_t uType, QORBSTR title, uint8_t inputType,
                        int32_t foreColor, int32_t backColor, uint32_t font, int32_t *result);
int32_t MsgBoxEx(QORVARIANT prompt, uint32_t uType, QORVARIANT title);
QORHRESULT _MsgBoxParams(QORBSTR prompt, uint32_t uType, QORBSTR title, QORMSGBOXPARAMSVBA *params, int32_t *result);
void ShowMe(void);
void StartHookMsgBox(int32_t inputType, uint8_t english, int32_t foreColor, int32_t backColor, uint32_t font);
void StartHookMsgBoxEx(QORMSGBOXPARAMS *params);
void StopHookMsgBox(void);
int32_t GetInputType(void);
int32_t ChangeMsgIcon(QORVARIANT icon, uint32_t box);

/* ---- The Unicode input box ---- */
void StartHookInputBox(QORINPUTBOXPARAMSVBA *params, uint8_t inputType, int16_t isVBA);
QORVARIANT StopHookInputBox(void);
uint32_t CreateEditUni(uint32_t parent, int32_t left, int32_t top, int32_t right, int32_t bottom, const uint16_t *text);
int32_t SetCtrlTextW(uint32_t dialog, int32_t id, const uint16_t *text);

/* ---- Windows of office programs, the taskbar and user forms (0 when none) ---- */
uint32_t FindHwnd(uint32_t start, const uint16_t *classPart, const uint16_t *captionPart /* NULL: any */);
uint32_t GetHwndXLS(void);
uint32_t GetHwndXLS2(QORVARIANT app);
uint32_t GetHwndInEXCEL2(QORVARIANT app, QORVARIANT caption);
uint32_t GetHwndInWord(QORVARIANT app, QORVARIANT what);
uint32_t GetHwndInAccess(QORVARIANT app, QORVARIANT what);
uint32_t GetHwndInPPT(QORVARIANT app, QORVARIANT what);
uint32_t GetHwndTaskPane(QORVARIANT app, QORVARIANT caption);
uint32_t GetHwndTaskPaneClient(uint32_t pane, QORVARIANT caption, int32_t version);
uint32_t GetHwndInXLS(const char *classPart, const char *captionPart, uint32_t mainWindow);
uint32_t GetHwndStatusXLS(QORVARIANT app);
uint32_t GetHwndStatusWord(QORVARIANT app);
uint32_t GetHwndStatusAccess(QORVARIANT app);
uint32_t GetHwndStatusPPT(QORVARIANT app);
uint32_t GetHwndAppStatus(QORVARIANT app);
uint32_t GetHwndShellTraybar(void);
uint32_t GetHwndTraybar(void);
uint32_t GetHwndTrayIcon(void);
uint32_t GetHwndTrayClock(void);
uint32_t GetHwndFml(void);
uint32_t GetHwndMenubar(void);
uint32_t GetHwnd(const char *caption, uint8_t xFrame);
uint32_t GetHwndW(QORVARIANT caption, int32_t xFrame);
QORHRESULT _GetHwnd(QORVARIANT target, int32_t xFrame, QORVARIANT *window);
QORHRESULT _GetHwndWhenChoose(QORVARIANT target, int32_t selector, QORVARIANT *window);

/* ---- Button captions and fonts ---- */
void DefButton(uint8_t english, uint8_t reset);
void RestoreButtonText(uint8_t english);
void SaveButtons(void);
void RestoreButtons(void);
void SetButtonText(uint32_t index, QORVARIANT text);
void SetButtonTextExt(QORVARIANT t1, QORVARIANT t2, QORVARIANT t3, QORVARIANT t4, QORVARIANT t5, QORVARIANT t6,
                      QORVARIANT t7, QORVARIANT t8, QORVARIANT t9, QORVARIANT t10, QORVARIANT t11, QORVARIANT t12,
                      QORVARIANT t13);
int32_t SetButtonTextArr(QORVARIANT *texts);
QORVARIANT GetButtonText(uint32_t index, int16_t builtInEnglish);
QORHRESULT _SetButtonText(uint32_t index, QORBSTR text);
QORHRESULT _SaveButtons(void);
QORHRESULT _RestoreButtons(void);
QORHRESULT _GetButtonText(uint32_t index, int16_t builtInEnglish, QORBSTR *text);
uint32_t CreateHFont(uint32_t deviceContext);
uint32_t CreateFontEx(uint32_t window, const char *face, uint8_t size, int16_t bold, int16_t italic, int16_t underline,
                      int16_t strike);

/* ---- Vietnamese encodings (8-bit texts travel one byte a character) ---- */
QORVARIANT Tcvn3ToUnicode(QORVARIANT text);
QORVARIANT UNC(QORVARIANT text);
QORVARIANT UnicodeToTCVN3(QORVARIANT text);
QORVARIANT VniToUnicode(QORVARIANT text);
QORVARIANT UnicodeToVni(QORVARIANT text);
QORVARIANT Tcvn3ToVNI(QORVARIANT text);
QORVARIANT VniToTcvn3(QORVARIANT text);
QORVARIANT ConvertStr(QORVARIANT text, int32_t mode);
QORHRESULT _ConvertStr(QORBSTR text, int32_t mode, QORBSTR *result);
/* The system's 8-bit code page; the caller frees the result with QorTextFree. */
char *WtoA(const uint16_t *text);
/* The caller frees the result with QorSysFreeString. */
QORBSTR AtoW(const char *text);

/* ---- Spreadsheet SQL: connections and recordsets ---- */
/* Where the program's own functions raise an error, these give none (no error crosses into C);
 * the Safecall forms answer it as a failure HRESULT. */
void SetExcelHDR(uint8_t flag);
uint8_t GetExcelHDR(void);
QOROBJECT *GetConnXLS(QORVARIANT file, uint8_t raiseError);
QOROBJECT *GetConnMDB(QORVARIANT file, QORVARIANT password, uint8_t raiseError);
QOROBJECT *GetConnDBF(const uint16_t *folder, uint8_t raiseError);
QOROBJECT *GetConnSQL(QORVARIANT server, QORVARIANT database, QORVARIANT userId, QORVARIANT password, uint8_t trusted,
                      uint8_t raiseError);
QORVARIANT GetConnDB(QORVARIANT source, QORVARIANT password, uint8_t raiseError);
QORHRESULT GetConnDBSafecall(QORVARIANT source, QORVARIANT password, uint8_t raiseError, QORVARIANT *result);
int32_t GetConnDB2(QORVARIANT source, QOROBJECT **connection, QORVARIANT password, uint8_t raiseError);
QORVARIANT GetConnDB3(QORVARIANT source, uint8_t raiseError);
uint8_t _OpenDatabase(QORVARIANT source, QORVARIANT password);
void _CloseDatabase(void);
QORVARIANT GetRS(QORVARIANT sql, QORVARIANT connection, int32_t options, int32_t lockType, int32_t cursorType,
                 uint8_t raiseError);
QORHRESULT GetRSSafecall(QORVARIANT sql, QORVARIANT connection, int32_t options, int32_t lockType, int32_t cursorType,
                         uint8_t raiseError, QORVARIANT *result);
int32_t CountRecordsetRows(QOROBJECT *recordset);

/* ---- Spreadsheet SQL: results into worksheets ---- */
/* target: a range; on success it is released and replaced by the whole result range. */
int32_t RunSqlA(QOROBJECT **target, QORVARIANT sql, QORVARIANT connection, QORVARIANT name, int16_t header);
/* useParameters: the query stays with its range and runs again when a cell it names changes. */
int32_t RunSqlW(QOROBJECT **target, QORVARIANT sql, QORVARIANT connection, QORVARIANT name, int16_t header,
                uint8_t useParameters);
void CreateName(QORVARIANT owner, QORVARIANT name, QORVARIANT refersTo);
void DeleleName(QORVARIANT owner, QORVARIANT name);
void CreateAutoNames(QOROBJECT *range, QORVARIANT names, QORVARIANT prefix, QORVARIANT columnPrefix, int16_t header);
uint8_t StrIsExcelName(QORVARIANT text);
/* The SQL with its VALUESTOCOLUMNS, VTC and FIELDIF calls translated for the connection (a
 * connection object, or empty). */
QORVARIANT ConvertToSql(QORVARIANT sql, QORVARIANT connection);
/* host: a range, worksheet or workbook object. The SQL with its RANGE calls replaced by the
 * cells' values (evaluate 1) or formula pieces; empty when a call names no cell. */
QORVARIANT ConvertRangeFunc(QORVARIANT host, QORVARIANT sql, uint8_t evaluate, uint16_t kind);
/* Each RANGE call of *sql replaced by "?" (or its formula piece); *sql is freed and replaced.
 * As many references (BSTRs the caller frees) and parameter types (9 date, 2 number, -8 text)
 * as capacity allows are written. Answers the number of calls. */
int32_t GetRangeFromSql(QORVARIANT host, uint16_t kind, QORBSTR *sql, QORBSTR *references, int32_t *types,
                        int32_t capacity, uint8_t asFormula);

/* The workbooks the functions above work on: a file opened into memory (a new empty workbook
 * when the file does not exist), its sheets and ranges, a cell read or written, and the book
 * saved. Answers 0 on success, E_UNEXPECTED when anything failed. */
QORHRESULT QorWorkbookOpen(const char *file, QOROBJECT **workbook);
QORHRESULT QorWorkbookSave(QOROBJECT *workbook, const char *file);
QORHRESULT QorWorkbookSheet(QOROBJECT *workbook, const char *sheet, QOROBJECT **worksheet); /* added when missing */
QORHRESULT QorWorkbookRange(QOROBJECT *workbook, const char *reference, QOROBJECT **range);   /* "Sheet1!B2:C3" */
QORHRESULT QorRangeAddress(QOROBJECT *range, QORBSTR *address);
QORHRESULT QorRangeValue(QOROBJECT *range, int32_t row, int32_t column, QORVARIANT *value);
QORHRESULT QorRangeSetValue(QOROBJECT *range, int32_t row, int32_t column, QORVARIANT value);
/* The reference a defined name of the book stands for (empty when none). */
QORHRESULT QorWorkbookName(QOROBJECT *workbook, const char *name, const char *sheet, QORBSTR *refersTo);

#ifdef __cplusplus
}
#endif

#endif
