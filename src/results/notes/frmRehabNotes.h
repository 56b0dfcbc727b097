#pragma once
// frmRehabNotes, "Rehab. Notes Entry": the older rehab-notes window, opened
// by the result lists when the hospital setting isAllowPTResultEntryNew is
// off. The shared note (RehabNotesForm) with the management lists in view
// (codes moved with ">" and "<", at most ten posted) and the doctor search
// button; no discharge note, no print, no template picker, and the request
// number kept out of sight. A save needs at least one management code.
#include "results/notes/RehabNotesForm.h"

namespace results {

class frmRehabNotes : public RehabNotesForm {
    Q_OBJECT
public:
    explicit frmRehabNotes(QWidget* parent = nullptr);

    // No discharge note: the hidden box is never sent.
    RehabNoteEntry Entry() const override;

protected:
    bool SaveAllowed() override;
};

} // namespace results
