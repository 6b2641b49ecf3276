// Every criteria window of the report registry keeps its access letters apart: no two of its
// controls shown (a button, an option, a check box, a frame or a label) share one letter, apart
// from the pairs the windows are designed with; a label's letter leads to the box it names
// (its buddy), and Alt with a label's letter, pressed in the window, takes the focus to that
// box, and with an option's or a check box's letter chooses it.

#include "app/Forms.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "reports/RegisterForms.h"
#include "shell/frame/FormRegistry.h"
#include "support/Keyboard.h"
#include "support/ShellTest.h"
#include "today_year_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The letters two controls of one window share by design, and why: Alt+letter then moves the
// focus between the two without pressing either.
struct SharedLetter {
    const char* window;
    char letter;
    const char* first;
    const char* second;
    const char* why;
};
const SharedLetter kSharedByDesign[] = {
    {"RptPNL", 'S', "optScreen", "chkDet", "\"&Screen\" of the report frame beside \"&Show detail\""},
    {"RptBS", 'S', "optScreen", "chkDet", "\"&Screen\" of the report frame beside \"&Show detail\""},
    {"rptStkMntTree", 'S', "optScreen", "OptAll", "\"&Screen\" beside the movement option \"&Show All Products\""},
    {"rptTaxReportNew", 'T', "optSalesR", "cmdColOpt", "the document option \"Sales Re&turn\" beside \"Cus&tomize\""},
};

// Answers every box with its default button: a window may ask at opening (no cost centre).
class DefaultAnswers : public ui::BoxHandler {
public:
    DefaultAnswers() : previous_(ui::SetBoxHandler(this)) {}
    ~DefaultAnswers() override { ui::SetBoxHandler(previous_); }
    int Show(const ui::BoxRequest& box) override { return ui::DefaultAnswer(box); }
    QString Input(const ui::InputRequest&, bool* ok) override
    {
        *ok = false;
        return {};
    }

private:
    ui::BoxHandler* previous_;
};

// The access letter of a caption ("Expire&d Report" gives D), 0 for none.
char AccessLetter(const QString& caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return 0;
    return char(QChar(key[0].key()).toUpper().toLatin1());
}

struct Lettered {
    QWidget* control;
    QString caption;
};

// The controls of the window that show an access letter and are not hidden, by letter.
QMap<char, QList<Lettered>> AccessLetters(QWidget* form)
{
    QMap<char, QList<Lettered>> letters;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form))
            continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            caption = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            caption = box->title();
        if (const char letter = AccessLetter(caption))
            letters[letter].append({w, caption});
    }
    return letters;
}

QString Describe(const Lettered& c)
{
    return (c.control->objectName().isEmpty() ? QString::fromLatin1(c.control->metaObject()->className())
                                              : c.control->objectName()) +
           QStringLiteral(" \"") + c.caption + QLatin1Char('"');
}

// The criteria windows of the report registry, by name.
std::vector<std::string> ReportWindows()
{
    shell::FormRegistry registered;
    reports::RegisterForms(registered);
    std::vector<std::string> names;
    for (const QString& name : registered.Names())
        names.push_back(name.toStdString());
    return names;
}

class ReportCaptions : public TodayYearTest, public ::testing::WithParamInterface<std::string> {};

} // namespace

TEST_P(ReportCaptions, AccessLettersAreApartAndReachTheirControls)
{
    const QString name = QString::fromStdString(GetParam());
    DefaultAnswers answers;
    main->activateWindow();
    QPointer<QWidget> form = shell::FormRegistry::global().Open(shell::OpenRequest(name));
    testsupport::Settle();
    ASSERT_TRUE(form);
    if (!ui::IsCriteriaWindow(form) || !form->isVisible()) {
        // A report's list window or the party-wise list: no criteria of its own.
        delete form.data();
        GTEST_SKIP() << "no criteria window";
    }

    std::set<std::pair<std::string, std::string>> allowed;
    for (const SharedLetter& s : kSharedByDesign)
        if (name == QLatin1String(s.window))
            allowed.insert({s.first, s.second});

    const QMap<char, QList<Lettered>> letters = AccessLetters(form);
    std::set<char> shared;
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        const QList<Lettered>& controls = it.value();
        for (int i = 0; i < controls.size(); ++i)
            for (int j = i + 1; j < controls.size(); ++j) {
                const std::string a = controls[i].control->objectName().toStdString();
                const std::string b = controls[j].control->objectName().toStdString();
                if (allowed.count({a, b}) || allowed.count({b, a})) {
                    shared.insert(it.key());
                    continue;
                }
                ADD_FAILURE() << "Alt+" << it.key() << " is shared by " << Describe(controls[i]).toStdString()
                              << " and " << Describe(controls[j]).toStdString();
            }
    }

    // A label's letter names a box of the window that can take the focus.
    for (const QList<Lettered>& controls : letters)
        for (const Lettered& c : controls)
            if (auto* label = qobject_cast<QLabel*>(c.control)) {
                QWidget* buddy = label->buddy();
                EXPECT_TRUE(buddy && form->isAncestorOf(buddy) && buddy->isVisibleTo(form) &&
                            buddy->focusPolicy() != Qt::NoFocus)
                    << Describe(c).toStdString() << " leads to no box";
            }

    // Alt+letter, pressed in the window, takes the focus to the label's box, the option or
    // the check box (push buttons are left alone: they would run or close the window).
    form->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->window()));
    lib::FocusFirstControl(form);
    testsupport::Settle();
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        if (shared.count(it.key()) || it.value().size() != 1)
            continue;
        const Lettered& c = it.value().front();
        QWidget* target = c.control;
        if (auto* label = qobject_cast<QLabel*>(target))
            target = label->buddy();
        else if (!qobject_cast<QRadioButton*>(target) && !qobject_cast<QCheckBox*>(target))
            continue;
        if (!target || !target->isVisible() || !target->isEnabled())
            continue;
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();   // a combo box dropped its list as it took the focus
        auto* check = qobject_cast<QAbstractButton*>(target);
        const bool wasChecked = check && check->isChecked();
        testsupport::Press(int(it.key()), Qt::AltModifier);   // Qt's key codes of letters and digits are their characters
        testsupport::Settle();
        if (!form)
            break;
        QWidget* focus = QApplication::focusWidget();
        // An option may hand the focus on as it is chosen ("&File" to its file name box).
        const bool chosen = check && (qobject_cast<QRadioButton*>(check) ? !wasChecked && check->isChecked()
                                                                         : check->isChecked() != wasChecked);
        EXPECT_TRUE(chosen || (focus && (focus == target || target->isAncestorOf(focus))))
            << "Alt+" << it.key() << " of " << Describe(c).toStdString() << " took the focus to "
            << (focus ? focus->objectName().toStdString() : std::string("nothing"));
    }
    if (form) {
        form->close();
        delete form.data();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReportWindow, ReportCaptions, ::testing::ValuesIn(ReportWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
