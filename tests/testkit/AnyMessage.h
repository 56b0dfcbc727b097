#pragma once
// A message box no script answered is, while an AnyMessage lives, no test
// failure: the test reads what was told itself (DialogScript::shown()).
#include "platform/ui/DialogScript.h"

namespace testkit {

class AnyMessage {
public:
    AnyMessage() : m_previous(platform::ui::DialogScript::setComplaintHandler([](const QString&) {})) {}
    ~AnyMessage() { platform::ui::DialogScript::setComplaintHandler(m_previous); }
    AnyMessage(const AnyMessage&) = delete;
    AnyMessage& operator=(const AnyMessage&) = delete;

private:
    platform::ui::DialogScript::ComplaintHandler m_previous;
};

} // namespace testkit
