#pragma once
// Where a report written to a file goes. A report never replaces a file the program keeps:
// a name without a folder goes to the one reports output folder, never to the working
// folder (which is the program folder when the program runs from there), and a data file,
// a template or any file of the program folder itself is refused.

#include <QString>
#include <functional>
#include <utility>

class QPrinter;

namespace report {

// The folder a report file named without a folder goes to: "<program folder>/reports/output".
QString ReportOutputFolder();
// Where a report file of that name goes: a name without a folder into ReportOutputFolder(), an
// absolute one where it says (the name trimmed, the path cleaned).
QString PlacedReportPath(const QString& fileName);

struct ReportFile {
    QString path;       // the file to write, absolute
    QString refusal;    // why the name is refused; empty when it may be written
    bool Refused() const { return !refusal.isEmpty(); }
};

// The file a report typed or chosen under that name goes to: a relative name (blanks
// trimmed) in ReportOutputFolder(), an absolute one as it is. Refused, with the text of the
// box that says so: an empty name; a data file wherever it lies (a name ending in .mdb,
// .sdb or .tpl, any case, or one of their journals, and Tarvelo.ini); a file of the program
// folder itself or of its report templates folder.
ReportFile ResolveReportFile(const QString& fileName);

// Makes the folder of a file that goes to the reports output folder (it is made when its
// first report is written); a file elsewhere needs a folder that exists.
void MakeReportFolder(const ReportFile& file);

// Says where a report file went, "Report written to <full path>": the main window shows it in
// an information box (SetFileNotice(FileBoxNotice())), and the last one is kept for whoever
// asks. Every output to a file calls it once the file is whole (a report's text or PDF, a
// book's or a statement's text page, a workbook, the preview's "Save as PDF"); a window that
// names its file in a box of its own calls it not.
void AnnounceReportFile(const QString& path);
QString FileNoticeText(const QString& path);
// A report's page file that went to the text printer (a book's, a statement's, a list's):
// "Report written to <full path> and sent to the printer <printer>", through the same notice.
void AnnouncePrintedFile(const QString& path, const QString& printer);
// After a report was drawn on a printer: the file the printer wrote (the print dialog's print
// to a PDF file) is announced as a report file; a printer that printed on paper says nothing.
void AnnouncePrinterFile(const QPrinter& printer);
QString LastFileNotice();
// Installs what shows a notice and returns what it replaces (empty: the notice is only kept).
using FileNotice = std::function<void(const QString& text)>;
FileNotice SetFileNotice(FileNotice notice);
// The notice the main window shows: an information box ("Information message") with the text.
FileNotice FileBoxNotice();
// While it lives, report files are announced to no one, only kept (a window whose own box
// names its file: one box per file).
class QuietFileNotice {
public:
    QuietFileNotice() : kept_(SetFileNotice(nullptr)) {}
    ~QuietFileNotice() { SetFileNotice(std::move(kept_)); }
    QuietFileNotice(const QuietFileNotice&) = delete;
    QuietFileNotice& operator=(const QuietFileNotice&) = delete;

private:
    FileNotice kept_;
};
inline constexpr const char* kFileNoticeTitle = "Information message";

// Where a file dialog for a report starts: a suggested name without a folder (or none) in the
// reports output folder, which is made; an absolute one as it is.
QString SaveDialogStart(const QString& suggestedName);

} // namespace report
