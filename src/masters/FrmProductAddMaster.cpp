/*
 * Builds the product entry window and fills it, either blank with a proposed code or from a stored
 * product. Form_Load reads the company's settings and the lists, then clears the boxes when
 * adding; TxtDisplay shows the tree's selected product, and NewProduct resets an open window for
 * the next one. The group code and settings read on the way feed GenPrdCode, so they must be
 * loaded before a code is made. Grid contents live in doc_ and appear through ShowGrids. typed_ is
 * marked once a load is complete, as the starting point for the question asked before Escape.
 */
#include "masters/FrmProductAddMaster.h"

#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "masters/FrmProductMaster.h"
#include "masters/ProductGroupStore.h"
#include "masters/ProductStore.h"
#include "masters/SmallMst.h"
#include "masters/UnitStore.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

namespace masters {

namespace {

// Boxes of the window refuse the apostrophe; some take digits, "." and "/" only.
void noApostrophe(QLineEdit* edit)
{
    // The validator has to match the whole text, so one apostrophe anywhere is refused. It is made
    // a child of the edit, which deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), edit));
}

QLineEdit* entryBox(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

QComboBox* entryCombo(QWidget* parent, const char* name, bool editable)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // Only an editable combo has a line edit; on the others lineEdit() is null, so the length
    // limit and the validator belong inside this test.
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(kPartNameLength);
        noApostrophe(c->lineEdit());
    }
    return c;
}

QLabel* entryLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

FrmProductAddMaster::FrmProductAddMaster(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmProductAddMaster"));
    setWindowTitle(QStringLiteral("Add/Edit Product Add Master"));
    resize(ui::TwipsToPixels(11370), ui::TwipsToPixels(7890));

    cboMGroup = entryCombo(this, "cboMGroup", false);
    CboGroup = entryCombo(this, "CboGroup", false);
    for (int i = 0; i < kPartCount; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        cmbPrd[size_t(i)] = entryCombo(this, ("cmbPrd" + n).constData(), true);
        // These captions are the designed ones; Combolist puts the company's own in their place if
        // it has any.
        lbl[size_t(i)] = entryLabel(this, ("lbl" + n).constData(), DesignedPartCaptions()[size_t(i)]);
    }
    txtCode = entryBox(this, "txtCode", kPrdCodeLength);
    noApostrophe(txtCode);
    txtName = entryBox(this, "txtName", kPrdNameLength);
    txtName->setReadOnly(true);
    cmbSpec = entryCombo(this, "cmbSpec", true);
    // Replaces the part-name limit that entryCombo has just set, as specifications have a length
    // of their own.
    cmbSpec->lineEdit()->setMaxLength(kPrdSpecLength);
    txtSpec = entryBox(this, "txtSpec");
    txtSpec->hide();
    CboUnit = entryCombo(this, "CboUnit", false);
    txtFactor1 = entryBox(this, "txtFactor1");
    CboUnit2 = entryCombo(this, "CboUnit2", false);
    txtFactor2 = entryBox(this, "txtFactor2");
    CboUnit3 = entryCombo(this, "CboUnit3", false);
    for (QLineEdit* f : {txtFactor1, txtFactor2})
        f->setReadOnly(true);
    CboType = entryCombo(this, "CboType", false);
    TxtRecord = entryBox(this, "TxtRecord", kPrdReorderLength);
    TxtRecord->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), TxtRecord));
    TxtTrfCls = entryBox(this, "TxtTrfCls", kPrdHeadingLength);
    noApostrophe(TxtTrfCls);
    TxtChptHd = entryBox(this, "TxtChptHd", kPrdHeadingLength);
    noApostrophe(TxtChptHd);
    ChEnbCtrl = new QCheckBox(QStringLiteral("Enable &Number Control"), this);
    ChEnbCtrl->setObjectName(QStringLiteral("ChEnbCtrl"));
    FgGdn = new ui::FlexGrid(this);
    FgGdn->setObjectName(QStringLiteral("FgGdn"));
    fgSource = new ui::FlexGrid(this);
    fgSource->setObjectName(QStringLiteral("fgSource"));
    FG = new ui::FlexGrid(this);
    FG->setObjectName(QStringLiteral("FG"));
    CmdSave = ui::NamedButton(this, "CmdSave", "&Save(F12)");
    CmdCancel = ui::NamedButton(this, "CmdCancel", "&Cancel");
    ui::SetCancelButton(this, CmdCancel);
    ui::AskBeforeEscape(this, [this] { return typed_.Typed(); });

    // Layout.
    auto* top = new QGridLayout;
    top->addWidget(entryLabel(this, nullptr, QStringLiteral("Main Group")), 0, 0);
    top->addWidget(cboMGroup, 0, 1, 1, 2);
    top->addWidget(entryLabel(this, nullptr, QStringLiteral("Sub Group")), 0, 3);
    top->addWidget(CboGroup, 0, 4, 1, 2);
    auto* parts = new QGridLayout;
    for (int i = 0; i < kPartCount; ++i) {
        parts->addWidget(lbl[size_t(i)], 0, i);
        parts->addWidget(cmbPrd[size_t(i)], 1, i);
    }
    // The boxes in rows of caption and box; "X" stands after a factor box.
    struct Cell {
        const char* caption;
        QWidget* box;
        int row, col, span;
    };
    // A caption stands in its col and the box in the column after it: Name has its caption in
    // column 2 and its box in columns 3 to 7. The box of Factor stands in column 5, so its X goes
    // to column 6 with no box. ChEnbCtrl brings its own text, so it has no caption and starts in
    // column 4 itself.
    const Cell cells[] = {
        {"Code", txtCode, 0, 0, 1},           {"Name", txtName, 0, 2, 5},
        {"Specifications", cmbSpec, 1, 0, 1}, {"Base Unit", CboUnit, 1, 2, 1},
        {"Factor", txtFactor1, 1, 4, 1},      {"X", nullptr, 1, 6, 1},
        {"Type", CboType, 2, 0, 1},           {"Second Unit", CboUnit2, 2, 2, 1},
        {"Factor", txtFactor2, 2, 4, 1},      {"X", nullptr, 2, 6, 1},
        {"Reorder Qty", TxtRecord, 3, 0, 1},  {"Third Unit", CboUnit3, 3, 2, 1},
        {"Teriff Heading No", TxtTrfCls, 4, 0, 1}, {"Chapter Heading", TxtChptHd, 4, 2, 1},
        {nullptr, ChEnbCtrl, 4, 4, 3},
    };
    auto* fields = new QGridLayout;
    for (const Cell& c : cells) {
        if (c.caption)
            fields->addWidget(entryLabel(this, nullptr, QString::fromLatin1(c.caption)), c.row, c.col);
        if (c.box)
            fields->addWidget(c.box, c.row, c.caption ? c.col + 1 : c.col, 1, c.span);
    }
    auto frame = [this](const QString& caption, QWidget* grid) {
        auto* g = new QGroupBox(caption, this);
        auto* l = new QVBoxLayout(g);
        l->addWidget(grid);
        return g;
    };
    auto* grids = new QGridLayout;
    grids->addWidget(frame(QStringLiteral("Godown wise Product min, max level"), FgGdn), 0, 0);
    grids->addWidget(frame(QStringLiteral("Extra Fields"), FG), 0, 1);
    grids->addWidget(frame(QStringLiteral("Source/Supplier Of Product :"), fgSource), 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSave);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(parts);
    layout->addLayout(fields);
    layout->addLayout(grids, 1);
    layout->addLayout(buttons);

    QList<QWidget*> order = {cboMGroup, CboGroup};
    for (QComboBox* c : cmbPrd)
        order << c;
    order << txtCode << txtName << cmbSpec << CboUnit << txtFactor1 << CboUnit2 << txtFactor2 << CboUnit3 << CboType
          << TxtRecord << TxtTrfCls << TxtChptHd << ChEnbCtrl << FgGdn << fgSource << FG << CmdSave << CmdCancel;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Controls whose leaving is validated, and the type list that takes no typing.
    for (QWidget* w : {static_cast<QWidget*>(cboMGroup), static_cast<QWidget*>(CboGroup),
                       static_cast<QWidget*>(cmbSpec), static_cast<QWidget*>(CboType), static_cast<QWidget*>(txtName)})
        w->installEventFilter(this);
    for (QComboBox* c : cmbPrd)
        c->installEventFilter(this);

    connect(CmdSave, &QPushButton::clicked, this, &FrmProductAddMaster::CmdSave_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window and fires whatever the button's state, so this test
        // keeps F12 from saving while CmdSave is disabled.
        if (CmdSave->isEnabled())
            CmdSave_Click();
    });

    SetupPrdWindow();
}

