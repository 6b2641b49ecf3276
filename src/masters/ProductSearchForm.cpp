/*
 * Runs the product search dialogs: the searches read through cn(), and their rows go to fillList,
 * which rebuilds the list and sets current_. Form_Load has to run after construction, since it
 * opens the connection and fills the filter controls. Text boxes and combos are checked as they
 * lose focus: eventFilter calls the matching validate method and puts the focus back when that
 * returns false. Ids found by a check are kept in the control's Tag, where the Show buttons pick
 * them up. Ok or a double-click writes the choice to ProductHandOver before accept(), while done()
 * wipes it on a rejected close.
 */
#include "masters/ProductSearchForm.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/Result.h"
#include "masters/FieldValueGrid.h"
#include "masters/ProductHandOver.h"
#include "masters/ProductRecord.h"
#include "platform/db/Value.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace masters {

namespace {


lib::AppState& searchState()
{
    return App::state();
}

// The id travels as text in column 2 of the line. A null item gives 0, and so does text that is no
// number, because toInt() returns 0 on failure.
std::int32_t foundLineId(const QTreeWidgetItem* item)
{
    return item ? std::int32_t(item->text(2).toInt()) : 0;
}

// Opening a drop-down or context menu, or switching to another window, also sends FocusOut,
// although the user has not finished with the control. Those two reasons are left out, so a
// validation with its search and message box does not start in the middle of an entry.
bool leavingControl(QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

// The kind decides which controls exist: the filter groups are built for All and Multi, ChSelAll
// for Multi alone. Elsewhere their pointers stay null, so code that reaches them must depend on
// kind_ or test the pointer first.
ProductSearchForm::ProductSearchForm(Kind kind, const char* name, QWidget* parent) : QDialog(parent), kind_(kind)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("Search Product"));
    const bool filters = kind != Kind::Pattern;
    resize(ui::TwipsToPixels(filters ? 11910 : 7905), ui::TwipsToPixels(filters ? 7005 : 6810));

