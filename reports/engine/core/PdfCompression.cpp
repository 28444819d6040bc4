#include "reports/engine/core/PdfCompression.h"

#include <zlib.h>

namespace rpt {

namespace {

thread_local int fastCompressionDepth = 0;

constexpr int FastLevel = 2;

} // namespace

FastPdfCompression::FastPdfCompression()
{
    ++fastCompressionDepth;
}

FastPdfCompression::~FastPdfCompression()
{
    --fastCompressionDepth;
}

bool FastPdfCompression::Active()
{
    return fastCompressionDepth > 0;
}

} // namespace rpt

// The writer starts each stream with zlib's deflateInit, which zlib's header makes a call of
// deflateInit_. Defined in the program, this one is found before zlib's own by every library
// that calls it; it does what zlib's does (deflateInit2_ with zlib's defaults for the window,
// memory and strategy), at the fast level while a FastPdfCompression lives on the thread. Should
// a Qt carry a zlib of its own, its writer keeps its level and nothing else changes.
extern "C" int deflateInit_(z_streamp strm, int level, const char *version, int stream_size)
{
    constexpr int DefaultMemLevel = 8;
    return deflateInit2_(strm, rpt::FastPdfCompression::Active() ? rpt::FastLevel : level, Z_DEFLATED, MAX_WBITS,
                         DefaultMemLevel, Z_DEFAULT_STRATEGY, version, stream_size);
}
