/*
 * Reads RTF bytes one at a time, keeping a stack of group states: a '{' pushes a copy of the
 * current state and a '}' pops it. Control words go to `word` and literal characters go to `add`.
 * `add` sends each character to a font name, the title or the current cell's text, depending on
 * the state on top of the stack. A row's definition (\trowd up to each \cellx) gathers borders and
 * frames, and each \cell saves the text read so far with the paragraph's settings. A \row then
 * pairs the saved cells with those borders. `rowWith` and `headingOver` search the finished
 * result.
 */
#include "testkit/RichTextReader.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <map>

namespace testkit {

std::vector<const RichTextCell*> RichTextRow::texts() const
{
    // The pointers point into `cells`, so they stay valid only while this row is alive and
    // unchanged.
    std::vector<const RichTextCell*> out;
    for (const RichTextCell& c : cells)
        if (!c.text.trimmed().isEmpty())
            out.push_back(&c);
    return out;
}

QString RichTextRow::line() const
{
    // Each text is simplified, so a cell holding "a\nb" adds "a b".
    QStringList parts;
    for (const RichTextCell* c : texts())
        parts << c->text.simplified();
    return parts.join(u' ');
}

namespace {

// The formatting a group holds; each nested group starts with a copy, so a '}' brings back the
// outer group's font, weight, size and alignment. The default of 24 half points is 12 points.
struct State {
    enum Kind { Body, Skip, Meta, Title, Fonts } kind = Body;
    int font = 0;
    bool bold = false;
    int halfPoints = 24;
    char align = 'l';
};

} // namespace

RichTextDocument RichTextDocument::parse(const QByteArray& rtf)
{
    RichTextDocument doc;
    // The outermost '{' pushes a second state, so a well-formed document ends with exactly one
    // state left.
    std::vector<State> stack{State()};
    // True from a '{' until the first control word or text of the group, so that first word alone
    // can name the group's destination.
    bool groupStart = false;
    bool inTable = false;
    int page = 0;
    int rowLeft = 0;
    std::vector<int> borders;
    bool keep = false;
    // What a row says of each cell before its \cellx: the sides drawn and
    // their width.
    struct Frame {
        QString sides;
        int width = 0;
        int shade = 0;
        char merge = 0;
    };
    int rowHeight = 0;
    Frame frame;
    std::vector<Frame> frames;
    int indentLeft = 0;
    int spaceBefore = 0;
    int lineSpacing = 0;
    std::vector<RichTextCell> cells;
    QString text;
    int skipChars = 0;
    std::map<int, QString> families;
    // The number of the font table entry whose name is being read; -1 until the table's first \f.
    int fontEntry = -1;

    const auto add = [&](QChar c) {
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        State& s = stack.back();
        // In the font table, ';' ends a name and is not kept. Text inside Skip or Meta groups is
        // dropped.
        if (s.kind == State::Fonts && fontEntry >= 0 && c != u';')
            families[fontEntry] += c;
        else if (s.kind == State::Title)
            doc.title += c;
        else if (s.kind == State::Body)
            text += c;
    };
    const auto word = [&](const QByteArray& w, bool hasParam, int param) {
        State& s = stack.back();
        // Only a group's first word sets its kind, and "title" counts only inside \info. Nested
        // groups copy the kind, so whatever is inside a skipped group stays skipped.
        if (groupStart) {
            groupStart = false;
            if (w == "fonttbl")
                s.kind = State::Fonts;
            else if (w == "colortbl" || w == "stylesheet" || w == "*")
                s.kind = State::Skip;
            else if (w == "info")
                s.kind = State::Meta;
            else if (w == "title" && s.kind == State::Meta)
                s.kind = State::Title;
        }
        // Inside the font table, \f selects the entry to name; it does not set the current font.
        if (s.kind == State::Fonts && w == "f")
            fontEntry = param;
        // Words in the font table, info and skipped groups leave the layout alone.
        if (s.kind == State::Skip || s.kind == State::Meta || s.kind == State::Fonts)
            return;
        // A row's definition starts here, so the previous row's borders, frames, \trkeep, \trleft
        // and \trrh are cleared.
        if (w == "trowd") {
            borders.clear();
            frames.clear();
            frame = {};
            keep = false;
            rowLeft = 0;
            rowHeight = 0;
        } else if (w == "trrh") {
            rowHeight = param;
        } else if (w == "clcbpat") {
            frame.shade = param;
        } else if (w == "clvmgf" || w == "clvmrg") {
            frame.merge = w == "clvmgf" ? 'f' : 'm';
        } else if (w == "paperh") {
            doc.paperHeight = param;
        } else if (w == "margl") {
            doc.marginLeft = param;
        } else if (w == "margt") {
            doc.marginTop = param;
        } else if (w == "margb") {
            doc.marginBottom = param;
        } else if (w == "trleft") {
            rowLeft = param;
        } else if (w == "trkeep") {
            keep = true;
        } else if (w.startsWith("clbrdr") && w.size() == 7) {
            frame.sides += QChar::fromLatin1(w[6]);
        } else if (w == "brdrw") {
            frame.width = std::max(frame.width, param);
        } else if (w == "cellx") {
            borders.push_back(param);
            frames.push_back(frame);
            frame = {};
        } else if (w == "intbl") {
            inTable = true;
        } else if (w == "li") {
            indentLeft = param;
        } else if (w == "sb") {
            spaceBefore = param;
        } else if (w == "sl") {
            lineSpacing = param;
        } else if (w == "pard") {
            inTable = false;
            indentLeft = 0;
            spaceBefore = 0;
            lineSpacing = 0;
            s.align = 'l';
        } else if (w == "plain") {
            s.font = 0;
            s.bold = false;
            s.halfPoints = 24;
        } else if (w == "fs") {
            s.halfPoints = param;
        } else if (w == "f") {
            s.font = param;
        } else if (w == "b") {
            // \b and \b1 turn bold on; \b0 turns it off.
            s.bold = !hasParam || param != 0;
        } else if (w == "ql" || w == "qr" || w == "qc") {
            s.align = w[1];
        } else if (w == "line") {
            add(u'\n');
        } else if (w == "tab") {
            add(u'\t');
        } else if (w == "par") {
            if (inTable) {
                text += u'\n';
            } else {
                doc.outsideTables += text + u'\n';
                text.clear();
            }
        } else if (w == "cell") {
            RichTextCell c;
            c.text = text;
            c.align = s.align;
            c.bold = s.bold;
            c.halfPoints = s.halfPoints;
            c.family = families[s.font];
            c.indentLeft = indentLeft;
            c.spaceBefore = spaceBefore;
            c.lineSpacing = lineSpacing;
            cells.push_back(c);
            text.clear();
        } else if (w == "row") {
            // When the counts differ, the row's cells are dropped and an error is recorded.
            // Otherwise each cell starts where the one before it ended: \trleft0 \cellx2000
            // \cellx5000 gives cells 0..2000 and 2000..5000.
            if (borders.size() != cells.size()) {
                doc.error = QStringLiteral("a row of %1 cells with %2 borders").arg(cells.size()).arg(borders.size());
            } else {
                RichTextRow row;
                row.page = page;
                row.keptTogether = keep;
                row.height = rowHeight;
                int left = rowLeft;
                for (size_t i = 0; i < cells.size(); ++i) {
                    cells[i].left = left;
                    cells[i].right = borders[i];
                    cells[i].borders = frames[i].sides;
                    cells[i].borderWidth = frames[i].width;
                    cells[i].shade = frames[i].shade;
                    cells[i].merge = frames[i].merge;
                    // The error is recorded, but the row is still kept.
                    if (borders[i] <= left)
                        doc.error = QStringLiteral("a cell that ends before it starts");
                    left = borders[i];
                }
                row.cells = std::move(cells);
                doc.rows.push_back(std::move(row));
            }
            cells.clear();
            inTable = false;
        } else if (w == "page") {
            ++page;
        } else if (w == "u") {
            add(QChar(ushort(short(param))));
            skipChars = 1;
        }
    };

    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            groupStart = true;
        } else if (c == '}') {
            // An unmatched '}' stops parsing; everything read before it stays in the result.
            if (stack.size() <= 1) {
                doc.error = QStringLiteral("a closing brace without its group");
                break;
            }
            stack.pop_back();
            groupStart = false;
        } else if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[++i];
            // A control word is its letters followed by an optional signed number. In "\fs20 x"
            // the word is "fs", the parameter is 20 and the blank is consumed.
            if (std::isalpha(static_cast<unsigned char>(n))) {
                QByteArray w;
                while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
                    w += rtf[i++];
                QByteArray digits;
                if (i < rtf.size() && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
                    digits += rtf[i++];
                    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i])))
                        digits += rtf[i++];
                }
                // If the delimiter is not a blank, stepping back lets the loop's ++i land on it.
                if (!(i < rtf.size() && rtf[i] == ' '))
                    --i; // the delimiter belongs to what follows
                // With no digits, `hasParam` is false and the parameter is 0.
                word(w, !digits.isEmpty(), digits.toInt());
            } else if (n == '*') {
                word("*", false, 0);
            } else if (n == '\'' && i + 2 < rtf.size()) {
                add(QChar(rtf.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
            } else if (n == '\\' || n == '{' || n == '}') {
                groupStart = false;
                add(QChar::fromLatin1(n));
            }
        } else if (c != '\r' && c != '\n') {
            groupStart = false;
            add(QChar::fromLatin1(c));
        }
    }
    // This is reported only when no earlier error was recorded.
    if (stack.size() != 1 && doc.error.isEmpty())
        doc.error = QStringLiteral("%1 groups left open").arg(stack.size() - 1);
    // A document with no rows and only blank outside text has 0 pages. Otherwise the page count is
    // one more than the number of \page words.
    doc.pages = doc.rows.empty() && doc.outsideTables.trimmed().isEmpty() ? 0 : page + 1;
    return doc;
}

const RichTextRow* RichTextDocument::rowWith(const QString& text) const
{
    // The search runs on the joined line, so the text may span cells: "Total 12" finds a row whose
    // cells are "Total" and "12".
    for (const RichTextRow& row : rows)
        if (row.line().contains(text))
            return &row;
    return nullptr;
}

const RichTextCell* RichTextDocument::headingOver(const RichTextRow& headings, const RichTextCell& value)
{
    const int x = value.anchor();
    // The borders count as inclusive, so an anchor on a shared border matches the left cell. A
    // right-aligned value ending at 5000, under headings 2000..5000 and 5000..8000, gets the first
    // one.
    for (const RichTextCell* h : headings.texts())
        if (h->left <= x && x <= h->right)
            return h;
    return nullptr;
}

} // namespace testkit
