#pragma once
// The soft goods given to a patient against a request: 111 boxes on two
// pages ("Compression Garment" and "Modalities", then "Orthosis"). The entry
// window lists the requests without a stored result, the inquiry window those
// with one; both store through the same procedure with the login's employee
// code, for a first save and a change alike.
#include "results/ChecklistResultForm.h"
#include "shared/windows/WindowRegistry.h"

#include <optional>

namespace results {

class frmSoftGoods : public ChecklistResultForm {
    Q_OBJECT
public:
    static constexpr int kBoxes = 111;
    explicit frmSoftGoods(QWidget* parent = nullptr, shared::WindowRegistry& registry = shared::WindowRegistry::instance());

protected:
    frmSoftGoods(const QString& name, shared::WindowRegistry& registry, QWidget* parent);
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
    void LoadSavedResult(his::db::Connection& conn, const PickedRequest& request) override;
    void StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                     const QString& user) override;
    QString StoredResultWords(his::db::Connection& conn, const PickedRequest& request) override;
    void ShowStoredResult() override;

private:
    std::optional<QString> m_read;  // the result as the pick read it; none stored: empty
};

class frmSoftGoods_Inquiry : public frmSoftGoods {
    Q_OBJECT
public:
    explicit frmSoftGoods_Inquiry(QWidget* parent = nullptr,
                                  shared::WindowRegistry& registry = shared::WindowRegistry::instance());

protected:
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
};

} // namespace results
