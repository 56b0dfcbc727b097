#pragma once
// frmTechnicianSettings, "Physical Therapist Build-file": the department's
// therapists, whom the charging windows list. Opened modally from the main
// window's "Maintenance", "Therapist Build file".
#include "admin/BuildFileWindow.h"

namespace admin {

class frmTechnicianSettings : public BuildFileWindow {
    Q_OBJECT
public:
    explicit frmTechnicianSettings(QWidget* parent = nullptr);

    QLineEdit* txtLastName;
    QLineEdit* txtFirstName;
    QLineEdit* txtMiddleName;
    QLineEdit* txtTitle;

protected:
    void setGridLayout() override;
    platform::RowSet listRows(his::db::Connection& conn) override;
    platform::RowSet searchRows(his::db::Connection& conn, const QString& text) override;
    platform::RowSet rowOfCode(his::db::Connection& conn, const QString& code) override;
    void fillEntry(const platform::RowSet& row) override;
    void prepareAdd() override;
    QString refusal() const override;
    void saveEntry(his::db::Connection& conn, const QString& code, const QString& status) override;
    void afterSave() override;
    bool saveOnlyWhileEntering() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace admin
