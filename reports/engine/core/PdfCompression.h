#pragma once
// Qt's PDF writer deflates every page's content at zlib's default level (6) and has no setting
// for another. A long report's pages are the same few operators over and over, and deflating them
// took a sixth of the time its drawing took. At level 2 zlib deflates the pages of the long stock
// card 2.6 times faster (20,000 lines: 33 ms instead of 86), for page streams a fifth larger
// (1.24 MB instead of 1.03); level 1 is no faster and larger still. While a FastPdfCompression
// lives, the streams its thread starts deflating (the writer's pages and fonts) take that level;
// everything else in the process keeps the level it asks for.

namespace rpt {

class FastPdfCompression
{
public:
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression &) = delete;
    FastPdfCompression &operator=(const FastPdfCompression &) = delete;

    // Whether this thread deflates at the fast level now.
    static bool Active();
};

} // namespace rpt
