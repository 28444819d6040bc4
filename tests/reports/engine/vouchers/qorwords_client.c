/* A program of another vendor's kind: it knows nothing of the project but qorwords.h, loads the
 * library at run time and prints what one function answers, as UTF-8 on one line.
 *   qorwords_client LIBRARY VND AMOUNT SELECTOR [UNIT1 UNIT2 MUNIT2 SEP]
 *   qorwords_client LIBRARY USD|NUM2STR-VN|NUM2STR-EN|VIDU AMOUNT [UNIT1 UNIT2 MUNIT2 SEP]
 * Exit status 2 when the library or a function cannot be found. */
#include "reports/engine/vouchers/exports/qorwords.h"
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef char *(*vnd_fn)(double, int, const char *, const char *, int, int);
typedef char *(*usd_fn)(double, const char *, const char *, int, int);
typedef void (*free_fn)(char *);
typedef void (*reread_fn)(void);

static void *need(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol) {
        fprintf(stderr, "missing %s\n", name);
        exit(2);
    }
    return symbol;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s LIBRARY FUNCTION AMOUNT ...\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const char *function = argv[2];
    const double amount = atof(argv[3]);
    const int isVnd = strcmp(function, "VND") == 0;
    const int first = isVnd ? 5 : 4; /* index of UNIT1 */
    const char *unit1 = argc > first ? argv[first] : NULL;
    const char *unit2 = argc > first + 1 ? argv[first + 1] : NULL;
    const int mUnit2 = argc > first + 2 ? atoi(argv[first + 2]) : 1;
    const int sep = argc > first + 3 ? atoi(argv[first + 3]) : 1;

    ((reread_fn)need(library, "IniReadFile"))();
    char *text = NULL;
    if (isVnd) {
        const int selector = argc > 4 ? atoi(argv[4]) : 3;
        text = ((vnd_fn)need(library, "VND"))(amount, selector, unit1, unit2, mUnit2, sep);
    } else if (strcmp(function, "USD") == 0) {
        text = ((usd_fn)need(library, "USD"))(amount, unit1, unit2, mUnit2, sep);
    } else if (strcmp(function, "NUM2STR-VN") == 0 || strcmp(function, "NUM2STR-EN") == 0) {
        const int lang = strcmp(function, "NUM2STR-VN") == 0 ? 1 : 2;
        text = ((vnd_fn)need(library, "Num2Str"))(amount, lang, unit1, unit2, mUnit2, sep);
    } else if (strcmp(function, "VIDU") == 0) {
        text = ((usd_fn)need(library, "Vidu"))(amount, unit1, unit2, mUnit2, sep);
    } else {
        fprintf(stderr, "unknown function %s\n", function);
        return 2;
    }
    printf("%s\n", text ? text : "(null)");
    ((free_fn)need(library, "QorWordsFree"))(text);
    dlclose(library);
    return 0;
}
