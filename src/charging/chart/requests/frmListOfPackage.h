#pragma once
// frmListOfPackage, "Package Charges": the package lines of the department
// that other departments charged and whose slip is not printed yet. A
// click shows a line's details; Print shows the package charge slip, and
// once it was printed or exported the line is stamped as printed.
#include "charging/chart/requests/WardRequestList.h"

#include <QDialog>
#include <QVariantList>
#include <array>

class QGroupBox;
class QLabel;
class QToolBar;

namespace charging::chart {

class frmListOfPackage : public QDialog {
    Q_OBJECT
public:
    explicit frmListOfPackage(WardRequestContext context, QWidget* parent = nullptr);

    static const std::vector<int>& ColumnWidths();
    // The details' placeholders, lblDetails(0) .. (6).
    static const std::array<QString, 7>& Placeholders();
    // The slip's seven values for a package row (fields by position).
    static QVariantList SlipParams(const WardRequestContext& context, const QStringList& fields);
    // The audit remarks of a printed slip.
    static QString PrintAuditText(const QString& hospNum, const QString& refNum);

    QToolBar* Toolbar1;
    QGroupBox* Frame1;
    platform::ui::FlexGrid* grdRequest;
    QGroupBox* Frame2;
    std::array<QLabel*, 7> Label2{};
    std::array<QLabel*, 7> lblDetails{};

public slots:
    void Form_Load();
    void LoadPackages();
    void RefreshPackages();
    void grdRequest_Click();
    void PrintPackageSlip();
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList rowFields(int row) const;
    void showPlaceholders();
    WardRequestContext m_context;
    bool m_loaded = false;
};

} // namespace charging::chart
