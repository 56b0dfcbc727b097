/*
 * Builds the controls shared by both notes windows and loads them once, on first show. The load
 * writes the opening remark and reads every management choice, then fills the boxes from m_note,
 * reads the request's own lists, reads the note as stored, and finally decides whether the user
 * may edit. Entry rebuilds a RehabNoteEntry from the boxes whenever it is asked, so saves and
 * rereads always use what the boxes hold at that moment. The save runs through SaveAgainstRead
 * against m_asRead, the copy read at load and refreshed whenever a save meets a changed note.
 */
#include "results/notes/RehabNotesForm.h"
#include "results/notes/ManagementLists.h"
#include "results/notes/NotesSupport.h"

#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/TextBox.h"
#include "results/notes/RehabNote.h"
#include "shared/ProgramValues.h"
#include "shared/codes/DoctorChoice.h"
#include "shared/dates/DateWords.h"
#include "shared/rights/RightGuard.h"
#include "shared/saves/SaveAgainstRead.h"
#include "shared/saves/SaveRefusal.h"
#include "shared/userlog/LogRemark.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace results {

using shared::Values;
namespace ca = his::db::clinical_area;

namespace {

QPlainTextEdit* textBox(QWidget* parent, const char* name)
{
    auto* t = platform::ui::multiLineBox(parent, QString::fromLatin1(name));
    // The scroll bar stays visible even on short texts, so the box's width does not shift as lines
    // are added.
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return t;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

} // namespace

// Only controls are made here; nothing is read from the database until the first show, so setNote
// may still follow construction.
RehabNotesForm::RehabNotesForm(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraName = frame(this, "fraName", QStringLiteral("Patient Name"));
    for (int i = 0; i < 3; ++i)
        txtName[size_t(i)] = platform::ui::textBox(fraName, QStringLiteral("txtName(%1)").arg(i), i == 0);
    fraInf = frame(this, "fraInf", QString());
    // Index 0 holds the request's date and time; it is the value saved and checked against the
    // patient's dates. Index 1 holds only a date and shows "Posted". Both start at the current
    // moment, and applyNote replaces each one only with a valid date from the note.
    dtpDate = {new platform::ui::DateTimeBox(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"), fraInf),
               new platform::ui::DateBox(fraInf)};
    for (int i = 0; i < 2; ++i) {
        dtpDate[size_t(i)]->setObjectName(QStringLiteral("dtpDate(%1)").arg(i));
        dtpDate[size_t(i)]->setDateTime(QDateTime::currentDateTime());
    }
    fraHospital = frame(this, "fraHospital", QStringLiteral("Hospital Information"));
    for (int i = 0; i < 5; ++i)
        txtHospital[size_t(i)] = platform::ui::textBox(fraHospital, QStringLiteral("txtHospital(%1)").arg(i), i == 2);
    cmdDoctor = new QPushButton(QStringLiteral(".."), fraHospital);
    cmdDoctor->setObjectName(QStringLiteral("cmdDoctor"));
    cmdDoctor->setAutoDefault(false);
    cmdDoctor->setFixedWidth(28);
    lblTest = new QLabel(this);
    lblTest->setObjectName(QStringLiteral("lblTest"));
    lblTest->setStyleSheet(QStringLiteral("color: #000080; font-weight: bold;"));
    lblTest->setWordWrap(true);
    txtTrans = platform::ui::textBox(this, QStringLiteral("txtTrans"), false);
    txtItem = platform::ui::textBox(this, QStringLiteral("txtItem"), false);
    // The box stays hidden but still supplies the procedure code to Entry and to every management
    // read.
    txtItem->hide();

    fraDiagnosis = frame(this, "fraDiagnosis", QStringLiteral("Initial Evaluation"));
    txtInitial = textBox(fraDiagnosis, "txtInitial");
    fraInitial = frame(this, "fraInitial", QStringLiteral("Progress Notes"));
    txtProgress = textBox(fraInitial, "txtProgress");
    fraProgress = frame(this, "fraProgress", QStringLiteral("Endorsements"));
    txtEndorse = textBox(fraProgress, "txtEndorse");
    // The box is read-only whatever the rights, yet its text still travels in every save as the
    // endorsement.
    txtEndorse->setReadOnly(true);
    txtDischargeNote = textBox(this, "txtDischargeNote");

    management = new ManagementLists(this);
    // The callback reads the boxes at call time, so it follows whatever admission, reference
    // number and procedure code they hold then, not those present at construction.
    management->setChoicesOfRequest([this] {
        return ca::sp_Get_PTPatientManagement(shared::ProgramConnection(), txtHospital[1]->text(), txtHospital[4]->text(), txtItem->text(),
                                              QStringLiteral("N"));
    });

    cmdSave = pictureButton("cmdSave", QStringLiteral("&Save"), QStyle::SP_DialogSaveButton);
    cmdIgnore = pictureButton("cmdIgnore", QStringLiteral("Ignore Entries"), QStyle::SP_DialogResetButton);
    cmdOptions = pictureButton("cmdOptions", QStringLiteral("Exit"), QStyle::SP_DialogCloseButton);

    connect(cmdSave, &QToolButton::clicked, this, &RehabNotesForm::cmdSave_Click);
    connect(cmdIgnore, &QToolButton::clicked, this, &RehabNotesForm::cmdIgnore_Click);
    connect(cmdOptions, &QToolButton::clicked, this, &RehabNotesForm::cmdOptions_Click);
    connect(cmdDoctor, &QPushButton::clicked, this, &RehabNotesForm::cmdDoctor_Click);
    // The doctor box: typed in capitals, Enter searches.
    platform::ui::UpperCaseFilter::install(txtHospital[2]);
    // The filter turns Enter in the doctor box into a doctor search; see eventFilter.
    txtHospital[2]->installEventFilter(this);
    // Typed there, a name is a search text until a search finds its doctor.
    m_doctorName = new shared::DoctorNameWatch(txtHospital[2], nullptr, false, this);
}

QToolButton* RehabNotesForm::pictureButton(const char* name, const QString& caption, int standardPixmap)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setIcon(style()->standardIcon(QStyle::StandardPixmap(standardPixmap)));
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

void RehabNotesForm::showEvent(QShowEvent* event)
{
    // m_loaded makes the load run once. A dialog hidden and shown again keeps what was typed.
    // applyNote must come before LoadPatientManagement and readNoteAsStored, because both take
    // their keys from the boxes it fills. Rights come last, so ShowReadOnly also disables
    // management buttons that are already in place.
    if (!m_loaded) {
        m_loaded = true;
        // The window is centred on the available area of the screen it opens on, before anything
        // is loaded.
        if (const QScreen* shown = screen())
            move(shown->availableGeometry().center() - rect().center());
        Form_Load();
        applyNote();
        LoadPatientManagement();
        readNoteAsStored();
        applyEntryRights();
    }
    QDialog::showEvent(event);
}

void RehabNotesForm::applyEntryRights()
{
    // The save checks the same rights again for the employee it stores.
    const QString employee = Values().strCurrentEmployeeCode;
    // A failed rights read leaves the window read-only with a message; it is never treated as
    // permission.
    try {
        m_editable = shared::UserHoldsAnyRight(shared::ProgramConnection(), employee, NoteEntryRights());
    } catch (const std::exception& e) {
        m_editable = false;
        ShowReadOnly();
        TellFailure(QStringLiteral("Your rights could not be read, so the note is shown read-only."), e);
        return;
    }
    if (m_editable)
        return;
    ShowReadOnly();
    // The tooltip explains why Save is disabled, naming the employee and the rights the employee
    // lacks.
    cmdSave->setToolTip(shared::MissingRightText(employee, NoteEntryRights()));
}

void RehabNotesForm::ShowReadOnly()
{
    for (QPlainTextEdit* t : {txtInitial, txtProgress, txtEndorse, txtDischargeNote})
        t->setReadOnly(true);
    txtHospital[2]->setReadOnly(true);
    dtpDate[0]->setReadOnly(true);
    // Both management option buttons are disabled, so the posted codes cannot change either, while
    // the doctor box above is made read-only.
    for (QWidget* w : {static_cast<QWidget*>(cmdDoctor), static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdIgnore),
                       static_cast<QWidget*>(management->cmdOption[0]), static_cast<QWidget*>(management->cmdOption[1])})
        w->setEnabled(false);
}

void RehabNotesForm::Form_Load()
{
    // This is virtual; each window may add its own load steps after the opening remark.
    WriteLogRemark(shared::LogRemark::Open(WindowName()));
    LoadManagementChoices();
}

void RehabNotesForm::applyNote()
{
    const RehabNoteContext& n = m_note;
    txtName[0]->setText(n.lastName);
    txtName[1]->setText(n.firstName);
    txtName[2]->setText(n.middleName);
    txtHospital[0]->setText(n.hospNum);
    txtHospital[1]->setText(n.idNum);
    txtHospital[2]->setText(n.doctorName);
    m_doctorCode = n.doctorCode;
    // The note's own doctor code is registered as written for this name, so the loaded name is not
    // taken as an unsearched text.
    m_doctorName->Written(n.doctorCode);
    txtItem->setText(n.itemCode);
    txtHospital[3]->setText(n.roomId);
    txtHospital[4]->setText(n.refNum);
    lblTest->setText(n.procedure);
    // An invalid date from the note leaves the current moment set by the constructor.
    if (n.transDate.isValid())
        dtpDate[0]->setDateTime(n.transDate);
    if (n.resultDate.isValid())
        dtpDate[1]->setDateTime(n.resultDate);
    txtInitial->setPlainText(n.initial);
    txtProgress->setPlainText(n.progress);
    txtEndorse->setPlainText(n.endorsement);
    txtTrans->setText(n.requestNum);
    txtDischargeNote->setPlainText(n.dischargeNote);
}

void RehabNotesForm::LoadManagementChoices()
{
    platform::RowSet choices;
    try {
        // On a failed read, the message shows and Reset still runs with an empty set, so the lists
        // are emptied rather than left stale.
        choices = ca::sp_Get_PTManagement(shared::ProgramConnection());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The management codes could not be read."), e);
    }
    management->Reset(std::move(choices));
}

void RehabNotesForm::LoadPatientManagement()
{
    const QString idNum = txtHospital[1]->text();
    const QString refNum = txtHospital[4]->text();
    const QString item = txtItem->text();
    // When all three keys are blank, nothing is read, and the lists keep what
    // LoadManagementChoices left.
    if (idNum.trimmed().isEmpty() && refNum.trimmed().isEmpty() && item.trimmed().isEmpty())
        return;
    try {
        his::db::Connection& c = shared::ProgramConnection();
        // The same keys are read twice: "N" gives the choices and "Y" gives the codes already
        // posted.
        management->Load(ca::sp_Get_PTPatientManagement(c, idNum, refNum, item, QStringLiteral("N")),
                         ca::sp_Get_PTPatientManagement(c, idNum, refNum, item, QStringLiteral("Y")));
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The management codes of this request could not be read."), e);
    }
}

void RehabNotesForm::readNoteAsStored()
{
    const RehabNoteEntry e = Entry();
    try {
        // On failure, m_asRead keeps its earlier value (empty at first load), and that is what the
        // next Entry carries as asRead.
        m_asRead = ca::StoredRehabNoteOf(shared::ProgramConnection(), e.idNum, e.refNum, e.itemCode, e.requestNum);
    } catch (const std::exception& error) {
        TellFailure(QStringLiteral("The rehab note could not be read."), error);
    }
}

void RehabNotesForm::showStoredNote()
{
    // The keys are captured from the boxes first; the later reads use them even after applyNote
    // rewrites the boxes.
    const RehabNoteEntry e = Entry();
    // The copy the next save compares with is read before what is shown: a
    // save elsewhere between the two reads is then asked about, never
    // stored over unseen.
    readNoteAsStored();
    try {
        const platform::RowSet rs = ca::sp_Search_PTPatientInfo(shared::ProgramConnection(), e.hospNum, e.idNum,
                                                                e.refNum, e.requestNum, e.itemCode);
        // Only the doctor, date and texts are copied into m_note. Names, room, procedure and
        // request number stay as opened, and applyNote then overwrites any unsaved typing in the
        // texts.
        if (!rs.isEmpty()) {
            const RehabNoteContext stored = RehabNoteContext::fromRow(rs, 0);
            m_note.doctorName = stored.doctorName;
            m_note.doctorCode = stored.doctorCode;
            m_note.transDate = stored.transDate;
            m_note.initial = stored.initial;
            m_note.progress = stored.progress;
            m_note.endorsement = stored.endorsement;
            m_note.dischargeNote = stored.dischargeNote;
            applyNote();
        }
    } catch (const std::exception& error) {
        TellFailure(QStringLiteral("The rehab note could not be read."), error);
    }
    // The request's lists are reread even when the note read failed, so the shown codes match what
    // is stored now.
    LoadPatientManagement();
}

RehabNoteEntry RehabNotesForm::Entry() const
{
    // Each field comes from the current state of a box or member, so two calls can differ if the
    // user typed between them.
    RehabNoteEntry e;
    e.hospNum = txtHospital[0]->text();
    e.idNum = txtHospital[1]->text();
    e.itemCode = txtItem->text();
    e.refNum = txtHospital[4]->text();
    e.doctorCode = m_doctorCode;
    e.date = dtpDate[0]->dateTime();
    e.initial = platform::ui::HeldText(*txtInitial);
    e.managementCodes = management->PostedCodes();
    e.progress = platform::ui::HeldText(*txtProgress);
    e.endorsement = platform::ui::HeldText(*txtEndorse);
    e.employeeCode = Values().strCurrentEmployeeCode;
    e.dischargeNote = platform::ui::HeldText(*txtDischargeNote);
    e.requestNum = txtTrans->text();
    e.asRead = m_asRead;
    return e;
}

void RehabNotesForm::cmdSave_Click()
{
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Save")));
    // The click remark is written even when the save then stops here. m_editable guards a save
    // that reaches this slot while the button is disabled.
    if (!platform::ui::FinishTyping(*this) || !m_editable || !SaveAllowed())
        return;
    try {
        auto& conn = shared::ProgramConnection();
        const RehabNoteEntry entry = Entry();
        // The request's date and time (the box labelled "Date") is neither
        // after the present moment nor before the patient was born; the
        // refusal names the box as the window labels it.
        shared::PatientDateFacts facts(conn, entry.hospNum);
        // A refused date returns with nothing stored and the window open; the refusal is tied to
        // the "Date" box.
        if (!shared::AcceptDate({shared::DateKind::DoneAt, entry.date, QStringLiteral("The Date is"),
                                 QStringLiteral("MM/dd/yyyy hh:mm:ss AP"),
                                 QStringLiteral("Enter the date and time of the request.")},
                                facts, *dtpDate[0]))
            return;
        // The note's doctor, who may be left out, as the database names it
        // at the save: the one the note or its charge holds, or one a search
        // found.
        const his::db::SaveChecks checks{
            shared::DoctorSaveCheck({QStringLiteral("doctor"), false, false}, m_doctorName->Shown(entry.doctorCode))};
        // saved is a copy whose asRead the second callback refreshes, so a save the user confirms
        // stores over the note just reread, not the one read at load.
        RehabNoteEntry saved = entry;
        // SaveAgainstRead gets three callbacks: store, reread both versions as text for the
        // question, and show the stored note. Only KeptStored keeps the window open; any other
        // outcome that returns falls through to mark the note saved and close it with Accepted.
        const shared::SaveOutcome outcome = shared::SaveAgainstRead(
            {[&] { his::db::SaveChecked(conn, checks, [&] { SaveRehabNote(conn, saved); }); },
             [&] {
                 // m_asRead is refreshed too, so a later save from this window compares with this
                 // newer copy.
                 m_asRead = ca::StoredRehabNoteOf(conn, entry.idNum, entry.refNum, entry.itemCode, entry.requestNum);
                 saved.asRead = m_asRead;
                 return shared::RecordTexts{m_asRead ? NoteWords(*m_asRead) : QString(), NoteWords(entry)};
             },
             [&] { showStoredNote(); }},
            QStringLiteral("Message"));
        if (outcome == shared::SaveOutcome::KeptStored)
            return;
    } catch (const his::db::SaveRefused& e) {
        // Nothing of the note is stored; the window keeps every text.
        shared::TellRefused(e);
        return;
    } catch (const std::exception& e) {
        // Nothing of the note is stored; the window keeps every text.
        TellFailure(QStringLiteral("The rehab note was not saved."), e);
        return;
    }
    m_saved = true;
    // done writes the exit remark before the dialog closes.
    done(QDialog::Accepted);
}

void RehabNotesForm::cmdIgnore_Click()
{
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Ignore Entries")));
    // Only the management lists are reset to every choice with nothing posted; the typed texts and
    // the doctor stay.
    LoadManagementChoices();
}

void RehabNotesForm::cmdOptions_Click()
{
    WriteLogRemark(shared::LogRemark::Click(QStringLiteral("Exit")));
    done(QDialog::Rejected);
}

void RehabNotesForm::cmdOption_Click(int index) { management->cmdOption_Click(index); }

void RehabNotesForm::cmdDoctor_Click()
{
    // This guard also covers Enter in the doctor box, which still reaches eventFilter while the
    // box is read-only.
    if (!m_editable)
        return;
    auto& v = Values();
    try {
        // own holds a search only when objCodeSearch2 is null. It is destroyed when the try block
        // ends, so the window's own search lasts for one click.
        std::unique_ptr<his::components::CodeSearch> own;
        his::components::CodeSearch* search = v.objCodeSearch2;
        if (!search) {
            own = std::make_unique<his::components::CodeSearch>(&shared::ProgramConnection());
            own->setParentWidget(this);
            search = own.get();
        }
        // The doctor box's text is the search text; when nothing is chosen, the name and code stay
        // unchanged.
        if (!search->SearchListing(txtHospital[2]->text(), his::components::CodeSearch::Doctor))
            return;
        const his::components::DoctorItem& d = search->DoctorRecord;
        // For example, the last name "LAST", first "FIRST" and middle "M" become "LAST ,FIRST M".
        txtHospital[2]->setText(d.LastName + QStringLiteral(" ,") + d.FirstName + u' ' + d.MiddleName);
        m_doctorCode = d.ResultCode;
        m_doctorName->Written(d.ResultCode);
        // The shared strDoctorCode follows the search as well, just as the opener set it from the
        // note.
        v.strDoctorCode = d.ResultCode;
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The doctors could not be searched."), e);
    }
}

bool RehabNotesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtHospital[2] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdDoctor_Click();
            // Enter is consumed here, so it never also triggers the dialog's default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RehabNotesForm::done(int result)
{
    // m_unloaded keeps the exit remark to one, however many times done is reached.
    if (!m_unloaded) {
        m_unloaded = true;
        WriteLogRemark(shared::LogRemark::Exit(WindowName()));
    }
    QDialog::done(result);
}

} // namespace results
