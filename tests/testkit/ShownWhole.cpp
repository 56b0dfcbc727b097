/*
 * Finds texts that a window shows cut short. Line edits and combo boxes are checked by comparing
 * each text's width with the room their style gives it. For item views, each item's delegate
 * paints onto a TextRecorder, which keeps where each text run lands. An item passes only if every
 * run stays inside the bounds and the words drawn equal the words shown. Headings are measured
 * against the style's label rectangle. CutTexts feeds into CutListTexts, which sends each view to
 * the matching check; each finding is a line naming the widget, the place and the text.
 */
#include "testkit/ShownWhole.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QHeaderView>
#include <QTreeView>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTextItem>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <functional>

namespace testkit {

namespace {

// Falls back to the class name when the widget has no object name.
QString where(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(); }

// The width a line edit draws its text in: its contents less the frame, the
// text margins and the edit's own two pixels either side.
int lineEditRoom(const QLineEdit& edit)
{
    // Builds the frame option the way a line edit builds it, so the style returns the same
    // contents rectangle. For example, contents 100 wide with no text margins leave 96.
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = edit.contentsRect();
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

int comboRoom(const QComboBox& combo)
{
    // The style's edit field less two pixels each side; for example, a field 120 wide leaves 116.
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    opt.currentText = combo.currentText();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
    return field.width() - 4;
}

// A paint device that draws nothing and records each text painted on it with
// its left and right edge.
class TextRecorder : public QPaintDevice, private QPaintEngine {
public:
    // One text run, with its left and right edges in the painter's coordinates.
    struct Drawn {
        QString text;
        qreal left, right;
    };

    // `like` supplies the dpi so fonts resolve as they do on that widget. It is held by reference,
    // so the widget must outlive the recorder.
    explicit TextRecorder(const QWidget& like) : QPaintEngine(QPaintEngine::AllFeatures), m_like(like) {}
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }
    std::vector<Drawn> drawn;

private:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        // A very large device, so nothing is clipped by the device's bounds.
        case PdmWidth: case PdmHeight: return 100000;
        // Millimetres from pixels at the widget's dpi: at 96 dpi this gives 25400000 / 960 =
        // 26458.
        case PdmWidthMM: case PdmHeightMM: return 100000 * 254 / (10 * m_like.logicalDpiX());
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX: return m_like.logicalDpiX();
        case PdmDpiY: return m_like.logicalDpiY();
        case PdmPhysicalDpiX: return m_like.physicalDpiX();
        case PdmPhysicalDpiY: return m_like.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Only the transform is tracked, so that recorded positions include the delegate's
    // translations.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // A one-unit-high box as wide as the run, mapped through the current transform, gives the
        // run's horizontal edges.
        const QRectF at = m_transform.mapRect(QRectF(p.x(), p.y(), item.width(), 1));
        drawn.push_back({item.text(), at.left(), at.right()});
    }

    const QWidget& m_like;
    QTransform m_transform;
};

} // namespace

