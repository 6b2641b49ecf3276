#pragma once
// One print of a text layout: its page file made anew in the print folder, the lines written
// to it, and the finished file sent to the company's text printer (lib::GetPrnName: an installed
// printer's queue or the port LPT1). A print folder that is not an absolute folder this computer
// can write to is refused with a box before anything is written; a failure while writing ends
// the print with one box and the partial file is never sent; a failed send shows the printer's
// box. The page file stays in the folder after the print.

#include "platform/print/PageFile.h"

#include <QString>

namespace printing {

class TextPrintJob {
public:
    // The page file `fileName` in the company's print folder (lib::SetPrnFolder of intNewId).
    bool OpenInPrintFolder(const QString& fileName);
    // The page file `fileName` in the folder given (list printing uses the program folder).
    bool OpenIn(const QString& folder, const QString& fileName);

    // Writes one line (an empty one by default).
    void Line(const QString& text = QString()) { file_.WriteLine(text); }
    void Blank(int count)
    {
        for (int i = 0; i < count; ++i)
            file_.WriteLine();
    }

    // Closes the file and, when `send` and every line was written, sends it to the company's
    // text printer. False after a box (write or send failure).
    bool Finish(bool send = true);

    QString Path() const { return file_.Path(); }
    bool Failed() const { return file_.Failed(); }

private:
    print::PageFile file_;
};

// True when the folder is an absolute path of an existing folder that can be written to;
// otherwise shows the box and gives false.
bool CheckPrintFolder(const QString& folder);

} // namespace printing
