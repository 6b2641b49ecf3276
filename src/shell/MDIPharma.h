#pragma once
// The main window: one multiple-document frame with the menus, toolbar and status bar.
// Its load runs the start-up checks and ends with the company and year selection.

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QLabel;
namespace shell { class MainMenu; }
class QMdiArea;
class QTimer;

namespace shell {

class MDIPharma : public QMainWindow {
    Q_OBJECT
public:
    // Runs the load at once unless runLoad is false (tests that drive it step by step).
    explicit MDIPharma(QWidget* parent = nullptr, bool runLoad = true);
    ~MDIPharma() override;

    QMdiArea* mdiArea() const { return mdi_; }
    MainMenu* Menus() const { return menu_; }

    // The three panels of StatusBar1: company, year, user.
    void SetPanel(int panel, const QString& text);
    QString Panel(int panel) const;

    // The start-up checks and the opening of company selection. Returns false when the
    // program has to end (the boxes have been shown).
    bool MDIForm_Load();

    // Ends the program after a fatal start-up check; tests replace it to watch for it.
    static void SetEndProgramHandler(std::function<void()> handler);
    bool ProgramEnded() const { return ended_; }

    // "E&xit": asks, then closes the main window.
    void mnuExit_Click();

    // The window is the only main window of the process.
    static MDIPharma* Instance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void endProgram();
    QMdiArea* mdi_;
    MainMenu* menu_ = nullptr;
    QLabel* panels_[3];
    QTimer* TimerRpt;
    bool ended_ = false;
};

} // namespace shell
