#pragma once
// A text in another case with Unicode's full mappings, where one character
// may become several: ß upper-cased is SS and case-folded ss, İ (U+0130)
// lower-cased and case-folded is i with a combining dot above (U+0069
// U+0307). QChar's mappings, and QString::toCaseFolded, go one character for
// one and keep ß as it is. The mappings are the language-neutral ones (no
// Turkish dotless rules), so they are the same on every workstation.
#include <QString>

namespace platform::text {

QString FullyLowerCased(const QString& text);
QString FullyUpperCased(const QString& text);
// Unicode's full case folding (CaseFolding.txt's C and F mappings): two
// texts that differ in case alone fold to one text.
QString FullyCaseFolded(const QString& text);

} // namespace platform::text
