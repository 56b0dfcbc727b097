#pragma once
// The template picker of the rehab notes (pctInterpretations): a panel over
// the notes window listing the department's active note templates
// ("Coded Interpretations/Templates"), with a search box, a preview of the
// template under the pointer and a pick by double-click, which hands the
// template's text to the window and hides the panel.
#include <QFrame>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace platform::ui { class FlexGrid; }

namespace results {

class InterpretationPicker : public QFrame {
    Q_OBJECT
public:
    explicit InterpretationPicker(QWidget* parent);

    QLabel* Label33;
    QToolButton* Image8;  // closes the panel
    QLineEdit* txtInterpretSearch;
    platform::ui::FlexGrid* grdInterpretations;
    QPlainTextEdit* txtInterpretPreview;

    // Reads the active templates into the grid and formats it. A failure is
    // shown and answers false (the panel then stays hidden).
    bool LoadInterpretations();
    // Header bold, the first template current, column widths.
    void FormatInterpretationGrid();
    // Shows the panel centred on its window, with its title.
    void ShowCentred();

signals:
    // A template was picked: its text (empty for a template without one).
    void Picked(const QString& interpretation);

public slots:
    void PreviewInterpretation();
    void grdInterpretations_Click() { PreviewInterpretation(); }
    void grdInterpretations_DblClick();
    void txtInterpretSearch_Change();
    void Image8_Click() { hide(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The code of the current template row, as text; "" on the header.
    QString currentCode() const;
};

} // namespace results