    txtPrdName = new QLineEdit(this);
    txtPrdName->setObjectName(QStringLiteral("txtPrdName"));
    txtPrdCode = new QLineEdit(this);
    txtPrdCode->setObjectName(QStringLiteral("txtPrdCode"));
    const char* options[] = {"Product &Name", "Product &Code"};
    for (int i = 0; i < 2; ++i) {
        optPrdSel[size_t(i)] = new QRadioButton(QString::fromLatin1(options[i]), this);
        optPrdSel[size_t(i)]->setObjectName(QStringLiteral("optPrdSel(%1)").arg(i));
        // The index is captured by value, so each button keeps its own 0 or 1 after the loop has
        // ended.
        connect(optPrdSel[size_t(i)], &QRadioButton::clicked, this, [this, i] { optPrdSel_Click(i); });
    }
    Label1 = new QLabel(
        QStringLiteral("Type * in start & type some text, then press ENTER key, this will search products containing the "
                       "text you typed. Type numbers of ? in start, & type some text, then press ENTER key, this will "
                       "search the products by matching the text you typed from the position, after numbers of ? you "
                       "typed."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lvwPrd = new QTreeWidget(this);
    lvwPrd->setObjectName(QStringLiteral("lvwPrd"));
    lvwPrd->setRootIsDecorated(false);
    lvwPrd->setHeaderLabels({QStringLiteral("Product Code"), QStringLiteral("Product Name"), QStringLiteral("Product Id ")});
    lvwPrd->setColumnWidth(0, ui::TwipsToPixels(filters ? 1200 : 1500));
    lvwPrd->setColumnWidth(1, ui::TwipsToPixels(filters ? 4000 : 5400));
    // The hidden column carries the product id that foundLineId and cmdOk_Click read back. Moving
    // or adding columns means changing those two and the item built in fillList together.
    lvwPrd->setColumnHidden(2, true);
    lvwPrd->setSelectionMode(kind == Kind::Multi ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
    lvwPrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwPrd->header()->setSectionsClickable(true);
    cmdOk = ui::NamedButton(this, "cmdOk", "&Ok");
    cmdCancel = ui::NamedButton(this, "cmdCancel", "&Cancel");
    ui::SetCancelButton(this, cmdCancel);

    auto* patterns = new QGridLayout;
    patterns->addWidget(optPrdSel[0], 0, 0);
    patterns->addWidget(txtPrdName, 0, 1);
    patterns->addWidget(optPrdSel[1], 1, 0);
    patterns->addWidget(txtPrdCode, 1, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(patterns);
    left->addWidget(Label1);
    left->addWidget(lvwPrd, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QHBoxLayout(this);

    if (filters) {
        if (kind == Kind::Multi) {
            ChSelAll = new QCheckBox(QStringLiteral("&Select All"), this);
            ChSelAll->setObjectName(QStringLiteral("ChSelAll"));
            // Position 0 lies ahead of the stretch added earlier, so the check box stands at the
            // left edge while Ok and Cancel stay at the right.
            buttons->insertWidget(0, ChSelAll);
            connect(ChSelAll, &QCheckBox::clicked, this, &ProductSearchForm::ChSelAll_Click);
        }
        fr1 = new QGroupBox(QStringLiteral("Product Parts"), this);
        fr1->setObjectName(QStringLiteral("fr1"));
        auto* parts = new QGridLayout(fr1);
        for (int i = 0; i < kPartCount; ++i) {
            // Object names count from 1 and the arrays from 0: the combo named cmbPrd1 is
            // cmbPrd[0]. cmbPrd_Validate takes the number counted from 1.
            const QByteArray n = QByteArray::number(i + 1);
            lbl[size_t(i)] = new QLabel(DesignedPartCaptions()[size_t(i)], fr1);
            lbl[size_t(i)]->setObjectName(QString::fromLatin1("lbl" + n));
            cmbPrd[size_t(i)] = new QComboBox(fr1);
            cmbPrd[size_t(i)]->setObjectName(QString::fromLatin1("cmbPrd" + n));
            cmbPrd[size_t(i)]->setEditable(true);
            // Text typed by the user never becomes an entry, so the list keeps showing just the
            // parts read from the database.
            cmbPrd[size_t(i)]->setInsertPolicy(QComboBox::NoInsert);
            // An editable QComboBox is the focus proxy of its inner line edit, so key and focus
            // events reach the combo itself and the filter can compare against the combo's
            // pointer.
            cmbPrd[size_t(i)]->installEventFilter(this);
            parts->addWidget(lbl[size_t(i)], i, 0);
            parts->addWidget(cmbPrd[size_t(i)], i, 1);
        }
        parts->setColumnStretch(1, 1);
        cmdShow1 = ui::NamedButton(fr1, "cmdShow1", "Show");
        parts->addWidget(cmdShow1, kPartCount, 1, Qt::AlignRight);
        fr2 = new QGroupBox(QStringLiteral("Extra Filelds"), this);
        fr2->setObjectName(QStringLiteral("fr2"));
        auto* extra = new QVBoxLayout(fr2);
        Fg = new ui::FlexGrid(fr2);
        Fg->setObjectName(QStringLiteral("Fg"));
        extra->addWidget(Fg);
        cmdShow2 = ui::NamedButton(fr2, "cmdShow2", "Show");
        extra->addWidget(cmdShow2, 0, Qt::AlignRight);
        fr3 = new QGroupBox(QStringLiteral("Product Source"), this);
        fr3->setObjectName(QStringLiteral("fr3"));
        auto* source = new QHBoxLayout(fr3);
        txtPrdSrc = new QLineEdit(fr3);
        txtPrdSrc->setObjectName(QStringLiteral("txtPrdSrc"));
        cmbPrdSrc = new QComboBox(fr3);
        cmbPrdSrc->setObjectName(QStringLiteral("cmbPrdSrc"));
        cmbPrdSrc->setEditable(true);
        cmbPrdSrc->setInsertPolicy(QComboBox::NoInsert);
        source->addWidget(txtPrdSrc, 1);
        source->addWidget(cmbPrdSrc, 3);
        for (QWidget* w : {static_cast<QWidget*>(txtPrdSrc), static_cast<QWidget*>(cmbPrdSrc)})
            w->installEventFilter(this);

        // The grid: serial, field, value (typed), field id and kind (hidden).
        SetupFieldGrid(Fg, ui::ColKind::Text, 150, 150);
        // The callback reads the kind from the hidden cell when it is called, so it follows
        // whatever lines PopUpData has put in the grid since.
        FieldValueKeys(Fg, kFieldValue, [this](int row) { return Fg->TextMatrix(row, kFieldKind); });

        auto* right = new QVBoxLayout;
        right->addWidget(fr1);
        right->addWidget(fr2, 1);
        right->addWidget(fr3);
        left->addLayout(buttons);
        layout->addLayout(left, 1);
        layout->addLayout(right, 1);
        connect(cmdShow1, &QPushButton::clicked, this, &ProductSearchForm::cmdShow1_Click);
        connect(cmdShow2, &QPushButton::clicked, this, &ProductSearchForm::cmdShow2_Click);
    } else {
        left->addLayout(buttons);
        layout->addLayout(left);
    }

    for (QLineEdit* b : {txtPrdName, txtPrdCode})
        b->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &ProductSearchForm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ProductSearchForm::cmdCancel_Click);
    // Clearing the list reports a null item, which is ignored here; fillList then sets current_
    // itself, to 0 when no row came back.
    connect(lvwPrd, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            current_ = foundLineId(item);
    });
    connect(lvwPrd, &QTreeWidget::itemDoubleClicked, this, [this] { lvwPrd_DblClick(); });
    connect(lvwPrd->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on a column's header sorts the list by it until the next search.
        lvwPrd->setSortingEnabled(true);
        lvwPrd->sortByColumn(column, Qt::AscendingOrder);
    });
}

// Chosen anew at each call: the window's own connection once it is open, otherwise the shared one.
// Kind All never opens its own, and a window whose Open failed and left it closed falls back the
// same way.
db::Connection& ProductSearchForm::cn()
{
    return own_.IsOpen() ? own_ : searchState().cnMaster;
}

// The callers catch the exception and report it here, so a failed read leaves the window open and
// usable.
void ProductSearchForm::failed(const char* label, const std::exception& e)
{
    lib::ShowNamedInfoBox(QString::fromLatin1(label), e);
}

// The order matters: the connection is opened before PopUpData, which reads through cn(). The list
// and Ok start disabled, and fillList enables them once a search has found something.
void ProductSearchForm::Form_Load()
{
    lib::AppState& s = searchState();
    // Nothing is chosen until the user chooses.
    ProductHandOver::Get().lngSelPrdId = 0;
    lvwPrd->setEnabled(false);
    cmdOk->setEnabled(false);
    if (kind_ != Kind::All) {
        try {
            own_.Open(s.strMasterPath);
        } catch (const std::exception& e) {
            failed("(Loading)", e);
        }
    }
    if (kind_ != Kind::Pattern)
        PopUpData();
}

// All reads share one try block, so the first that fails ends the filling: if the part captions
// cannot be read, the part lists and the field grid are not loaded either.
void ProductSearchForm::PopUpData()
{
    lib::AppState& s = searchState();
    try {
        cmbPrdSrc->clear();
        for (const SourceAccount& a : ReadSourceAccounts(cn(), s.intNewId))
            cmbPrdSrc->addItem(a.name, a.id);
        // Adding the first entry to an empty combo selects it. Index -1 undoes that and empties
        // the edit text, so no source looks chosen before the user picks one.
        cmbPrdSrc->setCurrentIndex(-1);
        // Without captions for the company, the labels keep the designed texts given in the
        // constructor.
        if (const auto captions = ReadPartCaptions(cn(), s.intNewId))
            for (int i = 0; i < kPartCount; ++i)
                lbl[size_t(i)]->setText((*captions)[size_t(i)]);
        for (int i = 0; i < kPartCount; ++i) {
            cmbPrd[size_t(i)]->clear();
            for (const PartRow& p : ReadPartList(cn(), s.intNewId, i + 1))
                cmbPrd[size_t(i)]->addItem(p.name, p.id);
            cmbPrd[size_t(i)]->setCurrentIndex(-1);
        }
        ShowFieldLines(Fg, ReadFieldLines(cn(), s.intNewId));
    } catch (const std::exception& e) {
        failed("(PopUpData)", e);
    }
}

// The position is set at the first showing only, so a window shown again stays where the user
// moved it. The focus goes to the name box each time.
void ProductSearchForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!placed_) {
        placed_ = true;
        if (kind_ == Kind::Pattern)
            move(ui::TwipsToPixels(2500), ui::TwipsToPixels(1000));
        else
            move(0, ui::TwipsToPixels(1100));
    }
    txtPrdName->setFocus();
}

