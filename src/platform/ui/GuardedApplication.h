#pragma once
// The program's application object. No exception leaves an event handler:
// one that a handler lets escape is caught where Qt hands the event over
// (notify), shown through the message service, written to the log, and the
// program goes on with the event counted as not handled. Windows still catch
// what they can tell better themselves; this is the last net under them.
//
// It also sets what every box, list and key of the program is held to: a
// text box takes only what a user types (TextInputFilter.h), a list shows a
// long text by its start (ShownText.h), and a key held down acts once
// (HeldKeyFilter, KeyFilter.h).
#include <QApplication>

namespace platform::ui {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the net shows for an escaped failure whose text is `what`.
QString EscapedFailureMessage(const QString& what);

} // namespace platform::ui
