#pragma once
// The two views of the construction-contract module over its contracts (dmhd) and their
// appendices (dmpl): qryth_hd_pl, the appendix total of each contract number, and qrydmhd, each
// contract with its status name, appendix total and overall value. A dump restored by another
// account, or an older backup, may carry views that no longer match; the database manager makes
// them again after every restore.
#include "db/QorDatabase.h"

// Drops and re-creates both views, owned by the account of the connection. True when the
// script ran; an error is swallowed and answers false, and then neither view is left behind and
// the connection's foreign-key checks are what they were.
bool CreateContractViews(TQorConnection &AConnection);
