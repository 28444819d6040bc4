/*
 * Holds the global session values and reads flags from them.
 */
#include "shell/QorSessionInfo.h"

TLoginRecord SessionInfo;

bool SessionFlag(int ASlot)
{
    return SessionInfo[ASlot].toInt() != 0 || SessionInfo[ASlot].toString() == QStringLiteral("1");
}
