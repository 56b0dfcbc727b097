#pragma once
// frmDiagnosisSettings, "PT Diagnosis Build-file": the department's PT
// diagnoses, which the PT diagnosis pick list offers. Opened modally from
// the main window's "Maintenance", "Build PT Diagnosis". The therapist
// window's design; Save is enabled only while an entry is being made.
#include "admin/BuildFileWindow.h"

namespace admin {

class frmDiagnosisSettings : public BuildFileWindow {
    Q_OBJECT
public:
    explicit frmDiagnosisSettings(QWidget* parent = nullptr);

    QLineEdit* txtDiagnosis;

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
    bool saveOnlyWhileEntering() const override { return true; }
};

} // namespace admin
