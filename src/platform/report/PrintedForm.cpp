#include "platform/report/PrintedForm.h"
#include "platform/text/LineBreaks.h"

namespace platform::report {

namespace {

// A line's end other than the line feed, which every one becomes.
bool breaksLine(char16_t c) { return c != u'\n' && platform::text::IsLineBreak(c); }

} // namespace

bool isInvisible(char32_t c)
{
    switch (c) {
    case 0x00AD: // soft hyphen
    case 0x061C: // Arabic letter mark
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2060: // word joiner
    case 0xFEFF: // byte order mark
        return true;
    default:
        return false;
    }
}

QString printedForm(const QString& text)
{
    // Most texts are plain: letters below the combining marks and no
    // separator but the line feed. Those are already in their form.
    bool separators = false;
    bool composable = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        separators = separators || breaksLine(c);
        composable = composable || c >= 0x0300;
    }
    if (!separators && !composable)
        return text;
    QString out = composable ? text.normalized(QString::NormalizationForm_C) : text;
    if (separators) {
        out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (QChar& ch : out)
            if (breaksLine(ch.unicode()))
                ch = u'\n';
    }
    return out;
}

} // namespace platform::report
