#pragma once
// The suite database as the sign-in, the company record and the main window's menus need it:
// the template brought through the structure upgrades there are, plus what those read that
// later steps bring, until the chain brings it itself. Shared by the login and main window tests.
namespace shelltest {

void BringUpForSignIn();

} // namespace shelltest
