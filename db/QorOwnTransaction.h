#pragma once
// A transaction that a call opens for itself when its caller has none, so that what it writes
// is stored whole or not at all.
#include "db/QorDatabase.h"

// The transaction a call opened for itself, if it did: rolled back unless committed.
class TQorOwnTransaction
{
public:
    TQorOwnTransaction(TQorConnection &cnn, bool wanted) : m_cnn(cnn), m_started(wanted && !cnn.InTransaction())
    {
        if (m_started)
            m_cnn.StartTransaction();
    }
    ~TQorOwnTransaction()
    {
        if (m_started) {
            try {
                m_cnn.Rollback();
            } catch (const std::exception &) {
                // A lost connection has nothing left to roll back.
            }
        }
    }
    TQorOwnTransaction(const TQorOwnTransaction &) = delete;
    TQorOwnTransaction &operator=(const TQorOwnTransaction &) = delete;

    void Commit()
    {
        if (m_started) {
            m_started = false;
            m_cnn.Commit();
        }
    }

private:
    TQorConnection &m_cnn;
    bool m_started;
};