namespace {

// The option a view hands its delegate for an item at `rect`, as the views
// make it: the view's font, elide mode and icon size, no hover or focus.
QStyleOptionViewItem itemOption(const QAbstractItemView& view, const QRect& rect)
{
    QStyleOptionViewItem opt;
    opt.initFrom(&view);
    opt.widget = &view;
    opt.font = view.font();
    opt.fontMetrics = QFontMetrics(view.font());
    // Hover and focus are cleared because either could change how the style lays out the item.
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    const int icon = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
    // When the view sets no icon size, the style's small icon size is used.
    opt.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(icon, icon);
    opt.decorationPosition = QStyleOptionViewItem::Left;
    opt.decorationAlignment = Qt::AlignCenter;
    opt.displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
    opt.textElideMode = view.textElideMode();
    opt.rect = rect;
    return opt;
}

QStringList wordsOf(const QString& text)
{
    // Splitting on any whitespace makes the comparison ignore how the text is split into lines or
    // runs.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

// The text of the item as its delegate shows it.
QString shownText(const QAbstractItemView& view, const QModelIndex& index)
{
    // A styled delegate formats the value for the view's locale; an invalid value shows nothing.
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto* styled = qobject_cast<const QStyledItemDelegate*>(view.itemDelegateForIndex(index)))
        return value.isValid() ? styled->displayText(value, view.locale()) : QString();
    return value.toString();
}

// Whether the view's delegate, painting the item in `rect`, draws every
// word of its text, each inside `left` ... `right`.
bool drawnWhole(const QAbstractItemView& view, const QModelIndex& index, const QRect& rect, qreal left, qreal right)
{
    TextRecorder recorder(view);
    {
        // The painter is scoped so that it ends before the recorded runs are read.
        QPainter painter(&recorder);
        view.itemDelegateForIndex(index)->paint(&painter, itemOption(view, rect), index);
    }
    QStringList drawnWords;
    for (const TextRecorder::Drawn& d : recorder.drawn) {
        drawnWords << wordsOf(d.text);
        // Half a pixel of slack on each side; one run out of bounds fails the item at once.
        if (d.left < left - 0.5 || d.right > right + 0.5)
            return false;
    }
    // Elided or missing words fail the check. "Grand total" drawn as "Grand t…" gives the words
    // "Grand" and "t…", which differ from "Grand" and "total".
    return drawnWords == wordsOf(shownText(view, index));
}

// Every cell of the table or tree `view` shows among the rows `firstRow`
// ... `endRow` - 1 under `parent` that its delegate does not draw whole
// inside the cell. A cell the view does not lay out (a hidden row, a row of
// a closed branch) is not shown.
QStringList cutCellsOf(const QAbstractItemView& view, const QString& name, const QModelIndex& parent, int firstRow,
                       int endRow, const std::function<bool(int column)>& hiddenColumn)
{
    QStringList cut;
    const QAbstractItemModel* model = view.model();
    if (!model)
        return cut;
    for (int c = 0; c < model->columnCount(parent); ++c) {
        if (hiddenColumn(c))
            continue;
        for (int r = firstRow; r < endRow; ++r) {
            const QModelIndex index = model->index(r, c, parent);
            // The rectangle is empty for a cell the view does not lay out; such cells are skipped,
            // as are blank ones.
            const QRect rect = view.visualRect(index);
            if (rect.width() <= 0 || rect.height() <= 0 || shownText(view, index).trimmed().isEmpty())
                continue;
            // The right bound is left plus width, one pixel past `rect.right()`.
            if (!drawnWhole(view, index, rect, rect.left(), rect.left() + rect.width()))
                cut << QStringLiteral("%1(%2,%3): %4").arg(name).arg(r).arg(c).arg(shownText(view, index).simplified());
        }
    }
    return cut;
}

// Every heading of the header cut: wider, in the header's font, than the
// room the style leaves a section's label.
QStringList cutHeadings(const QHeaderView& header, const QString& name)
{
    QStringList cut;
    const QAbstractItemModel* model = header.model();
    if (!model || header.isHidden())
        return cut;
    for (int i = 0; i < header.count(); ++i) {
        if (header.isSectionHidden(i) || header.sectionSize(i) <= 0)
            continue;
        const QString heading = model->headerData(i, header.orientation()).toString();
        if (heading.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(&header);
        opt.rect = QRect(0, 0, header.sectionSize(i), header.height());
        opt.section = i;
        opt.orientation = header.orientation();
        opt.text = heading;
        opt.textAlignment = header.defaultAlignment();
        const QVariant font = model->headerData(i, header.orientation(), Qt::FontRole);
        // A font from the model's FontRole is completed from the header's own font, and the
        // heading is measured in it.
        const QFont headingFont = font.isValid() ? font.value<QFont>().resolve(header.font()) : header.font();
        opt.fontMetrics = QFontMetrics(headingFont);
        // A sort indicator takes room from its section's label, so it is added only where it
        // shows.
        if (header.isSortIndicatorShown() && header.sortIndicatorSection() == i)
            opt.sortIndicator = QStyleOptionHeader::SortDown;
        const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &opt, &header);
        if (QFontMetrics(headingFont).horizontalAdvance(heading) > label.width())
            cut << QStringLiteral("%1(heading %2): %3").arg(name).arg(i).arg(heading);
    }
    return cut;
}

} // namespace

QStringList CutItems(const QListView& list)
{
    QStringList cut;
    // A sideways scroll range means the content is wider than the viewport.
    if (list.horizontalScrollBar()->maximum() > 0)
        cut << where(list) + QStringLiteral(": scrolls sideways");
    const QAbstractItemModel* model = list.model();
    if (!model)
        return cut;
    // Each item must fit between 0 and the viewport's width, not just inside its own rectangle.
    const int width = list.viewport()->width();
    for (int r = 0; r < model->rowCount(list.rootIndex()); ++r) {
        const QModelIndex index = model->index(r, list.modelColumn(), list.rootIndex());
        if (list.isRowHidden(r) || shownText(list, index).trimmed().isEmpty())
            continue;
        if (!drawnWhole(list, index, list.visualRect(index), 0, width))
            cut << QStringLiteral("%1(%2): %3").arg(where(list)).arg(r).arg(shownText(list, index).simplified());
    }
    return cut;
}

