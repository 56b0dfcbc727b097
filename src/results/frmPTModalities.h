#pragma once
// The PT/OT modalities given at one treatment of a request: 26 boxes on the
// page "Modalities". Both windows ask the access-code dialog before a save;
// the validated user is recorded as the treatment's technician.
//
// The entry window (frmPTModalities) lists the requests that still have
// treatments to record and stores each save as a new treatment, in one call
// that numbers it, marks the logbook when the last ordered treatment is in
// and refuses a request without a logbook entry; a pick loads nothing. The
// inquiry window (frmPTModalities_Inquiry) lists each stored treatment, loads
// the one picked with its technician and stores a correction over it.
#include "results/ChecklistResultForm.h"
#include "shared/windows/WindowRegistry.h"

#include "his/db/procedures/clinical_area/ChecklistResults.h"

#include <optional>

namespace results {

class frmPTModalities : public ChecklistResultForm {
    Q_OBJECT
public:
    static constexpr int kBoxes = 26;
    explicit frmPTModalities(QWidget* parent = nullptr,
                             shared::WindowRegistry& registry = shared::WindowRegistry::instance());

protected:
    frmPTModalities(const QString& name, shared::WindowRegistry& registry, QWidget* parent);
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
    void StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                     const QString& user) override;
};

class frmPTModalities_Inquiry : public frmPTModalities {
    Q_OBJECT
public:
    explicit frmPTModalities_Inquiry(QWidget* parent = nullptr,
                                     shared::WindowRegistry& registry = shared::WindowRegistry::instance());

    // The technician of the loaded treatment; no part of the save.
    QLineEdit* txtUserID;
    QLineEdit* txtUserName;

protected:
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
    void LoadSavedResult(his::db::Connection& conn, const PickedRequest& request) override;
    void StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                     const QString& user) override;
    QString StoredResultWords(his::db::Connection& conn, const PickedRequest& request) override;
    void ShowStoredResult() override;

private:
    // Reads the picked treatment and keeps it as what a save stores over.
    void readTreatment(his::db::Connection& conn, const PickedRequest& request);
    std::optional<his::db::clinical_area::StoredTreatment> m_read;
};

} // namespace results
