#pragma once
// Qt's PDF writer deflates every page's content at zlib's default level and has no setting for
// another. A long report's pages are the same few operators over and over, and deflating them took
// a sixth of the time its drawing took: zlib's fastest level does it several times faster, for a
// file a little larger (the long stock card of 100,000 lines: 7 MiB instead of 6). While a
// FastPdfCompression lives, the streams its thread starts deflating (the writer's pages and
// fonts) take that level; everything else in the process keeps the level it asks for.

namespace rpt {

class FastPdfCompression
{
public:
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression &) = delete;
    FastPdfCompression &operator=(const FastPdfCompression &) = delete;

    // Whether this thread deflates at the fastest level now.
    static bool Active();
};

} // namespace rpt
