#pragma once
// What an export of one file a page tells its caller after each page's file is written: how many
// are written and how many there are. The caller answers false to stop the export there; the
// files already written stay.
#include <functional>

namespace rpt {

using PageProgress = std::function<bool(int written, int total)>;

} // namespace rpt
