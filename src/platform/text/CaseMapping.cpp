/*
 * Runs a text through ICU's full lower-casing, upper-casing or case folding. Each public function
 * hands mapped a lambda that fits one ICU call to a single signature. mapped calls it twice: first
 * with no buffer to learn the result's length, then into a string of exactly that length.
 */
#include "platform/text/CaseMapping.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <stdexcept>

namespace platform::text {

namespace {

// The text through one of ICU's case mappings, which may lengthen it.
template <typename Map>
QString mapped(const QString& text, Map map)
{
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = map(nullptr, 0, source, int32_t(text.size()), &status);
    // Given no buffer, the sizing call reports U_BUFFER_OVERFLOW_ERROR for any non-empty result,
    // so only a different failure throws.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw std::runtime_error(std::string("case mapping failed: ") + u_errorName(status));
    QString out(length, Qt::Uninitialized);
    // Reset first: an ICU call does nothing when its status already holds a failure, such as the
    // overflow left by the sizing call.
    status = U_ZERO_ERROR;
    map(reinterpret_cast<UChar*>(out.data()), length, source, int32_t(text.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("case mapping failed: ") + u_errorName(status));
    return out;
}

} // namespace

QString FullyLowerCased(const QString& text)
{
    return mapped(text, [](UChar* out, int32_t size, const UChar* in, int32_t length, UErrorCode* status) {
        return u_strToLower(out, size, in, length, "", status);
    });
}

QString FullyUpperCased(const QString& text)
{
    return mapped(text, [](UChar* out, int32_t size, const UChar* in, int32_t length, UErrorCode* status) {
        return u_strToUpper(out, size, in, length, "", status);
    });
}

QString FullyCaseFolded(const QString& text)
{
    return mapped(text, [](UChar* out, int32_t size, const UChar* in, int32_t length, UErrorCode* status) {
        return u_strFoldCase(out, size, in, length, U_FOLD_CASE_DEFAULT, status);
    });
}

} // namespace platform::text
