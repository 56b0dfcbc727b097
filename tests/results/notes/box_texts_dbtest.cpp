// A save stores what its boxes hold, character for character: a text holding
// each kind of character a box holds its own way (a no-break space, the line
// and paragraph separators, a carriage return, a tab, line feeds, a
// noncharacter, a control character, a letter and its accent as two
// characters), pasted by the user or set over the accessibility interface
// into Result Entry's initial evaluation and progress notes and PT Notes
// Build File's description and body, is shown as the box's kind holds it,
// saved without a word of refusal, and read back from the database as the
// same bytes.
#include "notes_support.h"

#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "platform/text/TypableText.h"
#include "platform/ui/TextBox.h"
#include "results/notes/frmBuildPTNotes.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "testkit/BoxTexts.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace notes_test;
using namespace results;
using platform::text::MultiLineText;
using platform::text::OneLineText;
using platform::ui::MsgBoxResult;
using testkit::Giving;

namespace {

// A column's stored bytes in hexadecimal, as SQL of the engine reads them.
QString hexOf(const QString& column)
{
    return (testkit::TestDatabase::onPostgreSQL() ? QStringLiteral("upper(encode(convert_to(%1, 'UTF8'), 'hex'))")
                                                  : QStringLiteral("hex(%1)"))
        .arg(column);
}

class BoxTexts : public NotesDb {};

// The complaint's text (A, a no-break space, B, a line separator, C, a
// paragraph separator, D, Return, E) pasted into the initial evaluation, and
// the text of every kind set into the progress notes over the accessibility
// interface.
TEST_F(BoxTexts, ResultEntryStoresTheNotesAsItsBoxesHoldThem)
{
    const QString complaint =
        QStringLiteral("A") + QChar(0xA0) + u'B' + QChar(0x2028) + u'C' + QChar(0x2029) + QStringLiteral("D\rE");
    const QString given = testkit::EveryKindOfCharacter();
    frmRehabNotes_Qorin form;
    form.setNote(RehabNoteContext::fromRow(his::db::clinical_area::sp_Search_PTPatientInfo(
                                               conn(), kLaurelHosp, kLaurelAdm, kLaurelSlip, kLaurelRequest, kLaurelExam),
                                           0));
    form.show();
    testkit::Give(*form.txtInitial, Giving::Pasted, complaint);
    testkit::Give(*form.txtProgress, Giving::SetOverAccessibility, given);
    EXPECT_EQ(platform::ui::HeldText(*form.txtInitial), MultiLineText(complaint));
    EXPECT_EQ(platform::ui::HeldText(*form.txtProgress), MultiLineText(given));
    form.cmdSave_Click();
    EXPECT_TRUE(form.saved());
    EXPECT_EQ(script().shown().size(), 0u);
    const auto stored = [&](const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?")
                          .arg(hexOf(QString::fromLatin1(column))),
                      {kLaurelRequest})
            .toString();
    };
    EXPECT_EQ(stored("InitialEvaluation"), QStringLiteral("41C2A042E280A8430A440A45"));
    EXPECT_EQ(stored("Progress"), testkit::Utf8Hex(MultiLineText(given)));
}

TEST_F(BoxTexts, PTNotesBuildFileStoresTheDescriptionAndTheBodyAsTheirBoxesHoldThem)
{
    const QString given = testkit::EveryKindOfCharacter();
    frmBuildPTNotes window;
    window.show();
    for (const Giving line : {Giving::Pasted, Giving::SetOverAccessibility}) {
        const Giving body = line == Giving::Pasted ? Giving::SetOverAccessibility : Giving::Pasted;
        SCOPED_TRACE(std::string("description ") + testkit::NameOf(line) + ", body " + testkit::NameOf(body));
        window.cmdNew_Click();
        testkit::Give(*window.txtDescription, line, given);
        testkit::Give(*window.txtInterpretation, body, given);
        EXPECT_EQ(window.txtDescription->text(), OneLineText(given));
        EXPECT_EQ(platform::ui::HeldText(*window.txtInterpretation), MultiLineText(given));
        script().answer(MsgBoxResult::OK);
        window.cmdSave_Click();
        EXPECT_EQ(script().lastText(), QStringLiteral("The entry has been saved."));
    }
    // Both saves, each as its boxes held it.
    const platform::RowSet stored = conn().query(
        QStringLiteral("SELECT %1 AS D, %2 AS I FROM clinical_area.tbPTNotes WHERE Description = ?")
            .arg(hexOf(QStringLiteral("Description")), hexOf(QStringLiteral("Interpretation"))),
        {OneLineText(given)});
    ASSERT_EQ(stored.rowCount(), 2);
    for (int r = 0; r < stored.rowCount(); ++r) {
        EXPECT_EQ(stored.text(r, 0), testkit::Utf8Hex(OneLineText(given)));
        EXPECT_EQ(stored.text(r, 1), testkit::Utf8Hex(MultiLineText(given)));
    }
}

// The texts a screen reader's interface set into PT Notes Build File: the
// boxes hold them without the characters no box takes, and the save stores
// that; the same texts handed to the save by any other route are refused in
// words that name the field and the character, and nothing is stored.
TEST_F(BoxTexts, TheAccessibilityRoutesTextsAreHeldWithoutWhatNoBoxTakesAndRefusedFromAnyOtherRoute)
{
    const QString description = QStringLiteral("AT") + QChar(1) + QStringLiteral("SPI") + QChar(0x1B) + QStringLiteral("[1m")
                                + QChar(0x7F) + QChar(0x85) + QChar(0xFFFE) + QStringLiteral(" end");
    const QString body = QStringLiteral("body") + QChar(2) + QChar(0x1B) + u'X' + QChar(0x7F) + QStringLiteral(" end");
    frmBuildPTNotes window;
    window.show();
    window.cmdNew_Click();
    testkit::Give(*window.txtDescription, Giving::SetOverAccessibility, description);
    testkit::Give(*window.txtInterpretation, Giving::SetOverAccessibility, body);
    EXPECT_EQ(window.txtDescription->text(), QStringLiteral("ATSPI[1m end"));
    EXPECT_EQ(platform::ui::HeldText(*window.txtInterpretation), QStringLiteral("bodyX end"));
    script().answer(MsgBoxResult::OK);
    window.cmdSave_Click();
    EXPECT_EQ(script().lastText(), QStringLiteral("The entry has been saved."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Interpretation FROM clinical_area.tbPTNotes WHERE Description = ?"),
                     {QStringLiteral("ATSPI[1m end")})
                  .toString(),
              QStringLiteral("bodyX end"));

    const int templates = scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTNotes")).toInt();
    const struct {
        QString description, body;
        const char* refusal;
    } routes[] = {
        {description, QStringLiteral("bodyX end"),
         "The text for \"Description\" was not saved: it holds a control character (U+0001) at character 3, which a "
         "text may not hold. Remove it and try again."},
        {QStringLiteral("ATSPI[1m end"), body,
         "The text for \"Interpretation\" was not saved: it holds a control character (U+0002) at character 5, which a "
         "text may not hold. Remove it and try again."},
    };
    for (const auto& r : routes) {
        try {
            his::db::clinical_area::sp_PT_Notes(conn(), QString(), r.body, r.description, QString(), QString(), employee(),
                                                QString(), QStringLiteral("Active"), QStringLiteral("0"));
            ADD_FAILURE() << "saved";
        } catch (const his::db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(r.refusal));
        }
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTNotes")).toInt(), templates);
}

} // namespace
