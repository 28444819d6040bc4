#pragma once
// Saves the typefaces of the interface fonts in the registry, changes them to one typeface and
// puts the saved ones back. Only face names change; sizes and weights stay. The fonts are the
// program's own (win::NonClientMetrics): the desktop keeps its fonts. Main thread only.
#include "platform/win/WinHandles.h"

#include <QString>

namespace WindowUtils {

// The registry key, under the current user's hive, and its five values.
inline constexpr char16_t SysFontKey[] = u"Software\\Tavrin\\SysFont";

// Writes the five face names to the key (made when missing). Always true.
bool SaveFontSys();

// Gives each font the face saved for it when that is present, not empty and differs; when any
// changed, writes the metrics and sends WM_WININICHANGE to Window (0: every top-level window).
// Answers the result of the last metrics call (non-zero on success).
int RestoreFontSys(win::HWND Window);

// OldFace receives the caption face; the caption, message, menu and small caption fonts take
// Face (the status font stays). When any changed, the caption height becomes 18, the metrics are
// written and WM_WININICHANGE sent as by RestoreFontSys; otherwise nothing is written or sent.
int ChangeFont(const QString &Face, QString &OldFace, win::HWND Window);

} // namespace WindowUtils
