#pragma once
// ResultFlagString: how a check-box result is stored. One entry per check
// box of the window's box array, in index order from 0 (never by the box's
// place on the screen, its page or its caption): the box's state as "0" or
// "1", each entry followed by "|". Three boxes with only the second ticked
// are "0|1|0|". Every form and treatment sheet reads and writes its boxes
// through this one class.
#include <QString>
#include <vector>

class QAbstractButton;

namespace results {

class ResultFlagString {
public:
    // The stored text of these ticks.
    static QString encode(const std::vector<bool>& ticked);
    // The ticks of `boxes` boxes read from a stored text: entry i gives box i.
    // An entry that reads as a number other than 0 ticks its box; "0", an
    // empty entry or one that is not a number clears it, as does an entry the
    // text does not have. Entries after the last box are not read.
    static std::vector<bool> decode(const QString& stored, int boxes);

    // The same over a window's box array.
    static QString of(const std::vector<QAbstractButton*>& boxes);
    static void apply(const QString& stored, const std::vector<QAbstractButton*>& boxes);
    // The captions of the boxes a stored text ticks, in box order, in
    // words: "HOT PACK, TENS", or "nothing ticked".
    static QString words(const QString& stored, const std::vector<QAbstractButton*>& boxes);
};

} // namespace results
