#include "report_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace reporttest {

std::unique_ptr<platform::report::Report> reportFrom(const QString& members, const QString& name)
{
    const QString text = QStringLiteral("{ \"format\": \"rehabmed-report/1\"%1%2 }")
                             .arg(members.trimmed().isEmpty() ? QString() : QStringLiteral(", "), members);
    return platform::report::Report::fromText(text.toUtf8(), name);
}

platform::RowSet rows(const QStringList& columns, const std::vector<std::vector<QVariant>>& values)
{
    platform::RowSet rs(columns);
    for (const auto& r : values)
        rs.appendRow(r);
    return rs;
}

platform::report::QueryRunner RecordingRunner::runner()
{
    return [this](const QString& sql, const QVariantList& params) {
        calls.push_back({sql, params});
        return answer ? answer(sql, params) : platform::RowSet();
    };
}

namespace {

// A poppler tool's standard output; the running test fails when the tool
// cannot read the file or complains about it.
QByteArray poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    const bool ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray complaints = p.readAllStandardError();
    if (!ran || !complaints.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " " << args.join(u' ').toStdString() << ": " << complaints.toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

QString pdfText(const QString& path)
{
    return QString::fromUtf8(poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString html = QString::fromUtf8(
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        out.push_back({text, QRectF(topLeft, bottomRight)});
    }
    return out;
}

QImage pdfPageImage(const QString& path, int page, int dpi, const QRect& part)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QStringList args = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page)};
    if (!part.isNull())
        args << QStringLiteral("-x") << QString::number(part.x()) << QStringLiteral("-y") << QString::number(part.y())
             << QStringLiteral("-W") << QString::number(part.width()) << QStringLiteral("-H") << QString::number(part.height());
    poppler(QStringLiteral("pdftoppm"), args << QStringLiteral("-png") << QStringLiteral("-singlefile") << path << base);
    return QImage(base + QStringLiteral(".png"));
}

} // namespace reporttest
