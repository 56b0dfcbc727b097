#include "platform/report/PrinterSource.h"
#include "platform/report/Document.h"
#include "platform/report/FileName.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform::report {

namespace {
PrinterFactory& current()
{
    static PrinterFactory factory;
    return factory;
}

// Where a report printed to a file goes unless the user says otherwise:
// the user's documents folder (home when there is none), the name its
// exports are offered under too (the title, with its period or patient),
// numbered when a file of that name is there already.
QString suggestedPdf(const Document& doc)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString name = suggestedFileName(doc);
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    return path;
}

std::unique_ptr<QPrinter> ask(std::unique_ptr<QPrinter> printer, bool toFile, const Document& doc, QWidget* parent)
{
    printer->setDocName(doc.describedTitle());
    printer->setFromTo(1, doc.pageCount());
    QPrintDialog dialog(printer.get(), parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setWindowTitle(toFile ? QStringLiteral("Print to File (there is no printer set up on this computer)")
                                 : QStringLiteral("Print"));
    dialog.setMinMax(1, doc.pageCount());
    if (platform::ui::showModal(dialog) != QDialog::Accepted)
        return nullptr;
    // A file chosen without a name still lands where it was suggested.
    if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty())
        printer->setOutputFileName(suggestedPdf(doc));
    return printer;
}
} // namespace

std::unique_ptr<QPrinter> defaultPrinter()
{
    if (current())
        return current()();
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (all.isEmpty())
            return nullptr;
        info = all.first();
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

std::unique_ptr<QPrinter> askForPrinter(const Document& doc, QWidget* parent)
{
    if (std::unique_ptr<QPrinter> printer = defaultPrinter())
        return ask(std::move(printer), false, doc, parent);
    return ask(pdfPrinter(suggestedPdf(doc)), true, doc, parent);
}

std::unique_ptr<QPrinter> printerForDirectPrint(const Document& doc, QWidget* parent)
{
    if (std::unique_ptr<QPrinter> printer = defaultPrinter())
        return printer;
    return ask(pdfPrinter(suggestedPdf(doc)), true, doc, parent);
}

PrinterOverride::PrinterOverride(PrinterFactory factory) : m_previous(std::move(current()))
{
    current() = std::move(factory);
}

PrinterOverride::~PrinterOverride() { current() = std::move(m_previous); }

} // namespace platform::report
