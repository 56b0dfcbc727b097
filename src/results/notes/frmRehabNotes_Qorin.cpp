/*
 * Lays out a rehab-notes window over the widgets that RehabNotesForm already owns, adds the
 * exam-details and discharge-note frames, and wires printing and a template picker. Each
 * "Interpretation List" button records a mode, "A" or "B", before the picker opens. When the
 * picker emits Picked, appendTemplate reads that mode to choose which note box receives the text.
 * Form_Load clears the mode before the base load, so a pick made before any button press changes
 * nothing. ShowReadOnly runs the base read-only setup first and then turns off both template
 * buttons, leaving Print usable.
 */
#include "results/notes/frmRehabNotes_Qorin.h"
#include "results/notes/NotesSupport.h"
#include "results/notes/InterpretationPicker.h"
#include "results/notes/ManagementLists.h"

#include "platform/ui/TextBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace results {

using platform::ui::twipsToPixels;

namespace {

// Labels above their boxes, in one row of a frame.
void labelledRow(QGridLayout* grid, int row, const QStringList& labels, const QList<QWidget*>& boxes)
{
    // The loop runs over boxes.size(), so labels needs at least as many entries as boxes. Each
    // label is created in its box's parent so it sits in the same frame, and setBuddy sends the
    // label's mnemonic to the box. A call for row 0 fills grid rows 0 and 1, so the next row of
    // the same grid starts at 2.
    for (int i = 0; i < boxes.size(); ++i) {
        auto* l = new QLabel(labels[i], boxes[i]->parentWidget());
        l->setBuddy(boxes[i]);
        grid->addWidget(l, row, i);
        grid->addWidget(boxes[i], row + 1, i);
    }
}

} // namespace

