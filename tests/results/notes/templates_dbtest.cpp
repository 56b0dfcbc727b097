// The note templates: the build window's New, Edit and view-then-Save, and
// the notes window's picker, which offers only the active templates, shows
// one, and appends the picked one's text to the box it was opened for.
#include "notes_support.h"

#include "platform/ui/FlexGrid.h"
#include "results/notes/InterpretationPicker.h"
#include "results/notes/frmBuildPTNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

using namespace notes_test;
using namespace results;
using platform::ui::MsgBoxResult;

namespace {

// Helpers that read templates straight from tbPTNotes by code, so the checks do not depend on what
// the window shows.
class Templates : public NotesDb {
protected:
    int templates() { return scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTNotes")).toInt(); }
    QString column(const QString& code, const char* name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM clinical_area.tbPTNotes WHERE Code = ?").arg(QString::fromLatin1(name)),
                      {code})
            .toString();
    }
    // Expects the save's confirmation.
    void expectSaved()
    {
        EXPECT_EQ(script().lastText(), QStringLiteral("The entry has been saved."));
        EXPECT_EQ(script().last()->icon, platform::ui::MsgBoxIcon::Information);
    }
};

TEST_F(Templates, NewEditAndAViewThenSave)
{
    frmBuildPTNotes window;
    window.show();
    // Rows() includes the header row, so five templates are listed, inactive ones among them.
    EXPECT_EQ(window.grdTable->Rows() - 1, 5);  // inactive ones included
    Shot(window, QStringLiteral("build-notes-listing"));
    EXPECT_EQ(window.tabBuild->currentIndex(), 0);
    // The entry tab stays disabled until New, Edit or a double-click opens a template.
    EXPECT_FALSE(window.tabBuild->isTabEnabled(1));

    // New: a new code, "InActive" unless ticked.
    window.cmdNew_Click();
    // New switches to the entry tab and shows "NEW" in place of a code; the stored template gets
    // code "6".
    EXPECT_EQ(window.tabBuild->currentIndex(), 1);
    EXPECT_EQ(window.txtCode->text(), QStringLiteral("NEW"));
    window.txtDescription->setText(QStringLiteral("O'NEIL SHOULDER PROTOCOL"));
    window.txtInterpretation->setPlainText(QStringLiteral("Pendulum exercises.\nIt's \"gentle\"."));
    Shot(window, QStringLiteral("build-notes-new"));
    script().answer(MsgBoxResult::OK);
    window.cmdSave_Click();
    expectSaved();
    EXPECT_EQ(window.tabBuild->currentIndex(), 0);
    EXPECT_EQ(window.grdTable->Rows() - 1, 6);
    EXPECT_EQ(column(QStringLiteral("6"), "Description"), QStringLiteral("O'NEIL SHOULDER PROTOCOL"));
    EXPECT_EQ(column(QStringLiteral("6"), "Interpretation"), QStringLiteral("Pendulum exercises.\nIt's \"gentle\"."));
    EXPECT_EQ(column(QStringLiteral("6"), "Status"), QStringLiteral("InActive"));
    EXPECT_EQ(column(QStringLiteral("6"), "CreatedBy"), employee());

    // Edit on the listing: the row's template, open for writing.
    window.grdTable->setRow(findRow(*window.grdTable, 1, QStringLiteral("6")));
    window.cmdEdit_Click();
    EXPECT_EQ(window.strEntryMode(), QStringLiteral("EDIT"));
    EXPECT_FALSE(window.txtDescription->isReadOnly());
    window.txtDescription->setText(QStringLiteral("O'NEIL SHOULDER PROTOCOL, REVISED"));
    // Ticking the box is what turns the stored status from "InActive" to "Active".
    window.chkStatus->setChecked(true);
    script().answer(MsgBoxResult::OK);
    window.cmdSave_Click();
    expectSaved();
    EXPECT_EQ(column(QStringLiteral("6"), "Description"), QStringLiteral("O'NEIL SHOULDER PROTOCOL, REVISED"));
    EXPECT_EQ(column(QStringLiteral("6"), "Status"), QStringLiteral("Active"));
    EXPECT_EQ(column(QStringLiteral("6"), "UpdatedBy"), employee());

    // A view after a New: "&Save" rewrites the viewed template, no copy.
    window.cmdNew_Click();
    // The entry left open by New is abandoned by going back to the listing, where a double-click
    // opens template 2 for viewing.
    window.tabBuild->setCurrentIndex(0);
    window.grdTable->setRow(findRow(*window.grdTable, 1, QStringLiteral("2")));
    window.grdTable_DblClick();
    // A view sets no entry mode, and its boxes are read-only with the status box disabled.
    EXPECT_EQ(window.strEntryMode(), QString());
    EXPECT_EQ(window.tabBuild->currentIndex(), 1);
    EXPECT_TRUE(window.txtDescription->isReadOnly());
    EXPECT_TRUE(window.txtInterpretation->isReadOnly());
    EXPECT_FALSE(window.chkStatus->isEnabled());
    EXPECT_EQ(window.txtCode->text(), QStringLiteral("2"));
    const QString text = column(QStringLiteral("2"), "Interpretation");
    EXPECT_EQ(window.txtInterpretation->toPlainText(), text);
    script().answer(MsgBoxResult::OK);
    window.cmdSave_Click();
    expectSaved();
    // The count is still six and template 2 is unchanged, so saving a view rewrote it rather than
    // adding a copy.
    EXPECT_EQ(templates(), 6);
    EXPECT_EQ(column(QStringLiteral("2"), "Interpretation"), text);
    EXPECT_EQ(column(QStringLiteral("2"), "Status"), QStringLiteral("Active"));

    // The third save is logged as "Click Add; Updated the PT NOTES INITIAL EVALUATION - STROKE)",
    // so after a New the view's save is recorded as an update of the viewed template.
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral(
        "Click Add; Created New PT NOTES.; Saved PT Notes Build File; Click Edit; Updated the PT NOTES O'NEIL SHOULDER "
        "PROTOCOL, REVISED); Saved PT Notes Build File; Click Add; Updated the PT NOTES INITIAL EVALUATION - STROKE); "
        "Saved PT Notes Build File; ")))
        << logRemarks().toStdString();
}

