/*
 * Retries a save that conflicts with a newer stored record. On ChangedElsewhere it reads what is
 * stored now and asks the user. It then either loops to save again or shows the stored record and
 * stops.
 */
#include "shared/saves/SaveAgainstRead.h"
#include "his/db/SavedAsRead.h"
#include "platform/ui/MsgBox.h"

namespace shared {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

QString ChangedElsewhereQuestion(const his::db::RecordName& record, const RecordTexts& texts)
{
    // An empty storedNow is shown as the record having been removed.
    const QString stored = texts.storedNow.isEmpty()
                               ? QStringLiteral("(nothing: %1 %2 removed)").arg(record.it(), record.was())
                               : texts.storedNow;
    return record.text + u' ' + record.was()
           + QStringLiteral(" changed at another workstation after this window read it.\n\nStored now:\n")
           + stored + QStringLiteral("\n\nYours:\n") + texts.yours
           + QStringLiteral("\n\nReplace what is stored with yours? No keeps what is stored and shows it here.");
}

SaveOutcome SaveAgainstRead(const SaveAgainstReadSteps& steps, const QString& title)
{
    // Each Yes loops back to steps.save, so the question comes again only on another
    // ChangedElsewhere; any other exception leaves the function.
    for (;;) {
        his::db::RecordName record;
        try {
            steps.save();
            return SaveOutcome::Saved;
        } catch (const his::db::ChangedElsewhere& e) {
            record = e.record();
        }
        const RecordTexts texts = steps.readStoredNow();
        // DefaultButton2 makes No the default, so Enter keeps what is stored.
        if (MsgBox(ChangedElsewhereQuestion(record, texts),
                   MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2, title)
            != MsgBoxResult::Yes) {
            steps.showStored();
            return SaveOutcome::KeptStored;
        }
    }
}

} // namespace shared
