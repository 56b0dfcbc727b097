/*
 * Collects shared helpers for the result windows. The key filter falls back to a static default
 * when the program has none, and the log write reports its own failure through ShowError instead
 * of throwing. GeneralDate turns any readable date value into locale text.
 */
#include "results/ResultsSupport.h"
#include "his/components/KeyPress.h"
#include "his/db/Connection.h"
#include "platform/data/RowSet.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

#include <QLocale>

namespace results {

const his::components::KeyPress& KeyFilter()
{
    // Built once on first use and kept for the life of the program, so the returned reference
    // stays valid.
    static const his::components::KeyPress standIn;
    const his::components::KeyPress* program = shared::Values().objKeyPress;
    return program ? *program : standIn;
}

void WriteLogRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(shared::Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

void ShowError(const QString& description)
{
    platform::ui::MsgBox(description + QStringLiteral("\n\nPlease notify the IT department."),
                         platform::ui::MsgBoxStyle::Critical, QStringLiteral("Warning"));
}

QString GeneralDate(const QVariant& value)
{
    const QDateTime when = platform::RowSet::toDateTime(value);
    if (!when.isValid())
        return {};
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // Midnight counts as no time, so a value at 00:00:00 shows only its short date.
    if (when.time() != QTime(0, 0))
        text += u' ' + locale.toString(when.time(), QStringLiteral("h:mm:ss AP"));
    return text;
}

} // namespace results
