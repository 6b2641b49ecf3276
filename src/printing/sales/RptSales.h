#pragma once
// The print dialog of one standard sales bill ("Sales Invoice Report"). The bill windows hand
// over intDocId (7), lngPrnTrnId (the bill's SPId) and strAmtInWords. Screen, File and
// Printer with "Window Mode" (or "Text Mode (6 X 6)", which has no layout of its own) run the
// company's report template of the document type (PrnFrmt mode 1; the program's RPTPI template
// is written into the reports folder when missing) on the bill's rows; Printer with
// "Text Mode" prints the text layout whose code the company's PrnFrmt mode-2 row holds. The
// dialog stays open after Ok; Close or Escape closes it.

#include "lib/ReportOutputWindow.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QGroupBox;

namespace printing {

class RptSales : public lib::ReportOutputWindow {
    Q_OBJECT
    Q_PROPERTY(int intDocId MEMBER intDocId)
    Q_PROPERTY(int lngPrnTrnId MEMBER lngPrnTrnId)
    Q_PROPERTY(QString strAmtInWords MEMBER strAmtInWords)
public:
    explicit RptSales(QWidget* parent = nullptr);

    int intDocId = 7;
    int lngPrnTrnId = 0;
    QString strAmtInWords;

    QRadioButton* optTextMode;
    QRadioButton* optWinMode;
    QRadioButton* OptText66;

    Q_INVOKABLE void Form_Load();

    // What a text layout code of the dialog does: print through its layout, refuse the code
    // (refusal, the box's text), or, for a layout not built in this version, show the
    // registry's not-available box.
    struct TextLayout {
        const char* code;
        std::function<bool(int docId, std::int32_t spId, QString* amtInWords)> print;   // empty: not available yet
        const char* refusal = nullptr;           // set: the code is refused with this box
    };
    static const std::vector<TextLayout>& TextLayouts();
    // The layout of the code in the table prints the document (its words back into
    // amtInWords where the layout gives them): the refusal's box for a refused code, the
    // registry's box for one not available, "Either selected printing format is not valid OR
    // format not selected." for any other code. False when nothing was printed.
    static bool PrintTextLayout(const std::vector<TextLayout>& table, const QString& code, int docId,
                                std::int32_t spId, QString* amtInWords);

    // The template the program ships for the bill ("RPTPI").
    static QString ShippedTemplateName();

protected:
    void PrepareRun() override;
    std::optional<report::Request> ReportRequest() override;
    std::optional<bool> PrintOtherwise() override;
    QString FailureLabel() const override;
    bool NamesMissingTemplate() const override { return true; }

private:
    bool PrintText();
};

} // namespace printing
