#pragma once
// The main window: one multiple-document frame with the menus, toolbar and status bar.

#include <QMainWindow>

class QMdiArea;

namespace shell {

class MDIPharma : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIPharma(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

private:
    void MDIForm_Load();
    QMdiArea* mdi_;
};

} // namespace shell
