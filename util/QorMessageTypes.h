#pragma once
// The type flags of a message box and the answers the program's messages test, by name: the
// Windows values every message text is written against (see platform/ui/MessageBoxFlags.h).
#include <QString>

#include <cstdint>

namespace MsgType {

inline constexpr std::uint32_t kError = 16;
inline constexpr std::uint32_t kErrorIcon = kError;
inline constexpr std::uint32_t kWarning = 48;
inline constexpr std::uint32_t kInformation = 64;
inline constexpr std::uint32_t kYesNoCancelQuestion = 3 | 32;
inline constexpr std::uint32_t kYesNoQuestion = 4 | 32;
inline constexpr std::uint32_t kYesNoWarning = 4 | 48;
// Yes/No with the warning icon and No as the default button.
inline constexpr std::uint32_t kYesNoWarningNoFirst = 4 | 48 | 256;
// The error icon with a Help button that does not close the box.
inline constexpr std::uint32_t kErrorWithHelp = 0x4000 | 16;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;

} // namespace MsgType

// The line break of the program's messages and SQL scripts, as Windows writes it.
inline const QString kCrLf = QStringLiteral("\r\n");
