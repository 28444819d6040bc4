#pragma once
// Numbers in files and SQL are written with '.', whatever the desktop's locale. The C library
// formats and reads numbers by LC_NUMERIC, which a desktop in Vietnamese sets to the decimal
// comma (and the application object copies the desktop's locale in when it is made); a writer
// whose library prints numbers with printf would then write "3,5" into a workbook.

namespace qor {

// Sets the process's LC_NUMERIC to "C". Call it once the application object is made: making
// it sets the C library's locale from the desktop.
void KeepCNumbers();

// For as long as it lives, the calling thread formats and reads numbers with the C locale's
// '.', whatever the process's locale (a host that loads our library may have set another).
class CNumbersScope
{
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope &) = delete;
    CNumbersScope &operator=(const CNumbersScope &) = delete;

private:
    void *m_previous = nullptr;   // the thread's locale before (locale_t)
    void *m_own = nullptr;
};

} // namespace qor
