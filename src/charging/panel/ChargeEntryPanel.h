#pragma once
// The charge-entry panel of the three charging windows (frmFinal,
// frmAssessment, frmReceivableEntry). The window implements ChargeHost,
// embeds the panel (the charge grid with its editor, hint and total) and
// places its side frames (fee, doctors, PT diagnosis, therapist); it sets up
// the grid when it loads (and after each save in frmFinal and
// frmReceivableEntry) and reads the rows when it saves.
//
// The panel is made of small units, each with one purpose:
//   ChargeGrid        the grid, its floating editor, the typed rows, the total
//   ChargePricing     the look-ups and the rate rule, without widgets
//   FeeFrame          the professional fee
//   DoctorPickers     the requesting and referring doctors, the physiatrist
//   PTDiagnosisFrame  the PT diagnosis
//   TherapistFrame    the therapist
// The panel joins them and answers the pricing's questions to the user (the
// pick lists and the PNF question).
#include "charging/panel/ChargeHost.h"
#include "charging/panel/ChargePricing.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace charging::panel {

class ChargeGrid;
class ChargeServices;
class DoctorPickers;
class FeeFrame;
class PTDiagnosisFrame;
class TherapistFrame;

class ChargeEntryPanel : public QWidget, private PricingQuestions {
    Q_OBJECT
public:
    explicit ChargeEntryPanel(ChargeHost& host, QWidget* parent = nullptr);
    ~ChargeEntryPanel() override;

    ChargeHostKind HostKind() const { return m_host.HostKind(); }

    ChargeGrid& grid() const { return *m_grid; }
    ChargePricing& pricing() const { return *m_pricing; }
    DoctorPickers& doctors() const { return *m_doctors; }
    FeeFrame& fee() const;
    PTDiagnosisFrame& diagnosis() const;
    TherapistFrame& therapist() const;

    // The frames the window places beside the grid, in the chart window's
    // order: requesting and referring doctor, fee, PT diagnosis, therapist
    // (frmAssessment: fee, physiatrist, PT diagnosis, therapist). A frame no
    // window places is deleted with the panel.
    QList<QWidget*> SideFrames() const;

private:
    // PricingQuestions
    std::optional<his::components::DoctorItem> FindDoctor(const QString& text) override;
    std::optional<his::components::PTExamItem> FindPTExam(const QString& text, const QString& department) override;
    std::optional<his::components::OtherRevenueItem> FindOtherRevenue(const QString& text,
                                                                      const QString& department) override;
    QString PickStockItem(const QString& text, const QString& title, const QString& location) override;
    bool Confirm(const ChargeMessage& question) override;

    // The grid's setup empties the doctor boxes: the requesting doctor's,
    // in frmAssessment the fee doctor's.
    void clearDoctorBoxes();

    ChargeHost& m_host;
    std::unique_ptr<ChargeServices> m_services;
    std::unique_ptr<ChargePricing> m_pricing;
    ChargeGrid* m_grid;
    DoctorPickers* m_doctors;
    QPointer<FeeFrame> m_fee;
    QPointer<PTDiagnosisFrame> m_diagnosis;
    QPointer<TherapistFrame> m_therapist;
};

} // namespace charging::panel
