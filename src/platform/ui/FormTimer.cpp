/*
 * Drives a QTimer from two settings: each setter stores its value, with a negative value clamped
 * to 0, then calls apply to start or stop the timer.
 */
#include "platform/ui/FormTimer.h"

#include <algorithm>

namespace platform::ui {

FormTimer::FormTimer(QObject* parent, int intervalMs) : QObject(parent), m_interval(std::max(intervalMs, 0))
{
    connect(&m_timer, &QTimer::timeout, this, &FormTimer::timeout);
}

void FormTimer::setInterval(int ms)
{
    m_interval = std::max(ms, 0);
    apply();
}

void FormTimer::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void FormTimer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace platform::ui
