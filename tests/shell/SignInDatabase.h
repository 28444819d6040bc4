#pragma once
// The suite database as a new company database is made: the base brought through every structure
// upgrade, with the rows the template adds (the administrators' rights among them). Shared by the
// login and main window tests.
namespace shelltest {

void BringUpForSignIn();

} // namespace shelltest