// Both accept() and reject() end here. An accepted close leaves ProductHandOver as it is, which is
// why the choice must be stored before accept() is called.
void ProductSearchForm::done(int result)
{
    if (result == QDialog::Rejected) {
        // Closed without a choice, by Cancel, Escape or the title bar.
        ProductHandOver::Get().lngSelPrdId = 0;
        if (kind_ == Kind::Multi)
            ProductHandOver::Get().strSelPrdIds.clear();
    }
    QDialog::done(result);
}

// --- pattern boxes -----------------------------------------------------------------------

bool ProductSearchForm::patternKey(QLineEdit* box, const QString& typed) const
{
    // This is the text before the key takes effect, since the filter sees the key ahead of the
    // box.
    const QString text = box->text();
    if (typed == QLatin1String("'"))
        return false;
    // A "*" is taken only as the first character of an empty box.
    if (typed == QLatin1String("*"))
        return text.isEmpty();
    if (typed == QLatin1String("?"))
        return !text.contains(QLatin1Char('*'));
    // A "*" after other characters (pasted) takes nothing more.
    return text.indexOf(QLatin1Char('*')) <= 0;
}

// False comes back only for a refused pattern, and the filter then returns the focus to the box. A
// database error is shown but gives true, so a failing connection cannot trap the user in the box.
// Empty text leaves the present list alone.
bool ProductSearchForm::txtPrd_Validate(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty())
        return true;
    lib::Result<std::vector<FoundProduct>> found;
    try {
        found = SearchByPattern(cn(), searchState().intNewId, box == txtPrdCode ? PatternColumn::Code : PatternColumn::Name,
                                text);
    } catch (const std::exception& e) {
        failed("(Validating)", e);
        return true;
    }
    if (!found) {
        lib::ShowRefusal(found.refusal());
        return false;
    }
    // frmSrchPrd switches the list's own sorting off; the other two keep a sort chosen earlier.
    fillList(found.value(), kind_ == Kind::Pattern);
    return true;
}

