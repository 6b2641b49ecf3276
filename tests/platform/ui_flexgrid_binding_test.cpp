// A document's lines bound to the grid by its column enum: the layout the columns describe,
// the lines shown, typed cells stored into their lines before the document's rules run, a
// new line from the empty row, a Save that reads the document after typing, and columns whose
// entries go through the document's rules.
#include "platform/ui/FlexGridBinding.h"
#include "platform/ui/Form.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A small order document: code, name, quantity, rate and the amount its rule computes.
enum class OrderCol { Code, Name, Pack, Qty, Rate, Amount };

struct OrderLine {
    QString code;
    QString name;
    QString pack;
    double qty = 0;
    double rate = 0;
    double amount = 0;
};

struct Order {
    std::vector<OrderLine> lines;
    void ApplyRules(size_t i) { lines[i].amount = lines[i].qty * lines[i].rate; }
    double Total() const
    {
        double t = 0;
        for (const OrderLine& l : lines)
            t += l.amount;
        return t;
    }
};

using Binding = ui::LineBinding<OrderLine, OrderCol>;

std::vector<Binding::Column> OrderColumns()
{
    Binding::Column pack = ui::TextColumn(OrderCol::Pack, QStringLiteral("Pack"), 60, &OrderLine::pack, ui::ColKind::List);
    pack.items = {QStringLiteral("Strip"), QStringLiteral("Bottle")};
    return {
        ui::TextColumn(OrderCol::Code, QStringLiteral("Code"), 60, &OrderLine::code),
        ui::TextColumn(OrderCol::Name, QStringLiteral("Name"), 150, &OrderLine::name),
        pack,
        ui::NumberColumn(OrderCol::Qty, QStringLiteral("Qty"), 50, &OrderLine::qty, 0),
        ui::NumberColumn(OrderCol::Rate, QStringLiteral("Rate"), 60, &OrderLine::rate, 2),
        ui::ShownColumn<OrderLine>(OrderCol::Amount, QStringLiteral("Amount"), 80,
                                   [](const OrderLine& l) { return QString::number(l.amount, 'f', 2); }),
    };
}

// The order window: the grid bound to the order, a total box and Save.
class OrderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new ui::FlexGrid(&window);
        txtTotal = new QLineEdit(&window);
        cmdSave = new QPushButton(QStringLiteral("&Save"), &window);
        layout->addWidget(grid);
        layout->addWidget(txtTotal);
        layout->addWidget(cmdSave);
        grid->SetTextMatrix(0, 0, QStringLiteral("Sr."));
        order.lines = {{QStringLiteral("P001"), QStringLiteral("PARACETAMOL 500"), QStringLiteral("Strip"), 10, 1.5, 15}};
        binding = std::make_unique<Binding>(grid, order.lines, OrderColumns());
        binding->Layout();
        binding->Show();
        binding->OnEdited([this](size_t i, OrderCol col) {
            order.ApplyRules(i);
            txtTotal->setText(QString::number(order.Total(), 'f', 2));
            rulesRan << QStringLiteral("%1 %2").arg(i).arg(int(col));
        });
        QObject::connect(cmdSave, &QPushButton::clicked, [this] {
            if (ui::CommitOpenEdits(&window))
                saved.push_back(order.lines);
        });

        window.resize(600, 260);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }

    void Type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    void Place(int line, OrderCol col) { grid->SetRowCol(binding->GridRow(size_t(line)), binding->GridCol(col)); }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(row, c);
        return cells;
    }

    QWidget window;
    ui::FlexGrid* grid = nullptr;
    QLineEdit* txtTotal = nullptr;
    QPushButton* cmdSave = nullptr;
    Order order;
    std::unique_ptr<Binding> binding;
    QStringList rulesRan;
    std::vector<std::vector<OrderLine>> saved;
};

} // namespace

