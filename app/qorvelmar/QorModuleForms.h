#pragma once
// The forms of the modules built above the shell (catalogs, vouchers, reports): the start-up
// registers only the shell's own forms, so the program registers these before it runs. Tests
// that walk the whole program call the same function.
void RegisterModuleForms();
