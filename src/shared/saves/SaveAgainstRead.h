#pragma once
// The one way a window's save of a record it replaces in place (the PT
// diagnosis, the precautions, a rehab note, a form's or a sheet's ticks)
// meets a record changed at another workstation since the window read it.
// The save throws his::db::ChangedElsewhere and stores nothing
// (his/db/SavedAsRead.h); the user is told so, in words, with what is stored
// now and what this save would store, and asked whether to replace it. No
// (the default) stores nothing and the window shows what is stored; Yes
// saves again over what the user was just shown, so a record changed once
// more in the meantime is asked about again.
#include "his/db/SavedAsRead.h"

#include <QString>

#include <functional>

namespace shared {

// What the question shows of the record, in the window's own words.
struct RecordTexts {
    QString storedNow;  // "" when nothing is stored (the record was removed)
    QString yours;      // what this save would store
};

// A window's part in it.
struct SaveAgainstReadSteps {
    // The save, over the record as the window last read it.
    std::function<void()> save;
    // Reads the record as stored now, keeps it as what the window read (the
    // record a save replaces next), and says what it holds.
    std::function<RecordTexts()> readStoredNow;
    // Shows the record as stored now in the window (after No).
    std::function<void()> showStored;
};

enum class SaveOutcome { Saved, KeptStored };

// Runs steps.save; on ChangedElsewhere asks, as above, under `title`. Any
// other error (of the save, or of reading the record again) passes to the
// caller as it came.
SaveOutcome SaveAgainstRead(const SaveAgainstReadSteps& steps, const QString& title);

// The question itself, for the tests that read it: `record` as
// ChangedElsewhere names it. A record stored now as nothing is said to have
// been removed.
QString ChangedElsewhereQuestion(const his::db::RecordName& record, const RecordTexts& texts);

} // namespace shared
