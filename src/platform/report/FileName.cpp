#include "platform/report/FileName.h"
#include "platform/report/Document.h"

namespace platform::report {

namespace {

// Bytes a name may take (a file name takes 255), leaving room for
// " (12).xlsx" after it.
constexpr int kLongestName = 200;

// What a name neither starts nor ends with: a dot (a hidden file, ".."),
// a blank, or the "-" of a refused character (a name never reads as an
// option).
bool trimmedAway(QChar c) { return c == u'.' || c == u' ' || c == u'-'; }

} // namespace

QString fitForFileName(const QString& text)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        if (refused.contains(c))
            name += u'-';
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator
                 || c == QChar::ParagraphSeparator)
            name += u' ';
        else
            name += c;
    }
    name = name.simplified();
    // Cut to the longest name, never inside a character.
    while (name.toUtf8().size() > kLongestName) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    qsizetype start = 0;
    while (start < name.size() && trimmedAway(name[start]))
        ++start;
    qsizetype end = name.size();
    while (end > start && trimmedAway(name[end - 1]))
        --end;
    name = name.mid(start, end - start);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

QString suggestedFileName(const Document& doc)
{
    return fitForFileName(doc.fileName.isEmpty() ? doc.title : doc.fileName);
}

} // namespace platform::report
