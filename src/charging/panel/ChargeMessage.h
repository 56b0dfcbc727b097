#pragma once
// A message of the charging rules, as the window that shows it needs it: a
// look-up's notice or refusal, a save's refusal.
#include "his/db/SaveChecks.h"
#include "platform/ui/MsgBox.h"

#include <QString>

namespace charging::panel {

struct ChargeMessage {
    QString Text;
    platform::ui::MsgBoxStyles Style;
    QString Title;
    bool operator==(const ChargeMessage&) const = default;
};

// A save's check (his/db/SaveChecks.h) refused in a charging window's own
// words, icon and title.
class ChargeRefused : public his::db::SaveRefused {
public:
    explicit ChargeRefused(ChargeMessage message) : SaveRefused(message.Text), m_message(std::move(message)) {}
    const ChargeMessage& message() const { return m_message; }

private:
    ChargeMessage m_message;
};

// How a charging window shows a save's refusal: in its own words where the
// check gave them, else the check's words (exclamation icon, title
// "Message").
inline ChargeMessage RefusalMessage(const his::db::SaveRefused& refused)
{
    if (const auto* own = dynamic_cast<const ChargeRefused*>(&refused))
        return own->message();
    return {refused.message(), platform::ui::MsgBoxStyle::Exclamation, QStringLiteral("Message")};
}

} // namespace charging::panel
