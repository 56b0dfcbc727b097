#pragma once
// The engine that lays out a report's rows on pages (Report::layOut), its
// rules each in a unit of its own:
// - PageFlow.cpp: the bands in the order a section prints them, page by page;
// - KeepWithNext.cpp: what a band keeps on its page with it (a heading its
//   first line, a line what closes after it);
// - BandPlacement.cpp: whole on this page or the next, or run on;
// - PartingOverPages.cpp: a running text and a band taller than a page,
//   parted over pages under a heading that comes again;
// - BandGrowth.cpp: a band evaluated for its row, its texts grown;
// - SubreportFlow.cpp: subreports in the flow of their band;
// - BandValues.cpp: fields, texts and totals;
// - LayoutExport.cpp: the lines and totals the exports hold.
#include "platform/report/Document.h"
#include "platform/report/ExportTable.h"
#include "platform/report/LayoutSection.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace platform::report::layout {

// Stands for the page count until every page is laid out.
inline const QString kPageCountMark = QStringLiteral("\x01PC\x01");
// The heading of the exported column that names the subreport of a line.
inline const QString kSectionCaption = QStringLiteral("Section");

enum class BandKind { PageHeader, PageFooter, ReportHeader, ReportFooter, GroupHeader, GroupFooter, Detail };

// What must stand on the same page after a band.
struct Keep {
    qreal height = 0;
    // Only what closes (totals, signatures) and what prints nothing before
    // it: it stands after the band's last printed line, even where the
    // band is a running text. Otherwise it stands after a heading, and a
    // running text that is the band leaves it to where its own end falls.
    bool closes = false;
    // What closes begins with a running text of one line that stands whole
    // with it (an advice before the signatures): it takes the line before
    // it along, but nothing more.
    bool takesALine = false;
    // What of it must stand after the band at the least, where no page holds
    // all of it there: down to the first line of the first band of it that
    // is parted where it does not fit (a band with a text of several lines);
    // -1 where it is all of it.
    qreal least = -1;

    qreal atLeast() const { return least < 0 ? height : least; }
    Keep below(qreal above) const { return {above + height, closes, takesALine, least < 0 ? -1 : above + least}; }
};

// Bands that stand together, in the order they are placed: all of them, and
// at the least those before the first band of them that parts, and that
// band's start down to its first line of text.
struct Together {
    qreal height = 0;
    qreal least = -1;

    // A band of `whole` that must stand where it begins down to `start`.
    void add(qreal whole, qreal start)
    {
        if (least < 0 && start < whole - 0.01)
            least = height + start;
        height += whole;
    }
    // What a band keeps, standing after the bands so far.
    Keep then(const Keep& next) const
    {
        return {height + next.height, next.closes, next.takesALine, least >= 0 ? least : next.least < 0 ? -1 : height + next.least};
    }
    Keep keep(bool closes) const { return {height, closes, false, least}; }
};

struct Context {
    Section* section = nullptr;
    BandKind kind = BandKind::Detail;
    int level = -1;   // group bands
    int row = -1;     // the row whose values fields show; -1: none
    Range pageRange;  // rows of the page (page bands, page totals)
};

class LayoutEngine {
public:
    LayoutEngine(Report& root, const LayoutWatch& watch);
    Document run(platform::RowSet rows);

private:
    // ---- the bands in the order a section prints them (PageFlow.cpp)
    void startPage();
    void finishPage();
    Context pageContext(BandKind kind);
    void breakPage();
    void ensure(qreal height);
    qreal freshRoom();
    std::vector<std::pair<Section*, size_t>> headingsAgain();
    void makeRoom(qreal height, const Keep& keep);
    qreal roomFor(qreal height, const Keep& keep);
    void layOutSection(Section& s);
    void placeGroupHeader(Section& s, size_t g, int row);
    void placeGroupFooters(Section& s, size_t outer, int row);
    void addOutline(Section& s, size_t g, int row);
    static QString groupTitle(Section& s, size_t g, int row);

    // ---- what a band keeps on its page with it (KeepWithNext.cpp)
    static bool prints(const BandDef& band, Section& s, int row);
    qreal measure(const BandDef& band, Section& s, BandKind kind, int level, int row);
    bool samePrintedOnEveryPage(const BandDef& band);
    Keep tail(Section& s);
    static bool groupEndsAfter(const Section& s, int row);
    Keep closersAfter(Section& s, int row);
    Keep footersAfter(Section& s, size_t inner, size_t outer, int row);
    qreal startOf(const BandDef& band, Section& s, BandKind kind, int level, int row);
    static bool parts(const std::vector<PageItem>& items);
    static qreal startIn(const std::vector<PageItem>& items, qreal height);
    bool printsNothing(const BandDef& band, Section& s, int row);
    static bool showsSomethingIn(const std::vector<PageItem>& items);
    Keep lineKeep(Section& s, int row);
    template <typename After>
    static Keep textStart(const Running& running, qreal whole, After after);
    Keep firstBlock(Section& s, size_t from, int row);
    static std::optional<Running> runningOf(const BandDef& band, const Section& s, int row);
    qreal leadOf(Section& s);

