#pragma once
// The passwords the program knows (its own and the administrator's database accounts, the root
// account of the settings file, the archive password). Every text that is shown or logged passes
// through mask(), which replaces each of them by "***".
#include <QString>

namespace qor::Secrets {

void add(const QString &secret);
void clear();
QString mask(const QString &text);

} // namespace qor::Secrets
