/*
 * Joins a date and a clock reading, trying local time first and UTC only when Qt rejects that.
 */
#include "platform/core/CalendarDateTime.h"

namespace qor {

QDateTime CalendarDateTime(const QDate &date, const QTime &time)
{
    if (!date.isValid())
        return QDateTime();
    const QTime clock = time.isValid() ? time : QTime(0, 0);
    QDateTime local(date, clock);
    if (local.isValid())
        return local;
    return QDateTime(date, clock, Qt::UTC);
}

} // namespace qor
