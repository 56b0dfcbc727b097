/*
 * Keystroke filters for a search box, plus small text helpers. AllowKeys upper-cases a key and
 * checks it against an allowed set. FilterSearchKey then refuses a leading separator or a second
 * comma. Both return 0 to swallow the key.
 */
#include "shared/rights/KeyFilter.h"
#include "shared/text/ClinicalText.h"

namespace shared {



QString Digits() { return QStringLiteral("1234567890"); }
QString Letters() { return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

qint16 AllowKeys(const QString& allowed, qint16& keyAscii)
{
    // 97 to 122 are a to z, and subtracting 32 gives the capital, so 'b' (98) becomes 'B' (66)
    // before the allowed set, which holds capitals, is searched.
    if (keyAscii >= 97 && keyAscii <= 122)
        keyAscii = qint16(keyAscii - 32);
    switch (keyAscii) {
    case 8:
    case 9:
    case 13:
    case 27:
        return keyAscii;
    default:
        break;
    }
    if (keyAscii > 0 && allowed.contains(QChar(char16_t(keyAscii))))
        return keyAscii;
    return 0;
}

qint16 FilterSearchKey(const QString& boxText, qint16 keyAscii)
{
    const QString text = TrimBlanks(boxText);
    if (text.isEmpty()) {
        if (keyAscii == ',' || keyAscii == ' ')
            return 0;
    } else if (keyAscii == ',' && text.contains(u',')) {
        return 0;
    }
    return keyAscii;
}

bool StartsWithLetter(QString& text)
{
    if (text.isEmpty())
        return false;
    text = text.left(1);
    const ushort c = text.toUpper().at(0).unicode();
    return c >= 65 && c <= 90;
}

QString UpperTrim(const QString& text) { return TrimBlanks(text).toUpper(); }

} // namespace shared
