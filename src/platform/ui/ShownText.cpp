#include "platform/ui/ShownText.h"
#include "platform/ui/ApplicationFilter.h"
#include "platform/text/LineBreaks.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <algorithm>
#include <typeinfo>

namespace platform::ui {

using platform::text::IsLineBreak;

namespace {

bool pairAt(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// The end (in UTF-16 units) of the text's first `count` characters, cut
// where a grapheme cluster ends: back to the start of the cluster the cut
// falls in, unless that leaves nothing.
qsizetype endOfCharacters(const QString& text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype n = 0; n < count && end < text.size(); ++n)
        end += pairAt(text, end) ? 2 : 1;
    if (end == text.size())
        return end;
    // (The clusters around the cut are read from the start up to a little
    // past it: no need to read a long text whole.)
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, QStringView(text).left(std::min(text.size(), end + 64)));
    clusters.setPosition(end);
    if (!clusters.isAtBoundary())
        if (const qsizetype start = clusters.toPreviousBoundary(); start > 0)
            end = start;
    return end;
}

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += pairAt(text, i) ? 2 : 1)
        ++count;
    return count;
}

} // namespace

QString ShownStart(const QString& text)
{
    const qsizetype end = endOfCharacters(text, kShownCharacters);
    bool breaks = false;
    for (qsizetype i = 0; i < end && !breaks; ++i)
        breaks = IsLineBreak(text[i].unicode());
    if (end == text.size() && !breaks)
        return text;
    QString shown;
    shown.reserve(end + 1);
    for (qsizetype i = 0; i < end; ++i) {
        if (!IsLineBreak(text[i].unicode()))
            shown += text[i];
        else if (i == 0 || !IsLineBreak(text[i - 1].unicode()))
            shown += u' ';  // a run of breaks (CR LF, a blank line) is one blank
    }
    if (end < text.size())
        shown += QChar(0x2026);
    return shown;
}

QString WholeTextTip(const QString& text)
{
    if (ShownStart(text) == text)
        return {};
    const qsizetype end = endOfCharacters(text, kTipCharacters);
    QString tip = QStringLiteral("<p style='white-space:pre-wrap'>") + text.left(end).toHtmlEscaped();
    if (end < text.size()) {
        tip += QChar(0x2026) + QStringLiteral("</p><p><i>%1 characters in all; Ctrl+C copies the whole text.</i>")
                                   .arg(QLocale(QLocale::English).toString(characterCount(text)));
    }
    return tip + QStringLiteral("</p>");
}

QString ShownTextDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // A text is cut before anything else is done with it (Qt's own turns
    // every line break of the whole text into a line separator).
    if (value.userType() == QMetaType::QString)
        return ShownStart(*static_cast<const QString*>(value.constData()));
    return ShownStart(QStyledItemDelegate::displayText(value, locale));
}

bool ShownTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (event && view && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        const QVariant value = index.data(Qt::DisplayRole);
        if (value.userType() == QMetaType::QString) {
            const QString tip = WholeTextTip(value.toString());
            if (!tip.isEmpty()) {
                QToolTip::showText(event->globalPos(), tip, view, option.rect);
                return true;
            }
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

namespace {

class ShownTextForEveryList : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        QAbstractItemDelegate* own = view ? view->itemDelegate() : nullptr;
        // Qt's own, not a window's (whose class may not name itself to Qt).
        if (own && typeid(*own) == typeid(QStyledItemDelegate)) {
            view->setItemDelegate(new ShownTextDelegate(view));
            if (own->parent() == view)
                own->deleteLater();
        }
        return false;
    }
};

} // namespace

void ShowLongTextsByTheirStart() { InstallOnApplication<ShownTextForEveryList>(); }

} // namespace platform::ui