TEST_F(OrderWindow, ColumnsLayTheGridOutAndTheLinesShowWithAnEmptyRowAfter)
{
    EXPECT_EQ(grid->Cols(), 7);
    EXPECT_EQ(Row(0), (QStringList{"Sr.", "Code", "Name", "Pack", "Qty", "Rate", "Amount"}));
    EXPECT_EQ(grid->ColWidth(binding->GridCol(OrderCol::Name)), 150);
    EXPECT_EQ(grid->ColumnKind(binding->GridCol(OrderCol::Qty)), ui::ColKind::Number);
    EXPECT_EQ(grid->ColumnKind(binding->GridCol(OrderCol::Amount)), ui::ColKind::NoEntry);
    EXPECT_EQ(grid->ColumnKind(binding->GridCol(OrderCol::Pack)), ui::ColKind::List);
    EXPECT_EQ(grid->ColList(binding->GridCol(OrderCol::Pack)), (QStringList{"Strip", "Bottle"}));
    EXPECT_EQ(grid->ColAlignment(binding->GridCol(OrderCol::Rate)), Qt::AlignRight | Qt::AlignVCenter);

    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(1), (QStringList{"1", "P001", "PARACETAMOL 500", "Strip", "10", "1.50", "15.00"}));
    EXPECT_EQ(Row(2), (QStringList{"", "", "", "", "", "", ""}));

    // Enum and grid position map both ways; rows map to lines except the empty one.
    EXPECT_EQ(binding->GridCol(OrderCol::Code), 1);
    EXPECT_EQ(binding->ColAt(5), OrderCol::Rate);
    EXPECT_EQ(binding->ColAt(0), std::nullopt);
    EXPECT_EQ(binding->LineAt(1), 0u);
    EXPECT_EQ(binding->LineAt(2), std::nullopt);
    EXPECT_EQ(binding->LineAt(0), std::nullopt);
}

TEST_F(OrderWindow, ATypedCellIsStoredInItsLineBeforeTheRulesRun)
{
    Place(0, OrderCol::Qty);
    Type(QStringLiteral("4"));
    Key(Qt::Key_Return);
    EXPECT_DOUBLE_EQ(order.lines[0].qty, 4);
    EXPECT_DOUBLE_EQ(order.lines[0].amount, 6) << "the rule saw the new quantity";
    EXPECT_EQ(rulesRan, QStringList{"0 3"});
    EXPECT_EQ(grid->TextMatrix(1, binding->GridCol(OrderCol::Amount)), QStringLiteral("6.00"));
    EXPECT_EQ(txtTotal->text(), QStringLiteral("6.00"));
    EXPECT_EQ(grid->Col(), binding->GridCol(OrderCol::Rate)) << "Enter moves on";

    // A number typed without decimals shows in the column's form.
    Type(QStringLiteral("2"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, binding->GridCol(OrderCol::Rate)), QStringLiteral("2.00"));
    EXPECT_DOUBLE_EQ(order.lines[0].amount, 8);
}

TEST_F(OrderWindow, TypingInTheEmptyRowAddsALine)
{
    Place(1, OrderCol::Code);
    Type(QStringLiteral("A010"));
    Key(Qt::Key_Return);
    ASSERT_EQ(order.lines.size(), 2u);
    EXPECT_EQ(order.lines[1].code, QStringLiteral("A010"));
    EXPECT_EQ(grid->Rows(), 4) << "a new empty row follows";
    EXPECT_EQ(Row(2), (QStringList{"2", "A010", "", "", "0", "0.00", "0.00"}));
    EXPECT_EQ(binding->LineAt(2), 1u);
    EXPECT_EQ(binding->LineAt(3), std::nullopt);
}

// Save after typing, without Enter: the document has what the grid shows.
TEST_F(OrderWindow, SaveReadsTheCellBeingTyped)
{
    Place(0, OrderCol::Qty);
    Type(QStringLiteral("12"));
    QTest::mouseClick(cmdSave, Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(saved[0][0].qty, 12);
    EXPECT_DOUBLE_EQ(saved[0][0].amount, 18);

    // Run from code (a menu item, a toolbar action): no press and no focus change, so the
    // handler's own CommitOpenEdits stores it.
    grid->setFocus();
    Place(0, OrderCol::Name);
    Type(QStringLiteral("CROCIN"));
    ASSERT_TRUE(grid->EditorOpen());
    cmdSave->click();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1][0].name, QStringLiteral("CROCIN"));
}

