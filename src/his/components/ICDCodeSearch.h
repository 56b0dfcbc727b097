#pragma once
// The diagnosis-code search component (objICDCodeSearch), made at start-up
// and attached to the login connection. Its one call shows the diagnosis
// catalogue the system holds (the PT diagnoses), read only, searchable by
// code and words (frmICDCodeSearch).
#include <QString>

namespace his::db { class Connection; }

namespace his::components {

class ICDCodeSearch {
public:
    virtual ~ICDCodeSearch() = default;

    void setActiveConnection(db::Connection* conn) { m_conn = conn; }
    db::Connection* ActiveConnection() const { return m_conn; }

    // Shows the diagnosis-code search over the active window: true when the
    // user chose a code (ChosenCode), false when the search was closed.
    // Without a connection it says so and answers false.
    virtual bool ValidateICDCode();
    const QString& ChosenCode() const { return m_chosen; }

private:
    db::Connection* m_conn = nullptr;
    QString m_chosen;
};

} // namespace his::components
