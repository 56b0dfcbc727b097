#pragma once
// frmICDCodeSearch, "Diagnosis Code Search": the diagnosis catalogue the
// system holds (the PT diagnoses), read only. Typing narrows the list to the
// diagnoses whose code starts with the text or whose description holds each
// word typed; Enter or a double-click on a row chooses it, "&Close" leaves.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace his::components {

class frmICDCodeSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmICDCodeSearch(db::Connection& conn, QWidget* parent = nullptr);

    QLabel* lblSearch;
    QLineEdit* txtSearch;
    platform::ui::FlexGrid* grdCodes;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    // The code of the row chosen; "" when none was.
    const QString& ChosenCode() const { return m_chosen; }

public slots:
    // Lists the diagnoses the search box's text finds. A database error is
    // told and the list keeps what it showed.
    void Search();
    void Choose();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Connection& m_conn;
    QString m_chosen;
    bool m_loaded = false;
};

} // namespace his::components
