#pragma once
// What the library asks of a form's report control before a report is previewed: which
// parts of the preview window show, and the window's state. The report control of a form
// (or an adapter over it) implements this; SetCrWindow (LibFormState.h) drives it.

namespace lib {

class ReportWindow {
public:
    // The buttons and controls of the preview window.
    enum class Option {
        CloseButton,
        NavigationControls,
        CancelButton,
        PrintButton,
        ExportButton,
        ZoomControl,
        ProgressControls,
        SearchButton,
        PrintSetupButton,
        RefreshButton,
        GroupTree,
    };
    static constexpr int kOptionCount = 11;

    enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

    virtual ~ReportWindow() = default;
    // Each setting may throw (std::exception or db::DbError); SetCrWindow reports it.
    virtual void SetWindowOption(Option option, bool show) = 0;
    virtual void SetWindowState(WindowState state) = 0;
};

// A widget on a form that carries this dynamic property as true is the form's report
// control: the form-state helpers leave it alone.
inline constexpr const char* kReportControlProperty = "ReportControl";

} // namespace lib
