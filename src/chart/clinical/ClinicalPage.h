#pragma once
// The common part of the chart window's clinical pages: the context the
// window hands them, and when they load. A page reads nothing while it is
// made; it loads when it is first shown. The window may also tell a page
// that its tab was chosen (Chosen), and the page then loads again, once:
// not a second time when choosing the tab is what showed it, and at its next
// showing when it was chosen while out of sight.
#include "chart/clinical/ClinicalContext.h"

#include <QWidget>

#include <vector>

namespace his::db { class Connection; }

namespace chart::clinical {

class ClinicalPage : public QWidget {
    Q_OBJECT
public:
    explicit ClinicalPage(QWidget* parent = nullptr);

    const ClinicalContext& context() const { return m_context; }
    // The window's patient and services; a page shown afterwards reads them.
    void setContext(const ClinicalContext& context) { m_context = context; }

    // The page's tab was chosen in the window's tab strip.
    void Chosen();
    // Whether the page has loaded since it was made.
    bool isLoaded() const { return m_loaded; }

signals:
    // The page's Exit button: the window decides how it closes.
    void exitRequested();

protected:
    // Reads the page's data and fills it; shows what went wrong itself.
    virtual void load() = 0;
    // load() through the page's bookkeeping.
    void runLoad();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The context's connection; a DbError when the window handed none.
    his::db::Connection& conn() const;
    // Tells the user that something could not be read or written.
    static void ShowError(const QString& description);
    // Enter in `box` is swallowed and moves the focus on, as Tab would.
    void enterMovesOn(QWidget* box);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClinicalContext m_context;
    bool m_loaded = false;
    bool m_stale = false;
    bool m_loadedThisShowing = false;
    std::vector<QObject*> m_enterMovesOn;
};

} // namespace chart::clinical
