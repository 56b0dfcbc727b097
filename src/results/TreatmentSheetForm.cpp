/*
 * Builds the shared monthly treatment-sheet dialog and runs its cycle. The constructor lays out
 * the locked patient header, the month and date pickers, a space for member controls, the result
 * tab and the button row. The first show loads the patient and the stored ticks of every date,
 * once. New opens entry and swaps itself for Save. Save checks the typed date, then stores through
 * the member's StoreSheet, inside a save that compares against the ticks read at load. Members
 * supply the boxes, statements, report values and optional extra details through the virtual
 * hooks.
 */
#include "results/TreatmentSheetForm.h"
#include "results/FormParts.h"
#include "results/ResultFlagString.h"
#include "results/ResultsSupport.h"
#include "results/WithConnection.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/patient_data/TreatmentSheetPatient.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/dates/DateWords.h"
#include "shared/report/ReportService.h"
#include "shared/saves/SaveAgainstRead.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

// The title of every message box the sheet shows.
const QString kMessage = QStringLiteral("Message");

} // namespace

// Drops the day: any day of a month gives day 1 of that month and year.
QDate SheetMonth::first(const QDate& picker) { return QDate(picker.year(), picker.month(), 1); }

// Stepping to the next month's first day and back one day handles month lengths, so a February
// picker in a leap year ends on day 29.
QDate SheetMonth::last(const QDate& picker) { return first(picker).addMonths(1).addDays(-1); }

// Built from parts so the day is always 01, whatever day the picker holds; a picker in month 7 of
// year Y gives "07/01/Y".
QString SheetMonth::reportText(const QDate& picker)
{
    return picker.toString(QStringLiteral("MM")) + QStringLiteral("/01/") + picker.toString(QStringLiteral("yyyy"));
}

TreatmentSheetForm::TreatmentSheetForm(const Design& design, QWidget* parent) : QDialog(parent), m_design(design)
{
    setObjectName(design.name);
    setWindowTitle(design.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    fraPatient = new QGroupBox(design.frameCaption, this);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    // The header boxes are locked because the patient comes from the id number given to the sheet,
    // not from typing.
    txtPatient = TextBox(fraPatient, "txtPatient", true);
    txtHospnum = TextBox(fraPatient, "txtHospnum", true);
    txtIdnum = TextBox(fraPatient, "txtIdnum", true);
    txtBDate = TextBox(fraPatient, "txtBDate", true);
    txtAge = TextBox(fraPatient, "txtAge", true);
    txtSex = TextBox(fraPatient, "txtSex", true);
    auto* header = new QGridLayout(fraPatient);
    // Puts a right-aligned label at (row, col) and its box at col + 1. The name box spans five
    // columns, so it reaches across the IDNum, Age and Sex columns below it.
    const auto labelled = [&](const QString& text, QLineEdit* box, int row, int col, int span = 1) {
        auto* label = new QLabel(text, fraPatient);
        label->setBuddy(box);
        header->addWidget(label, row, col, Qt::AlignRight);
        header->addWidget(box, row, col + 1, 1, span);
    };
    labelled(QStringLiteral("Patient Name"), txtPatient, 0, 0, 5);
    labelled(QStringLiteral("HospNum"), txtHospnum, 1, 0);
    labelled(QStringLiteral("IDNum"), txtIdnum, 1, 2);
    labelled(QStringLiteral("BirthDate"), txtBDate, 2, 0);
    labelled(QStringLiteral("Age"), txtAge, 2, 2);
    labelled(QStringLiteral("Sex"), txtSex, 2, 4);

    dtStart = new platform::ui::DateBox(this);
    dtStart->setObjectName(QStringLiteral("dtStart"));
    // The month picker shows no day; only its month and year are used, through SheetMonth.
    dtStart->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dtStart->setCalendarPopup(false);
    dtTreatmentDate = new platform::ui::DateBox(this);
    dtTreatmentDate->setObjectName(QStringLiteral("dtTreatmentDate"));
    dtTreatmentDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtTreatmentDate->setCalendarPopup(true);
    auto* pickers = new QHBoxLayout;
    pickers->addWidget(new QLabel(QStringLiteral("Month :"), this));
    pickers->addWidget(dtStart);
    pickers->addSpacing(24);
    pickers->addWidget(new QLabel(QStringLiteral("Date :"), this));
    pickers->addWidget(dtTreatmentDate);
    pickers->addStretch(1);

    // Left empty here; members fill it through extraArea().
    m_extra = new QVBoxLayout;

    sstbResult = new QTabWidget(this);
    sstbResult->setObjectName(QStringLiteral("sstbResult"));
    // Created without a parent; addTab reparents it into the tab widget.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("pageResult"));
    sstbResult->addTab(m_page, design.pageCaption);

    cmdNew = Button(this, QStringLiteral("&New"), "cmdNew");
    cmdSave = Button(this, QStringLiteral("&Save"), "cmdSave");
    cmdPreview = Button(this, QStringLiteral("&Preview"), "cmdPreview");
    cmdClose = Button(this, QStringLiteral("&Close"), "cmdClose");
    // Save takes New's place: one of the two shows.
    cmdSave->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraPatient);
    layout->addLayout(pickers);
    layout->addLayout(m_extra);
    layout->addWidget(sstbResult, 1);
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, &TreatmentSheetForm::cmdNew_Click);
    connect(cmdSave, &QPushButton::clicked, this, &TreatmentSheetForm::cmdSave_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &TreatmentSheetForm::cmdPreview_Click);
    connect(cmdClose, &QPushButton::clicked, this, &TreatmentSheetForm::cmdClose_Click);
}