    // ---- where a band is placed (BandPlacement.cpp)
    void placeBand(const BandDef& band, const Context& ctx, Keep keep = {});
    bool partsRatherThanLeaveAlone(const Context& ctx, const std::vector<PageItem>& items, qreal height, const Keep& keep);
    void notePlaced(const Context& ctx, qreal top, qreal bottom, bool continued = false);
    void put(std::vector<PageItem>& items, const Section& s, qreal top);

    // ---- a band evaluated for its row (BandGrowth.cpp)
    qreal evaluateBand(const BandDef& band, const Context& ctx, std::vector<PageItem>& items);
    static qreal placeLines(PageItem& item, const ElementDef& e, const QStringList& lines, qreal height, bool centred);
    static qreal elementTop(const ElementDef& e);
    static qreal elementBottom(const ElementDef& e);
    static std::vector<qreal> pushedDown(const std::vector<std::pair<const ElementDef*, qreal>>& grown);

    // ---- a band parted over pages (PartingOverPages.cpp)
    static qreal itemTop(const PageItem& item);
    static qreal itemBottom(const PageItem& item);
    static bool partAt(PageItem& item, qreal cut, PageItem& rest);
    // The heading of a band that runs on over pages: the texts of its first
    // line where that line stands apart above the rest of its text, each of
    // one line (a text's name over it: INITIAL EVALUATION), with
    // what is drawn above the rest; `height` is where the rest begins (band
    // measure). None where the band's first line is the start of its text.
    struct Heading {
        std::vector<PageItem> items;
        qreal height = 0;
    };
    static bool printed(const PageItem& i);
    static Heading headingOf(const std::vector<PageItem>& items);
    static bool standsAlone(const std::vector<PageItem>& items, const PageItem& t);
    static bool holdsRowValue(const ElementDef& e);
    static std::optional<Running> runningText(const BandDef& band, const std::vector<PageItem>& items, const Context& ctx);
    static qreal lineOf(const PageItem& text);
    void placeOverPages(std::vector<PageItem>& items, qreal height, const Context& ctx, const std::optional<Running>& running, const Keep& keep,
                        bool named = true);
    bool bringsItsFirstLineAgain(const BandDef& band, const Context& ctx);

    // ---- subreports in the flow (SubreportFlow.cpp)
    static std::vector<const ElementDef*> subreportsOf(const BandDef& band);
    void placeWithSubreports(const BandDef& band, const Context& ctx, const Keep& keep);
    void placePiece(const BandDef& band, const Context& ctx, qreal from, qreal to, qreal advance, const Keep& keep);
    Section openSubreport(const ElementDef& element, const Context& ctx);

    // ---- what elements print (BandValues.cpp)
    QString fieldText(const ElementDef& e, const Context& ctx);
    ExportCell fieldCell(const ElementDef& e, const Context& ctx);
    QString templateText(const ElementDef& e, const Context& ctx);
    Range totalRange(const ElementDef& e, const Context& ctx, bool* running);
    static ReportError notANumber(Section& s, const QString& column, int row);
    ExportCell totalCell(const ElementDef& e, const Context& ctx);

    // ---- what the exports hold (LayoutExport.cpp)
    void noteHeading(const ElementDef& e, const QString& text);
    void orderHeading();
    QString fileNameText(Section& main);
    static ExportColumn exportColumnOf(const ElementDef& e);
    static QString captionOf(const SectionDef& d, const QString& column, const QString& fallback);
    static QStringList columnsShownBy(const GroupDef& g);
    static bool isNoteOf(const GroupDef& g, const QString& column);
    static bool footerNamesItsGroup(const GroupDef& g);
    static void toPeriodStart(ExportCell& cell, GroupBy by);
    void prepareExport(Section& s, const Context* parent);
    void exportBand(const BandDef& band, const Context& ctx);
    void exportLine(Section& s, const Context& ctx, bool groupsOnly = false);
    void exportLoneNotes(Section& s, size_t level, const Context& ctx);
    static bool isCount(const ElementDef& e);
    ExportTotal::Value totalValue(const Section& s, const ElementDef& value, ExportCell cell) const;
    static QString countHeading(const QString& what);
    void exportTotals(const BandDef& band, const Context& ctx);

    Report& m_root;
    const ReportDefinition& m_def;
    const LayoutWatch& m_watch;
    Document m_doc;
    Section* m_main = nullptr;
    QDateTime m_printTime;
    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_pageBottom = 0;
    qreal m_bodyBottom = 0;
    qreal m_bodyTop = 0;  // below the page header
    qreal m_y = 0;
    bool m_pageHasBody = false;
    bool m_headingEndsPage = false;  // the last band placed on the page is a heading
    bool m_repeating = false;
    bool m_measuring = false;  // evaluating a band only to know its height
    std::unordered_map<const BandDef*, bool> m_samePrinted;
    int m_bandPage = -1;       // where the band being placed starts; -1: not yet
    // The sections being laid out, the report's first, then the subreport
    // it is printing: whose open groups' headings come again on a new page.
    std::vector<Section*> m_sections;
    int m_pageFirstRow = 0;
    ExportTable m_table{m_doc};
    std::set<const ElementDef*> m_headingNoted;
    std::map<QString, platform::RowSet> m_subreportRows;
};

} // namespace platform::report::layout