FrmProductAddMaster::~FrmProductAddMaster() = default;

lib::AppState& FrmProductAddMaster::entryState()
{
    return App::state();
}

db::Connection& FrmProductAddMaster::entryMaster()
{
    return App::state().cnMaster;
}

// No choice gives 0, and so does the blank first item of the second and third unit lists, so 0
// stands for none either way.
std::int32_t FrmProductAddMaster::comboId(const QComboBox* c)
{
    return c->currentIndex() < 0 ? 0 : std::int32_t(c->currentData().toInt());
}

// An id of 0 must not go to findData: in the second and third unit lists it would find the blank
// item at index 0 instead of leaving no choice. An id the list lacks also ends at -1, which
// findData returns for it.
void FrmProductAddMaster::chooseComboId(QComboBox* c, std::int32_t id)
{
    c->setCurrentIndex(id > 0 ? c->findData(id) : -1);
}

void FrmProductAddMaster::entryFailed(const char* step, const std::exception& e)
{
    lib::ShowNamedInfoBox(QString::fromLatin1(step), e);
}

FrmProductMaster* FrmProductAddMaster::tree() const
{
    return qobject_cast<FrmProductMaster*>(shell::FormRegistry::global().Instance(QStringLiteral("FrmProductMaster")));
}

// --- set-up ------------------------------------------------------------------------------

