#pragma once
// FormTimer: a window's timer as the department's windows know it, switched
// on and off (Enabled) and ticking every Interval milliseconds. Switched on
// with no interval (0) it never ticks, as on the old desktop; a QTimer of
// interval 0 would instead fire at every pass of the event loop and keep a
// processor core busy for as long as the window is open.
#include <QObject>
#include <QTimer>

namespace platform::ui {

class FormTimer : public QObject {
    Q_OBJECT
public:
    explicit FormTimer(QObject* parent = nullptr, int intervalMs = 0);

    int interval() const { return m_interval; }
    void setInterval(int ms);
    // Switched on; it ticks only while it also has an interval.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    void start() { setEnabled(true); }
    void stop() { setEnabled(false); }
    // Ticking now: switched on with an interval.
    bool isActive() const { return m_timer.isActive(); }

signals:
    void timeout();

private:
    void apply();

    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace platform::ui
