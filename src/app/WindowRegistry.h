#pragma once
// Every window of the program is opened by its name through this registry,
// modally or as a child of the main window's MDI area. A window that is not
// built yet is registered as unavailable: the menu items and buttons bound
// to it are disabled, and nothing pretends to open it.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QAction;
class QAbstractButton;
class QDialog;
class QMdiArea;
class QWidget;

namespace app {

class WindowRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static WindowRegistry& instance();

    void add(const QString& name, const QString& caption, Factory factory);
    void addUnavailable(const QString& name, const QString& caption);
    bool contains(const QString& name) const;
    bool isAvailable(const QString& name) const;
    QString caption(const QString& name) const;
    QStringList names() const;

    // Makes the window; nullptr when it is unavailable or unknown.
    QWidget* create(const QString& name, QWidget* parent = nullptr) const;
    // Shows a dialog window modally (through the scripted modal service) and
    // deletes it afterwards; -1 when the window is unavailable.
    int showModal(const QString& name, QWidget* parent = nullptr,
                  const std::function<void(QWidget&)>& prepare = {}) const;
    // Opens the window as an MDI child (or brings the open one forward).
    QWidget* showChild(const QString& name, QMdiArea* area) const;

    // Enables an action or button only when its window is available.
    void bind(QAction* action, const QString& name) const;
    void bind(QAbstractButton* button, const QString& name) const;

private:
    struct Entry {
        QString caption;
        Factory factory;
    };
    std::map<QString, Entry> m_entries;
};

// Registers every window of the program (WindowList.cpp).
void RegisterWindows(WindowRegistry& registry);

} // namespace app
