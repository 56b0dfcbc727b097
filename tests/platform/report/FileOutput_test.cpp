// Writing an export's file: a failure is never reported as a file written,
// the message names the file and says why in plain words, and a file
// written over in place gets its old content back when the writing fails.
#include "report_support.h"

#include "platform/report/FileOutput.h"
#include "platform/report/ReportError.h"
#include "platform/report/PrinterSource.h"
#include "platform/report/Render.h"
#include "platform/report/RtfExporter.h"
#include "platform/report/XlsxExporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using platform::report::Document;
using platform::report::ReportError;

namespace {

// A file on a disk with room for `room` bytes of it: a write past that
// fails as a full disk's does.
class FullDisk : public QFile {
public:
    FullDisk(const QString& path, qint64 room) : QFile(path), m_room(room) {}
    bool open(OpenMode mode) override
    {
        m_written = 0;
        return QFile::open(mode);
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        if (m_written + len > m_room) {
            errno = ENOSPC;
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_written += len;
        return QFile::writeData(data, len);
    }

private:
    qint64 m_room;
    qint64 m_written = 0;
};

Document lines(const QString& text)
{
    auto r = reporttest::reportFrom(R"(
        "query": "SELECT 1",
        "bands": {"detail": {"height": 6, "elements": [{"type": "field", "column": "Item", "width": 120}]}})");
    std::vector<std::vector<QVariant>> values;
    for (int i = 0; i < 200; ++i)
        values.push_back({text + QString::number(i)});
    return r->layOut(reporttest::rows({QStringLiteral("Item")}, values));
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FileOutput, AnExportOnAFullDiskSaysSoAndNamesTheFile)
{
    // /dev/full takes nothing: every write fails as on a full disk.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const Document plain = lines(QStringLiteral("HOT PACK "));
    // Hebrew goes through Qt's PDF engine.
    const Document shaped = lines(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD "));
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
        const char* kind;
    };
    const Case cases[] = {
        {"Rich Text", [&](const QString& p) { platform::report::RtfExporter::write(plain, p); }, "Rich Text file"},
        {"PDF", [&](const QString& p) { platform::report::PdfExporter::write(plain, p); }, "PDF file"},
        {"PDF through Qt's engine", [&](const QString& p) { platform::report::PdfExporter::write(shaped, p); }, "PDF file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.write(QStringLiteral("/dev/full"));
            ADD_FAILURE() << "reported as written";
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot write the %1 \"/dev/full\": the disk is full.").arg(QLatin1String(c.kind)));
        }
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "the device is left where it is";
    }
}

TEST(FileOutput, AFileWrittenInPlaceGetsItsOldContentBackWhenTheDiskFills)
{
    const QByteArray old = "%PDF-1.4 the statement printed yesterday\n";
    const QByteArray made(4000, 'x');
    struct Case {
        const char* name;
        qint64 room;
        bool fails;
        QByteArray after; // the file's content afterwards
        const char* says; // what the message adds to the reason
    };
    const Case cases[] = {
        {"room enough", 1 << 20, false, made, ""},
        {"full midway", 1000, true, old, " The file that was there is kept as it was."},
        {"full before the old content fits", 10, true, {}, " The file that was there could not be put back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("statement.pdf"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        FullDisk file(path, c.room);
        try {
            // Written in pieces, as the PDF writer writes its objects.
            platform::report::writeOver(file, QStringLiteral("PDF file"), [&](QIODevice& out) {
                for (qsizetype at = 0; at < made.size(); at += 100)
                    out.write(made.mid(at, 100));
            });
            EXPECT_FALSE(c.fails) << "reported as written";
        } catch (const ReportError& e) {
            EXPECT_TRUE(c.fails) << e.message().toStdString();
            const QString reason = QStringLiteral("Cannot write the PDF file \"%1\": the disk is full.").arg(QDir::toNativeSeparators(path));
            EXPECT_TRUE(e.message().startsWith(reason + QLatin1String(c.says))) << e.message().toStdString();
        }
        if (!c.after.isNull())
            EXPECT_EQ(contentOf(path), c.after);
    }
}

TEST(FileOutput, AFileThatCannotBeFinishedLeavesTheOneThereAndNoOther)
{
    // A limit on the size of the files this process writes fails a write
    // past it, as a full disk does, on any folder.
    const Document doc = lines(QStringLiteral("ULTRASOUND THERAPY "));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("census.rtf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 yesterday}");
    }
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        platform::report::RtfExporter::write(doc, path);
    } catch (const ReportError& e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(message, QStringLiteral("Cannot write the Rich Text file \"%1\": the file would be larger than this computer allows a file to be.")
                           .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(contentOf(path), QByteArray("{\\rtf1 yesterday}"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("census.rtf")}) << "nothing left beside it";
}

// An export holds patients' names: a file the program makes is its user's
// alone whatever the umask, and a file it replaces keeps the mode its owner
// gave it.
TEST(FileOutput, AFileMadeNewIsTheUsersAloneAndAFileReplacedKeepsItsMode)
{
    const Document doc = lines(QStringLiteral("HOT PACK "));
    struct Case {
        const char* name;
        std::function<void(const QString&)> write;
    };
    const Case writers[] = {
        {"workbook", [&](const QString& p) { (void)platform::report::XlsxExporter::write(doc, p); }},
        {"Rich Text", [&](const QString& p) { platform::report::RtfExporter::write(doc, p); }},
        {"PDF printed to a file", [&](const QString& p) {
             auto printer = platform::report::pdfPrinter(p);
             platform::report::printDocument(doc, *printer);
         }},
    };
    const mode_t umaskWas = ::umask(0);
    QTemporaryDir dir;
    for (const Case& c : writers) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        try {
            c.write(path);
            EXPECT_EQ(modeOf(path), 0600u) << "made new";
            for (const mode_t given : {mode_t(0664), mode_t(0640), mode_t(0666)}) {
                ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), given), 0);
                c.write(path);
                EXPECT_EQ(modeOf(path), given) << "replaced";
            }
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
    ::umask(umaskWas);
}
