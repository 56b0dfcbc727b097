#pragma once
// The program's log (qDebug, qWarning, … on stderr) as a test reads it.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testkit {

// Keeps every message logged while it lives, in place of printing it.
class MessagesKept {
public:
    MessagesKept();
    ~MessagesKept();
    MessagesKept(const MessagesKept&) = delete;
    MessagesKept& operator=(const MessagesKept&) = delete;
    // The messages, one a line.
    QString all() const { return m_kept.join(u'\n'); }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message);
    QStringList m_kept;
    MessagesKept* m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testkit
