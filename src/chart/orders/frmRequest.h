#pragma once
// frmRequest, the order-entry dialog of one department (laboratory "LB",
// ultrasound "US" or x-ray "XR"): exams typed by code or first letters into
// a small grid, looked up in the department's catalogue, refused when
// entered twice or already among the orders, and appended to the orders
// grid by Save. A code that finds no exam stays in the dialog, and Save
// refuses while one does; a failed look-up is told and keeps what was typed.
#include "chart/orders/OrderContext.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace chart::orders {

class frmRequest : public QDialog {
    Q_OBJECT
public:
    enum Column { ColCode = 1, ColDescription, ColQty, ColAmount, ColSection, ColStat, ColDialysis, ColTransplant, ColRemarks };

    explicit frmRequest(QWidget* parent = nullptr);

    // The patient's context and the orders grid that Save writes to.
    void setOrders(const OrderContext& context, platform::ui::FlexGrid* orders);

    QGroupBox* fraReq;
    platform::ui::FlexGrid* mshflexEntry;
    QLineEdit* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    QLineEdit* txtDept;  // hidden: "LB", "US" or "XR"
    std::array<QPushButton*, 3> cmdOption;  // 0 "&Save", 1 Exit, 2 "&Delete"

    static constexpr std::array<int, 10> intColMaxLength{0, 4, 45, 1, 6, 3, 1, 1, 1, 100};

    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    // Another row of the entry grid holds this code (the row `except` never counts).
    bool Check_Code(const QString& code, int except) const;
    // An order of this department with this code is in the orders grid.
    bool Check_Code_Exist(const QString& code) const;
    bool QualifiedRow(int row) const;
    // The codes typed in rows whose exam was not found (rows Save refuses).
    QStringList UnfoundCodes() const;

public slots:
    void Form_Load();
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    // A navigation key in the editor (Enter, Home, End and the arrows).
    void txtEntry_KeyDown(int key);
    void cmdOption_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // false: the handling stops here.
    bool enterKey();
    bool lookUp(int row);
    void fillFound(int row, const QString& code, const QString& name, const QString& section);
    void f3Delete();
    void logRemark(const QString& remark);
    QString dept() const;
    int nextEditable(int col, int step) const;

    OrderContext m_context;
    platform::ui::FlexGrid* m_orders = nullptr;
    bool m_loaded = false;
    bool m_closed = false;
};

} // namespace chart::orders