QStringList CutCells(const platform::ui::FlexGrid& grid)
{
    QStringList cut;
    if (grid.horizontalScrollBar()->maximum() > 0)
        cut << where(grid) + QStringLiteral(": scrolls sideways");
    const auto hidden = [&grid](int c) { return grid.isColumnHidden(c); };
    // The fixed rows are drawn by the view laid over the top of the grid,
    // the others by the grid itself.
    const auto* fixed = grid.findChild<const QTableView*>(QString(), Qt::FindDirectChildrenOnly);
    // Clamped, so a grid with fewer rows than fixed rows is not read past its end.
    const int fixedRows = std::min(grid.FixedRows(), grid.Rows());
    cut << cutCellsOf(fixed ? *fixed : grid, where(grid), {}, 0, fixedRows, hidden);
    cut << cutCellsOf(grid, where(grid), {}, fixedRows, grid.Rows(), hidden);
    return cut;
}

QStringList CutColumns(const QTreeView& list)
{
    // Headings are checked first, then the cells of each open branch.
    QStringList cut = cutHeadings(*list.header(), where(list));
    const QAbstractItemModel* model = list.model();
    if (!model)
        return cut;
    const auto hidden = [&list](int c) { return list.isColumnHidden(c); };
    // The rows of every open branch.
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        cut << cutCellsOf(list, where(list), parent, 0, model->rowCount(parent), hidden);
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex row = model->index(r, 0, parent);
            // Only expansion through column 0 is followed; rows under a closed branch are not laid
            // out.
            if (list.isExpanded(row))
                visit(row);
        }
    };
    visit(list.rootIndex());
    return cut;
}

QStringList CutTableCells(const QTableView& table)
{
    QStringList cut;
    if (table.horizontalScrollBar()->maximum() > 0)
        cut << where(table) + QStringLiteral(": scrolls sideways");
    cut << cutHeadings(*table.horizontalHeader(), where(table));
    const auto hidden = [&table](int c) { return table.isColumnHidden(c); };
    if (table.model())
        cut << cutCellsOf(table, where(table), table.rootIndex(), 0, table.model()->rowCount(table.rootIndex()), hidden);
    return cut;
}

QStringList CutTexts(const QWidget& window)
{
    QStringList cut;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // Only text shown as typed (Normal echo) is measured; empty edits are skipped.
        if (!edit->isVisibleTo(&window) || edit->echoMode() != QLineEdit::Normal || edit->text().isEmpty())
            continue;
        if (qobject_cast<const QComboBox*>(edit->parentWidget()))
            continue;  // the combo's own line is measured with the combo
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > lineEditRoom(*edit))
            cut << where(*edit) + QStringLiteral(": ") + edit->text();
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&window) || combo->currentText().isEmpty())
            continue;
        if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > comboRoom(*combo))
            cut << where(*combo) + QStringLiteral(": ") + combo->currentText();
    }
    // Item views are checked after the edits and combos.
    return cut << CutListTexts(window);
}

QStringList CutListTexts(const QWidget& window)
{
    QStringList cut;
    // Searches all descendants. Visibility is judged relative to the window, so a window that is
    // not yet shown can be checked.
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(&window))
            continue;
        // Views whose parent is a grid are skipped because CutCells already measured them. Views
        // of other kinds are not measured.
        if (const auto* grid = qobject_cast<const platform::ui::FlexGrid*>(view))
            cut << CutCells(*grid);
        else if (qobject_cast<const platform::ui::FlexGrid*>(view->parentWidget()))
            continue;  // a grid's fixed rows, measured with the grid
        else if (const auto* table = qobject_cast<const QTableView*>(view))
            cut << CutTableCells(*table);
        else if (const auto* tree = qobject_cast<const QTreeView*>(view))
            cut << CutColumns(*tree);
        else if (const auto* list = qobject_cast<const QListView*>(view))
            cut << CutItems(*list);
    }
    return cut;
}

} // namespace testkit