// The window's rules may place the cursor (a known code goes straight to the quantity); the
// grid's Enter move does not undo it.
TEST_F(OrderWindow, ARuleThatPlacesTheCursorKeepsItsPlace)
{
    binding->OnEdited([this](size_t i, OrderCol col) {
        order.ApplyRules(i);
        if (col == OrderCol::Code)
            Place(int(i), OrderCol::Qty);
    });
    Place(0, OrderCol::Code);
    Type(QStringLiteral("P002"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), binding->GridCol(OrderCol::Qty));
}

// Columns with rules: the document's rule owns each entry of its column (the binding writes
// nothing there), a refusal keeps the editor and the line as they were, and a rule on the
// empty row makes a line only when it accepts.
namespace {

// A rule's answer as a window gives it: accepted, or refused with its box.
struct Verdict {
    QString box;
    explicit operator bool() const { return box.isEmpty(); }
};

using RuledBinding = ui::LineBinding<OrderLine, OrderCol, Verdict>;

class OrderRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new ui::FlexGrid(&window);
        layout->addWidget(grid);
        order.lines = {{QStringLiteral("P001"), QStringLiteral("PARACETAMOL 500"), QString(), 10, 1.5, 15}};
        RuledBinding::Column code = ui::TextColumn<OrderLine, OrderCol, Verdict>(OrderCol::Code, QStringLiteral("Code"), 60,
                                                                                 &OrderLine::code);
        // A code of the catalogue puts its product on the line.
        code.rule = [this](OrderLine& l, const QString& text) {
            ++ruleRuns;
            if (text != QLatin1String("P002"))
                return Verdict{QStringLiteral("There is no product with this code!")};
            l.code = text;
            l.name = QStringLiteral("COTTON ROLL");
            l.rate = 20;
            return Verdict{};
        };
        // Whole units only, at most 100; the amount follows.
        RuledBinding::Column qty = ui::NumberColumn<OrderLine, OrderCol, Verdict>(
            OrderCol::Qty, QStringLiteral("Qty"), 50, &OrderLine::qty, [](double v) { return QString::number(v, 'f', 0); });
        qty.rule = [this](OrderLine& l, const QString& text) {
            ++ruleRuns;
            const double v = db::Val(text);
            if (v > 100)
                return Verdict{QStringLiteral("Not more than 100.")};
            l.qty = std::round(v);
            l.amount = l.qty * l.rate;
            return Verdict{};
        };
        qty.write = [this, write = qty.write](OrderLine& l, const QString& text) {
            ++qtyWrites;
            write(l, text);
        };
        binding = std::make_unique<RuledBinding>(
            grid, order.lines,
            std::vector<RuledBinding::Column>{
                code, ui::TextColumn<OrderLine, OrderCol, Verdict>(OrderCol::Name, QStringLiteral("Name"), 150, &OrderLine::name),
                qty,
                ui::NumberColumn<OrderLine, OrderCol, Verdict>(OrderCol::Rate, QStringLiteral("Rate"), 60, &OrderLine::rate, 2),
                ui::ShownColumn<OrderLine, OrderCol, Verdict>(OrderCol::Amount, QStringLiteral("Amount"), 80,
                                                              [](const OrderLine& l) { return QString::number(l.amount, 'f', 2); })});
        binding->Layout();
        binding->Show();
        binding->OnEdited([this](size_t i, OrderCol) { edited << int(i); });
        binding->OnRefused([this](const Verdict& v) { refused << v.box; });
        grid->SetValidator([this](int row, int col, QString& text) { return binding->Edit(row, col, text); });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }

    void Enter(size_t line, OrderCol col, const QString& text)
    {
        grid->SetRowCol(binding->GridRow(line), binding->GridCol(col));
        for (const QChar ch : text)
            QTest::keyClick(grid->EditorOpen() ? grid->Editor() : static_cast<QWidget*>(grid), ch.toLatin1());
        QTest::keyClick(grid->Editor(), Qt::Key_Return);
    }
    QString Cell(size_t line, OrderCol col) const { return grid->TextMatrix(binding->GridRow(line), binding->GridCol(col)); }

    QWidget window;
    ui::FlexGrid* grid = nullptr;
    Order order;
    std::unique_ptr<RuledBinding> binding;
    int ruleRuns = 0;
    int qtyWrites = 0;   // the binding's own writes of the ruled quantity
    QList<int> edited;
    QStringList refused;
};

} // namespace

