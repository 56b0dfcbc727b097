#include "platform/report/XlsxExporter.h"
#include "platform/report/ReportError.h"
#include "platform/report/FileOutput.h"
#include "platform/data/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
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

// What a column of the lines holds: numbers, dates, or (where its cells
// are of more than one kind) the printed texts, so that a column sorts,
// sums and filters as one kind.
enum class CellKind { Empty, Number, Date, Text };

CellKind kindOf(const ExportCell& cell)
{
    if (cell.number)
        return CellKind::Number;
    if (cell.date.isValid())
        return CellKind::Date;
    return cell.text.isEmpty() ? CellKind::Empty : CellKind::Text;
}

CellKind columnKind(const std::vector<std::vector<ExportCell>>& rows, size_t column)
{
    CellKind kind = CellKind::Empty;
    for (const auto& line : rows) {
        if (column >= line.size())
            continue;
        const CellKind k = kindOf(line[column]);
        if (k == CellKind::Empty || k == kind)
            continue;
        if (kind != CellKind::Empty)
            return CellKind::Text;
        kind = k;
    }
    return kind;
}

// The workbook's writer: texts cut to what a cell holds, each cut counted.
struct Sheets {
    lxw_workbook* book = nullptr;
    int cut = 0;

    void text(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const QString& value, lxw_format* f)
    {
        if (value.isEmpty())
            return;
        QString shown = value;
        if (shown.size() > XlsxExporter::kCellLimit) {
            qsizetype keep = XlsxExporter::kCellLimit - 1;
            if (shown[keep - 1].isHighSurrogate())
                --keep;
            shown = shown.left(keep) + QChar(0x2026);
            ++cut;
        }
        const QByteArray utf8 = shown.toUtf8();
        worksheet_write_string(ws, r, c, utf8.constData(), f);
    }