void FrmProductAddMaster::Form_Load()
{
    // The order of the steps matters. strCompPref_ comes first because DefaultSet and GenPrdCode
    // use it. Combolist comes before DefaultSet, which chooses a unit from the filled list, and
    // before GenPrdCode, which needs strGrpCode_.
    move(ui::TwipsToPixels(500), ui::TwipsToPixels(500));
    txtCode->setReadOnly(true);
    lib::AppState& s = entryState();
    if (FrmProductMaster* t = tree())
        blnAdd_ = t->property("blnAdd").toBool();
    try {
        strCompPref_ = lib::GetScalarOrThrow(s.cnSystem, QStringLiteral("select NewRes1 from NewMst where NewId = ?"),
                                             {s.intNewId})
                           .toString();
    } catch (const std::exception& e) {
        entryFailed("Loading", e);
    }
    Combolist();
    DefaultSet();
    Popcombo();
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAddOk", false);
    if (blnAdd_) {
        // ClearEntry takes away the unit and type that DefaultSet chose, and the code as well, so
        // these are set after it.
        ClearEntry();
        SetGroupsLocked(false);
        if (CboUnit->count() > 0)
            CboUnit->setCurrentIndex(0);
        CboType->setCurrentIndex(PrdTypeNames().indexOf(QStringLiteral("Finished")));
        GenPrdCode();
        txtCode->setText(strNewCode_);
        try {
            FillFields(ReadFieldLines(entryMaster(), s.intNewId));
        } catch (const std::exception& e) {
            entryFailed("Loading", e);
        }
    } else {
        // When editing, the groups are locked together with the code: if the company's first
        // setting is 1, neither can be changed; if it is 0 or there are no settings, both are
        // open.
        SetGroupsLocked(txtCode->isReadOnly());
    }
    lib::ApplyFormDef(this, 0);
    // Marked last, so that the defaults and the proposed code do not count as typed.
    typed_.Mark();
}

