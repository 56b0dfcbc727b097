/*
 * Fills in the caption of any plain window or dialog that has none with the application's name,
 * through one event filter on the whole application, and measures how wide a window must be to
 * show its caption. The filter watches only Show and WindowTitleChange and never consumes an
 * event.
 */
#include "platform/ui/WindowTitles.h"
#include "platform/ui/ApplicationFilter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QWidget>

namespace platform::ui {

namespace {

class UntitledWindows : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::WindowTitleChange) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType kind = w->windowType();
        if (w->isWindow() && (kind == Qt::Window || kind == Qt::Dialog) && w->windowTitle().isEmpty()) {
            const QString name = QCoreApplication::applicationName();
            // Setting the title raises a WindowTitleChange of its own, but the caption is then no
            // longer empty, so the filter passes it by.
            if (!name.isEmpty())
                w->setWindowTitle(name);
        }
        return false;
    }
};

} // namespace

void TitleUntitledWindows() { InstallOnApplication<UntitledWindows>(); }

int TitleBarWidth(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    // A fixed allowance, not measured: a caption 300 pixels wide in bold asks for 420.
    constexpr int kTitleBarEnds = 120;
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarEnds;
}

} // namespace platform::ui
