/* The picture window for macros and programs outside qorvelmar: a shared library, libqorpicture.so
 * beside the program, with a plain C interface. Texts and values travel as in qorutil.h (a text
 * is a BSTR in a QORVARIANT; a spreadsheet object is a QOROBJECT, such as a range that
 * libqorutil.so hands out). Call from the thread that runs the program's windows; in a program
 * without windows the library makes its own application object on first use. */
#ifndef QORPICTURE_H
#define QORPICTURE_H

#include "util/exports/qorutil_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the one picture window with the picture a text names (a file or a web address); answers
 * the window's number (the same window every time until it is closed for good). shape: the
 * spreadsheet object the picture belongs to, or NULL: a cell range is kept as the picture's cell,
 * any other object (a shape) with its top-left cell; the window holds a reference of its own to
 * each until it is given another or closed for good. */
uint32_t ShowPictureForm(QOROBJECT *shape, QORVARIANT fullname);
/* Hides the window, or with free 1 closes it for good; nothing without a window. */
void ClosePictureForm(uint8_t free);
/* The click handler a shape of a macro workbook names: it does nothing. */
void DoClickOnQor_PIC(void);

#ifdef __cplusplus
}
#endif

#endif
