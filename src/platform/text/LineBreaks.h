#pragma once
// What ends a line of a text, wherever a text is shown or printed.

namespace platform::text {

// Whether `c` ends a line: the line feed, the carriage return, the vertical
// tab, the form feed, the next-line control and Unicode's line and paragraph
// separators.
constexpr bool IsLineBreak(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace platform::text
