/*
 * Shows a fixed help text with one button that closes the window. Lines() supplies the text, and
 * the constructor joins it into a single label, so a change of wording needs no change of layout.
 */
#include "yearend/frmHelp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace yearend {

// Static, so the text can be read without building a window. Each entry is one paragraph:
// neighbouring literals without a comma between them form one string, and an empty QString becomes
// a blank line once the entries are joined.
QStringList frmHelp::Lines()
{
    return {
        QStringLiteral(" Thid Module Generates either Next or Previous financial year."),
        QStringLiteral(" 1.Can generate Next Financial Year."),
        QStringLiteral(" 2.Can generate Previuos Financial Year."),
        QStringLiteral(" 3.You can carry current year Closing Balance as Opening balance of next year."),
        QStringLiteral(" 4.You can carry current year Closing Stock as Opening Stock of next year."),
        QString(),
        QStringLiteral("'Generate Next Financial Year' option will generate next financial year."),
        QStringLiteral("'Generate Previous Financial Year' option will generate previous financial year."),
        QStringLiteral("If overwrite existing option is not checked and year is already generated then message of 'Year "
                       "already generated' will be displayed."),
        QStringLiteral("otherwise selected option year will be generated."),
        QStringLiteral("if Overwrite existing is checked and year is already generated then existing data for new year "
                       "will be lost if exist."),
        QString(),
        QStringLiteral("Carry Balances/Stock is enabled only for 'Generate Next Financial Year' option"),
        QStringLiteral("Carry Account Balances: Closing account balance of current year is carried as opening account "
                       "balance of next financial year."),
        QStringLiteral("Carry Product Stock : Closing product stock of current year is carried as opening product stock "
                       "of next financial year."),
    };
}

frmHelp::frmHelp(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    SetCaption(QStringLiteral("Help of Generate Year"));
    resize(ui::TwipsToPixels(11910), ui::TwipsToPixels(7110));
    move(ui::TwipsToPixels(50), ui::TwipsToPixels(1000));
    Label1 = new QLabel(Lines().join(QLatin1Char('\n')), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The paragraphs hold no line breaks of their own, so the label has to wrap them to the
    // window's width.
    Label1->setWordWrap(true);
    // A label centres its text vertically by default; the top alignment keeps the first line at
    // the top in a tall window.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdOk = ui::NamedButton(this, "cmdOk", "&Ok");
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the text, leaving the button row at its own height.
    layout->addWidget(Label1, 1);
    layout->addLayout(ui::ButtonRow({cmdOk}));
    ui::TabOrderAsLaidOut(this);
    SetCancelButton(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Unload(); });
}

} // namespace yearend
