// Every window reads a box of several lines through the one reader that
// gives back what the box holds (platform/ui/TextBox.h, HeldText): no source
// of the program but the reader's own calls Qt's toPlainText or toRawText,
// which give another text than the box holds (a no-break space as a blank, a
// line separator as a line feed, a paragraph's end as U+2029).
#include "SourceDir.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

TEST(BoxReader, NoSourceReadsABoxOfSeveralLinesButTheOneReader)
{
    static const QRegularExpression otherReading(QStringLiteral("\\b(toPlainText|toRawText)\\s*\\("));
    QStringList found;
    int read = 0;
    QDirIterator it(QStringLiteral(REHABMED_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/platform/ui/TextBox.cpp")))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++read;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            if (!lines[i].trimmed().startsWith(QLatin1String("//")) && otherReading.match(lines[i]).hasMatch())
                found << QStringLiteral("%1:%2: %3").arg(path.mid(int(qstrlen(REHABMED_SOURCE_DIR)) + 1)).arg(i + 1).arg(lines[i].trimmed());
    }
    EXPECT_GT(read, 500);
    EXPECT_EQ(found.join(u'\n').toStdString(), "");
}