TEST_F(OrderRules, TheRuleOwnsTheEntryAndTheCellShowsWhatItStored)
{
    Enter(0, OrderCol::Qty, QStringLiteral("4.6"));
    EXPECT_EQ(ruleRuns, 1);
    EXPECT_EQ(qtyWrites, 0);
    EXPECT_DOUBLE_EQ(order.lines[0].qty, 5);
    EXPECT_DOUBLE_EQ(order.lines[0].amount, 7.5);
    EXPECT_EQ(Cell(0, OrderCol::Qty), QStringLiteral("5"));
    EXPECT_EQ(Cell(0, OrderCol::Amount), QStringLiteral("7.50"));
    EXPECT_EQ(edited, QList<int>{0});
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_FALSE(grid->EditorOpen());
}

TEST_F(OrderRules, ARefusalKeepsTheEditorAndTheLineAsTheyWere)
{
    Enter(0, OrderCol::Qty, QStringLiteral("150"));
    EXPECT_EQ(refused, QStringList{"Not more than 100."});
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_DOUBLE_EQ(order.lines[0].qty, 10);
    EXPECT_EQ(Cell(0, OrderCol::Qty), QStringLiteral("10"));
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(OrderRules, OnTheEmptyRowARuleMakesALineOnlyWhenItAccepts)
{
    Enter(1, OrderCol::Code, QStringLiteral("ZZ"));
    EXPECT_EQ(refused, QStringList{"There is no product with this code!"});
    EXPECT_EQ(order.lines.size(), 1u);
    EXPECT_EQ(grid->Rows(), 3);

    grid->CancelEdit();
    Enter(1, OrderCol::Code, QStringLiteral("P002"));
    ASSERT_EQ(order.lines.size(), 2u);
    EXPECT_EQ(order.lines[1].name, QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(1, OrderCol::Name), QStringLiteral("COTTON ROLL"));
    EXPECT_EQ(Cell(1, OrderCol::Rate), QStringLiteral("20.00"));
    EXPECT_EQ(grid->Rows(), 4) << "a new empty row follows";
    EXPECT_EQ(edited, QList<int>{1});

    // A column without a rule is written by the binding, its number read as db::Val reads it.
    Enter(1, OrderCol::Rate, QStringLiteral("22.5"));
    EXPECT_DOUBLE_EQ(order.lines[1].rate, 22.5);
    EXPECT_EQ(Cell(1, OrderCol::Rate), QStringLiteral("22.50"));
}

// A refusal told where (the line's number, the column and the entry), and a check of the line
// as the rule left it: a line whose amount the check refuses goes back to what it was, the entry
// stays in the editor and nothing is stored or edited.
TEST_F(OrderRules, ARefusalIsToldWhereAndALineCheckPutsTheLineBack)
{
    QStringList at;
    binding->OnRefusedAt([&](const Verdict& v, int line, int col, const QString& text) {
        at << QStringLiteral("%1 %2 %3 %4").arg(line).arg(grid->TextMatrix(0, col), text, v.box);
    });
    binding->SetLineCheck([&](const OrderLine& l, int line, int col, const QString& text) {
        if (l.amount <= 100)
            return true;
        at << QStringLiteral("%1 %2 %3 amount %4").arg(line).arg(grid->TextMatrix(0, col), text).arg(l.amount);
        return false;
    });
    Enter(0, OrderCol::Qty, QStringLiteral("150"));
    grid->CancelEdit();
    Enter(0, OrderCol::Qty, QStringLiteral("80"));
    EXPECT_EQ(at, (QStringList{"1 Qty 150 Not more than 100.", "1 Qty 80 amount 120"}));
    EXPECT_TRUE(refused.isEmpty()) << "the handler told where is the one that runs";
    EXPECT_TRUE(grid->EditorOpen());
    EXPECT_DOUBLE_EQ(order.lines[0].qty, 10);
    EXPECT_DOUBLE_EQ(order.lines[0].amount, 15);
    EXPECT_EQ(Cell(0, OrderCol::Qty), QStringLiteral("10"));
    EXPECT_TRUE(edited.isEmpty());
    grid->CancelEdit();
    Enter(0, OrderCol::Qty, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(order.lines[0].amount, 9);
    EXPECT_EQ(edited, QList<int>{0});
}
