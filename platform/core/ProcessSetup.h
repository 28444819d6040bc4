#pragma once
// Process-wide set-up shared by both programs, the tests and the benchmarks; call it first in
// main().

namespace qor {

// Names the local time zone explicitly (TZ=":/etc/localtime") when nothing names it. Without
// that, the C library checks the zone file at every local date-time conversion, which makes
// reading date-time columns many times slower; the zone itself stays the same. A write past the
// file size limit fails (EFBIG) instead of ending the process.
void PrepareProcessEnvironment();

} // namespace qor
