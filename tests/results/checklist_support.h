#pragma once
// What the check-box result forms' and treatment sheets' tests add to the
// result windows' fixture: the access-code dialog answered for a user, and a
// one-value query.
#include "results_support.h"
#include "shared/ProgramValues.h"

#include <QDialog>

namespace results_test {

class ChecklistDb : public ResultsDb {
protected:
    // The access-code dialog accepts `user` (an empty user: refused or cancelled).
    void validates(const QString& user)
    {
        script->answerModal([user](QDialog&) {
            shared::Values().strValidatedUserID = user;
            return user.isEmpty() ? int(QDialog::Rejected) : int(QDialog::Accepted);
        });
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return conn().scalar(sql, params); }
};

} // namespace results_test
