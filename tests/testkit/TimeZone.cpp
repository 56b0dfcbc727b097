/*
 * Swaps TZ for the object's life and restores or unsets the old value, calling tzset so each
 * change takes effect.
 */
#include "testkit/TimeZone.h"

#include <QtGlobal>

#include <ctime>

namespace testkit {

InTimeZone::InTimeZone(const char* zone) : m_before(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    ::tzset();
}

InTimeZone::~InTimeZone()
{
    if (m_before.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_before);
    ::tzset();
}

} // namespace testkit
