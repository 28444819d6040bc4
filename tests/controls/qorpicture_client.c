/* A program of another vendor's kind: it knows nothing of the project but qorpicture.h and
 * qorutil.h, loads both libraries at run time, calls the picture window's functions and prints
 * one line for each answer.
 *   qorpicture_client PICTURE_LIBRARY UTIL_LIBRARY PICTURE_FILE NEW_WORKBOOK_FILE
 * The file names are ASCII. Exit status 2 when a library or a function cannot be found. */
#include "controls/exports/qorpicture.h"
#include "util/exports/qorutil.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint32_t (*show_fn)(QOROBJECT *, QORVARIANT);
typedef void (*close_fn)(uint8_t);
typedef void (*click_fn)(void);
typedef QORBSTR (*alloc_fn)(const uint16_t *, uint32_t);
typedef void (*free_fn)(QORBSTR);
typedef QORHRESULT (*open_fn)(const char *, QOROBJECT **);
typedef QORHRESULT (*range_fn)(QOROBJECT *, const char *, QOROBJECT **);
typedef void (*release_fn)(QOROBJECT *);

static void *need(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "missing %s\n", name);
        exit(2);
    }
    return symbol;
}

static void *load(const char *file)
{
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        exit(2);
    }
    return library;
}

int main(int argc, char **argv)
{
    if (argc < 5) {
        fprintf(stderr, "usage: %s PICTURE_LIBRARY UTIL_LIBRARY PICTURE_FILE NEW_WORKBOOK_FILE\n", argv[0]);
        return 2;
    }
    void *pictures = load(argv[1]);
    void *util = load(argv[2]);
    show_fn show = (show_fn)need(pictures, "ShowPictureForm");
    close_fn closeWindow = (close_fn)need(pictures, "ClosePictureForm");
    click_fn click = (click_fn)need(pictures, "DoClickOnQor_PIC");
    alloc_fn allocText = (alloc_fn)need(util, "QorSysAllocStringLen");
    free_fn freeText = (free_fn)need(util, "QorSysFreeString");
    open_fn openBook = (open_fn)need(util, "QorWorkbookOpen");
    range_fn bookRange = (range_fn)need(util, "QorWorkbookRange");
    release_fn release = (release_fn)need(util, "QorObjectRelease");

    uint16_t wide[4096];
    uint32_t length = (uint32_t)strlen(argv[3]);
    if (length >= sizeof wide / sizeof wide[0])
        return 2;
    for (uint32_t i = 0; i < length; ++i)
        wide[i] = (unsigned char)argv[3][i];
    QORVARIANT name;
    memset(&name, 0, sizeof name);
    name.vt = QOR_VT_BSTR;
    name.value.bstrVal = allocText(wide, length);

    const uint32_t window = show(NULL, name);
    printf("show %s\n", window ? "window" : "none");
    printf("again %s\n", show(NULL, name) == window ? "same" : "other");
    closeWindow(0);
    printf("hidden\n");

    /* No text, a null text: the one window, with nothing in it. */
    QORVARIANT empty;
    memset(&empty, 0, sizeof empty);
    printf("empty %s\n", show(NULL, empty) == window ? "same" : "other");
    QORVARIANT nullText = empty;
    nullText.vt = QOR_VT_BSTR;
    printf("null text %s\n", show(NULL, nullText) == window ? "same" : "other");

    /* The picture of a cell: the window keeps its own reference to the range, which outlives the
     * caller's. */
    QOROBJECT *book = NULL;
    QOROBJECT *cell = NULL;
    if (openBook(argv[4], &book) != 0 || bookRange(book, "Sheet1!B2", &cell) != 0) {
        fprintf(stderr, "no range\n");
        return 2;
    }
    printf("cell %s\n", show(cell, name) == window ? "same" : "other");
    release(cell);
    release(book);

    click();
    printf("clicked\n");
    closeWindow(1);
    printf("closed\n");
    closeWindow(1); /* no window: nothing */
    const uint32_t fresh = show(NULL, name);
    printf("reopened %s\n", fresh ? "window" : "none");
    closeWindow(1);
    freeText(name.value.bstrVal);
    printf("done\n");
    return 0;
}
