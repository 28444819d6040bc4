#pragma once
// One road for every whole save (a card, a voucher, a delete, a batch): start the transaction,
// write, commit. When the server gives the transaction up because it crossed another one — a
// deadlock (1213, also how a cluster reports a write another node certified first) or a lock
// wait that timed out (1205) — nothing of it is kept, so the whole write is run again from the
// start after a short random wait, a few times at most. Then the user hears that the data are
// busy and the form keeps what was typed. The write must therefore be able to run again from
// the start: it reads what it needs inside the transaction and puts back, in ABeforeRetry, any
// state of its own that the failed attempt changed (a new row's ID, a number taken).
#include <functional>
#include <exception>

class TQorConnection;

// Whether the error is one after which the whole transaction may simply run again.
bool IsRetryableTransactionError(const std::exception &AError);

struct TQorRetryPolicy
{
    // Runs of the whole transaction, the first one included. Two clerks saving one kind of
    // voucher through two nodes of a cluster cross in about every other save; ten runs make a
    // save that never gets through unheard of, and the user waits a few seconds at most.
    int Attempts = 10;
    int MinWaitMs = 20;         // the random wait before a new run grows from [Min, Max] ...
    int MaxWaitMs = 120;        // ... doubling with each of the first runs, to 8 times that
};

// Runs AWrite inside a transaction of its own on a connection that has none open, in which every
// statement reads what is committed when it runs (READ COMMITTED). AWrite's
// false means "nothing to save": the transaction is rolled back and the answer is false. True
// commits (unless AWrite ended the transaction itself) and answers true. Any other error rolls
// back and is raised as it came; a crossing that outlasts the policy raises the busy message.
bool RunRetriedTransaction(TQorConnection &AConnection, const std::function<bool()> &AWrite,
                           const std::function<void()> &ABeforeRetry = {},
                           const TQorRetryPolicy &APolicy = TQorRetryPolicy());

// The loop under it, for a write that manages its transaction itself (the structure upgrade's
// steps): runs ARun; when it ends in a crossing (IsRetryableTransactionError), rolls back what
// is open on the connection, waits and runs it again, a few times at most. ARun's answer is the
// answer; other errors are raised as they came.
bool RunAgainWhenCrossed(TQorConnection &AConnection, const std::function<bool()> &ARun,
                         const std::function<void()> &ABeforeRetry = {},
                         const TQorRetryPolicy &APolicy = TQorRetryPolicy());

// The same for a call that may run inside its caller's transaction: with AOwn and no transaction
// open on the connection, AWrite runs through RunRetriedTransaction; otherwise it runs as part of
// the caller's transaction, which the caller commits, rolls back or runs again.
bool RunInOwnTransaction(TQorConnection &AConnection, bool AOwn, const std::function<bool()> &AWrite);

// On a node of a Galera cluster: waits until the node has applied every change the cluster
// committed so far, so that what runs next starts from them (a save run again after another
// node's save won would otherwise meet that save's change once more). Nothing elsewhere.
void CatchUpWithCluster(TQorConnection &AConnection);

// The busy message after the last run, with the number of runs.
QString RetriesExhaustedText(int AAttempts);
