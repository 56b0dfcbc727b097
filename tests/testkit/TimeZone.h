#pragma once
// A workstation's clock in another time zone, for the length of a test.
#include <QByteArray>

namespace testkit {

// While it lives, the process keeps the clock of `zone` (an IANA name such as
// "Asia/Manila", or any value TZ takes); the zone it had comes back after.
class InTimeZone {
public:
    explicit InTimeZone(const char* zone);
    ~InTimeZone();
    InTimeZone(const InTimeZone&) = delete;
    InTimeZone& operator=(const InTimeZone&) = delete;

private:
    QByteArray m_before;  // null: TZ was not set
};

} // namespace testkit
