#include "platform/ui/GuardedApplication.h"
#include "platform/ui/ApplicationFilter.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ShownText.h"
#include "platform/ui/TextInputFilter.h"

#include <QDebug>
#include <QEvent>
#include <exception>

namespace platform::ui {

namespace {

// Tells the user once at a time: a failure while the box of an earlier one
// is up (a paint event that fails again, say) goes to the log only.
void tell(QObject* receiver, QEvent* event, const QString& what)
{
    static bool telling = false;
    qWarning().noquote() << "An exception left the handler of event" << (event ? int(event->type()) : -1) << "of"
                         << (receiver ? receiver->metaObject()->className() : "nothing")
                         << (receiver ? receiver->objectName() : QString()) << ":" << what;
    if (telling)
        return;
    telling = true;
    MsgBox(EscapedFailureMessage(what), MsgBoxStyle::Critical);
    telling = false;
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // A key held down acts once, in every window.
    InstallOnApplication<HeldKeyFilter>();
    FilterTextInput();
    ShowLongTextsByTheirStart();
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        tell(receiver, event, QString::fromUtf8(e.what()));
    } catch (...) {
        tell(receiver, event, QStringLiteral("An unknown error occurred."));
    }
    return false;
}

QString EscapedFailureMessage(const QString& what)
{
    return QStringLiteral("The action stopped because of an error:\n\n") + what
           + QStringLiteral("\n\nThe program goes on. If this happens again, please notify the IT department.");
}

} // namespace platform::ui
