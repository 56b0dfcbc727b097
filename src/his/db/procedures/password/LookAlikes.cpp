/*
 * Wraps ICU's spoof checker and Unicode script data. One process-wide checker is built on first
 * use with the restriction-level and mixed-number checks, and both Skeleton and MixedScripts use
 * it. OfNoScript reads script properties directly, and ReadsAsPunctuation goes through Skeleton.
 * Errors from the checker become a DbError that carries ICU's error name.
 */
#include "his/db/procedures/password/LookAlikes.h"
#include "his/dberror/DbError.h"

#include <QStringList>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/uspoof.h>

#include <memory>

namespace his::db::password {

namespace {

// Deleters that let unique_ptr close the checker, and the check result below, on every way out, a
// throw included.
struct CloseChecker {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};
struct CloseResult {
    void operator()(USpoofCheckResult* result) const { uspoof_closeCheckResult(result); }
};

// Hands ICU the QString's own UTF-16 buffer; a UChar and a QChar unit are both 16 bits.
const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

// One checker for the process, set up once; ICU lets threads share it for
// checking.
const USpoofChecker& checker()
{
    // A function-local static is set up once and safely across threads. If the lambda throws, the
    // next call tries the set-up again.
    static const std::unique_ptr<USpoofChecker, CloseChecker> made = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, CloseChecker> c(uspoof_open(&status));
        // An ICU call that takes status does nothing once status holds a failure, so the single
        // check after set-up covers the calls before it.
        uspoof_setChecks(c.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS, &status);
        uspoof_setRestrictionLevel(c.get(), USPOOF_SINGLE_SCRIPT_RESTRICTIVE);
        if (U_FAILURE(status))
            throw DbError(QStringLiteral("The Unicode library could not start its look-alike checks (%1).")
                              .arg(QString::fromLatin1(u_errorName(status))));
        return c;
    }();
    return *made;
}

// The scripts of the text's characters that belong to one, in their order.
QStringList scriptsOf(const QString& text)
{
    QStringList names;
    for (const char32_t c : text.toUcs4()) {
        UErrorCode status = U_ZERO_ERROR;
        // Common (digits, punctuation), Inherited (marks) and Unknown are skipped, so only real
        // scripts are named.
        const UScriptCode script = uscript_getScript(UChar32(c), &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
            continue;
        // ICU's script names use underscores, such as Old_Italic, which reads Old Italic here.
        const QString name = QString::fromLatin1(uscript_getName(script)).replace(u'_', u' ');
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace

bool OfNoScript(char32_t c)
{
    UScriptCode scripts[32];
    UErrorCode status = U_ZERO_ERROR;
    // Script_Extensions rather than Script: a character shared by several scripts lists them all,
    // and any real one among them gives it a script. A failure, such as more than 32 extensions,
    // counts as having a script.
    const int32_t count = uscript_getScriptExtensions(UChar32(c), scripts, 32, &status);
    if (U_FAILURE(status))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (scripts[i] != USCRIPT_COMMON && scripts[i] != USCRIPT_INHERITED)
            return false;
    return true;
}

QString ReadsAsPunctuation(char32_t c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(c), &status);
    // Modifier letters are checked whatever their script; other characters only when they are
    // Latin or Common.
    const bool modifier = u_charType(UChar32(c)) == U_MODIFIER_LETTER;
    if (!modifier && script != USCRIPT_LATIN && script != USCRIPT_COMMON)
        return {};
    const QString skeleton = Skeleton(QString::fromUcs4(&c, 1));
    if (skeleton.isEmpty())
        return {};
    for (const char32_t s : skeleton.toUcs4()) {
        const int8_t type = u_charType(UChar32(s));
        // In ICU's category order, dash punctuation through other symbol covers Pd, Ps, Pe, Pc,
        // Po, Sm, Sc, Sk and So. The initial and final quotes come after that range, so they are
        // added by name.
        const bool punctuationOrSymbol = (type >= U_DASH_PUNCTUATION && type <= U_OTHER_SYMBOL)
                                         || type == U_INITIAL_PUNCTUATION || type == U_FINAL_PUNCTUATION;
        // One letter or digit anywhere in the skeleton makes the character read as a letter.
        if (!punctuationOrSymbol)
            return {};
    }
    return skeleton;
}

QString Skeleton(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The first call has no buffer and only measures: ICU reports the length together with
    // U_BUFFER_OVERFLOW_ERROR, which is expected here.
    const int32_t length = uspoof_getSkeleton(&checker(), 0, utf16(text), int32_t(text.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw DbError(QStringLiteral("The Unicode library could not compare a text with others (%1).")
                          .arg(QString::fromLatin1(u_errorName(status))));
    QString skeleton(length, Qt::Uninitialized);
    // Reset, because ICU would skip the second call while status still held the overflow error.
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(&checker(), 0, utf16(text), int32_t(text.size()), reinterpret_cast<UChar*>(skeleton.data()),
                       length, &status);
    if (U_FAILURE(status))
        throw DbError(QStringLiteral("The Unicode library could not compare a text with others (%1).")
                          .arg(QString::fromLatin1(u_errorName(status))));
    // A dot above on a letter that has its dot already (i, j: Soft_Dotted)
    // adds nothing a reader sees: İ lower-cased, i and U+0307, reads as i.
    for (qsizetype i = 1; i < skeleton.size(); ++i)
        if (skeleton[i] == QChar(0x0307) && u_hasBinaryProperty(UChar32(skeleton[i - 1].unicode()), UCHAR_SOFT_DOTTED))
            skeleton.remove(i--, 1);
    return skeleton;
}

QString MixedScripts(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Gives uspoof_check2 somewhere to report its findings; CloseResult frees it even when the
    // throw below is taken.
    const std::unique_ptr<USpoofCheckResult, CloseResult> result(uspoof_openCheckResult(&status));
    const int32_t found = uspoof_check2(&checker(), utf16(text), int32_t(text.size()), result.get(), &status);
    if (U_FAILURE(status))
        throw DbError(QStringLiteral("The Unicode library could not read a text's scripts (%1).")
                          .arg(QString::fromLatin1(u_errorName(status))));
    // The restriction-level bit is set when the letters break single-script restrictive; the
    // scripts are then named from the text itself.
    if (found & USPOOF_RESTRICTION_LEVEL) {
        const QStringList scripts = scriptsOf(text);
        // Three scripts read "the Cyrillic, Greek and Latin scripts": every name but the last is
        // joined by commas, and the last comes after "and". With fewer than two named scripts the
        // general wording is used.
        return scripts.size() > 1 ? QStringLiteral("the %1 and %2 scripts")
                                        .arg(scripts.mid(0, scripts.size() - 1).join(QStringLiteral(", ")), scripts.back())
                                  : QStringLiteral("letters of several scripts");
    }
    // Decimal digits from more than one digit system, such as ASCII 1 next to an Arabic-Indic
    // digit.
    if (found & USPOOF_MIXED_NUMBERS)
        return QStringLiteral("digits of two kinds");
    return {};
}

} // namespace his::db::password
