#pragma once
// The gym log-in sheet of a request: one box per day of the month on the
// page " Gym Log-in Sheet", with an alert date and a due date. Both windows
// open with both dates at the database server's date and ask the access-code
// dialog before a save. The entry window lists the requests without a sheet
// and leaves the dates to the user; the inquiry window lists those with one
// and a pick also shows the stored dates. The two dates are the user's, each
// set on its own and stored as set; what they mean for the alert list is the
// alert procedure's (spPT_AlertGym).
//
// The boxes do not run in day order: the day under which box i sits is
// DayOfBox(i) (box 12 is day 20, box 19 day 13), and a stored sheet follows
// the boxes' order.
#include "results/ChecklistResultForm.h"
#include "shared/windows/WindowRegistry.h"

#include "his/db/procedures/clinical_area/ChecklistResults.h"

#include <optional>

class QDateEdit;

namespace results {

class frmGym : public ChecklistResultForm {
    Q_OBJECT
public:
    static constexpr int kBoxes = 31;
    explicit frmGym(QWidget* parent = nullptr, shared::WindowRegistry& registry = shared::WindowRegistry::instance());

    QDateEdit* txtAlertDate;
    QDateEdit* txtDueDate;

    // The day (1 to 31) of box `index`, and the box of a day.
    static int DayOfBox(int index);
    static int BoxOfDay(int day);

protected:
    frmGym(const QString& name, shared::WindowRegistry& registry, QWidget* parent);
    void LoadDefaults(his::db::Connection& conn) override;
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
    void LoadSavedResult(his::db::Connection& conn, const PickedRequest& request) override;
    void StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                     const QString& user) override;
    QString StoredResultWords(his::db::Connection& conn, const PickedRequest& request) override;
    QString TypedResultWords(const QString& flags) const override;
    void ShowStoredResult() override;
    // The dates of the sheet as read; a date not stored leaves its box as it is.
    void ShowStoredDates();

private:
    QString sheetWords(const QString& flags, const QDate& alert, const QDate& due) const;
    // The sheet as the pick read it (its dates too, shown or not); none stored: empty.
    std::optional<his::db::clinical_area::StoredGymSheet> m_read;
};

class frmGym_Inquiry : public frmGym {
    Q_OBJECT
public:
    explicit frmGym_Inquiry(QWidget* parent = nullptr,
                            shared::WindowRegistry& registry = shared::WindowRegistry::instance());

protected:
    his::db::ListStatement SearchPatientRequests(const QString& text) override;
    void LoadSavedResult(his::db::Connection& conn, const PickedRequest& request) override;
};

} // namespace results
