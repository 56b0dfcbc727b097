#pragma once
// The modal pick lists of department codes (frmRevenue, frmPTDiagnosis).
// A caller sets the caption and the search text, shows the window, then
// reads Valid and ResultCode:
//
//   frmRevenue list(this);
//   list.setSearchCaption(QStringLiteral("Revenue Codes"));
//   list.setCriteria(typed);
//   platform::ui::showModal(list);
//   if (list.Valid()) use(list.ResultCode());
//
// Each list runs its own bound query with the search text; a caller never
// hands it SQL. Every showing starts with Valid False, so a list closed by
// its close box, Esc or Cancel answers False.
#include "platform/data/RowSet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace shared {

class CodePickerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 8400;  // twips
    static constexpr int kHeight = 6870;

    QLabel* lblTitle;
    QLabel* lblSTitle;
    QLabel* lblHospital;
    QLabel* imgTitle;
    QLineEdit* txtSearchStr;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QGroupBox* fraDispWinFrame;
    platform::ui::FlexGrid* grdDispWindow;
    QCheckBox* chkAutoSearch;
    QLabel* lblHelpTip;
    QLabel* imgHelpTip;

    // What the caller sets; each keeps its value between showings.
    const QString& SearchCaption() const { return m_searchCaption; }
    void setSearchCaption(const QString& caption) { m_searchCaption = caption; }
    // The search text; typing in the search box replaces it.
    const QString& Criteria() const { return m_criteria; }
    void setCriteria(const QString& criteria) { m_criteria = criteria; }
    // True: no search while the window loads, the search box disabled and
    // the list takes the focus.
    bool DisableSearch() const { return m_disableSearch; }
    void setDisableSearch(bool disable) { m_disableSearch = disable; }

    // What the caller reads after the window closed.
    bool Valid() const { return m_valid; }
    const QString& ResultCode() const { return m_resultCode; }

public slots:
    // Fills the list for Criteria; a failed read is told and the list keeps
    // what it showed.
    void Load_RecordsList();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void grdDispWindow_DblClick();
    void grdDispWindow_RowColChange();
    void txtSearchStr_Change();
    void reject() override;

protected:
    CodePickerDialog(const QString& objectName, QWidget* parent);
    // The rows listed for a search text, code columns first as the list shows
    // them (column 1 of the grid is the result's first column).
    virtual platform::RowSet records(const QString& criteria) = 0;
    // The grid column whose text is the chosen code.
    virtual int resultColumn() const = 0;
    // Widths of grid columns 0, 1 and 2 in twips.
    virtual std::array<int, 3> columnWidths() const = 0;

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    bool hasDataRow() const;
    // The designed widths of the first columns, then every text shown whole.
    void layOutColumns();
    void setSearchText(const QString& text);

    QString m_searchCaption;
    QString m_criteria;
    bool m_disableSearch = false;
    bool m_valid = false;
    QString m_resultCode;
    bool m_typed = false;  // the search box's next change comes from typing
    bool m_loading = false;
};

} // namespace shared
