#include "shell/QorSessionInfo.h"

std::array<QVariant, SessionInfoSize> SessionInfo;
