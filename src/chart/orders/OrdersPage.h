#pragma once
// The orders pages of the chart window: "SEND" (the exam lists of the
// laboratory, x-ray, ultrasound and other departments, the orders grid and
// its buttons) and "PROCESSED" (the patient's pending, processed and
// resulted orders, with cancel). The chart window places SendPage and
// ProcessedPage on its inner strip, hands the patient in as an
// OrderContext, runs Form_Initialize at its load and Load_RequestLists in
// its patient load, and closes itself when ExitRequested comes.
#include "chart/orders/OrderContext.h"
#include "platform/data/RowSet.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <map>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace platform::ui { class FlexGrid; }
namespace his::components { class PatientSearch; }

namespace chart::orders {

class CheckList;
class frmExamPickList;
struct PickListKind;

class OrdersPage : public QObject {
    Q_OBJECT
public:
    explicit OrdersPage(QObject* parent = nullptr);
    ~OrdersPage() override;

    void setContext(const OrderContext& context) { m_context = context; }
    const OrderContext& context() const { return m_context; }
    // The chart window's progress bar that the request lists move.
    void setProgressBar(QProgressBar* bar) { m_progress = bar; }

    // ---- page "SEND"
    QWidget* SendPage;
    QGroupBox* fraCommon;  // "Common Diagnostic Exams"
    CheckList* lstListLaboratory;
    CheckList* lstListXray;
    CheckList* lstListUltra;
    CheckList* lstListOthers;
    QPushButton* cmdLabMore;
    QPushButton* cmdUltraMore;
    QPushButton* cmdXrayMore;
    platform::ui::FlexGrid* mshflexOrders;
    QPushButton* cmdDelete;
    QPushButton* cmdSaveRequest;
    QPushButton* cmdExit;
    // "Other Departments": 1 "&Pharmacy", 2 "&Central Supply", 3 "P&rocessing
    // Sheet" (disabled), 4 "&Assessment", 5 "Post Charges", 6 "Assessment
    // &Status"; entry 0 is empty.
    std::array<QPushButton*, 7> cmdNextPatient{};

    // ---- page "PROCESSED"
    QWidget* ProcessedPage;
    QTreeWidget* lvPendingRequest;
    QTreeWidget* lvProcessedRequest;
    QTreeWidget* lvExamsResults;
    std::array<platform::ui::FlexGrid*, 3> mshflexProcessed;  // under the lists, never filled
    std::array<QPushButton*, 2> cmdView;                      // 0 "Refresh", 1 Exit
    // The ward-report links (dark blue; the one under the mouse yellow).
    std::array<QLabel*, 6> lblReports{};
    static const QColor LinkColor;
    static const QColor LinkHoverColor;

    // A pick list of another department (made at the first Form_Initialize).
    frmExamPickList* pickList(const QString& dept) const;
    // A list by the name the orders grid's LIST column holds; nullptr for none.
    CheckList* listByName(const QString& name) const;

    // ---- form-level values
    QString strListEntry;
    bool blnExamInOrders = false;
    bool blnPatientTransferred = false;
    static const QString strSameExamMessage;
    static const QString strPendingMessage;

signals:
    // The pages' Exit buttons: the chart window's common Exit.
    void ExitRequested();

public slots:
    // Empties and refills everything: the bill, the orders grid, the ten
    // exam lists; the order-remarks values start empty for the patient.
    void Form_Initialize();
    void lstListLaboratory_Click();
    void lstListUltra_Click();
    void lstListXray_Click();
    void lstListOthers_Click();
    void PickList_Click(const QString& dept);
    void PickList_Exit(const QString& dept);
    void cmdMore_Click(const QString& dept);
    // Double-click of the orders grid and "&Delete": the current row goes.
    void RemoveCurrentOrder();
    void cmdSaveRequest_Click();
    void Check_PatientRoom();
    void Load_RequestLists();
    void lvPendingRequest_DblClick();
    void lvProcessedRequest_ColumnClick(int column);
    void lvExamsResults_ColumnClick(int column);
    void mshflexProcessed_DblClick(int index);
    void updatependingrequest();
    void cmdView_Click(int index);
    // The mouse over link `index`: it turns yellow, the others dark blue.
    void lblReports_MouseMove(int index);
    // Prepares and previews the ward report of link `index`.
    void lblReports_Click(int index);
    // 4 and 6 open the cash windows modally, 5 runs the account check; the
    // others do nothing.
    void cmdNextPatient_Click(int index);
    void Check_AccountForOtherDepartments();

public:
    void Check_ExamInOrders();
    void Remove_ExamFromOrders();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSendPage();
    void buildOtherDepartments(QGridLayout* grid, int row);
    void buildReportLinks(QVBoxLayout* layout);
    his::components::PatientSearch& patientSearch();
    void buildProcessedPage();
    void examListClick(CheckList* list, const QString& dept, const QString& listName, bool lab);
    // The pending message when the exam is pending; "" otherwise.
    QString pendingMessage(const platform::RowSet& pending) const;
    QString priceOf(const QString& dept, const QString& code) const;
    void hidePickLists();
    void fillRequestList(QTreeWidget* list, const QString& kind, bool append);
    void showError(const QString& action, const std::exception& e) const;
    his::db::Connection& conn() const;
    const his::components::NurseRequest& requests() const;
    // Whether the user may cancel a request (the refusal is shown).
    bool mayCancel();

    OrderContext m_context;
    QProgressBar* m_progress = nullptr;
    QPointer<QWidget> m_send, m_processed;
    std::map<QString, std::unique_ptr<frmExamPickList>> m_pickLists;
    std::unique_ptr<his::components::PatientSearch> m_ownSearch;
    Qt::SortOrder m_processedOrder = Qt::DescendingOrder;
    int m_processedColumn = -1;
    Qt::SortOrder m_resultsOrder = Qt::DescendingOrder;
};

} // namespace chart::orders
