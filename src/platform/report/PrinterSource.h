#pragma once
// Where the report engine's printers come from: the computer's default
// printer, or whatever a test puts in its place (a PDF file, or none); and
// the print dialog, which on a computer without a printer prints to a PDF
// file instead.
#include <functional>
#include <memory>

class QPrinter;
class QString;
class QWidget;

namespace platform::report {

class Document;

using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;

// The default printer set up for high resolution; nullptr when the
// computer has no printer at all.
std::unique_ptr<QPrinter> defaultPrinter();

// A printer that writes a PDF file at path ("Print to File").
std::unique_ptr<QPrinter> pdfPrinter(const QString& path);

// Asks in the print dialog where to print a document (printer, page range,
// copies). On a computer without a printer the dialog offers printing to a
// PDF file, named after the report in the user's documents folder, and says
// why in its title. nullptr when the user cancels.
std::unique_ptr<QPrinter> askForPrinter(const Document& doc, QWidget* parent = nullptr);

// The printer a document prints on without a dialog: the default printer;
// on a computer without one, the print dialog's PDF file instead, as
// askForPrinter() offers it (nullptr when the user cancels).
std::unique_ptr<QPrinter> printerForDirectPrint(const Document& doc, QWidget* parent = nullptr);

// Replaces the source of printers while it lives (tests print to a file or
// pretend there is no printer), then puts the previous one back.
class PrinterOverride {
public:
    explicit PrinterOverride(PrinterFactory factory);
    ~PrinterOverride();
    PrinterOverride(const PrinterOverride&) = delete;
    PrinterOverride& operator=(const PrinterOverride&) = delete;

private:
    PrinterFactory m_previous;
};

} // namespace platform::report
