/*
 * Shows the diagnosis-code search as a modal dialog over the active window and keeps the code the
 * user picked in m_chosen. The method clears m_chosen first, so a refused, cancelled or empty
 * search leaves no earlier code behind.
 */
#include "his/components/ICDCodeSearch.h"
#include "his/components/frmICDCodeSearch.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>

namespace his::components {

bool ICDCodeSearch::ValidateICDCode()
{
    m_chosen.clear();
    if (!m_conn) {
        platform::ui::MsgBox(QStringLiteral("The diagnosis codes cannot be searched: the program is not connected to "
                                            "the database."),
                             platform::ui::MsgBoxStyle::Exclamation);
        return false;
    }
    frmICDCodeSearch search(*m_conn, QApplication::activeWindow());
    if (platform::ui::showModal(search) != QDialog::Accepted)
        return false;
    m_chosen = search.ChosenCode();
    return !m_chosen.isEmpty();
}

} // namespace his::components
