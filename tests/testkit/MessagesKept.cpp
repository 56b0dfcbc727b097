/*
 * Installs a Qt message handler that appends each message to the innermost living MessagesKept;
 * each one restores the previous handler and the outer instance when destroyed, so instances nest.
 */
#include "testkit/MessagesKept.h"

namespace testkit {

namespace {
MessagesKept* g_keeping = nullptr;
}

MessagesKept::MessagesKept() : m_outer(g_keeping), m_previous(qInstallMessageHandler(keep)) { g_keeping = this; }

MessagesKept::~MessagesKept()
{
    qInstallMessageHandler(m_previous);
    g_keeping = m_outer;
}

void MessagesKept::keep(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_keeping)
        g_keeping->m_kept << message;
}

} // namespace testkit
