#pragma once
// Runs a test under another time zone of the machine (the TZ variable) and puts the previous one
// back afterwards. Local date-times follow it at once.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace qortest {

class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }

    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

private:
    bool m_had;
    QByteArray m_saved;
};

} // namespace qortest
