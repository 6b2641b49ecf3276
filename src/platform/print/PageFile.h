#pragma once
// A text page file as the text printer takes it: single-byte text in the Windows-1252 code page
// ("?" for a character the page has none for), every line ended by a carriage return and a line
// feed, the printer's control bytes 14 (double width), 15 (condensed on) and 18 (condensed off)
// kept as they are. The file is made anew by Open; a write that fails is remembered, so the
// caller learns of it once at Close and never sends a page file missing lines.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace print {

// The text in the printer's single-byte code page (Windows-1252); "?" for a character outside it.
QByteArray ToSingleByte(const QString& text);
// The same bytes added to the end of `out`.
void AppendSingleByte(QByteArray& out, const QString& text);

class PageFile {
public:
    PageFile() = default;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    ~PageFile();

    // Replaces any file of the path by an empty one; false (with ErrorText) when it cannot.
    bool Open(const QString& path);
    // Writes one line and its line end. After a failure further lines are dropped.
    void WriteLine(const QString& line = QString());
    // Flushes and closes the file; false when any write, the flush or the close failed.
    bool Close();

    bool IsOpen() const { return file_.isOpen(); }
    bool Failed() const { return failed_; }
    QString ErrorText() const { return error_; }
    QString Path() const { return file_.fileName(); }
    // Lines written since Open.
    qint64 Lines() const { return lines_; }

private:
    void fail();
    QFile file_;
    QByteArray buffer_;
    bool failed_ = false;
    QString error_;
    qint64 lines_ = 0;
};

} // namespace print
