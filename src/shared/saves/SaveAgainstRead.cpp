#include "shared/saves/SaveAgainstRead.h"
#include "his/db/SavedAsRead.h"
#include "platform/ui/MsgBox.h"

namespace shared {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

QString ChangedElsewhereQuestion(const QString& record, const RecordTexts& texts)
{
    const QString stored = texts.storedNow.isEmpty() ? QStringLiteral("(nothing: it was removed)") : texts.storedNow;
    return record + QStringLiteral(" was changed at another workstation after this window read it.\n\nStored now:\n")
           + stored + QStringLiteral("\n\nYours:\n") + texts.yours
           + QStringLiteral("\n\nReplace what is stored with yours? No keeps what is stored and shows it here.");
}

SaveOutcome SaveAgainstRead(const SaveAgainstReadSteps& steps, const QString& title)
{
    for (;;) {
        QString record;
        try {
            steps.save();
            return SaveOutcome::Saved;
        } catch (const his::db::ChangedElsewhere& e) {
            record = e.record();
        }
        const RecordTexts texts = steps.readStoredNow();
        if (MsgBox(ChangedElsewhereQuestion(record, texts),
                   MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation | MsgBoxStyle::DefaultButton2, title)
            != MsgBoxResult::Yes) {
            steps.showStored();
            return SaveOutcome::KeptStored;
        }
    }
}

} // namespace shared