TEST_F(Templates, ThePickerOffersActiveTemplatesAndAppendsThePickedText)
{
    // A template whose code is not a plain number (it would be found under
    // "40" if read as one), and one without text.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPTNotes (Code, Description, Interpretation, Status) "
                               "VALUES ('0040', 'AN OLD IMPORTED TEMPLATE', ' Imported text.', 'Active'), "
                               "('90', 'EMPTY TEMPLATE', NULL, 'Active')"));
    // The picker is used without setNote, so no note has to be loaded for it to work.
    frmRehabNotes_Qorin form;
    form.show();
    form.txtProgress->setPlainText(QStringLiteral("Seen today."));
    form.cmdProgress_Click();
    // "B" is the interpret mode set by the Progress button; the picked text goes to txtProgress.
    EXPECT_EQ(form.strInterpretMode(), QStringLiteral("B"));
    InterpretationPicker& picker = *form.pctInterpretations;
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.Label33->text(), QStringLiteral("Coded Interpretations/Templates"));
    QStringList offered;
    // Row 0 is the header; column 1 holds the descriptions.
    for (int r = 1; r < picker.grdInterpretations->Rows(); ++r)
        offered << picker.grdInterpretations->TextMatrix(r, 1);
    EXPECT_FALSE(offered.contains(QStringLiteral("OLD TEMPLATE - DO NOT USE")));
    EXPECT_EQ(offered.size(), 6);

    // A click previews; a double-click appends, with nothing between.
    picker.grdInterpretations->setRow(findRow(*picker.grdInterpretations, 2, QStringLiteral("0040")));
    picker.grdInterpretations_Click();
    EXPECT_EQ(picker.txtInterpretPreview->toPlainText(), QStringLiteral(" Imported text."));
    picker.grdInterpretations_DblClick();
    EXPECT_FALSE(picker.isVisible());
    // The text is appended with nothing added between, so the template's own leading space is the
    // only separator.
    EXPECT_EQ(form.txtProgress->toPlainText(), QStringLiteral("Seen today. Imported text."));
    EXPECT_EQ(form.txtInitial->toPlainText(), QString());

    // A template without text appends nothing; the header picks nothing.
    form.cmdProgress_Click();
    picker.grdInterpretations->setRow(findRow(*picker.grdInterpretations, 2, QStringLiteral("90")));
    // The template with a NULL text appends nothing and leaves the box as it was.
    picker.grdInterpretations_DblClick();
    EXPECT_EQ(form.txtProgress->toPlainText(), QStringLiteral("Seen today. Imported text."));
    // The Evaluation button opens the same picker for the initial box.
    form.cmdEvaluation_Click();
    // Row 0 is the header, so a double-click there picks nothing, shows "No selected data" and
    // keeps the picker open.
    picker.grdInterpretations->setRow(0);
    script().answer(MsgBoxResult::OK);
    picker.grdInterpretations_DblClick();
    EXPECT_EQ(script().lastText(), QStringLiteral("No selected data"));
    EXPECT_TRUE(picker.isVisible());

    // The search narrows the list by description.
    picker.txtInterpretSearch->setText(QStringLiteral("stroke"));
    // One row plus the header is left, so the match on "stroke" ignores the case of the stored
    // description.
    EXPECT_EQ(picker.grdInterpretations->Rows(), 2);
    // Image8_Click closes the picker without picking anything.
    picker.Image8_Click();
    EXPECT_FALSE(picker.isVisible());
}

} // namespace
