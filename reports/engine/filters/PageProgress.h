#pragma once
// What an export tells its caller as it goes: how much of it is written (pages, or rows of a
// workbook) and how much there is. The caller answers false to stop the export there (or throws
// its own reason); a stopped export leaves no file of its own, and an older file of that name as
// it was.
#include "platform/core/QorError.h"

#include <functional>

namespace rpt {

using PageProgress = std::function<bool(int written, int total)>;

// Tells progress, when there is one, how far the export is; raises when it answers to stop.
inline void TellProgress(const PageProgress &progress, int written, int total)
{
    if (progress && !progress(written, total) && written < total)
        throw qor::Error(QStringLiteral("Đã dừng xuất báo cáo theo yêu cầu; không có tệp nào được ghi."));
}

} // namespace rpt
