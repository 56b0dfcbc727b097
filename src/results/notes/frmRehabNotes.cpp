/*
 * Arranges the note widgets that RehabNotesForm provides into the older entry window. The name,
 * date and hospital frames sit on top, then the two text frames, then the management lists with
 * their move buttons, and last the save, ignore and options buttons. Entry drops the discharge
 * note from the base form's entry, and SaveAllowed refuses a save while nothing is posted in the
 * management lists.
 */
#include "results/notes/frmRehabNotes.h"
#include "results/notes/ManagementLists.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmRehabNotes::frmRehabNotes(QWidget* parent) : RehabNotesForm(parent)
{
    setObjectName(QStringLiteral("frmRehabNotes"));
    setWindowTitle(QStringLiteral("Rehab. Notes Entry"));

    // Each label becomes a child of its buddy's parent, so it sits in the same frame, and is tied
    // to that box as its buddy.
    const auto label = [](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, buddy->parentWidget());
        l->setBuddy(buddy);
        return l;
    };
    auto* names = new QGridLayout(fraName);
    const QStringList nameLabels{QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")};
    for (int i = 0; i < 3; ++i) {
        names->addWidget(label(nameLabels[i], txtName[size_t(i)]), 0, i);
        names->addWidget(txtName[size_t(i)], 1, i);
    }

    // The dates, and the procedure's name under them.
    auto* dates = new QGridLayout(fraInf);
    // lblTest is moved into fraInf before the layout takes it.
    lblTest->setParent(fraInf);
    dates->addWidget(label(QStringLiteral("Date"), dtpDate[0]), 0, 0);
    dates->addWidget(dtpDate[0], 1, 0);
    dates->addWidget(label(QStringLiteral("Posted"), dtpDate[1]), 0, 1);
    dates->addWidget(dtpDate[1], 1, 1);
    dates->addWidget(new QLabel(QStringLiteral("Test"), fraInf), 2, 0);
    dates->addWidget(lblTest, 3, 0, 1, 2);

    // Hospital information, the doctor with its search button, the document.
    txtHospital[4]->setParent(fraHospital);
    auto* hospital = new QGridLayout(fraHospital);
    const QStringList hospitalLabels{QStringLiteral("Hospital No."), QStringLiteral("Admission No."), QStringLiteral("Doctor"),
                                     QStringLiteral("Room"), QStringLiteral("Document")};
    for (int i = 0; i < 5; ++i)
        hospital->addWidget(label(hospitalLabels[i], txtHospital[size_t(i)]), 0, i < 3 ? i : i + 1);
    hospital->addWidget(txtHospital[0], 1, 0);
    hospital->addWidget(txtHospital[1], 1, 1);
    hospital->addWidget(txtHospital[2], 1, 2);
    hospital->addWidget(cmdDoctor, 1, 3);
    hospital->addWidget(txtHospital[3], 1, 4);
    hospital->addWidget(txtHospital[4], 1, 5);
    hospital->setColumnStretch(2, 2);

    (new QVBoxLayout(fraDiagnosis))->addWidget(txtInitial);
    (new QVBoxLayout(fraInitial))->addWidget(txtProgress);

    // The management lists with the move buttons between them; the posted
    // list stands over the endorsements.
    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(management->cmdOption[0]);
    moves->addWidget(management->cmdOption[1]);
    moves->addStretch(1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(management->fraExam, 1);
    lists->addLayout(moves);
    lists->addWidget(management->fraExamMade, 1);
    // These base-form widgets stay created but are hidden in this window.
    fraProgress->hide();
    txtTrans->hide();
    txtDischargeNote->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QToolButton* b : {cmdSave, cmdIgnore, cmdOptions})
        buttons->addWidget(b);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fraName, 0, 0);
    layout->addWidget(fraInf, 0, 1);
    layout->addWidget(fraHospital, 1, 0, 1, 2);
    layout->addWidget(fraDiagnosis, 2, 0);
    layout->addWidget(fraInitial, 2, 1);
    layout->addLayout(lists, 3, 0, 1, 2);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setRowStretch(2, 1);
    layout->setRowStretch(3, 1);
    // 11415 x 7530 twips is about 7.9 x 5.2 inches; resize rather than a fixed size, so the window
    // can still be enlarged.
    resize(platform::ui::twipsToPixels(QSize(11415, 7530)));

}

RehabNoteEntry frmRehabNotes::Entry() const
{
    RehabNoteEntry e = RehabNotesForm::Entry();
    // Whatever the hidden discharge box holds, the entry carries none of it.
    e.dischargeNote.clear();
    return e;
}

bool frmRehabNotes::SaveAllowed()
{
    // Anything posted allows the save; an empty posted list shows a critical message and refuses
    // it.
    if (!management->NothingPosted())
        return true;
    MsgBox(QStringLiteral("Can't Save Blank Management!."), MsgBoxStyle::Critical, QStringLiteral("Message"));
    return false;
}

} // namespace results
