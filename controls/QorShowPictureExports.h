/* The picture window's functions that the program qorvelmar exports itself, for the macros and
 * add-ins that run inside it (the library qorutil has no windows of the program's own). Texts
 * and values travel as in qorutil.h. */
#ifndef QORSHOWPICTUREEXPORTS_H
#define QORSHOWPICTUREEXPORTS_H

#include "util/exports/qorutil_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the one picture window with the picture a text names (a file or a web address); answers
 * the window's number. shape: the spreadsheet shape the picture came from, or NULL; the window
 * shows the named picture either way. */
uint32_t ShowPictureForm(QOROBJECT *shape, QORVARIANT fullname);
/* Hides the window, or with free 1 closes it for good; nothing without a window. */
void ClosePictureForm(uint8_t free);
/* The click handler a shape of a macro workbook names: it does nothing. */
void DoClickOnQor_PIC(void);

#ifdef __cplusplus
}
#endif

#endif