void FrmProductAddMaster::Combolist()
{
    lib::AppState& s = entryState();
    db::Connection& cn = entryMaster();
    try {
        CboType->clear();
        CboType->addItems(PrdTypeNames());
        CboType->setCurrentIndex(PrdTypeNames().indexOf(QStringLiteral("Finished")));

        cboMGroup->clear();
        for (const ProductGroup& g : ReadMainGroups(cn, s.intNewId))
            cboMGroup->addItem(g.name, g.id);
        // The groups of the tree's chosen node: a sub group, or a product's sub group.
        if (FrmProductMaster* t = tree()) {
            QTreeWidgetItem* node = t->SelectedNode();
            const QString kind = FrmProductMaster::NodeKind(node);
            // A sub group node counts as itself, and a product node stands for its parent. For
            // other nodes, or a sub group with no parent to give the main group, both ids keep the
            // values they had.
            QTreeWidgetItem* sub = kind == QLatin1String("S") ? node : kind == QLatin1String("P") ? node->parent() : nullptr;
            if (sub && sub->parent()) {
                lngPrdGrpId_ = FrmProductMaster::NodeId(sub);
                lngPrdGrpMnId_ = FrmProductMaster::NodeId(sub->parent());
            }
        }
        if (const auto sub = ReadProductGroup(cn, GroupLevel::Sub, lngPrdGrpId_))
            strGrpCode_ = sub->code;
        // The main group has to be chosen before the sub groups are read, because their list is
        // read for the id that cboMGroup now holds.
        chooseComboId(cboMGroup, lngPrdGrpMnId_);
        strMGroup_ = cboMGroup->currentText();
        CboGroup->clear();
        for (const ProductGroup& g : ReadSubGroups(cn, s.intNewId, comboId(cboMGroup)))
            CboGroup->addItem(g.name, g.id);
        chooseComboId(CboGroup, lngPrdGrpId_);
        strGroup_ = CboGroup->currentText();

        std::vector<UnitRow> units = ReadUnits(cn);
        std::stable_sort(units.begin(), units.end(), [](const UnitRow& a, const UnitRow& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        for (QComboBox* c : {CboUnit, CboUnit2, CboUnit3}) {
            c->clear();
            // The second and third unit may be left out, so their lists open with a blank item of
            // id 0; the base unit has no such item.
            if (c != CboUnit)
                c->addItem(QString(), 0);
            for (const UnitRow& u : units)
                c->addItem(u.name, u.id);
        }
        if (CboUnit->count() > 0)
            CboUnit->setCurrentIndex(0);

        QStringList accounts;
        for (const SourceAccount& a : ReadSourceAccounts(cn, s.intNewId))
            accounts << a.name;
        fgSource->SetColList(srcLines_->GridCol(SrcCol::Name), accounts, false);

        if (const auto captions = ReadPartCaptions(cn, s.intNewId))
            for (int i = 0; i < kPartCount; ++i)
                lbl[size_t(i)]->setText((*captions)[size_t(i)]);
        for (int i = 0; i < kPartCount; ++i) {
            cmbPrd[size_t(i)]->clear();
            // Names go in without ids, unlike the group and unit lists. A part's id is kept in the
            // combo's tag instead, which TxtDisplay sets and ClearEntry empties.
            for (const PartRow& p : ReadPartList(cn, s.intNewId, i + 1))
                cmbPrd[size_t(i)]->addItem(p.name);
            cmbPrd[size_t(i)]->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        entryFailed("Combolist", e);
    }
}

// Reads strCompPref_ by position: the first character is 1 for a locked code and 0 for an open
// one, the second 1 or 0 for number control on or off. \"10\" locks the code and unticks the box.
// A missing or different character leaves its control alone, so \"1\" locks the code without
// touching the box. An empty setting opens the code and unticks the box.
void FrmProductAddMaster::DefaultSet()
{
    if (strCompPref_.isEmpty()) {
        txtCode->setReadOnly(false);
        ChEnbCtrl->setChecked(false);
    } else {
        const QString lock = strCompPref_.mid(0, 1), control = strCompPref_.mid(1, 1);
        if (lock == QLatin1String("1"))
            txtCode->setReadOnly(true);
        else if (lock == QLatin1String("0"))
            txtCode->setReadOnly(false);
        if (control == QLatin1String("1"))
            ChEnbCtrl->setChecked(true);
        else if (control == QLatin1String("0"))
            ChEnbCtrl->setChecked(false);
    }
    CboType->setCurrentIndex(PrdTypeNames().indexOf(QStringLiteral("Finished")));
    if (CboUnit->count() > 0)
        CboUnit->setCurrentIndex(0);
    CboUnit2->setCurrentIndex(-1);
    CboUnit3->setCurrentIndex(-1);
}

void FrmProductAddMaster::Popcombo()
{
    lib::AppState& s = entryState();
    try {
        QStringList godowns;
        for (const SmallMstRow& g : ReadSmallMstList(SmallMstKind::Godown, entryMaster(), s.intNewId))
            godowns << g.name;
        FgGdn->SetColList(gdnLines_->GridCol(GdnCol::Name), godowns, false);
        cmbSpec->clear();
        cmbSpec->addItems(ReadPrdSpecs(entryMaster(), s.intNewId));
        cmbSpec->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        entryFailed("Popcombo", e);
    }
}

// The groups, the second and third unit, number control and the grids are not touched here, so
// NewProduct follows this with DefaultSet and resets doc_ itself.
void FrmProductAddMaster::ClearEntry()
{
    for (QLineEdit* b : {txtName, txtSpec, txtCode, TxtRecord, TxtTrfCls, TxtChptHd, txtFactor1, txtFactor2})
        b->clear();
    CboUnit->setCurrentIndex(-1);
    CboType->setCurrentIndex(-1);
    cmbSpec->setCurrentIndex(-1);
    cmbSpec->setEditText(QString());
    ui::SetTag(cmbSpec, QString());
    for (QComboBox* c : cmbPrd) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        // The tag holds the part id of the product shown before; left in place, it would stay
        // behind a blank box.
        ui::SetTag(c, QString());
    }
}

void FrmProductAddMaster::SetGroupsLocked(bool locked)
{
    cboMGroup->setEnabled(!locked);
    CboGroup->setEnabled(!locked);
}

void FrmProductAddMaster::GenPrdCode()
{
    try {
        // The namespace is spelled out because the member of the same name hides the free
        // function. The code goes to strNewCode_ and not into the box, which ClearEntry may still
        // empty; the callers put it there afterwards.
        if (const auto code = masters::GenPrdCode(entryMaster(), entryState().intNewId, strGrpCode_, strCompPref_))
            strNewCode_ = *code;
    } catch (const std::exception& e) {
        entryFailed("GenPrdCode", e);
    }
}

// Starts the next product in a window already open and keeps its groups. The tree's blnAdd is set
// along with blnAdd_, as Form_Load takes the mode from there. DefaultSet has to follow ClearEntry,
// which takes away the unit and type.
void FrmProductAddMaster::NewProduct()
{
    blnAdd_ = true;
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAdd", true);
    SetGroupsLocked(false);
    GenPrdCode();
    ClearEntry();
    DefaultSet();
    // Only the values go: the lines themselves are the company's extra fields, and the next
    // product needs them too. Sources and godowns belong to one product, so their rows are
    // dropped.
    for (PrdFieldLine& f : doc_.fields)
        f.value.clear();
    doc_.sources.clear();
    doc_.godowns.clear();
    ShowGrids();
    txtCode->setText(strNewCode_);
    intNoCtrlOld_ = 0;
    // The first part takes the focus, and is checked when it is left.
    cmbPrd[0]->setFocus();
    owed_ = cmbPrd[0];
}

// --- showing a product -------------------------------------------------------------------

void FrmProductAddMaster::TxtDisplay()
{
    lib::AppState& s = entryState();
    // From now on Tab passes over the group boxes, while a click still reaches them.
    for (QComboBox* c : {cboMGroup, CboGroup})
        c->setFocusPolicy(Qt::ClickFocus);
    if (FrmProductMaster* t = tree())
        lngPrdId = FrmProductMaster::NodeId(t->SelectedNode());
    std::optional<ProductRecord> product;
    try {
        product = ReadProduct(entryMaster(), s.intNewId, lngPrdId);
    } catch (const std::exception& e) {
        entryFailed("TxtDisplay", e);
    }
    if (!product) {
        // Reached when the product was not found or when the read failed and was reported above.
        // The boxes stay as they are, and the grids are shown from doc_ as it stands.
        ShowGrids();
        typed_.Mark();
        return;
    }
    // The factors have a try of their own, so that a database error here is reported and the rest
    // of the product is still shown.
    try {
        const ShownFactors factors = ReadShownFactors(entryMaster(), lngPrdId, product->unit1, product->unit2);
        txtFactor1->setText(factors.factor1);
        txtFactor2->setText(factors.factor2);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("DispData(). Error number = ") + QString::number(e.number())
                       + QStringLiteral(" Description = ") + e.description() + QStringLiteral(" Source = ") + e.source(),
                   ui::vbInformation, QStringLiteral("Informative message"));
    }
    try {
        // From here the record's group counts, not the one Combolist took from the tree. The sub
        // group's row gives the main group's id, which both lists below depend on.
        lngPrdGrpId_ = product->groupId;
        if (const auto sub = ReadProductGroup(entryMaster(), GroupLevel::Sub, lngPrdGrpId_)) {
            lngPrdGrpMnId_ = sub->mainId;
            strGrpCode_ = sub->code;
        }
        chooseComboId(cboMGroup, lngPrdGrpMnId_);
        strMGroup_ = cboMGroup->currentText();
        CboGroup->clear();
        for (const ProductGroup& g : ReadSubGroups(entryMaster(), s.intNewId, lngPrdGrpMnId_))
            CboGroup->addItem(g.name, g.id);
        chooseComboId(CboGroup, lngPrdGrpId_);
        strGroup_ = CboGroup->currentText();
        for (int i = 0; i < kPartCount; ++i) {
            const std::int32_t id = product->parts[size_t(i)];
            // The tag keeps the part's id and the box shows its name. An id of 0 means no part and
            // leaves the box blank without a read. The name is set as text, so it shows even if
            // the list lacks it.
            ui::SetTag(cmbPrd[size_t(i)], QString::number(id));
            QString name;
            if (id > 0)
                name = ReadPartName(entryMaster(), i + 1, id);
            cmbPrd[size_t(i)]->setCurrentIndex(-1);
            cmbPrd[size_t(i)]->setEditText(name);
        }
    } catch (const std::exception& e) {
        entryFailed("TxtDisplay", e);
    }
    chooseComboId(CboUnit, product->unit1);
    chooseComboId(CboUnit2, product->unit2);
    chooseComboId(CboUnit3, product->unit3);
    txtName->setText(product->name);
    txtSpec->setText(product->prdSpec);
    cmbSpec->setCurrentIndex(-1);
    cmbSpec->setEditText(product->prdSpec);
    txtCode->setText(product->code);
    TxtRecord->setText(product->reorder);
    TxtTrfCls->setText(product->tariff);
    TxtChptHd->setText(product->chapter);
    // Stored types count from 1 and list indexes from 0: type 1 is the first item, and a type of 0
    // gives -1, no choice.
    CboType->setCurrentIndex(product->type - 1);
    ChEnbCtrl->setChecked(product->noCtrl);
    intNoCtrlOld_ = product->noCtrl ? 1 : 0;
    // ShowGrids works from doc_, so its sources, godowns and fields are replaced before the call.
    doc_.sources = product->sources;
    doc_.godowns = product->godowns;
    doc_.fields = product->fields;
    ShowGrids();
    // A stored product leaves no part waiting to be checked, unlike NewProduct, which sets the
    // first one.
    owed_ = nullptr;
    typed_.Mark();
}

} // namespace masters
