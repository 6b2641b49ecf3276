#pragma once
// "Help of Generate Year": what the year generation does and how its options act, opened by
// the "&Help" button of frmGenYear.

#include "platform/ui/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;

namespace yearend {

class frmHelp : public ui::Form {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* cmdOk;

    // The lines the window shows, an empty line between its groups.
    static QStringList Lines();
};

} // namespace yearend