    void cell(lxw_worksheet* ws, lxw_row_t r, lxw_col_t c, const ExportCell& cell, CellKind kind, lxw_format* f)
    {
        if (kind == CellKind::Number && cell.number) {
            worksheet_write_number(ws, r, c, cell.number->toDouble(), f);
        } else if (kind == CellKind::Date && cell.date.isValid()) {
            const QDate d = cell.date.date();
            const QTime t = cell.dateOnly ? QTime(0, 0) : cell.date.time();
            lxw_datetime dt = {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
            worksheet_write_datetime(ws, r, c, &dt, f);
        } else {
            text(ws, r, c, cell.text, nullptr);
        }
    }
};

// The heading a value without a column of the lines stands under on the
// "Totals" sheet; the second of a line under the same heading gets its
// number ("Value 2").
QString ownHeading(const ExportTotal::Value& v, int nth)
{
    const QString heading = v.heading.isEmpty() ? QStringLiteral("Value") : v.heading;
    return nth <= 1 ? heading : QStringLiteral("%1 %2").arg(heading).arg(nth);
}

// The columns of the "Totals" sheet after its label: the lines' columns
// the totals stand under, in the lines' order, then the headings of their
// own, in the order met.
struct TotalsColumns {
    std::vector<int> used;
    QStringList own;
};

TotalsColumns totalsColumns(const Document& doc)
{
    TotalsColumns out;
    for (const ExportTotal& t : doc.totals) {
        std::map<QString, int> seen;
        for (const ExportTotal::Value& v : t.values) {
            if (v.column >= 0 && size_t(v.column) < doc.columns.size()) {
                out.used.push_back(v.column);
                continue;
            }
            const QString own = ownHeading(v, ++seen[ownHeading(v, 1)]);
            if (!out.own.contains(own))
                out.own << own;
        }
    }
    std::sort(out.used.begin(), out.used.end());
    out.used.erase(std::unique(out.used.begin(), out.used.end()), out.used.end());
    return out;
}

// What the workbook's properties say it holds, from the report's heading
// lines: the title with its qualifiers and subject, a subject of every line
// but the title, and the hospital as the company.
struct Described {
    QString title;
    QString subject;
    QString company;
};

Described describedBy(const Document& doc)
{
    QStringList others;
    QString company;
    for (const HeadingLine& line : doc.heading) {
        if (line.describes != Describes::Title)
            others << line.text;
        if (line.describes == Describes::Hospital && company.isEmpty())
            company = line.text;
    }
    return {doc.describedTitle(), others.join(QStringLiteral(" \u2014 ")), company};
}

// Why libxlsxwriter could not put the workbook together, in plain words.
QString buildFailure(lxw_error err, int error)
{
    const QString why = plainFileError(error);
    if (!why.isEmpty())
        return QStringLiteral("the workbook could not be put together in the temporary folder \"%1\": %2")
            .arg(QDir::toNativeSeparators(platform::data::TemporaryFolder()), why);
    switch (err) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("the computer ran out of memory");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("the temporary folder \"%1\" takes no more files").arg(QDir::toNativeSeparators(platform::data::TemporaryFolder()));
    default:
        return QStringLiteral("the workbook could not be put together (%1)")
            .arg(QString::fromUtf8(lxw_strerror(err)).remove(QRegularExpression(QStringLiteral("\\.+$"))));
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

QString XlsxExporter::write(const Document& doc, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QString what = QStringLiteral("Excel file");
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the folder \"%2\" does not exist.")
                              .arg(shown, QDir::toNativeSeparators(info.absolutePath())));
    if (doc.columns.empty())
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the report \"%2\" has no lines of fields to export.")
                              .arg(shown, doc.title));

    // The workbook is put together in a temporary folder, then saved whole
    // over the file named: a failure leaves the file that stood there.
    QTemporaryDir work(platform::data::TemporaryFolder() + QStringLiteral("/rehabmed-XXXXXX"));
    if (!work.isValid())
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the temporary folder \"%2\" takes no new folder (%3).")
                              .arg(shown, QDir::toNativeSeparators(platform::data::TemporaryFolder()), work.errorString()));
    const QString built = work.filePath(QStringLiteral("book.xlsx"));
    const QByteArray file = QFile::encodeName(built);
    // The library's own work files go to the same folder, not to a folder
    // of its choosing.
    QByteArray workFolder = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = workFolder.data();
    Sheets out;
    out.book = workbook_new_opt(file.constData(), &options);
    if (!out.book)
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the computer ran out of memory.").arg(shown));
    lxw_workbook* wb = out.book;
    // The second sheet holds the report's heading lines, and its totals
    // when it prints any; a report of no totals (a patient's form) still
    // says whose it is there.
    const bool hasTotals = !doc.totals.empty();
    const QString secondName = hasTotals ? QStringLiteral("Totals") : QStringLiteral("Heading");
    QString linesName = sheetName(doc.title);
    if (linesName.compare(secondName, Qt::CaseInsensitive) == 0)
        linesName = QStringLiteral("Report");
    const QByteArray sheet = linesName.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());

    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::vector<QByteArray> keep;
    std::map<QString, lxw_format*> numberFormats;
    const auto numberFormat = [&](const QString& pattern) -> lxw_format* {
        if (pattern.isEmpty())
            return nullptr;
        auto it = numberFormats.find(pattern);
        if (it == numberFormats.end()) {
            keep.push_back(excelFormat(ValueKind::Number, pattern).toUtf8());
            lxw_format* f = workbook_add_format(wb);
            format_set_num_format(f, keep.back().constData());
            it = numberFormats.emplace(pattern, f).first;
        }
        return it->second;
    };

    // One kind per column, and one cell format per column of numbers or
    // dates.
    std::vector<CellKind> kinds(doc.columns.size());
    std::vector<lxw_format*> formats(doc.columns.size(), nullptr);
    for (size_t c = 0; c < doc.columns.size(); ++c) {
        const ExportColumn& col = doc.columns[c];
        kinds[c] = columnKind(doc.rows, c);
        if (kinds[c] == CellKind::Date) {
            keep.push_back(excelFormat(ValueKind::Date, col.kind == ValueKind::Date ? col.format : QString()).toUtf8());
            formats[c] = workbook_add_format(wb);
            format_set_num_format(formats[c], keep.back().constData());
        } else if (kinds[c] == CellKind::Number) {
            formats[c] = numberFormat(col.kind == ValueKind::Number || col.kind == ValueKind::Auto ? col.format : QString());
        }
    }

    std::vector<int> widths(doc.columns.size(), 8);
    const auto widen = [](std::vector<int>& w, size_t c, const QString& text) {
        w[c] = std::min(60, std::max(w[c], int(text.size()) + 2));
    };
    for (size_t c = 0; c < doc.columns.size(); ++c) {
        out.text(ws, 0, lxw_col_t(c), doc.columns[c].caption, heading);
        widen(widths, c, doc.columns[c].caption);
    }
    // The first sheet is the lines alone, so that a column adds up to the
    // report's total and the sheet sorts and filters on its own.
    lxw_row_t r = 1;
    for (const auto& line : doc.rows) {
        for (size_t c = 0; c < line.size() && c < doc.columns.size(); ++c) {
            out.cell(ws, r, lxw_col_t(c), line[c], kinds[c], formats[c]);
            widen(widths, c, line[c].text);
        }
        ++r;
    }
    worksheet_autofilter(ws, 0, 0, r - 1, lxw_col_t(doc.columns.size() - 1));
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    worksheet_freeze_panes(ws, 1, 0);

    // The report's heading lines on a sheet of their own; under them the
    // totals: each labelled line with its values under the headings of the
    // columns they add up, and a value no column of the lines shows under a
    // heading of its own.
    lxw_worksheet* ts = nullptr;
    lxw_row_t tr = 0;
    if (hasTotals || !doc.heading.empty() || !doc.noData.isEmpty()) {
        const QByteArray second = secondName.toUtf8();
        ts = workbook_add_worksheet(wb, second.constData());
        for (const HeadingLine& line : doc.heading)
            out.text(ts, tr++, 0, line.text,
                     line.describes == Describes::Hospital || line.describes == Describes::Title ? bold : nullptr);
        // A report that found no line says so under what it is.
        if (!doc.noData.isEmpty())
            out.text(ts, tr++, 0, doc.noData, nullptr);
    }
    if (hasTotals) {
        if (tr > 0)
            ++tr; // a blank row before the table
        const TotalsColumns columns = totalsColumns(doc);
        std::vector<int> tw(1 + columns.used.size() + size_t(columns.own.size()), 8);
        out.text(ts, tr, 0, QStringLiteral("Label"), heading);
        for (size_t i = 0; i < columns.used.size(); ++i) {
            const QString& caption = doc.columns[size_t(columns.used[i])].caption;
            out.text(ts, tr, lxw_col_t(1 + i), caption, heading);
            widen(tw, 1 + i, caption);
        }
        for (qsizetype i = 0; i < columns.own.size(); ++i) {
            const size_t c = 1 + columns.used.size() + size_t(i);
            out.text(ts, tr, lxw_col_t(c), columns.own[i], heading);
            widen(tw, c, columns.own[i]);
        }
        worksheet_freeze_panes(ts, tr + 1, 0);
        ++tr;
        for (const ExportTotal& t : doc.totals) {
            out.text(ts, tr, 0, t.label, nullptr);
            widen(tw, 0, t.label);
            std::map<QString, int> seen; // own headings met on this line
            for (const ExportTotal::Value& v : t.values) {
                size_t c = 0;
                const auto at = std::find(columns.used.begin(), columns.used.end(), v.column);
                if (v.column >= 0 && at != columns.used.end()) {
                    c = size_t(1 + (at - columns.used.begin()));
                } else {
                    const QString own = ownHeading(v, ++seen[ownHeading(v, 1)]);
                    c = 1 + columns.used.size() + size_t(columns.own.indexOf(own));
                }
                out.cell(ts, tr, lxw_col_t(c), v.cell, kindOf(v.cell), numberFormat(v.format));
                widen(tw, c, v.cell.text);
            }
            ++tr;
        }
        // A heading line is as wide as it is: it spills over the empty
        // cells beside it rather than widen the first column.
        for (size_t c = 0; c < tw.size(); ++c)
            worksheet_set_column(ts, lxw_col_t(c), lxw_col_t(c), tw[c], nullptr);
    }

    const Described described = describedBy(doc);
    const QByteArray title = described.title.toUtf8();
    const QByteArray subject = described.subject.toUtf8();
    const QByteArray company = described.company.toUtf8();
    lxw_doc_properties props = {};
    props.title = const_cast<char*>(title.constData());
    if (!subject.isEmpty())
        props.subject = const_cast<char*>(subject.constData());
    if (!company.isEmpty())
        props.company = const_cast<char*>(company.constData());
    workbook_set_properties(wb, &props);

    errno = 0;
    const lxw_error err = workbook_close(wb);
    const int error = errno;
    if (err != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": %2.").arg(shown, buildFailure(err, error)));
    QFile made(built);
    if (!made.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot write the Excel file \"%1\": the workbook made in \"%2\" cannot be read back (%3).")
                              .arg(shown, QDir::toNativeSeparators(work.path()), made.errorString()));
    const QByteArray bytes = made.readAll();
    writeFile(path, what, [&bytes](QIODevice& file) { file.write(bytes); });

    if (out.cut == 0)
        return {};
    return QStringLiteral("%1 longer than a workbook cell holds (%2 characters) %3 cut short in \"%4\"; each ends in \"%5\".")
        .arg(out.cut == 1 ? QStringLiteral("One text") : QStringLiteral("%1 texts").arg(out.cut),
             QLocale(QLocale::English).toString(kCellLimit), out.cut == 1 ? QStringLiteral("was") : QStringLiteral("were"), shown,
             QString(QChar(0x2026)));
}

} // namespace platform::report
