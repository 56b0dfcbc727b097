#pragma once
// LogRemark: the action texts appended whole, without separator, to the
// Remarks of the user's open login record (clsPatient::Update_LogFile). A
// login record reads "LogIn:" followed by every remark of the session, e.g.
// "LogIn:Open Clinical Procedures Form; Click Save and Print; Exit program;".
#include <QString>

namespace shared::LogRemark {

// The first remark of every login record (strLoginRemarks).
inline const QString LogIn = QStringLiteral("LogIn:");
// The main window's close, the last remark of a login record.
inline const QString ExitProgram = QStringLiteral("Exit program;");
// The user-log viewer's own texts, exactly as written (two with a leading blank).
inline const QString OpenUserLogs = QStringLiteral("Open User Logs;");
inline const QString ClickPrintUserLogs = QStringLiteral("Click print User Logs;");
inline const QString PrintUserLogs = QStringLiteral(" Print User Logs;");
inline const QString Cancel = QStringLiteral(" Cancel;");

// "Open " + the window's name + " Form; " — e.g. Open("Assessment Entry").
inline QString Open(const QString& windowName) { return QStringLiteral("Open ") + windowName + QStringLiteral(" Form; "); }
// "Exit " + the window's name + " Form; ".
inline QString Exit(const QString& windowName) { return QStringLiteral("Exit ") + windowName + QStringLiteral(" Form; "); }
// "Click " + the button's name + "; " — the caption without its access-key
// mark ("Save/Print" logs Click("Save and Print")).
inline QString Click(const QString& buttonName) { return QStringLiteral("Click ") + buttonName + QStringLiteral("; "); }

} // namespace shared::LogRemark
