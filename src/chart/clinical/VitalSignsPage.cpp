/*
 * Builds the vital-signs entry page, shows the history of saved sets and runs the save. The
 * constructor lays out the entry boxes, the date and time pickers set to the moment the page is
 * built, the protocol list with nothing chosen, the history grid and the Save and Exit buttons.
 * cmdSaveVitalSign_Click reads the boxes through Entry and TakenAt, checks them with
 * CheckVitalSigns and CheckTakenAt, asks for a validated user, then calls SaveVitalSigns. After a
 * successful save the entry boxes are cleared and Get_VitalSigns refills the grid from the sets
 * stored for the context's ID number. The protocol choice and the date and time are kept between
 * saves.
 */
#include "chart/clinical/VitalSignsPage.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/VitalSigns.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::clinical {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

namespace {

// The title of the refusal and save-failure messages.
const QString kNotification = QStringLiteral("Notification");
// Seven columns separated by '|', matching setCols(7): an unlabelled first column, then the date
// and the five readings in the order Get_VitalSigns writes them.
const QString kHistoryFormat =
    QStringLiteral("  |<Date / Time         |<Blood Pressure        |<Temperature |<Respiratory Rate|<Pulse Rate |<Encoder");

QLineEdit* entryBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// autoDefault is off so the button does not become the default button that Enter presses.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

VitalSignsPage::VitalSignsPage(QWidget* parent) : ClinicalPage(parent)
{
    setObjectName(QStringLiteral("VitalSignsPage"));
    auto* layout = new QGridLayout(this);

    fraVitalSigns = new QGroupBox(QStringLiteral("Vital Signs Data Entry:"), this);
    fraVitalSigns->setObjectName(QStringLiteral("fraVitalSigns"));
    auto* entry = new QGridLayout(fraVitalSigns);
    // Index 0 is the systolic box and index 1 the diastolic; Entry and focusOn rely on that order.
    txtBloodPressure[0] = entryBox(fraVitalSigns, QStringLiteral("txtBloodPressure(0)"));
    txtBloodPressure[1] = entryBox(fraVitalSigns, QStringLiteral("txtBloodPressure(1)"));
    txtTemp = entryBox(fraVitalSigns, QStringLiteral("txtTemp"));
    txtRespiratoryrate = entryBox(fraVitalSigns, QStringLiteral("txtRespiratoryrate"));
    txtPR = entryBox(fraVitalSigns, QStringLiteral("txtPR"));
    txtO2Sat = entryBox(fraVitalSigns, QStringLiteral("txtO2Sat"));
    dtpVitalSignsDate = new platform::ui::DateBox(fraVitalSigns);
    dtpVitalSignsDate->setObjectName(QStringLiteral("dtpVitalSigns(0)"));
    dtpVitalSignsDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpVitalSignsDate->setCalendarPopup(true);
    dtpVitalSignsTime = new platform::ui::DateTimeBox(QStringLiteral("hh:mm:ss AP"), fraVitalSigns);
    dtpVitalSignsTime->setObjectName(QStringLiteral("dtpVitalSigns(1)"));
    // The pickers start at the workstation's current date and time when the page is built; nothing
    // later resets them.
    const QDateTime now = QDateTime::currentDateTime();
    dtpVitalSignsDate->setDate(now.date());
    dtpVitalSignsTime->setTime(now.time());

    auto* pressure = new QHBoxLayout;
    pressure->addWidget(txtBloodPressure[0]);
    pressure->addWidget(new QLabel(QStringLiteral("/"), fraVitalSigns));
    pressure->addWidget(txtBloodPressure[1]);
    auto* temperature = new QHBoxLayout;
    temperature->addWidget(txtTemp);
    temperature->addWidget(new QLabel(QStringLiteral("°C"), fraVitalSigns));
    auto* taken = new QHBoxLayout;
    taken->addWidget(dtpVitalSignsDate);
    taken->addWidget(dtpVitalSignsTime);
    entry->addWidget(new QLabel(QStringLiteral("Blood Pressure"), fraVitalSigns), 0, 0);
    entry->addLayout(pressure, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Temperature"), fraVitalSigns), 1, 0);
    entry->addLayout(temperature, 1, 1);
    entry->addWidget(new QLabel(QStringLiteral("Respiratory Rate"), fraVitalSigns), 2, 0);
    entry->addWidget(txtRespiratoryrate, 2, 1);
    entry->addWidget(new QLabel(QStringLiteral("Pulse Rate"), fraVitalSigns), 3, 0);
    entry->addWidget(txtPR, 3, 1);
    entry->addWidget(new QLabel(QStringLiteral("Oxygen Saturation"), fraVitalSigns), 4, 0);
    entry->addWidget(txtO2Sat, 4, 1);
    entry->addWidget(new QLabel(QStringLiteral("Date and Time Taken"), fraVitalSigns), 5, 0);
    entry->addLayout(taken, 5, 1);
    enterMovesOn(txtRespiratoryrate);

    fraMonitoringProfile = new QGroupBox(QStringLiteral("Change Monitoring Profile"), this);
    fraMonitoringProfile->setObjectName(QStringLiteral("fraMonitoringProfile"));
    auto* protocol = new QHBoxLayout(fraMonitoringProfile);
    cmbProfile = new QComboBox(fraMonitoringProfile);
    cmbProfile->setObjectName(QStringLiteral("cmbProfile"));
    for (const char* text : kMonitoringProtocols)
        cmbProfile->addItem(QString::fromLatin1(text));
    // No protocol is chosen at first, so Entry reports -1 and CheckVitalSigns refuses the save
    // until the user picks one.
    cmbProfile->setCurrentIndex(-1);
    protocol->addWidget(new QLabel(QStringLiteral("Monitoring Profile"), fraMonitoringProfile));
    protocol->addWidget(cmbProfile, 1);

    mshflexProcessed = new platform::ui::FlexGrid(this);
    mshflexProcessed->setObjectName(QStringLiteral("mshflexProcessed(3)"));
    setupHistory();

    cmdSaveVitalSign = button(this, QStringLiteral("cmdSaveVitalSign"), QStringLiteral("&Save"));
    cmdVitalExit = button(this, QStringLiteral("cmdVitalExit"), QStringLiteral("&Exit"));
    connect(cmdSaveVitalSign, &QPushButton::clicked, this, &VitalSignsPage::cmdSaveVitalSign_Click);
    connect(cmdVitalExit, &QPushButton::clicked, this, &VitalSignsPage::cmdVitalExit_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSaveVitalSign);
    buttons->addWidget(cmdVitalExit);

    auto* left = new QVBoxLayout;
    left->addWidget(fraVitalSigns);
    left->addWidget(fraMonitoringProfile);
    left->addStretch(1);
    layout->addLayout(left, 0, 0);
    layout->addWidget(mshflexProcessed, 0, 1);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

// Resets the grid to one header row and one empty data row; Get_VitalSigns relies on row 1
// starting empty to place the first record there.
void VitalSignsPage::setupHistory()
{
    auto* grid = mshflexProcessed;
    grid->Clear();
    grid->setCols(7);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    grid->setFormatString(kHistoryFormat);
    // Column 0 is the fixed column and gets a width of 1.
    grid->setColWidth(0, 1);
    const int widths[] = {1900, 1500, 1500, 1500, 1500, 3000};
    // Each data column's width is its entry in `widths` plus column 0's width: column 1 gets
    // ColWidth(0) + 1900, column 6 ColWidth(0) + 3000.
    for (int c = 1; c <= 6; ++c)
        grid->setColWidth(c, grid->ColWidth(0) + widths[c - 1]);
}

void VitalSignsPage::Get_VitalSigns()
{
    auto* grid = mshflexProcessed;
    // Redrawing is off while rows are added and turned back on after the fill, on failure too,
    // since that call follows the catch.
    grid->setRedraw(false);
    setupHistory();
    try {
        const auto rows = his::db::clinical_area::sp_Get_PTVitalSigns(conn(), context().IdNum);
        // The first record fills row 1, which setupHistory left empty; once its date cell has
        // text, each further record appends a row.
        for (int r = 0; r < rows.rowCount(); ++r) {
            int row = 1;
            if (!grid->TextMatrix(1, 1).isEmpty()) {
                grid->setRows(grid->Rows() + 1);
                row = grid->Rows() - 1;
            }
            // A stored date that is missing or not readable leaves the date cell empty.
            const QDateTime taken = rows.dateTime(r, QStringLiteral("TRANSDATE"));
            grid->setTextMatrix(row, 1, taken.isValid() ? taken.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString());
            int col = 2;
            // Columns 2 to 6 take the record's fields in the order of the header: blood pressure,
            // temperature, respiratory rate, pulse rate, encoder.
            for (const char* field : {"BP", "Temperature", "RespRate", "PulseRate", "Encoder"})
                grid->setTextMatrix(row, col++, rows.text(r, QString::fromLatin1(field)));
        }
    } catch (const std::exception& e) {
        // On a failure the grid keeps the rows filled so far, and the error is shown.
        ShowError(QString::fromUtf8(e.what()));
    }
    grid->FitColumnsToText();
    grid->setRedraw(true);
}

// The boxes' text is taken as typed, untrimmed; trimming happens in the checks and when the set is
// built.
VitalSignsEntry VitalSignsPage::Entry() const
{
    VitalSignsEntry e;
    e.Systolic = txtBloodPressure[0]->text();
    e.Diastolic = txtBloodPressure[1]->text();
    e.Temperature = txtTemp->text();
    e.RespiratoryRate = txtRespiratoryrate->text();
    e.PulseRate = txtPR->text();
    e.O2Sat = txtO2Sat->text();
    // An empty current text counts as no choice (-1), whatever the list's index says.
    e.Protocol = cmbProfile->currentText().isEmpty() ? -1 : cmbProfile->currentIndex();
    return e;
}

// The time is rebuilt from hours, minutes and seconds to drop any milliseconds the picker holds:
// 14:05:09.734 becomes 14:05:09.
QDateTime VitalSignsPage::TakenAt() const
{
    const QTime t = dtpVitalSignsTime->time();
    return QDateTime(dtpVitalSignsDate->date(), QTime(t.hour(), t.minute(), t.second()));
}

// Without a patient search in the context, the patient counts as unknown and the save is refused.
bool VitalSignsPage::patientKnown()
{
    // Vital signs are recorded for an admission the patient search knows.
    QString idNum = context().IdNum;
    return context().PatientSearch && context().PatientSearch->ValidateAdmission(idNum);
}

// Repeats the validation dialog for as long as the user answers Yes to continuing; any other
// answer returns an empty ID, which the caller takes as stopping the save. A validated ID is
// returned trimmed.
QString VitalSignsPage::validatedUser()
{
    for (;;) {
        if (const auto validated = shared::AskValidatedUser(this))
            return validated->ID.trimmed();
        if (MsgBox(QStringLiteral("Unable to continue this transaction. ") + u'\n'
                       + QStringLiteral("Are you sure you want to SAVE VITAL SIGNS?"),
                   MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirmation"))
            != MsgBoxResult::Yes)
            return {};
    }
}

// The field comes from a refusal; None, used for an unknown patient and a missing pressure, leaves
// the focus where it was.
void VitalSignsPage::focusOn(VitalSignsField field)
{
    switch (field) {
    case VitalSignsField::Protocol:
        cmbProfile->setFocus();
        break;
    case VitalSignsField::Temperature:
        txtTemp->setFocus();
        break;
    case VitalSignsField::RespiratoryRate:
        txtRespiratoryrate->setFocus();
        break;
    case VitalSignsField::Systolic:
        txtBloodPressure[0]->setFocus();
        break;
    case VitalSignsField::Diastolic:
        txtBloodPressure[1]->setFocus();
        break;
    // A refused date and time put the focus on the date picker, not the time.
    case VitalSignsField::TakenAt:
        dtpVitalSignsDate->setFocus();
        break;
    case VitalSignsField::None:
        break;
    }
}

void VitalSignsPage::cmdSaveVitalSign_Click()
{
    // The date and time still being typed are taken first, or refused.
    if (!platform::ui::FinishTyping(*this))
        return;
    const VitalSignsEntry entry = Entry();
    VitalSignsSet set;
    try {
        // The date is checked only after the entry passes, since it reads the patient's date facts
        // from the database.
        auto refusal = CheckVitalSigns(entry, patientKnown());
        if (!refusal) {
            shared::PatientDateFacts facts(conn(), context().HospNum);
            refusal = CheckTakenAt(TakenAt(), facts);
        }
        if (refusal) {
            MsgBox(refusal->Text, refusal->Icon, kNotification);
            focusOn(refusal->Focus);
            return;
        }
        // The set uses the same entry and date and time that passed the checks.
        set = VitalSignsSetOf(context().IdNum, entry, TakenAt());
        set.HospNum = context().HospNum;
        set.PatientName = context().PatientName;
        // The time of the audit entry: when the save began, before anyone validates it.
        set.ServerDate = conn().serverNow();
        // The start of the save is also stored in the program-wide values, besides the set's audit
        // time.
        shared::Values().dtmServerDate = set.ServerDate;
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }

    // The user is validated outside the try, after every check has passed, so a refused entry
    // never opens the validation dialog.
    set.ValidatedUser = validatedUser();
    if (set.ValidatedUser.isEmpty())
        return;

    try {
        // SaveVitalSigns checks the date again inside its transaction, against the patient's facts
        // as they stand at that moment.
        SaveVitalSigns(conn(), set);
    } catch (const std::exception& e) {
        // The boxes are not cleared on failure, so the same entry can be saved again.
        MsgBox(QStringLiteral("The vital signs were not saved: nothing of this save was written, and the entries "
                              "are kept.\n\n")
                   + QString::fromUtf8(e.what()),
               MsgBoxStyle::Critical, kNotification);
        return;
    }

    // All six reading boxes are emptied for the next set, while the protocol and the date and time
    // keep their values.
    txtBloodPressure[0]->clear();
    txtBloodPressure[1]->clear();
    txtTemp->clear();
    txtPR->clear();
    txtRespiratoryrate->clear();
    txtBloodPressure[0]->setFocus();
    txtO2Sat->clear();
    // The history is reloaded so the grid shows the set just saved.
    Get_VitalSigns();
}

void VitalSignsPage::cmdVitalExit_Click()
{
    // Leaving is left to whoever handles the base page's exitRequested signal.
    emit exitRequested();
}

} // namespace chart::clinical
