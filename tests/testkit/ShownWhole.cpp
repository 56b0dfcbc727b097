#include "testkit/ShownWhole.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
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

namespace testkit {

namespace {

QString where(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(); }

// The width a line edit draws its text in: its contents less the frame, the
// text margins and the edit's own two pixels either side.
int lineEditRoom(const QLineEdit& edit)
{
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
    struct Drawn {
        QString text;
        qreal left, right;
    };

    explicit TextRecorder(const QWidget& like) : QPaintEngine(QPaintEngine::AllFeatures), m_like(like) {}
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(this); }
    std::vector<Drawn> drawn;

private:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 100000;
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
        const QRectF at = m_transform.mapRect(QRectF(p.x(), p.y(), item.width(), 1));
        drawn.push_back({item.text(), at.left(), at.right()});
    }

    const QWidget& m_like;
    QTransform m_transform;
};

} // namespace

QStringList CutItems(const QListView& list)
{
    QStringList cut;
    if (list.horizontalScrollBar()->maximum() > 0)
        cut << where(list) + QStringLiteral(": scrolls sideways");
    const QAbstractItemModel* model = list.model();
    if (!model)
        return cut;
    const int width = list.viewport()->width();
    for (int r = 0; r < model->rowCount(list.rootIndex()); ++r) {
        const QModelIndex index = model->index(r, list.modelColumn(), list.rootIndex());
        if (list.isRowHidden(r))
            continue;
        QStyleOptionViewItem opt;
        opt.initFrom(&list);
        opt.widget = &list;
        opt.font = list.font();
        opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        opt.decorationSize = list.iconSize().isValid() ? list.iconSize()
                                                       : QSize(list.style()->pixelMetric(QStyle::PM_SmallIconSize),
                                                               list.style()->pixelMetric(QStyle::PM_SmallIconSize));
        opt.displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
        opt.textElideMode = list.textElideMode();
        opt.rect = list.visualRect(index);
        TextRecorder recorder(list);
        {
            QPainter painter(&recorder);
            list.itemDelegateForIndex(index)->paint(&painter, opt, index);
        }
        const QString text = index.data().toString();
        QStringList drawnWords;
        bool outside = false;
        for (const TextRecorder::Drawn& d : recorder.drawn) {
            drawnWords << d.text.split(u' ', Qt::SkipEmptyParts);
            outside = outside || d.left < -0.5 || d.right > width + 0.5;
        }
        if (outside || drawnWords != text.split(u' ', Qt::SkipEmptyParts))
            cut << QStringLiteral("%1(%2): %3").arg(where(list)).arg(r).arg(text.simplified());
    }
    return cut;
}

QStringList CutCells(const platform::ui::FlexGrid& grid)
{
    QStringList cut;
    if (grid.horizontalScrollBar()->maximum() > 0)
        cut << where(grid) + QStringLiteral(": scrolls sideways");
    QFont boldFont = grid.font();
    boldFont.setBold(true);
    const QFontMetrics plain(grid.font()), bold(boldFont);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const auto* model = grid.gridModel();
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const int room = grid.columnWidth(c) - 2 * margin - (grid.showGrid() ? 1 : 0);
        for (int r = 0; r < grid.Rows(); ++r) {
            const QString text = grid.TextMatrix(r, c);
            const bool isBold = model->data(model->index(r, c), Qt::FontRole).isValid();
            if (!text.isEmpty() && (isBold ? bold : plain).horizontalAdvance(text) > room)
                cut << QStringLiteral("%1(%2,%3): %4").arg(where(grid)).arg(r).arg(c).arg(text);
        }
    }
    return cut;
}

QStringList CutColumns(const QTreeView& list)
{
    QStringList cut;
    const QAbstractItemModel* model = list.model();
    if (!model)
        return cut;
    // The view draws a text inside a margin on either side, an icon before it.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int iconRoom = list.iconSize().isValid() ? list.iconSize().width() : list.style()->pixelMetric(QStyle::PM_SmallIconSize);
    const QFontMetrics headerFont(list.header()->font());
    const int headerMargin = list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.header());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (list.isColumnHidden(c))
            continue;
        const int width = list.columnWidth(c);
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        if (!list.header()->isHidden() && headerFont.horizontalAdvance(heading) + 2 * headerMargin > width)
            cut << QStringLiteral("%1(heading %2): %3").arg(where(list)).arg(c).arg(heading);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list.font());
            const int icon = index.data(Qt::DecorationRole).isValid() ? iconRoom + margin : 0;
            if (metrics.horizontalAdvance(text) + 2 * margin + icon > width)
                cut << QStringLiteral("%1(%2,%3): %4").arg(where(list)).arg(r).arg(c).arg(text);
        }
    }
    return cut;
}

QStringList CutTexts(const QWidget& window)
{
    QStringList cut;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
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
    for (const platform::ui::FlexGrid* grid : window.findChildren<platform::ui::FlexGrid*>())
        if (grid->isVisibleTo(&window))
            cut << CutCells(*grid);
    for (const QTreeView* list : window.findChildren<QTreeView*>())
        if (list->isVisibleTo(&window))
            cut << CutColumns(*list);
    for (const QListView* list : window.findChildren<QListView*>())
        if (list->isVisibleTo(&window))
            cut << CutItems(*list);
    return cut;
}

} // namespace testkit
