#pragma once
// The diagnosis-code search component (objICDCodeSearch), made at start-up
// and attached to the login connection. The hospital's diagnosis catalogue
// is not part of this system, so the component offers the one call the
// chart window makes of it and checks nothing more than it can.
namespace his::db { class Connection; }

namespace his::components {

class ICDCodeSearch {
public:
    virtual ~ICDCodeSearch() = default;

    void setActiveConnection(db::Connection* conn) { m_conn = conn; }
    db::Connection* ActiveConnection() const { return m_conn; }

    // Validates a diagnosis code. Called with none, and with no catalogue
    // on this system, there is nothing to validate: false, and nothing is
    // shown.
    virtual bool ValidateICDCode();

private:
    db::Connection* m_conn = nullptr;
};

} // namespace his::components
