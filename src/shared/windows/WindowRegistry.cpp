/*
 * Keeps two name-keyed maps, one of entries (caption plus factory, where a null factory marks an
 * unavailable window) and one of gates. Opening by name checks availability, then the gate, and
 * only then builds through the factory. The factory's widget is named after its registry name so
 * that showChild can find an open copy again. showModal owns the window only for its modal run and
 * then deletes it, while showChild hands it to an MDI frame that deletes both on close. The
 * installed Shell is a plain file-level pointer that the registry never owns.
 */
#include "shared/windows/WindowRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shared {

WindowRegistry& WindowRegistry::instance()
{
    // A function-local static, built on the first call and shared by every later caller.
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, const QString& caption, Factory factory)
{
    // Adding a name again replaces its earlier entry, so an unavailable window can be made
    // available later.
    m_entries[name] = Entry{caption, std::move(factory)};
}

void WindowRegistry::addUnavailable(const QString& name, const QString& caption)
{
    // The null factory is exactly what isAvailable reads as unavailable.
    m_entries[name] = Entry{caption, nullptr};
}

void WindowRegistry::setGate(const QString& name, Gate gate)
{
    m_gates[name] = std::move(gate);
}

bool WindowRegistry::passesGate(const QString& name, QWidget* parent) const
{
    const auto it = m_gates.find(name);
    // A name with no gate, or with an empty gate function, passes; only a gate that returns false
    // refuses.
    return it == m_gates.end() || !it->second || it->second(parent);
}

bool WindowRegistry::contains(const QString& name) const { return m_entries.count(name) > 0; }

bool WindowRegistry::isAvailable(const QString& name) const
{
    const auto it = m_entries.find(name);
    return it != m_entries.end() && it->second.factory != nullptr;
}

QString WindowRegistry::caption(const QString& name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? QString() : it->second.caption;
}

QStringList WindowRegistry::names() const
{
    QStringList out;
    // Names come out in the map's key order, not in the order they were added.
    for (const auto& [name, entry] : m_entries)
        out << name;
    return out;
}

QWidget* WindowRegistry::create(const QString& name, QWidget* parent) const
{
    if (!isAvailable(name))
        return nullptr;
    // at() finds the entry that isAvailable just found; the factory may still return nullptr.
    QWidget* w = m_entries.at(name).factory(parent);
    // Only an empty object name is filled. A name the factory set itself stays, and showChild then
    // cannot find that window again by its registry name.
    if (w && w->objectName().isEmpty())
        w->setObjectName(name);
    return w;
}

int WindowRegistry::showModal(const QString& name, QWidget* parent, const std::function<void(QWidget&)>& prepare) const
{
    if (!isAvailable(name) || !passesGate(name, parent))
        return -1;
    QWidget* w = create(name, parent);
    if (!w)
        return -1;
    if (prepare)
        prepare(*w);
    // A widget that is not a QDialog is made, prepared and deleted without ever showing, and the
    // result is 0.
    int result = 0;
    if (auto* dialog = qobject_cast<QDialog*>(w))
        result = platform::ui::showModal(*dialog);
    // Deleted right after the modal run, so anything prepare kept of the widget must not be used
    // afterwards.
    delete w;
    return result;
}

QWidget* WindowRegistry::showChild(const QString& name, QMdiArea* area) const
{
    // An already open window is reused before availability and gate are checked, so the gate runs
    // only when a new window is made.
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name) {
            area->setActiveSubWindow(sub);
            sub->widget()->show();
            return sub->widget();
        }
    if (!isAvailable(name) || !passesGate(name, area))
        return nullptr;
    // Made without a parent; addSubWindow then puts it inside the frame.
    QWidget* w = create(name, nullptr);
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog ends itself on Escape (and on its own buttons' accept or
    // reject) without passing through its frame: the frame closes with it
    // rather than stay behind empty over the windows beneath.
    if (auto* dialog = qobject_cast<QDialog*>(w))
        QObject::connect(dialog, &QDialog::finished, sub, &QMdiSubWindow::close);
    w->show();
    return w;
}

namespace {

const QString kUnavailable = QStringLiteral("Not available in this version");

} // namespace

void WindowRegistry::bind(QAction* action, const QString& name) const
{
    // The control's current enabled state serves as the grant: an already disabled control stays
    // disabled, and an available window leaves it as it was.
    allow(action, name, action->isEnabled());
}

void WindowRegistry::bind(QAbstractButton* button, const QString& name) const
{
    allow(button, name, button->isEnabled());
}

void WindowRegistry::allow(QAction* action, const QString& name, bool granted) const
{
    const bool available = isAvailable(name);
    action->setEnabled(granted && available);
    // The status tip is cleared when the window is available, replacing any status tip set
    // elsewhere.
    action->setStatusTip(available ? QString() : kUnavailable);
}

void WindowRegistry::allow(QAbstractButton* button, const QString& name, bool granted) const
{
    const bool available = isAvailable(name);
    button->setEnabled(granted && available);
    button->setStatusTip(available ? QString() : kUnavailable);
}

namespace {

// Not owned; install(nullptr) removes the shell again.
Shell* g_shell = nullptr;

} // namespace

Shell* Shell::current()
{
    return g_shell;
}

void Shell::install(Shell* shell)
{
    g_shell = shell;
}

} // namespace shared
