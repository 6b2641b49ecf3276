#pragma once
// The menu bar and toolbar of the main window, and what each item does.
//
// Every menu, submenu, item and separator carries its control name as object name
// (a submenu's QMenu and its menuAction() both), so the rights and the model code find them
// by name. Items that open forms go through the FormRegistry; the few that run shell code
// (log-out, exit) call the ShellActions the main window gives.
//
// Each item and toolbar button is a MenuCommand: the request of the form it opens, built from
// the state of the moment, and the hand-over values it leaves in the program state first.
// RequestOf gives an item's request without opening anything, so tests check every request
// against the forms that are registered.

#include "shell/frame/FormRegistry.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMdiArea;
class QMenu;
class QToolBar;

namespace shell {

// Shell code behind some menu items. An empty member shows the "not available" box
// (NoCompanyDefined, when empty, asks the system database).
struct ShellActions {
    // True when the system database holds no company (NewMst has no row).
    std::function<bool()> NoCompanyDefined;
    // "Log &Out": the log-out with its confirmation.
    std::function<void()> LogOut;
    // "E&xit": the exit with its backup offer.
    std::function<void()> Exit;
};

// True when NewMst on the system connection has no row. A closed connection or a failing
// query counts as "a company exists", so the company selection opens and reports it.
bool NoCompanyInSystem();

class MainMenu;

// What a menu item or toolbar button does.
struct MenuCommand {
    // The form it opens; empty for shell code.
    std::function<OpenRequest(MainMenu&)> request;
    // Values it leaves in the program state before the form opens (the document type ...).
    std::function<void(MainMenu&, const OpenRequest&)> handOver;
    // Shell code run in place of a form (log-out, exit).
    std::function<void(MainMenu&)> action;
};

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menus on the window's menu bar and adds the toolbar. Forms open through the
    // given registry (the program's one when nullptr), whose MDI area becomes `area`.
    MainMenu(QMainWindow* window, QMdiArea* area, ShellActions actions = {}, FormRegistry* forms = nullptr);

    // A menu (top-level or submenu) by control name, or nullptr.
    QMenu* Menu(const QString& name) const;
    // An item, separator or submenu action by control name, or nullptr.
    QAction* Action(const QString& name) const;
    QToolBar* Toolbar() const { return toolbar_; }
    FormRegistry& Forms() const { return *forms_; }

    void SetActions(ShellActions actions) { actions_ = std::move(actions); }
    const ShellActions& Actions() const { return actions_; }

    // Toolbar buttons (by index 1 and 2): the payment and the receipt voucher.
    void Toolbar1_ButtonClick(int index);

    // Opens a form as the menu handlers do.
    QWidget* Open(const OpenRequest& request) { return forms_->Open(request); }

    // The control names of every item and toolbar button.
    QStringList CommandNames() const;
    // The request the item or toolbar button of that name would open now, without opening it
    // or setting any value; nullopt for shell code and unknown names.
    std::optional<OpenRequest> RequestOf(const QString& name);
    // What a click on the item or button does (the toolbar's company check aside).
    void Run(const QString& name);

private:
    void Build();
    void BuildToolbar();
    void FillWindowList();
    bool NoCompanyDefined();

    friend struct MenuHandlers;

    QMainWindow* window_;
    QPointer<QMdiArea> area_;
    FormRegistry* forms_;
    ShellActions actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> actionsByName_;
    QHash<QString, MenuCommand> commands_;
    QToolBar* toolbar_ = nullptr;
};

} // namespace shell
