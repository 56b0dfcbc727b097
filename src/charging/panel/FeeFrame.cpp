/*
 * Enters one doctor's professional fee into the charge grid through a code box with a search
 * button, a name box, an amount box and OK. A search writes the doctor's name and code, and
 * records in m_nameFor which code that name belongs to. OK checks that doctor through
 * shared::CheckDoctor, parses and checks the amount, writes an MD row into the grid, then hands
 * the doctor to the requesting picker when there is one. Outside the chart window, leaving the
 * code box or the amount box runs its validation. FeeDoctorChecks checks each fee row's doctor
 * again inside the save.
 */
#include "charging/panel/FeeFrame.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/ControlHook.h"
#include "charging/panel/NamedControls.h"
#include "charging/panel/DoctorPickers.h"
#include "his/components/CodeSearch.h"
#include "his/dberror/DbError.h"
#include "platform/ui/MsgBox.h"
#include "shared/codes/DoctorChoice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace charging::panel {

using his::db::Money;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

FeeFrame::FeeFrame(ChargeHostKind kind, ChargeGrid& grid, ChargeServices& services, DoctorPickers* requesting)
    : QGroupBox(QStringLiteral("Professional Fee Entry")), m_kind(kind), m_grid(grid), m_services(services),
      m_requesting(requesting)
{
    setObjectName(QStringLiteral("fmeProfFee"));
    const bool assessment = kind == ChargeHostKind::Assessment;
    // The assessment uses the boxes' other names and stores the name in the cash assessment's
    // Description column.
    m_code = NamedBox(assessment ? QStringLiteral("txtDoctorID") : QStringLiteral("txtPFID"), this);
    // The fee doctor's name is the fee row's particular; in the chart window
    // and the receivable entry it also becomes the requesting doctor's.
    m_name = assessment ? ColumnBox(QStringLiteral("txtDoctor"), this, QStringLiteral("billing.tbcashassessment"),
                                    QStringLiteral("Description"))
                        : ColumnBox(QStringLiteral("txtPF"), this, QStringLiteral("billing.tbBillCharges"),
                                    QStringLiteral("DoctorName"));
    cmdPF = NamedButton(QStringLiteral("cmdPF"), QStringLiteral("..."), this);
    lblProfFee = new QLabel(QStringLiteral("Prof. Fee : "), this);
    lblProfFee->setObjectName(QStringLiteral("lblProfFee"));
    txtProfFee = NamedBox(QStringLiteral("txtProfFee"), this);
    cmdOk = NamedButton(QStringLiteral("cmdOk"), QStringLiteral("OK"), this);

    auto* g = new QGridLayout(this);
    g->addWidget(m_code, 0, 0);
    g->addWidget(cmdPF, 0, 1);
    g->addWidget(m_name, 0, 2, 1, 2);
    g->addWidget(lblProfFee, 1, 0, 1, 2, Qt::AlignRight);
    g->addWidget(txtProfFee, 1, 2);
    g->addWidget(cmdOk, 1, 3);
    g->setColumnStretch(2, 1);
    KeepNarrow(*m_code, *cmdPF, 5);
    KeepRoomFor(*m_name, kDoctorNameLetters);
    // A fee is its doctor's: a name typed here is no doctor's.
    m_nameFor = new shared::DoctorNameWatch(m_name, m_code, false, this);

    // frmAssessment opens with the frame disabled (its patient pickers
    // enable it); frmReceivableEntry with OK disabled.
    setEnabled(!assessment);
    cmdOk->setEnabled(kind != ChargeHostKind::ReceivableEntry);

    connect(cmdPF, &QPushButton::clicked, this, [this] { cmdPF_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // The chart window gets no leave check on the code box and no hook on the amount box.
    new ControlHook(this, m_code, [this](int& k, int) { txtPFID_KeyPress(k); },
                    kind != ChargeHostKind::Final ? ControlHook::LeaveFn([this] { return txtPFID_Validate(); })
                                                  : ControlHook::LeaveFn());
    if (kind != ChargeHostKind::Final)
        new ControlHook(this, txtProfFee, {}, [this] { return txtProfFee_Validate(); });
}

bool FeeFrame::search(const QString& text)
{
    try {
        his::components::CodeSearch& codes = m_services.codeSearch();
        // Fee searches always run in search mode, unlike the pickers' name searches.
        codes.SearchMode = true;
        if (!codes.SearchListing(text, his::components::CodeSearch::Doctor))
            return false;
        ShowFound(*m_name, DoctorPickers::FeeForm(codes.DoctorRecord));
        m_code->setText(codes.DoctorRecord.ResultCode);
        m_nameFor->Written(codes.DoctorRecord.ResultCode);
        return true;
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
}

void FeeFrame::cmdPF_Click()
{
    // The receivable entry enables OK only once a doctor is found and sends no Tab. The other
    // kinds Tab on when a doctor is found and enable OK whether or not one is found.
    const bool found = search(m_code->text());
    if (found && m_kind != ChargeHostKind::ReceivableEntry)
        SendTab();
    if (found || m_kind != ChargeHostKind::ReceivableEntry)
        cmdOk->setEnabled(true);
}

void FeeFrame::txtPFID_KeyPress(int& keyAscii)
{
    if (keyAscii == 13)
        cmdPF_Click();
}

bool FeeFrame::txtPFID_Validate()
{
    // An empty code box is left without a search.
    if (m_kind == ChargeHostKind::Final || m_code->text().trimmed().isEmpty())
        return true;
    // When the typed code finds nothing, a second search is run with empty text; leaving is
    // allowed if either search finds a doctor, and refused otherwise.
    return search(m_code->text()) || search(QString());
}

bool FeeFrame::txtProfFee_Validate()
{
    // An empty box charges no fee: it is left freely, untold.
    if (txtProfFee->text().trimmed().isEmpty())
        return true;
    const std::optional<Money> fee = Money::parse(txtProfFee->text());
    switch (m_kind) {
    case ChargeHostKind::Final:
        return true;
    case ChargeHostKind::Assessment:
        if (!fee) {
            MsgBox(QStringLiteral("Cannot accept non-numeric values."), MsgBoxStyle::Information, QString());
            return true;
        }
        // A zero fee is refused only while a doctor code is typed; the text is selected and the
        // focus is kept.
        if (fee->isZero() && !m_code->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Cannot Post Professional Fee with Zero Amount"), MsgBoxStyle::Information, QString());
            txtProfFee->selectAll();
            return false;
        }
        return true;
    case ChargeHostKind::ReceivableEntry:
        if (!fee) {
            MsgBox(QStringLiteral("Cannot accept non-numeric values."), MsgBoxStyle::Exclamation, QString());
            // The receivable entry resets a non-numeric fee to "0" and keeps the focus; the
            // assessment lets it pass after the message.
            txtProfFee->setText(QStringLiteral("0"));
            return false;
        }
        return true;
    }
    return true;
}

namespace {
const QString kFeeDoctor = QStringLiteral("doctor of the Professional Fee");
}

// One check per fee row, with its doctor required. The row's ID is given both as the code and as
// the code the name was written for.
his::db::SaveChecks FeeDoctorChecks(const QVector<ChargeGridRow>& rows)
{
    his::db::SaveChecks checks;
    for (const ChargeGridRow& row : rows)
        if (row.isFeeRow()) {
            const ChargeGridRow::Doctor doctor = row.ChargedDoctor(QString(), QString());
            checks.add(shared::DoctorSaveCheck({kFeeDoctor, true, false}, {doctor.ID, doctor.Name, doctor.ID}));
        }
    return checks;
}

bool FeeFrame::cmdOk_Click()
{
    const QString code = m_code->text().trimmed();
    // The whole amount is selected, but the focus moves to it only in the assessment.
    auto refuseFee = [&](const QString& text) {
        MsgBox(text, MsgBoxStyle::Information, QString());
        txtProfFee->setSelection(0, int(txtProfFee->text().size()));
        if (m_kind == ChargeHostKind::Assessment)
            txtProfFee->setFocus();
        return false;
    };
    // A fee row always names its doctor: the one its code names now, whose
    // name the frame shows.
    try {
        const shared::DoctorCheck check = shared::CheckDoctor(
            m_services.connection(), {kFeeDoctor, true, false},
            m_nameFor->Shown(code));
        // A database error stops OK before anything is written to the grid.
        if (check.Verdict == shared::DoctorVerdict::Missing) {
            MsgBox(QStringLiteral("Select the doctor of the Professional Fee."), MsgBoxStyle::Information, QString());
            m_code->setFocus();
            return false;
        }
        if (shared::RefuseDoctor(check)) {
            m_code->setFocus();
            return false;
        }
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
    // The amount is judged after the doctor, in this order: not a number, zero, negative; for
    // example "-5" gets the negative refusal.
    const std::optional<Money> fee = Money::parse(txtProfFee->text().trimmed());
    if (!fee)
        return refuseFee(QStringLiteral("Cannot accept non-numeric values."));
    if (fee->isZero())
        return refuseFee(QStringLiteral("Cannot Post Professional Fee with Zero Amount"));
    if (fee->isNegative())
        return refuseFee(QStringLiteral("Cannot Post Professional Fee with a Negative Amount"));

    // Row 1 when the grid is empty, else the last row when it is empty,
    // else a new row: a filled row is never overwritten.
    m_grid.EndEdit();
    // Traces: with an empty grid, row 1 is used. With rows 1 to 3 filled, row 3 is filled too, so
    // row 4 is used. With row 3 empty, row 3 is reused.
    int row = 1;
    if (!m_grid.GridRow(1).isEmpty()) {
        row = m_grid.DataRows();
        if (!m_grid.GridRow(row).isEmpty())
            row = m_grid.DataRows() + 1;
    }
    // The row is read before it is written, so any fields not set below keep what the row held.
    ChargeGridRow md = m_grid.GridRow(row);
    md.Department = QStringLiteral("MD");
    md.Code = code;
    md.Particular = m_name->text().trimmed();
    md.FeeDoctorName = md.Particular;
    md.TakeAmount(*fee);
    md.WithItems = false;
    md.OpenPrice = false;
    md.SearchInventory = false;
    m_grid.SetGridRow(row, md);

    // The editor goes to the fee's Amount, open for a change.
    m_grid.OpenAmount();
    m_grid.setCurrentCell(row, colAmount);
    m_grid.grdTable_EnterCell();

    if (m_requesting)  // the fee doctor becomes the requesting doctor
        m_requesting->SetRequestingDoctor(m_code->text(), m_name->text());
    // The boxes are cleared only after SetRequestingDoctor has read them.
    m_name->clear();
    m_code->clear();
    txtProfFee->setText(QStringLiteral("0"));
    // OK stays disabled until the next doctor search enables it.
    cmdOk->setEnabled(false);
    // Totals are recomputed only after the row has been written.
    m_grid.ComputeTotalCharges();
    return true;
}

void FeeFrame::ClearDoctor()
{
    // Only the doctor is cleared; the fee amount and m_nameFor keep their values.
    m_name->clear();
    m_code->clear();
}

} // namespace charging::panel
