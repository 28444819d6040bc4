/*
 * Feeds a byte array to the client library in place of a file. LoadLocalRows arms the thread's
 * record, and while its statement runs the library calls initRows, then readRows until that
 * returns 0.
 */
#include "platform/dac/LocalRows.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <cstring>

namespace dac {
namespace {

// The rows armed by this thread: the callbacks run inside the statement, on the thread that
// sent it.
struct Armed
{
    const QByteArray *rows = nullptr;
    qsizetype sent = 0;
};
thread_local Armed armed;

int initRows(void **AState, const char *AName, void *)
{
    *AState = nullptr;
    // A nonzero return ends the request, and the library then takes its message from refusal.
    if (!armed.rows || !AName || std::strcmp(AName, kLocalRowsName) != 0)
        return 1;
    armed.sent = 0;
    *AState = &armed;
    return 0;
}

int readRows(void *AState, char *ABuffer, unsigned int ASize)
{
    auto *state = static_cast<Armed *>(AState);
    if (!state || !state->rows)
        return -1;
    // Ten bytes read with ASize 4 go out as 4, 4, 2, then 0, which ends the data.
    const qsizetype n = std::min<qsizetype>(ASize, state->rows->size() - state->sent);
    std::memcpy(ABuffer, state->rows->constData() + state->sent, size_t(n));
    state->sent += n;
    return int(n);
}

void endRows(void *) {}

int refusal(void *, char *AMessage, unsigned int ASize)
{
    static const char text[] = "Chương trình không gửi tệp nào trên máy này cho máy chủ.";
    if (ASize > 0) {
        std::strncpy(AMessage, text, ASize - 1);
        AMessage[ASize - 1] = '\0';
    }
    return CR_UNKNOWN_ERROR;
}

} // namespace

void InstallLocalRows(st_mysql *AHandle)
{
    mysql_set_local_infile_handler(AHandle, &initRows, &readRows, &endRows, &refusal, nullptr);
}

ExecResult LoadLocalRows(Connection &AConnection, const QString &ASql, const QByteArray &ARows)
{
    // Clears the pointer to ARows also when Execute throws.
    struct Disarm
    {
        ~Disarm() { armed = Armed(); }
    } disarm;
    armed.rows = &ARows;
    return AConnection.Execute(ASql);
}

} // namespace dac
