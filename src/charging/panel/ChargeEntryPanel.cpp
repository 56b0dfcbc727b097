/*
 * Assembles the charge-entry panel: a ChargeGrid, the doctor pickers, and the fee, diagnosis and
 * therapist frames. They share one ChargeServices built from the host's context. The pricing
 * object is built next, before the grid that needs it. The pricing asks its questions back through
 * this panel, which answers them with the code search, the drug list or the grid's message box.
 * Each grid SetUp clears the doctor boxes.
 */
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/FeeFrame.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/TherapistFrame.h"
#include "his/components/ListDrugs.h"

#include <QGroupBox>
#include <QLayout>
#include <QVBoxLayout>

namespace charging::panel {

using his::components::CodeSearch;

ChargeEntryPanel::ChargeEntryPanel(ChargeHost& host, QWidget* parent)
    : QWidget(parent), m_host(host), m_services(std::make_unique<ChargeServices>(host.Context()))
{
    setObjectName(QStringLiteral("ChargeEntryPanel"));
    const ChargeHostKind kind = host.HostKind();
    // The panel itself serves as the pricing's questions interface.
    PricingQuestions& questions = *this;
    m_pricing = std::make_unique<ChargePricing>(kind, host.Context(), *m_services, questions);
    m_grid = new ChargeGrid(host, *m_pricing, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_doctors = new DoctorPickers(kind, *m_services, this);
    // An Assessment host gives the fee frame no doctor pickers; in that case clearDoctorBoxes
    // clears the fee frame's doctor instead.
    m_fee = new FeeFrame(kind, *m_grid, *m_services, kind == ChargeHostKind::Assessment ? nullptr : m_doctors);
    // The fee, diagnosis and therapist frames are created without a parent. A host that places
    // them takes ownership through Qt parenting; the destructor deletes only those still without a
    // parent.
    m_diagnosis = new PTDiagnosisFrame(host, *m_services);
    m_therapist = new TherapistFrame(*m_services);
    connect(m_grid, &ChargeGrid::SetUp, this, [this] { clearDoctorBoxes(); });
    // The frames beside the grid keep their inner margins small, so the whole
    // column, the diagnosis' own row included, fits a 768-line screen.
    for (QWidget* frame : SideFrames())
        if (QLayout* inside = frame->layout())
            inside->setContentsMargins(9, 2, 9, 4);
}

ChargeEntryPanel::~ChargeEntryPanel()
{
    // A frame already deleted reads as null and is skipped.
    for (QWidget* frame : {static_cast<QWidget*>(m_fee), static_cast<QWidget*>(m_diagnosis),
                           static_cast<QWidget*>(m_therapist)})
        if (frame && !frame->parent())
            delete frame;
}

FeeFrame& ChargeEntryPanel::fee() const
{
    return *m_fee;
}

PTDiagnosisFrame& ChargeEntryPanel::diagnosis() const
{
    return *m_diagnosis;
}

TherapistFrame& ChargeEntryPanel::therapist() const
{
    return *m_therapist;
}

QList<QWidget*> ChargeEntryPanel::SideFrames() const
{
    QList<QWidget*> frames;
    // Doctor frames that the pickers do not provide come back null and are left out.
    const QList<QWidget*> all{m_doctors->RequestingFrame(), m_doctors->ReferringFrame(), m_fee.data(),
                              m_doctors->PhysiatristFrame(), m_diagnosis.data(), m_therapist.data()};
    for (QWidget* f : all)
        if (f)
            frames << f;
    return frames;
}

void ChargeEntryPanel::clearDoctorBoxes()
{
    if (HostKind() == ChargeHostKind::Assessment)
        m_fee->ClearDoctor();
    else
        m_doctors->ClearRequestingDoctor();
}

// ------------------------------------------------- the pricing's questions

std::optional<his::components::DoctorItem> ChargeEntryPanel::FindDoctor(const QString& text)
{
    CodeSearch& codes = m_services->codeSearch();
    // SearchMode is set before every search.
    codes.SearchMode = true;
    if (!codes.SearchListing(text, CodeSearch::Doctor))
        return std::nullopt;
    return codes.DoctorRecord;
}

// The code search among the items of a department (kinds 21 and 23).
static bool searchDepartment(CodeSearch& codes, const QString& text, int kind, const QString& department)
{
    // The department is set on every call, so a department left from an earlier search is not
    // reused.
    codes.SearchMode = true;
    codes.OtherSectionID = department;
    return codes.SearchListing(text, kind);
}

std::optional<his::components::PTExamItem> ChargeEntryPanel::FindPTExam(const QString& text, const QString& department)
{
    CodeSearch& codes = m_services->codeSearch();
    if (!searchDepartment(codes, text, CodeSearch::PTExam, department))
        return std::nullopt;
    return codes.PTExamRecord;
}

std::optional<his::components::OtherRevenueItem> ChargeEntryPanel::FindOtherRevenue(const QString& text,
                                                                                    const QString& department)
{
    CodeSearch& codes = m_services->codeSearch();
    if (!searchDepartment(codes, text, CodeSearch::OtherRevenue, department))
        return std::nullopt;
    return codes.OtherRevenueRecord;
}

QString ChargeEntryPanel::PickStockItem(const QString& text, const QString& title, const QString& location)
{
    his::components::ListDrugs& list = m_services->drugList();
    list.ListTitle = title;
    // ShowList receives copies of the text and location, so whatever it writes to them stays here.
    list.DrugsORCSR = false;
    QString typed = text;
    QString at = location;
    return list.ShowList(typed, true, at);
}

bool ChargeEntryPanel::Confirm(const ChargeMessage& question)
{
    // Only Yes counts as consent; any other answer, closing the box included, is taken as no.
    return m_grid->Show(question) == platform::ui::MsgBoxResult::Yes;
}

} // namespace charging::panel