frmRehabNotes_Qorin::frmRehabNotes_Qorin(QWidget* parent) : RehabNotesForm(parent)
{
    setObjectName(QStringLiteral("frmRehabNotes_Qorin"));
    setWindowTitle(QString());
    setSizeGripEnabled(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    // Patient name and dates.
    auto* names = new QGridLayout(fraName);
    labelledRow(names, 0, {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name")},
                {txtName[0], txtName[1], txtName[2]});
    auto* dates = new QGridLayout(fraInf);
    labelledRow(dates, 0, {QStringLiteral("Date"), QStringLiteral("Posted")}, {dtpDate[0], dtpDate[1]});

    // Hospital information; the doctor search runs on Enter in the Doctor box.
    auto* hospital = new QGridLayout(fraHospital);
    labelledRow(hospital, 0, {QStringLiteral("Hospital No."), QStringLiteral("Admission No.")},
                {txtHospital[0], txtHospital[1]});
    // Row 2 is used because the call above already filled grid rows 0 and 1.
    labelledRow(hospital, 2, {QStringLiteral("Doctor"), QStringLiteral("Room")}, {txtHospital[2], txtHospital[3]});
    cmdDoctor->hide();

    Frame2 = new QGroupBox(QStringLiteral("Exam Details"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* exam = new QGridLayout(Frame2);
    // The base form's exam widgets are moved into the new frame before they are placed in its
    // grid.
    lblTest->setParent(Frame2);
    txtHospital[4]->setParent(Frame2);
    txtTrans->setParent(Frame2);
    exam->addWidget(new QLabel(QStringLiteral("Exam Name"), Frame2), 0, 0);
    // The exam name spans columns 1 to 3 of row 0, across both value columns of the row below.
    exam->addWidget(lblTest, 0, 1, 1, 3);
    exam->addWidget(new QLabel(QStringLiteral("RefNum"), Frame2), 1, 0);
    exam->addWidget(txtHospital[4], 1, 1);
    exam->addWidget(new QLabel(QStringLiteral("Request No.:"), Frame2), 1, 2);
    exam->addWidget(txtTrans, 1, 3);
    // Only the value columns 1 and 3 stretch, so the label columns 0 and 2 keep their natural
    // width.
    exam->setColumnStretch(1, 1);
    exam->setColumnStretch(3, 1);

    // The two notes, each with its template button.
    cmdEvaluation = new QPushButton(QStringLiteral("Interpretation List"), fraDiagnosis);
    cmdEvaluation->setObjectName(QStringLiteral("cmdEvaluation"));
    cmdProgress = new QPushButton(QStringLiteral("Interpretation List"), fraInitial);
    cmdProgress->setObjectName(QStringLiteral("cmdProgress"));
    // The text box gets stretch 1, so it takes the frame's spare height. The stretch before the
    // button pushes it to the right. With setAutoDefault(false) the button does not become the
    // default button when it takes focus.
    const auto noteFrame = [](QGroupBox* frame, QPlainTextEdit* text, QPushButton* button) {
        button->setAutoDefault(false);
        auto* l = new QVBoxLayout(frame);
        l->addWidget(text, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(button);
        l->addLayout(row);
    };
    // The pairings cross the names: fraDiagnosis holds txtInitial with cmdEvaluation (mode "A"),
    // and fraInitial holds txtProgress with cmdProgress (mode "B").
    noteFrame(fraDiagnosis, txtInitial, cmdEvaluation);
    noteFrame(fraInitial, txtProgress, cmdProgress);

    Frame1 = new QGroupBox(QStringLiteral("Discharge Note"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtDischargeNote->setParent(Frame1);
    (new QVBoxLayout(Frame1))->addWidget(txtDischargeNote);

    // Out of sight in this window: the management lists, the endorsements.
    for (QWidget* w : {static_cast<QWidget*>(management->fraExam), static_cast<QWidget*>(management->fraExamMade),
                       static_cast<QWidget*>(management->cmdOption[0]), static_cast<QWidget*>(management->cmdOption[1]),
                       static_cast<QWidget*>(fraProgress)})
        w->hide();

    cmdPrint = pictureButton("cmdPrint", QStringLiteral("Print"), QStyle::SP_FileDialogDetailedView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QToolButton* b : {cmdSave, cmdPrint, cmdIgnore, cmdOptions})
        buttons->addWidget(b);

    // The grid has two columns. Rows 0 and 1 hold the header frames, row 2 the two notes, row 3
    // the discharge note across both columns, and row 4 the buttons. The stretches 3 and 1 give
    // the notes three times the discharge note's share of extra height.
    auto* layout = new QGridLayout(this);
    layout->addWidget(fraName, 0, 0);
    layout->addWidget(fraInf, 0, 1);
    layout->addWidget(fraHospital, 1, 0);
    layout->addWidget(Frame2, 1, 1);
    layout->addWidget(fraDiagnosis, 2, 0);
    layout->addWidget(fraInitial, 2, 1);
    layout->addWidget(Frame1, 3, 0, 1, 2);
    layout->addLayout(buttons, 4, 0, 1, 2);
    layout->setRowStretch(2, 3);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    pctInterpretations = new InterpretationPicker(this);
    // Picked is the only path by which a chosen template reaches a note box.
    connect(pctInterpretations, &InterpretationPicker::Picked, this, &frmRehabNotes_Qorin::appendTemplate);
    connect(cmdPrint, &QToolButton::clicked, this, &frmRehabNotes_Qorin::cmdPrint_Click);
    connect(cmdEvaluation, &QPushButton::clicked, this, &frmRehabNotes_Qorin::cmdEvaluation_Click);
    connect(cmdProgress, &QPushButton::clicked, this, &frmRehabNotes_Qorin::cmdProgress_Click);
    // The starting size is given in twips and converted to pixels.
    resize(twipsToPixels(QSize(13260, 9300)));
}

void frmRehabNotes_Qorin::Form_Load()
{
    // Only the width is reset to 13260 twips; the height the window already has is kept.
    resize(twipsToPixels(13260), height());
    // The mode is cleared before the base load, so no earlier mode survives into the newly loaded
    // note.
    m_interpretMode.clear();
    RehabNotesForm::Form_Load();
    // The picker is hidden and placed after the base load has run, at 150 by 3660 twips inside
    // this window.
    pctInterpretations->hide();
    pctInterpretations->move(twipsToPixels(150), twipsToPixels(3660));
}

void frmRehabNotes_Qorin::ShowReadOnly()
{
    RehabNotesForm::ShowReadOnly();
    // The stored result can still be printed; no template goes in.
    cmdEvaluation->setEnabled(false);
    cmdProgress->setEnabled(false);
}

void frmRehabNotes_Qorin::cmdPrint_Click()
{
    const auto& v = shared::Values();
    try {
        // The report gets, in this order, the company name, address and phone from the program
        // values, a fixed title, and the request number typed in txtTrans.
        shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("PTResult.RPT")),
                                        {v.strCompanyName, v.strCompanyAddress, v.strPhoneNum,
                                         QStringLiteral("Physical Therapy Result"), txtTrans->text()});
        // Always the viewer: the therapist sees the stored result first.
        shared::PreviewReport(false, QStringLiteral("Result Printing"), false);
    } catch (const std::exception& e) {
        // An exception from either the report load or the preview ends up here; the message is
        // shown and the window stays open.
        TellFailure(QStringLiteral("The result could not be printed."), e);
    }
}

void frmRehabNotes_Qorin::cmdEvaluation_Click() { openPicker(QStringLiteral("A")); }
void frmRehabNotes_Qorin::cmdProgress_Click() { openPicker(QStringLiteral("B")); }

void frmRehabNotes_Qorin::openPicker(const QString& mode)
{
    // The mode is stored before the load. It therefore stays set even when LoadInterpretations
    // fails and the picker is never shown.
    m_interpretMode = mode;
    if (!pctInterpretations->LoadInterpretations())
        return;
    pctInterpretations->ShowCentred();
    // Focus goes to the picker's search box so the user can type at once.
    pctInterpretations->txtInterpretSearch->setFocus();
}

void frmRehabNotes_Qorin::appendTemplate(const QString& interpretation)
{
    // Mode "A" sends the text to txtInitial and "B" to txtProgress. Any other mode, including the
    // empty one after Form_Load, gives no target.
    QPlainTextEdit* target = m_interpretMode == QLatin1String("A")   ? txtInitial
                             : m_interpretMode == QLatin1String("B") ? txtProgress
                                                                     : nullptr;
    if (!target || interpretation.isEmpty())
        return;
    // The picked text is joined directly to what HeldText returns for the box; no separator is
    // added here.
    target->setPlainText(platform::ui::HeldText(*target) + interpretation);
    // The cursor moves to the end so further typing continues after the template.
    target->moveCursor(QTextCursor::End);
    target->setFocus();
}

} // namespace results
