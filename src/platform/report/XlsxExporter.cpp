#include "platform/report/XlsxExporter.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

namespace platform::report {

namespace {

QString sheetName(const QString& title)
{
    QString name = title;
    for (QChar& c : name)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u' ';
    name = name.simplified().left(31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

QString quoteLiterals(const QString& pattern)
{
    // Digits marks and separators pass; other runs of text are quoted.
    QString out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            out += u'"' + literal + u'"';
        literal.clear();
    };
    for (const QChar c : pattern) {
        if (QStringLiteral("#0,.;()-%").contains(c)) {
            flush();
            out += c;
        } else {
            literal += c;
        }
    }
    flush();
    return out;
}

QString excelDateFormat(const QString& qt)
{
    QString out;
    for (int i = 0; i < qt.size();) {
        const QChar c = qt[i];
        int n = 1;
        while (i + n < qt.size() && qt[i + n] == c)
            ++n;
        const QString run(n, c);
        if (c == u'M')
            out += QString(n, u'm');
        else if (c == u'y' || c == u'd')
            out += run;
        else if (c == u'H' || c == u'h')
            out += QString(n, u'h');
        else if (c == u'm' || c == u's')
            out += run;
        else if ((c == u'A' || c == u'a') && i + 1 < qt.size() && (qt[i + 1] == u'P' || qt[i + 1] == u'p')) {
            out += QStringLiteral("AM/PM");
            i += 2;
            continue;
        } else if (c.isLetter())
            out += u'"' + run + u'"';
        else
            out += run;
        i += n;
    }
    return out;
}

} // namespace

QString XlsxExporter::excelFormat(ValueKind kind, const QString& pattern)
{
    if (kind == ValueKind::Date)
        return excelDateFormat(pattern.isEmpty() ? QStringLiteral("MM/dd/yyyy") : pattern);
    if (pattern.isEmpty())
        return QStringLiteral("General");
    return quoteLiterals(pattern);
}

void XlsxExporter::write(const Document& doc, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the folder \"%2\" does not exist.")
                              .arg(shown, QDir::toNativeSeparators(info.absolutePath())));
    if (doc.columns.empty())
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the report \"%2\" has no lines of fields to export.")
                              .arg(shown, doc.title));

    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the workbook cannot be made.").arg(shown));
    const QByteArray title = doc.title.toUtf8();
    const QByteArray sheet = sheetName(doc.title).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());

    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);

    // One cell format per column that has a pattern.
    std::vector<lxw_format*> formats(doc.columns.size(), nullptr);
    std::vector<QByteArray> keep;
    for (size_t c = 0; c < doc.columns.size(); ++c) {
        const ExportColumn& col = doc.columns[c];
        const bool dated = col.kind == ValueKind::Date;
        if (col.format.isEmpty() && !dated)
            continue;
        keep.push_back(excelFormat(col.kind, col.format).toUtf8());
        formats[c] = workbook_add_format(wb);
        format_set_num_format(formats[c], keep.back().constData());
    }
    lxw_format* dateDefault = workbook_add_format(wb);
    format_set_num_format(dateDefault, "mm/dd/yyyy");

    std::vector<int> widths(doc.columns.size(), 8);
    for (size_t c = 0; c < doc.columns.size(); ++c) {
        const QByteArray caption = doc.columns[c].caption.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), caption.constData(), heading);
        widths[c] = std::max(widths[c], int(doc.columns[c].caption.size()) + 2);
    }
    lxw_row_t r = 1;
    for (const auto& line : doc.rows) {
        for (size_t c = 0; c < line.size() && c < doc.columns.size(); ++c) {
            const ExportCell& cell = line[c];
            lxw_format* f = formats[c];
            if (cell.number) {
                worksheet_write_number(ws, r, lxw_col_t(c), cell.number->toDouble(), f);
            } else if (cell.date.isValid()) {
                const QDate d = cell.date.date();
                const QTime t = cell.dateOnly ? QTime(0, 0) : cell.date.time();
                lxw_datetime dt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
                worksheet_write_datetime(ws, r, lxw_col_t(c), &dt, f ? f : dateDefault);
            } else if (!cell.text.isEmpty()) {
                const QByteArray text = cell.text.toUtf8();
                worksheet_write_string(ws, r, lxw_col_t(c), text.constData(), nullptr);
            }
            widths[c] = std::min(60, std::max(widths[c], int(cell.text.size()) + 2));
        }
        ++r;
    }
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    worksheet_freeze_panes(ws, 1, 0);

    lxw_doc_properties props = {};
    props.title = const_cast<char*>(title.constData());
    workbook_set_properties(wb, &props);

    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": %2.").arg(shown, QString::fromUtf8(lxw_strerror(err))));
}

} // namespace platform::report
