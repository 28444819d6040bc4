/* Amounts in words for programs outside qorvelmar: a shared library with a plain C interface.
 * Texts go in and come out as UTF-8 (an 8-bit TCVN3 or VNI result is its bytes, each written as
 * the UTF-8 of the character with that code). Every returned text is the caller's, to be freed
 * with QorWordsFree. A NULL unit is the same as an empty one: the settings' unit names apply.
 * The settings file "pelmox.ini" is read from the library's folder on first use and again by
 * IniReadFile. All functions may be called from any thread. */
#ifndef QORWORDS_H
#define QORWORDS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The amount in Vietnamese words; selector 1 TCVN3, 2 VNI, 3 Unicode. */
char *VND(double amount, int selector, const char *unit1, const char *unit2, int mUnit2, int sep);
/* The amount in English words. */
char *USD(double amount, const char *unit1, const char *unit2, int mUnit2, int sep);
/* lang 1: VND in Unicode; any other: USD. */
char *Num2Str(double amount, int lang, const char *unit1, const char *unit2, int mUnit2, int sep);
/* A sample: the amount, unit1, unit2 and mUnit2 as one text. */
char *Vidu(double amount, const char *unit1, const char *unit2, int mUnit2, int sep);
/* Rereads the settings file. */
void IniReadFile(void);
/* Frees a text returned by the functions above; NULL is allowed. */
void QorWordsFree(char *text);

#ifdef __cplusplus
}
#endif

#endif
