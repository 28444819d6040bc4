#include "shell/QorSessionInfo.h"

TLoginRecord SessionInfo;
