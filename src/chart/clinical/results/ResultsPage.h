#pragma once
// The results of other departments on the chart window's "View Results"
// page: the strip tabSSTab2 with one page per department (x-ray,
// ultrasound, CT, laboratory, heart station, the department's own therapy
// results, nuclear medicine, pulmonary). A page is read at its first
// selection after the window loads (the x-ray page only by its Refresh);
// a click on a row shows it in the page's detail fields; the radiology
// pages print a result on the department's form, the laboratory page hands
// a request to the laboratory result viewer, and the heart-station page
// previews a result's report by its form code. The tabs of pages 4 to 7 are
// hidden; those pages work whenever one of them is the current page. The
// pages only read.
//
// The page works on the chart window it lies on: the window hands it the
// connection, its header boxes (read at every load and click) and its
// common Exit.
#include "chart/clinical/results/ResultRules.h"

#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace chart::clinical::results {

// The chart window's header boxes as they read now.
struct ResultsHeader {
    QString idNum;    // txtId
    QString hospNum;  // txtPno
    QString room;     // txtRoom
    QString patient;  // txtPatient
    QString age;      // txtAge
    QString sex;      // txtSex
    QString status;   // txtStatus
    QString doctor;   // txtDoctor2
};

struct ResultsPageContext {
    his::db::Connection* connection = nullptr;  // the program's connection
    std::function<ResultsHeader()> header;
    std::function<void()> exitWindow;           // the chart window's cmdExit_Click
};

class ResultsPage : public QWidget {
    Q_OBJECT
public:
    explicit ResultsPage(ResultsPageContext context, QWidget* parent = nullptr);

    QTabWidget* tabSSTab2;

    // headings "List of Examinations" (1, 3, 5, 9 and 6 to 8 of the other
    // pages) and "Interpretation" (0, 2, 4)
    std::array<QLabel*, 10> lblHead{};

    // x-ray, ultrasound and CT pages
    platform::ui::FlexGrid* mshflexXray;
    platform::ui::FlexGrid* mshflexUltra;
    platform::ui::FlexGrid* mshflexCT;
    QGroupBox* fraXray;
    QGroupBox* fraUltra;
    QGroupBox* fraCT;
    QPlainTextEdit* txtXrayInterp;
    QPlainTextEdit* txtUltraInterp;
    QPlainTextEdit* txtCTInterp;
    std::array<QLabel*, 36> lblXrayInfo{};
    std::array<QPushButton*, 3> cmdResultX{};  // Refresh, Exit, Print
    std::array<QPushButton*, 3> cmdResultU{};
    std::array<QPushButton*, 3> cmdCTexit{};

    // laboratory page
    platform::ui::FlexGrid* mshflexLab;
    QPushButton* cmdLabView;
    std::array<QPushButton*, 2> cmdExitResultL{};  // Exit, Refresh

    // heart-station page
    platform::ui::FlexGrid* mshflexHeart;
    QGroupBox* fraHeart;
    std::array<QLabel*, 12> lblHEart{};
    std::array<QPushButton*, 3> cmdExitResultE{};  // Exit, Refresh, View

    // the department's own results
    platform::ui::FlexGrid* mshflexPT;
    QLabel* lblPT;
    std::array<QGroupBox*, 3> fraPT{};
    std::array<QPlainTextEdit*, 3> txtPT{};  // Result, Initial Evaluation, Endorsement

    // nuclear medicine and pulmonary pages
    platform::ui::FlexGrid* mshflexNuclear;
    std::array<QLabel*, 10> lblNuclearInfo{};
    QGroupBox* fraInterpretation;
    QPlainTextEdit* txtNucInterp;
    std::array<QPushButton*, 2> cmdNuclear{};  // Refresh, Exit
    platform::ui::FlexGrid* mshflexPulmo;
    std::array<QLabel*, 10> lblPulmoInfo{};
    QGroupBox* fraPulmo;
    QPlainTextEdit* txtPulmoInterpretation;
    std::array<QPushButton*, 2> cmdPulmo{};  // Refresh, Exit

    // The load flags of the CT and rehabilitation-medicine pages, which
    // belong to the window (the others are program-wide values).
    bool blnLoadCTResults = false;
    bool blnLoadPTResults = false;

    // What the chart window's load does for these pages: every page but the
    // x-ray page is to be read again at its next selection.
    void SetLoadFlags();
    // The connection the pages read over, when the window has it only at its load.
    void SetConnection(his::db::Connection* connection) { m_context.connection = connection; }

public slots:
    void tabSSTab2_Click(int previousTab);

    void Get_XrayResults();
    void Get_UltraResults();
    void Get_CTResults();
    void Get_LabResults();
    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();
    void Get_PulmoResults();

    void cmdResultX_Click(int index);
    void cmdResultU_Click(int index);
    void cmdCTexit_Click(int index);
    void cmdExitResultL_Click(int index);
    void cmdLabView_Click();
    void cmdExitResultE_Click(int index);
    void cmdNuclear_Click(int index);
    void cmdPulmo_Click(int index);

    void mshflexXray_Click();
    void mshflexUltra_Click();
    void mshflexCT_Click();
    void mshflexNuclear_Click();
    void mshflexPulmo_Click();
    void mshflexPT_Click();
    void mshflexHeart_DblClick();

private:
    struct RowView;
    QWidget* buildRadiologyPage(int page);
    QWidget* buildLabPage();
    QWidget* buildHeartPage();
    QWidget* buildPTPage();
    QWidget* buildStudyPage(bool nuclear);
    void radiologyButton(ResultPage page, int index);
    void readRadiology(ResultPage page);
    void showRow(const RowView& view);
    void printRadiology(ResultPage page);
    void viewHeartReport();
    ResultsHeader header() const;
    void exitWindow();
    void tellFailure(const QString& what);

    ResultsPageContext m_context;
};

} // namespace chart::clinical::results
