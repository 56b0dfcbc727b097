/*
 * Drives when a page loads using three flags. m_loaded records that any load ever ran. m_stale
 * records a tab choice made while the page was hidden. m_loadedThisShowing records that the
 * current showing already loaded, so the Chosen call that caused it is skipped. The file also
 * provides the connection check, the error box and the Enter-as-Tab filter that pages share.
 */
#include "chart/clinical/ClinicalPage.h"
#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QKeyEvent>
#include <QShowEvent>

#include <algorithm>

namespace chart::clinical {

ClinicalPage::ClinicalPage(QWidget* parent) : QWidget(parent) {}

void ClinicalPage::runLoad()
{
    // The flags are set before load() runs, so a load that throws or reports its own error still
    // counts as loaded and clears the stale mark.
    m_loaded = true;
    m_stale = false;
    load();
}

void ClinicalPage::Chosen()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // This showing already loaded because of this very choice; exactly one Chosen is swallowed so
    // the page does not read twice.
    if (m_loadedThisShowing) {
        m_loadedThisShowing = false;
        return;
    }
    runLoad();
}

void ClinicalPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar is not a new showing.
    if (event->spontaneous())
        return;
    // Example: a tab chosen while hidden sets m_stale, so the next real show loads again even
    // though m_loaded is already true.
    if (!m_loaded || m_stale) {
        runLoad();
        m_loadedThisShowing = true;
    }
}

void ClinicalPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only a real hide ends the showing; a minimise leaves m_loadedThisShowing as it was.
    if (!event->spontaneous())
        m_loadedThisShowing = false;
}

his::db::Connection& ClinicalPage::conn() const
{
    if (!m_context.Connection)
        throw his::db::DbError(QStringLiteral("The page was given no database connection."));
    return *m_context.Connection;
}

void ClinicalPage::ShowError(const QString& description)
{
    platform::ui::MsgBox(description + QStringLiteral("\n\nPlease notify the IT department."),
                         platform::ui::MsgBoxStyle::Critical, QStringLiteral("Warning"));
}

void ClinicalPage::enterMovesOn(QWidget* box)
{
    m_enterMovesOn.push_back(box);
    box->installEventFilter(this);
}

bool ClinicalPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only boxes registered through enterMovesOn are handled; other objects and other keys fall
    // through to the base filter.
    if (event->type() == QEvent::KeyPress
        && std::find(m_enterMovesOn.begin(), m_enterMovesOn.end(), watched) != m_enterMovesOn.end()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace chart::clinical
