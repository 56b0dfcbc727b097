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

void writeCell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const ExportCell& cell, lxw_format* f)
{
    if (cell.number) {
        worksheet_write_number(ws, r, c, cell.number->toDouble(), f);
    } else if (cell.date.isValid()) {
        const QDate d = cell.date.date();
        const QTime t = cell.dateOnly ? QTime(0, 0) : cell.date.time();
        lxw_datetime dt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
        worksheet_write_datetime(ws, r, c, &dt, f);
    } else if (!cell.text.isEmpty()) {
        const QByteArray text = cell.text.toUtf8();
        worksheet_write_string(ws, r, c, text.constData(), nullptr);
    }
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

    size_t width = doc.columns.size();
    for (const ExportTotal& t : doc.totals)
        for (const ExportTotal::Value& v : t.values)
            width = std::max(width, size_t(v.column) + 1);
    std::vector<int> widths(width, 8);
    const auto widen = [&](size_t c, const QString& text) { widths[c] = std::min(60, std::max(widths[c], int(text.size()) + 2)); };
    for (size_t c = 0; c < doc.columns.size(); ++c) {
        const QByteArray caption = doc.columns[c].caption.toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(c), caption.constData(), heading);
        widen(c, doc.columns[c].caption);
    }
    lxw_row_t r = 1;
    for (const auto& line : doc.rows) {
        for (size_t c = 0; c < line.size() && c < doc.columns.size(); ++c) {
            writeCell(ws, r, lxw_col_t(c), line[c], formats[c] ? formats[c] : (line[c].date.isValid() ? dateDefault : nullptr));
            widen(c, line[c].text);
        }
        ++r;
    }
    // The lines sort and filter on their own; the totals stand below them,
    // after an empty row.
    worksheet_autofilter(ws, 0, 0, r - 1, lxw_col_t(doc.columns.size() - 1));
    if (!doc.totals.empty())
        ++r;
    std::map<QString, lxw_format*> totalFormats;
    const auto totalFormat = [&](const QString& pattern) {
        auto it = totalFormats.find(pattern);
        if (it == totalFormats.end()) {
            lxw_format* f = workbook_add_format(wb);
            format_set_bold(f);
            if (!pattern.isEmpty()) {
                keep.push_back(excelFormat(ValueKind::Number, pattern).toUtf8());
                format_set_num_format(f, keep.back().constData());
            }
            it = totalFormats.emplace(pattern, f).first;
        }
        return it->second;
    };
    for (const ExportTotal& t : doc.totals) {
        if (!t.label.isEmpty()) {
            const QByteArray label = t.label.toUtf8();
            worksheet_write_string(ws, r, 0, label.constData(), totalFormat(QString()));
        }
        for (const ExportTotal::Value& v : t.values)
            writeCell(ws, r, lxw_col_t(v.column), v.cell, totalFormat(v.format));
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
