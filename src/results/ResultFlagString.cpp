/*
 * Converts check-box states to and from the stored "0|1|" text. encode and decode work on plain
 * bool vectors, while of, apply and words read or set a window's boxes through them, so every path
 * shares one parsing rule.
 */
#include "results/ResultFlagString.h"

#include <QAbstractButton>
#include <QStringList>

namespace results {

QString ResultFlagString::encode(const std::vector<bool>& ticked)
{
    QString text;
    // Reserves two characters per box: the digit and its separator.
    text.reserve(int(ticked.size()) * 2);
    for (bool on : ticked) {
        text += on ? u'1' : u'0';
        text += u'|';
    }
    return text;
}

std::vector<bool> ResultFlagString::decode(const QString& stored, int boxes)
{
    // The trailing separator leaves an empty last entry, so "0|1|0|" splits into four entries. The
    // loop never reads past `boxes`, and a negative count gives an empty vector.
    const QStringList entries = stored.split(u'|');
    std::vector<bool> ticked(size_t(std::max(boxes, 0)), false);
    for (int i = 0; i < boxes && i < entries.size(); ++i) {
        bool number = false;
        // The entry is read as a number, so "1", "2" or " 1 " tick the box, while "x" fails the
        // parse and clears it.
        const double value = entries[i].trimmed().toDouble(&number);
        ticked[size_t(i)] = number && value != 0;
    }
    return ticked;
}

QString ResultFlagString::of(const std::vector<QAbstractButton*>& boxes)
{
    std::vector<bool> ticked;
    ticked.reserve(boxes.size());
    for (const QAbstractButton* box : boxes)
        ticked.push_back(box->isChecked());
    return encode(ticked);
}

void ResultFlagString::apply(const QString& stored, const std::vector<QAbstractButton*>& boxes)
{
    const std::vector<bool> ticked = decode(stored, int(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(ticked[i]);
}

QString ResultFlagString::words(const QString& stored, const std::vector<QAbstractButton*>& boxes)
{
    const std::vector<bool> ticked = decode(stored, int(boxes.size()));
    QStringList captions;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (ticked[i])
            captions << boxes[i]->text().remove(u'&').trimmed();
    return captions.isEmpty() ? QStringLiteral("nothing ticked") : captions.join(QStringLiteral(", "));
}

} // namespace results