TreatmentSheetForm::~TreatmentSheetForm() = default;

QString TreatmentSheetForm::ResultFlags() const
{
    // The boxes are read in chkResult's index order, the order every stored text follows.
    return ResultFlagString::of({chkResult.begin(), chkResult.end()});
}

void TreatmentSheetForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show; the flag limits the load to the first one.
    if (!m_loaded)
        Form_Load();
}

void TreatmentSheetForm::Form_Load()
{
    // Also guards against a direct call made after the first show.
    if (m_loaded)
        return;
    m_loaded = true;
    const QDate today = QDate::currentDate();
    dtStart->setDate(today);
    dtTreatmentDate->setDate(today);
    // The boxes stay disabled until New, so nothing can be ticked before entry is opened.
    for (QCheckBox* b : chkResult)
        b->setEnabled(false);

    WithConnection(
        [&](his::db::Connection& conn) {
            // If no patient row comes back, m_found stays false and the header stays empty, and
            // Save later refuses with a message.
            if (const auto p = his::db::patient_data::TreatmentSheetPatient(conn, m_idNum)) {
                m_found = true;
                m_hospNum = p->HospNum;
                txtPatient->setText(p->PatientName);
                txtSex->setText(p->Sex);
                txtBDate->setText(p->BirthDate.isValid() ? p->BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
                txtAge->setText(p->Age);
                txtHospnum->setText(p->HospNum);
                txtIdnum->setText(p->IdNum);
            }
            LoadDetails(conn);
            // Reads every stored date's ticks for this admission now; each save later looks up its
            // own date here to learn what it expects to replace.
            m_ticksRead = his::db::clinical_area::StoredSheetTicks(conn, m_design.sheet, m_idNum);
        });
}

// The default hooks do nothing, so a member without extra details stores and compares ticks only.
void TreatmentSheetForm::LoadDetails(his::db::Connection&) {}

void TreatmentSheetForm::ReadStoredDetails(his::db::Connection&) {}

QString TreatmentSheetForm::StoredDetailsWords() const { return {}; }

QString TreatmentSheetForm::TypedDetailsWords() const { return {}; }

void TreatmentSheetForm::ShowStoredDetails() {}

void TreatmentSheetForm::EnableEntry() {}

his::db::SaveChecks TreatmentSheetForm::SaveChecks() const { return {}; }

void TreatmentSheetForm::cmdNew_Click()
{
    // Opens entry: the pickers and boxes become editable, Save replaces New, Preview is disabled,
    // and the member may open its own controls.
    dtStart->setEnabled(true);
    dtTreatmentDate->setEnabled(true);
    for (QCheckBox* b : chkResult)
        b->setEnabled(true);
    cmdNew->hide();
    cmdSave->show();
    cmdPreview->setEnabled(false);
    EnableEntry();
}

void TreatmentSheetForm::cmdSave_Click()
{
    // The month and the date still being typed are taken first, or refused
    // and nothing is saved.
    if (!platform::ui::FinishTyping(*this))
        return;
    if (!m_found) {
        MsgBox(QStringLiteral("No patient was found for this sheet. Select the patient in the patient list and "
                              "open the sheet again; nothing was saved."),
               MsgBoxStyle::Exclamation, kMessage);
        return;
    }
    // Read only after FinishTyping, so a date still being typed is already taken or refused.
    const QDate month = dtStart->date();
    const QDate treatmentDate = dtTreatmentDate->date();
    // A treatment is given neither after today nor before the patient was
    // born. A date outside the chosen month is sent as it stands: the save
    // keeps it under its own month.
    bool accepted = false;
    if (!WithConnection([&](his::db::Connection& conn) {
            // The patient's facts are read through the loaded hospital number, not through the
            // header box.
            shared::PatientDateFacts facts(conn, m_hospNum);
            accepted = shared::AcceptDate({shared::DateKind::DoneOn, treatmentDate.startOfDay(),
                                           QStringLiteral("The treatment date is"), QStringLiteral("MM/dd/yyyy"),
                                           QStringLiteral("Enter the date the treatment was given.")},
                                          facts, *dtTreatmentDate, kMessage);
        })
        || !accepted)
        return;
    const auto& v = Values();
    // The current-user object is used when present; otherwise the program's stored employee code.
    const QString employee = v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
    // The ticks and the id number are taken once here, so every step of the save uses the same
    // values.
    const QString flags = ResultFlags();
    const QString idNum = txtIdnum->text();
    const std::vector<QAbstractButton*> boxes(chkResult.begin(), chkResult.end());
    const QString dateText = treatmentDate.toString(QStringLiteral("MM/dd/yyyy"));
    // Looks up the treatment date at the moment of the call, so after the refresh below it returns
    // the newly stored ticks; nullopt means nothing is stored for that date.
    const auto ticksRead = [&]() -> std::optional<QString> {
        const auto found = m_ticksRead.find(treatmentDate);
        return found == m_ticksRead.end() ? std::nullopt : std::optional<QString>(found->second);
    };
    // Joins the tick words and a member's detail words on a new line, or gives the ticks alone
    // when there are no details.
    const auto inWords = [](const QString& ticks, const QString& details) {
        return details.isEmpty() ? ticks : ticks + u'\n' + details;
    };
    const his::db::SaveChecks checks = SaveChecks();
    shared::SaveOutcome outcome = shared::SaveOutcome::KeptStored;
    const bool saved = WithConnection(
        [&](his::db::Connection& conn) {
            // Three steps go to SaveAgainstRead: the store, a re-read that returns the stored and
            // typed texts for comparison, and a step that puts the stored values into the window.
            outcome = shared::SaveAgainstRead(
                {[&] {
                     // The member's checks run before StoreSheet writes. The month's first and
                     // last day come from the month picker, and ticksRead() passes the ticks read
                     // at load.
                     his::db::SaveChecked(conn, checks, [&] {
                         StoreSheet(conn, m_hospNum, idNum, treatmentDate, SheetMonth::first(month),
                                    SheetMonth::last(month), employee, flags, ticksRead());
                     });
                 },
                 [&] {
                     // Refreshes every date's ticks, so the comparison and any later save both
                     // work from what is stored now.
                     m_ticksRead = his::db::clinical_area::StoredSheetTicks(conn, m_design.sheet, idNum);
                     ReadStoredDetails(conn);
                     const std::optional<QString> stored = ticksRead();
                     return shared::RecordTexts{
                         inWords(stored ? QStringLiteral("Ticks of %1: %2")
                                              .arg(dateText, ResultFlagString::words(*stored, boxes))
                                        : QStringLiteral("Ticks of %1: none stored").arg(dateText),
                                 StoredDetailsWords()),
                         inWords(QStringLiteral("Ticks of %1: %2").arg(dateText, ResultFlagString::words(flags, boxes)),
                                 TypedDetailsWords())};
                 },
                 [&] {
                     // Puts the stored ticks back into the boxes; a date with nothing stored
                     // clears every box.
                     ResultFlagString::apply(ticksRead().value_or(QString()), boxes);
                     ShowStoredDetails();
                 }},
                kMessage);
        });
    // A failed connection, or keeping the stored values, leaves the window open with its boxes as
    // they now stand.
    if (!saved || outcome == shared::SaveOutcome::KeptStored)
        return;
    // Reached only after the save has returned, so the message follows the store.
    MsgBox(QStringLiteral("Data Successfully Saved!"), MsgBoxStyle::OKOnly, kMessage);
    done(QDialog::Accepted);
}

void TreatmentSheetForm::cmdPreview_Click()
{
    if (!platform::ui::FinishTyping(*this))
        return;
    const auto& v = Values();
    QVariantList values{v.strCompanyName, v.strCompanyAddress};
    // The report values begin with the company name and address, followed by the member's values
    // for the month written as "MM/01/yyyy".
    values += ReportValues(SheetMonth::reportText(dtStart->date()));
    // Errors from loading or previewing the report are shown with the IT notice instead of leaving
    // the handler.
    try {
        shared::LoadReport_ClinicalArea(shared::ReportPath(m_design.reportFile), values);
        shared::PreviewReport(false, QStringLiteral("PT Treatment Sheet"), false);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Close rejects, so an opener sees Accepted only after a successful save.
void TreatmentSheetForm::cmdClose_Click() { done(QDialog::Rejected); }

} // namespace results
