#pragma once
// The settings file a voucher form remembers its last choices in.
#include <memory>

class TIniFile;

// The session's settings file opened into AFile; AFile stays as it was when the session names none.
void OpenVoucherSettingsFile(std::unique_ptr<TIniFile> &AFile);