// Replaces the whole list and brings current_, the chosen line and the enabled state of list and
// Ok into step with it. With no rows, current_ is 0 and both controls are disabled, so Ok cannot
// hand back a product of the previous search.
void ProductSearchForm::fillList(const std::vector<FoundProduct>& rows, bool sortingOff)
{
    // This has to come before the rows are added: while sorting is on, the tree places new items
    // by the sort column and the order of the query is lost.
    if (sortingOff)
        lvwPrd->setSortingEnabled(false);
    lvwPrd->clear();
    for (const FoundProduct& r : rows) {
        auto* item = new QTreeWidgetItem(lvwPrd, {r.code, r.name, QString::number(r.id)});
        // New lines take over the present state of Select All, so a box ticked before a search
        // also applies to its results.
        if (kind_ == Kind::Multi)
            item->setCheckState(0, ChSelAll->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
    const bool any = lvwPrd->topLevelItemCount() > 0;
    // The top line is preselected, so Ok works right after a search. If sorting stayed on, that is
    // the first line as sorted, not the first row of the result.
    current_ = any ? foundLineId(lvwPrd->topLevelItem(0)) : 0;
    if (any)
        lvwPrd->setCurrentItem(lvwPrd->topLevelItem(0));
    lvwPrd->setEnabled(any);
    cmdOk->setEnabled(any);
}

// Only the box of the chosen option can be typed in: index 0 is the name, 1 the code.
void ProductSearchForm::optPrdSel_Click(int index)
{
    txtPrdName->setEnabled(index == 0);
    txtPrdCode->setEnabled(index == 1);
}

// --- hand-back ---------------------------------------------------------------------------

void ProductSearchForm::cmdOk_Click()
{
    ProductHandOver& s = ProductHandOver::Get();
    // Checked lines are joined in the order shown, so ids 12 and 7 give "12,7"; with none checked
    // the text is empty.
    if (kind_ == Kind::Multi) {
        QStringList ids;
        for (int i = 0; i < lvwPrd->topLevelItemCount(); ++i)
            if (lvwPrd->topLevelItem(i)->checkState(0) == Qt::Checked)
                ids << lvwPrd->topLevelItem(i)->text(2);
        s.strSelPrdIds = ids.join(QLatin1Char(','));
    }
    // The highlighted line is handed back whether or not it is checked, as check marks and current
    // line are independent.
    s.lngSelPrdId = current_;
    accept();
}

void ProductSearchForm::cmdCancel_Click()
{
    reject();
}

void ProductSearchForm::lvwPrd_DblClick()
{
    QTreeWidgetItem* item = lvwPrd->currentItem();
    if (!item)
        return;
    ProductHandOver::Get().lngSelPrdId = foundLineId(item);
    accept();
}

// Works in one direction: unticking a single line afterwards does not change ChSelAll, whose state
// still decides how the next search's lines start.
void ProductSearchForm::ChSelAll_Click()
{
    const Qt::CheckState all = ChSelAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < lvwPrd->topLevelItemCount(); ++i)
        lvwPrd->topLevelItem(i)->setCheckState(0, all);
}

// --- filters -----------------------------------------------------------------------------

bool ProductSearchForm::cmbPrd_Validate(int part)
{
    // Parts are numbered from 1, the arrays from 0.
    QComboBox* c = cmbPrd[size_t(part - 1)];
    const QString text = c->currentText();
    if (text.isEmpty()) {
        ui::SetTag(c, QString());
    } else {
        std::int32_t id = 0;
        try {
            if (const auto found = FindPart(cn(), searchState().intNewId, part, text))
                id = found->id;
        } catch (const std::exception& e) {
            failed("(Validating)", e);
        }
        // The id comes from looking up the text, not from the combo's index, so a name typed by
        // hand counts as much as one picked. An unknown name stores "0", which cmdShow1_Click
        // passes on as no choice.
        ui::SetTag(c, QString::number(id));
        if (id == 0) {
            ui::MsgBox(lbl[size_t(part - 1)]->text() + QStringLiteral(" not found."), ui::vbInformation,
                       QStringLiteral("Validation Message"));
            return false;
        }
    }
    EnbShow1();
    return true;
}

// One nonzero id is enough: a Tag of "14" in any combo enables the button, while Tags of "0" do
// not.
void ProductSearchForm::EnbShow1()
{
    bool any = false;
    for (QComboBox* c : cmbPrd)
        any = any || db::Val(ui::Tag(c)) != 0;
    cmdShow1->setEnabled(any);
}

void ProductSearchForm::cmdShow1_Click()
{
    std::array<std::int32_t, kPartCount> parts{};
    // The ids are those stored when each combo was last validated; the texts are not looked up
    // again here.
    for (int i = 0; i < kPartCount; ++i)
        parts[size_t(i)] = std::int32_t(db::Val(ui::Tag(cmbPrd[size_t(i)])));
    try {
        fillList(SearchByParts(cn(), searchState().intNewId, parts), true);
    } catch (const std::exception& e) {
        failed("(Show1 Click)", e);
    }
}

void ProductSearchForm::cmdShow2_Click()
{
    // A cell still being edited holds text that is not yet in the grid, so it is committed first.
    // If that is refused, no search runs.
    if (!ui::CommitOpenEdits(this))
        return;
    std::vector<std::pair<std::int32_t, QString>> values;
    // Row 0 is the heading. Rows without a value are left out: field 3 with "Red" and field 5 with
    // nothing give the single pair (3, "Red"). With all values empty, SearchByFields gets no pair
    // and applies its own rule for that.
    for (int row = 1; row < Fg->Rows(); ++row)
        if (!Fg->TextMatrix(row, kFieldValue).isEmpty())
            values.emplace_back(Fg->TextMatrix(row, kFieldId).toInt(), Fg->TextMatrix(row, kFieldValue));
    try {
        fillList(SearchByFields(cn(), searchState().intNewId, values), true);
    } catch (const std::exception& e) {
        failed("(Show2 Click)", e);
    }
}

// Code box and name list describe one account, so either can be used for the look-up and both are
// then filled from the result. Each leaving with text repeats the look-up and the search, even if
// the text has not changed.
bool ProductSearchForm::Source_Validate(bool byCode)
{
    const QString text = byCode ? txtPrdSrc->text() : cmbPrdSrc->currentText();
    if (text.isEmpty()) {
        // Emptying the name also drops the code and the stored id; an empty code box changes
        // nothing.
        if (!byCode) {
            txtPrdSrc->clear();
            ui::SetTag(txtPrdSrc, QString());
        }
        return true;
    }
    SourceLookup found;
    try {
        found = FindSourceAccount(cn(), searchState().intNewId, byCode ? SourceKey::Code : SourceKey::Name, text);
    } catch (const std::exception& e) {
        failed("(Validating)", e);
        return true;
    }
    if (found.found != SourceFound::Found) {
        ui::MsgBox(byCode ? QStringLiteral("Source Code not found.") : QStringLiteral("Source Name not found."),
                   ui::vbInformation, QStringLiteral("Validation Message"));
        // An account that is no party keeps the focus; an unknown one lets it go.
        return found.found == SourceFound::NotFound;
    }
    cmbPrdSrc->setEditText(found.account.name);
    txtPrdSrc->setText(found.account.code);
    ui::SetTag(txtPrdSrc, QString::number(found.account.id));
    // By now the account is known to be valid, so a failing search is reported without holding the
    // focus.
    try {
        fillList(SearchBySource(cn(), searchState().intNewId, found.account.id), true);
    } catch (const std::exception& e) {
        failed("(ShowPrdSec)", e);
    }
    return true;
}

// Returning true swallows a key before the control sees it; everything else goes on to the base
// class, so focus events still reach the control after validation.
bool ProductSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::KeyPress && (box == txtPrdName || box == txtPrdCode)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Backspace, arrows and Enter carry no printable text and pass untested, so a pattern that
        // takes no more characters can still be corrected.
        if (!typed.isEmpty() && typed[0].isPrint() && !patternKey(box, typed))
            return true;
    } else if (event->type() == QEvent::KeyPress && (watched == txtPrdSrc || (cmbPrdSrc && watched == cmbPrdSrc)
                                                     || std::find(cmbPrd.begin(), cmbPrd.end(), watched) != cmbPrd.end())) {
        if (static_cast<QKeyEvent*>(event)->text() == QLatin1String("'"))
            return true;
    } else if (leavingControl(event) && QApplication::focusWidget() != cmdCancel) {
        // Qt has already moved the focus when FocusOut arrives, so focusWidget() names the
        // receiver. A move to Cancel skips validation; otherwise an unknown name would keep the
        // user from leaving the window.
        auto* w = static_cast<QWidget*>(watched);
        bool ok = true;
        if (box == txtPrdName || box == txtPrdCode)
            ok = txtPrd_Validate(box);
        else if (watched == txtPrdSrc)
            ok = Source_Validate(true);
        else if (cmbPrdSrc && watched == cmbPrdSrc)
            ok = Source_Validate(false);
        else
            for (int i = 0; i < kPartCount; ++i)
                if (watched == cmbPrd[size_t(i)])
                    ok = cmbPrd_Validate(i + 1);
        if (!ok)
            w->setFocus(Qt::OtherFocusReason);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace masters
