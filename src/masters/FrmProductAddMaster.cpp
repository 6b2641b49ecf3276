#include "masters/FrmProductAddMaster.h"

#include "lib/AppState.h"
#include "lib/ApplyFormDef.h"
#include "lib/LibErrors.h"
#include "lib/LibFun01.h"
#include "lib/QAUtil01.h"
#include "lib/Result.h"
#include "masters/FieldValueGrid.h"
#include "masters/FrmProductMaster.h"
#include "masters/ProductFieldStore.h"
#include "masters/ProductGroupStore.h"
#include "masters/ProductStore.h"
#include "masters/SmallMst.h"
#include "masters/UnitStore.h"
#include "platform/db/Value.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "shell/frame/FormRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

const QString kSourceDateFormat = QStringLiteral("dd/MMM/yyyy");

lib::AppState& entryState()
{
    return App::state();
}

db::Connection& entryMaster()
{
    return App::state().cnMaster;
}

// Boxes of the window refuse the apostrophe; some take digits, "." and "/" only.
void noApostrophe(QLineEdit* edit)
{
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

std::int32_t comboId(const QComboBox* c)
{
    return c->currentIndex() < 0 ? 0 : std::int32_t(c->currentData().toInt());
}

void chooseComboId(QComboBox* c, std::int32_t id)
{
    c->setCurrentIndex(id > 0 ? c->findData(id) : -1);
}

// A failed read or step: the named box, and the window goes on.
void entryFailed(const char* step, const std::exception& e)
{
    lib::ShowNamedInfoBox(QString::fromLatin1(step), e);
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
        lbl[size_t(i)] = entryLabel(this, ("lbl" + n).constData(), DesignedPartCaptions()[size_t(i)]);
    }
    txtCode = entryBox(this, "txtCode", kPrdCodeLength);
    noApostrophe(txtCode);
    txtName = entryBox(this, "txtName", kPrdNameLength);
    txtName->setReadOnly(true);
    cmbSpec = entryCombo(this, "cmbSpec", true);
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
        if (CmdSave->isEnabled())
            CmdSave_Click();
    });

    SetupPrdWindow();
}

FrmProductAddMaster::~FrmProductAddMaster() = default;

FrmProductMaster* FrmProductAddMaster::tree() const
{
    return qobject_cast<FrmProductMaster*>(shell::FormRegistry::global().Instance(QStringLiteral("FrmProductMaster")));
}

// --- set-up ------------------------------------------------------------------------------

void FrmProductAddMaster::SetupPrdWindow()
{
    // Godown levels: serial, godown name, minimum, maximum, godown id.
    auto level = [](GdnCol id, const char* caption, QString PrdGodownLine::*field) {
        ui::GridColumn<PrdGodownLine, GdnCol> c{id, QString::fromLatin1(caption), 75, ui::ColKind::Number,
                                                [field](const PrdGodownLine& l) { return l.*field; },
                                                [field](PrdGodownLine& l, const QString& t) { l.*field = t; }};
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    ui::GridColumn<PrdGodownLine, GdnCol> godown = ui::TextColumn(GdnCol::Name, QStringLiteral("Godown Name"), 150,
                                                                  &PrdGodownLine::gdnName, ui::ColKind::List);
    godown.limitToList = false;
    gdnLines_ = std::make_unique<ui::LineBinding<PrdGodownLine, GdnCol>>(
        FgGdn, doc_.godowns,
        std::vector<ui::GridColumn<PrdGodownLine, GdnCol>>{
            godown, level(GdnCol::Min, "Min Value", &PrdGodownLine::minLevel),
            level(GdnCol::Max, "Max Value", &PrdGodownLine::maxLevel),
            ui::ShownColumn<PrdGodownLine>(GdnCol::Id, QStringLiteral("GdnId"), 0,
                                           [](const PrdGodownLine& l) {
                                               return l.gdnId > 0 ? QString::number(l.gdnId) : QString();
                                           })});
    gdnLines_->Layout();
    FgGdn->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    FgGdn->SetColWidth(0, 36);
    FgGdn->SetEnterMove(ui::EnterMove::NextRow);
    FgGdn->SetValidator([this](int row, int col, QString& text) { return GodownCell(row, col, text); });
    gdnLines_->OnEdited([this](size_t line, GdnCol col) {
        PrdGodownLine& l = doc_.godowns[line];
        if (col != GdnCol::Name)
            return;
        if (l.gdnName.trimmed().isEmpty()) {
            // An emptied godown takes its line out.
            doc_.godowns.erase(doc_.godowns.begin() + std::ptrdiff_t(line));
            gdnLines_->Show();
            return;
        }
        l.gdnId = pendingGdnId_;
    });
    connect(FgGdn, &ui::FlexGrid::EditorKeyPress, this, [this](int& key) {
        if (FgGdn->Col() != gdnLines_->GridCol(GdnCol::Name) && key >= 32 && (key < 46 || key > 57))
            key = 0;
    });

    // Sources: serial, date, account code, account name, supplier code, account id.
    ui::GridColumn<PrdSourceLine, SrcCol> date{SrcCol::Date, QStringLiteral("Date"), 110, ui::ColKind::Date,
                                               [](const PrdSourceLine& l) { return l.date.toString(kSourceDateFormat); },
                                               [](PrdSourceLine& l, const QString& t) {
                                                   l.date = QDate::fromString(t, kSourceDateFormat);
                                               }};
    ui::GridColumn<PrdSourceLine, SrcCol> account =
        ui::TextColumn(SrcCol::Name, QStringLiteral("Account Name"), 230, &PrdSourceLine::actName, ui::ColKind::List);
    account.limitToList = false;
    srcLines_ = std::make_unique<ui::LineBinding<PrdSourceLine, SrcCol>>(
        fgSource, doc_.sources,
        std::vector<ui::GridColumn<PrdSourceLine, SrcCol>>{
            date, ui::TextColumn(SrcCol::Code, QStringLiteral("ActCode"), 80, &PrdSourceLine::actCode), account,
            ui::TextColumn(SrcCol::Suppl, QStringLiteral("Supplier Code"), 110, &PrdSourceLine::supplCode),
            ui::ShownColumn<PrdSourceLine>(SrcCol::Id, QStringLiteral("ActId"), 0, [](const PrdSourceLine& l) {
                return l.actId > 0 ? QString::number(l.actId) : QString();
            })});
    srcLines_->Layout();
    fgSource->SetTextMatrix(0, 0, QStringLiteral("Sr."));
    fgSource->SetColWidth(0, 36);
    fgSource->SetDateFormat(kSourceDateFormat);
    fgSource->SetValidator([this](int row, int col, QString& text) { return SourceCell(row, col, text); });
    srcLines_->OnEdited([this](size_t line, SrcCol col) {
        if ((col == SrcCol::Code || col == SrcCol::Name) && pendingAccount_) {
            PrdSourceLine& l = doc_.sources[line];
            l.actId = pendingAccount_->id;
            l.actCode = pendingAccount_->code;
            l.actName = pendingAccount_->name;
        }
        pendingAccount_.reset();
    });
    connect(fgSource, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        // The account and supplier columns of a line without a date take nothing.
        if ((key != 8 && key < 32) || fgSource->Col() == srcLines_->GridCol(SrcCol::Date))
            return;
        const auto line = srcLines_->LineAt(fgSource->Row());
        if (!line || !doc_.sources[*line].date.isValid()) {
            key = 0;
            ui::MsgBox(QStringLiteral("Please enter the date."), ui::vbInformation, QStringLiteral("Validation message"));
        }
    });
    connect(fgSource, &ui::FlexGrid::KeyDown, this, [this](int& key, Qt::KeyboardModifiers) {
        // Delete on a line's date empties it, which takes the line out.
        if (key != Qt::Key_Delete || fgSource->Col() != srcLines_->GridCol(SrcCol::Date))
            return;
        if (const auto line = srcLines_->LineAt(fgSource->Row())) {
            key = 0;
            doc_.sources.erase(doc_.sources.begin() + std::ptrdiff_t(*line));
            movingRow_ = true;
            srcLines_->Show();
            movingRow_ = false;
            lastSourceRow_ = fgSource->Row();
        }
    });
    connect(fgSource, &ui::FlexGrid::RowColChange, this, &FrmProductAddMaster::SourceRowLeft);

    // Extra fields: serial, field name, value, field id, kind.
    SetupFieldGrid(FG, ui::ColKind::List, 150, 150);
    FG->SetColList(kFieldValue, {}, false);
    FG->SetValidator([this](int row, int col, QString& text) { return FieldCell(row, col, text); });
    connect(FG, &ui::FlexGrid::CellEdited, this, [this](int row, int col, const QString&, const QString& text) {
        if (col == kFieldValue && row >= 1 && size_t(row) <= doc_.fields.size())
            doc_.fields[size_t(row - 1)].value = text;
    });
    FieldValueKeys(
        FG, kFieldValue,
        [this](int row) { return row >= 1 && size_t(row) <= doc_.fields.size() ? doc_.fields[size_t(row - 1)].kind : QString(); },
        [this](int row) {
            if (row < 1 || size_t(row) > doc_.fields.size())
                return;
            try {
                FG->SetColList(kFieldValue, ReadFieldValues(entryMaster(), doc_.fields[size_t(row - 1)].fieldId), false);
            } catch (const std::exception& e) {
                entryFailed("FGValName", e);
            }
        });
    ShowGrids();
}

void FrmProductAddMaster::ShowGrids()
{
    movingRow_ = true;
    gdnLines_->Show();
    srcLines_->Show();
    FillFields(doc_.fields);
    movingRow_ = false;
    lastSourceRow_ = fgSource->Row();
}

void FrmProductAddMaster::FillFields(const std::vector<PrdFieldLine>& fields)
{
    doc_.fields = fields;
    ShowFieldLines(FG, fields);
}

void FrmProductAddMaster::Form_Load()
{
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
        SetGroupsLocked(txtCode->isReadOnly());
    }
    lib::ApplyFormDef(this, 0);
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
            QTreeWidgetItem* sub = kind == QLatin1String("S") ? node : kind == QLatin1String("P") ? node->parent() : nullptr;
            if (sub && sub->parent()) {
                lngPrdGrpId_ = FrmProductMaster::NodeId(sub);
                lngPrdGrpMnId_ = FrmProductMaster::NodeId(sub->parent());
            }
        }
        if (const auto sub = ReadProductGroup(cn, GroupLevel::Sub, lngPrdGrpId_))
            strGrpCode_ = sub->code;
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
            for (const PartRow& p : ReadPartList(cn, s.intNewId, i + 1))
                cmbPrd[size_t(i)]->addItem(p.name);
            cmbPrd[size_t(i)]->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        entryFailed("Combolist", e);
    }
}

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
        auto rs = entryMaster().OpenRecordset(
            QStringLiteral("select distinct PrdSpec from PrdMst where NewId = ? order by PrdSpec"), {s.intNewId});
        for (; !rs.EOF_(); rs.MoveNext())
            cmbSpec->addItem(rs[0].toString());
        cmbSpec->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        entryFailed("Popcombo", e);
    }
}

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
        if (const auto code = masters::GenPrdCode(entryMaster(), entryState().intNewId, strGrpCode_, strCompPref_))
            strNewCode_ = *code;
    } catch (const std::exception& e) {
        entryFailed("GenPrdCode", e);
    }
}

void FrmProductAddMaster::NewProduct()
{
    blnAdd_ = true;
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAdd", true);
    SetGroupsLocked(false);
    GenPrdCode();
    ClearEntry();
    DefaultSet();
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
        ShowGrids();
        return;
    }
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
            ui::SetTag(cmbPrd[size_t(i)], QString::number(id));
            QString name;
            if (id > 0)
                name = lib::GetScalarOrThrow(entryMaster(),
                                             QStringLiteral("select PrdName%1 from PrdMst%1 where PrdId%1 = ?").arg(i + 1),
                                             {id})
                           .toString();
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
    CboType->setCurrentIndex(product->type - 1);
    ChEnbCtrl->setChecked(product->noCtrl);
    intNoCtrlOld_ = product->noCtrl ? 1 : 0;
    doc_.sources = product->sources;
    doc_.godowns = product->godowns;
    doc_.fields = product->fields;
    ShowGrids();
    owed_ = nullptr;
}

// --- validation of controls --------------------------------------------------------------

bool FrmProductAddMaster::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (w == txtName) {
            // The name box takes the group lists out of the Tab order; either list puts them back.
            for (QComboBox* c : {cboMGroup, CboGroup})
                c->setFocusPolicy(Qt::ClickFocus);
        } else if (w == cboMGroup || w == CboGroup) {
            for (QComboBox* c : {cboMGroup, CboGroup})
                c->setFocusPolicy(Qt::StrongFocus);
        }
        if (w != txtName && w != CboType)
            owed_ = w;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || owed_ != w)
            break;
        // Cancel closes without the check; Save runs it itself first. Focus taken by another
        // window (the conversion window after a save, a box) is not a leave either.
        QWidget* next = QApplication::focusWidget();
        if (next == CmdCancel || next == CmdSave || !next || next->window() != w->window())
            break;
        Validate(w);
        break;
    }
    case QEvent::KeyPress:
        if (w == CboType && !static_cast<QKeyEvent*>(event)->text().isEmpty()
            && static_cast<QKeyEvent*>(event)->text()[0].isPrint())
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmProductAddMaster::Validate(QWidget* control)
{
    bool ok = true;
    if (control == cboMGroup)
        ok = cboMGroup_Validate();
    else if (control == CboGroup)
        ok = CboGroup_Validate();
    else if (control == cmbSpec)
        cmbSpec_Validate();
    else
        for (int i = 0; i < kPartCount; ++i)
            if (control == cmbPrd[size_t(i)])
                ok = cmbPrd_Validate(i + 1);
    if (ok) {
        if (owed_ == control)
            owed_ = nullptr;
    } else {
        control->setFocus(Qt::OtherFocusReason);
    }
    return ok;
}

bool FrmProductAddMaster::CompleteValidation()
{
    return !owed_ || Validate(owed_);
}

bool FrmProductAddMaster::cmbPrd_Validate(int part)
{
    QComboBox* c = cmbPrd[size_t(part - 1)];
    const QString caption = lbl[size_t(part - 1)]->text();
    bool ok = true;
    QString text = c->currentText();
    try {
        if (text.trimmed().isEmpty()) {
            ui::SetTag(c, QString());
            if (part == 1) {
                ui::MsgBox(QStringLiteral("Enter ") + caption + QStringLiteral(" of the product."), ui::vbInformation,
                           QStringLiteral("Validation Message"));
                ok = false;
            }
        } else {
            if (part == 1) {
                text = text.toUpper();
                c->setEditText(text);
            }
            if (const auto found = FindPart(entryMaster(), entryState().intNewId, part, text)) {
                c->setEditText(found->name);
                ui::SetTag(c, QString::number(found->id));
            } else if (ui::MsgBox(caption + QStringLiteral(" not found in the master.\nDo you want to add new one?"),
                                  ui::vbYesNo + ui::vbQuestion)
                       == ui::vbYes) {
                const QString name = text.left(kPartNameLength);
                const lib::Result<PartSaved> saved = SavePart(entryMaster(), entryState().intNewId, part, 0, name);
                if (saved) {
                    ui::SetTag(c, QString::number(saved->id));
                    c->addItem(name);
                    c->setCurrentIndex(-1);
                    c->setEditText(name);
                } else {
                    lib::ShowRefusal(saved.refusal());
                    ok = false;
                }
            } else {
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                ui::SetTag(c, QString());
                ok = part != 1;
            }
        }
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    ComposeName();
    return ok;
}

void FrmProductAddMaster::ComposeName()
{
    QString name = cmbPrd[0]->currentText();
    for (int i = 1; i < kPartCount; ++i)
        if (!cmbPrd[size_t(i)]->currentText().isEmpty())
            name += QLatin1Char('-') + cmbPrd[size_t(i)]->currentText();
    txtName->setText(name);
}

bool FrmProductAddMaster::cboMGroup_Validate()
{
    try {
        if (cboMGroup->currentText() != strMGroup_) {
            strMGroup_ = cboMGroup->currentText();
            CboGroup->clear();
            for (const ProductGroup& g : ReadSubGroups(entryMaster(), entryState().intNewId, comboId(cboMGroup)))
                CboGroup->addItem(g.name, g.id);
            if (CboGroup->count() == 0) {
                ui::MsgBox(QStringLiteral("There are no SubGroups under this group."), ui::vbInformation,
                           QStringLiteral("Validation Message"));
                return false;
            }
            CboGroup->setCurrentIndex(0);
        }
        ProposeCode();
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

bool FrmProductAddMaster::CboGroup_Validate()
{
    try {
        if (CboGroup->currentText() != strGroup_) {
            strGroup_ = CboGroup->currentText();
            ProposeCode();
        }
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

void FrmProductAddMaster::ProposeCode()
{
    lngPrdGrpId_ = comboId(CboGroup);
    strGrpCode_ = lib::GetScalarOrThrow(entryMaster(), QStringLiteral("select PrdGrpCode from PrdGrpMst where PrdGrpId = ?"),
                                        {lngPrdGrpId_})
                      .toString();
    GenPrdCode();
    txtCode->setText(strNewCode_);
}

void FrmProductAddMaster::cmbSpec_Validate()
{
    txtSpec->setText(cmbSpec->currentText());
}

// --- grids -------------------------------------------------------------------------------

bool FrmProductAddMaster::GodownCell(int row, int col, QString& text)
{
    const auto id = gdnLines_->ColAt(col);
    if (!id)
        return true;
    if (*id == GdnCol::Min || *id == GdnCol::Max) {
        // An empty box leaves the cell as it was.
        text = text.isEmpty() ? FgGdn->TextMatrix(row, col) : lib::FmtAmt(db::Val(text));
        return true;
    }
    if (*id != GdnCol::Name || text.trimmed().isEmpty())
        return true;
    try {
        pendingGdnId_ = FindGodownId(entryMaster(), entryState().intNewId, text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
        return false;
    }
    if (pendingGdnId_ == 0) {
        ui::MsgBox(QStringLiteral("The following Godowm not found in master.\n") + text, ui::vbInformation,
                   QStringLiteral("Informative message"));
        return false;
    }
    return true;
}

bool FrmProductAddMaster::SourceCell(int row, int col, QString& text)
{
    const auto id = srcLines_->ColAt(col);
    pendingAccount_.reset();
    if (!id || (*id != SrcCol::Code && *id != SrcCol::Name))
        return true;
    if (text.trimmed().isEmpty()) {
        if (*id == SrcCol::Code)
            text = fgSource->TextMatrix(row, col);   // nothing looked up; on to the name
        else
            pendingAccount_ = SourceAccount{};       // the account is taken off the line
        return true;
    }
    SourceLookup found;
    try {
        found = FindSourceAccount(entryMaster(), entryState().intNewId, *id == SrcCol::Code ? SourceKey::Code : SourceKey::Name,
                                  text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
        return false;
    }
    if (found.found != SourceFound::Found) {
        const bool noCode = *id == SrcCol::Code && found.found == SourceFound::NotFound;
        ui::MsgBox(noCode ? QStringLiteral("Account Code not found.") : QStringLiteral("Account Name not found."),
                   ui::vbInformation, QStringLiteral("Validation Message"));
        return false;
    }
    pendingAccount_ = found.account;
    text = *id == SrcCol::Code ? found.account.code : found.account.name;
    return true;
}

bool FrmProductAddMaster::FieldCell(int row, int col, QString& text)
{
    if (col != kFieldValue || row < 1 || size_t(row) > doc_.fields.size())
        return true;
    const PrdFieldLine& field = doc_.fields[size_t(row - 1)];
    if (const lib::Result<> check = CheckFieldValue(field.kind, text); !check) {
        lib::ShowRefusal(check.refusal());
        return false;
    }
    if (text.isEmpty())
        return true;
    try {
        if (!FieldValueKnown(entryMaster(), field.fieldId, text)
            && ui::MsgBox(QStringLiteral("Value for field not found.\nDo you want add new one?"),
                          ui::vbYesNo + ui::vbQuestion)
                   == ui::vbYes)
            AddFieldValue(entryMaster(), field.fieldId, text);
    } catch (const std::exception& e) {
        entryFailed("Validating", e);
    }
    return true;
}

void FrmProductAddMaster::SourceRowLeft()
{
    const int now = fgSource->Row();
    if (movingRow_ || now == lastSourceRow_) {
        lastSourceRow_ = now;
        return;
    }
    const auto line = srcLines_->LineAt(lastSourceRow_);
    if (line && doc_.sources[*line].date.isValid() && doc_.sources[*line].actId == 0) {
        // A dated line needs its account before the user leaves it.
        ui::MsgBox(QStringLiteral("Enter Account Name."), ui::vbInformation, QStringLiteral("Validation message"));
        movingRow_ = true;
        fgSource->SetRowCol(lastSourceRow_, fgSource->Col());
        movingRow_ = false;
        return;
    }
    lastSourceRow_ = now;
}

// --- saving ------------------------------------------------------------------------------

ProductRecord FrmProductAddMaster::Record() const
{
    ProductRecord p = doc_;
    p.id = blnAdd_ ? 0 : lngPrdId;
    p.groupId = comboId(CboGroup);
    p.name = txtName->text();
    p.code = txtCode->text();
    p.prdSpec = txtSpec->text();
    p.type = CboType->currentIndex() + 1;
    p.unit1 = comboId(CboUnit);
    p.unit2 = comboId(CboUnit2);
    p.unit3 = comboId(CboUnit3);
    p.reorder = TxtRecord->text();
    p.tariff = TxtTrfCls->text();
    p.chapter = TxtChptHd->text();
    p.noCtrl = ChEnbCtrl->isChecked();
    for (int i = 0; i < kPartCount; ++i)
        p.parts[size_t(i)] = std::int32_t(db::Val(ui::Tag(cmbPrd[size_t(i)])));
    return p;
}

void FrmProductAddMaster::CmdSave_Click()
{
    // As a click does, Save first finishes with the control being left and the open cell.
    if (!CompleteValidation() || !ui::CommitOpenEdits(this))
        return;
    lib::AppState& s = entryState();
    const ProductRecord product = Record();
    try {
        if (const lib::Result<> first = FormValidating(entryMaster(), s.intNewId, product); !first) {
            lib::ShowRefusal(this, first.refusal());
            return;
        }
    } catch (const std::exception& e) {
        entryFailed("FormValidating", e);
        return;
    }
    if (SaveProduct())
        shell::FormRegistry::global().Open(
            shell::OpenRequest(QStringLiteral("FrmUnitCnv"), shell::OpenMode::Modal).member("lngPrdIdPub", lngPrdId));
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAddOk", true);
    // The product picker reads its lists afresh.
    shell::FormRegistry& forms = shell::FormRegistry::global();
    if (forms.Instance(QStringLiteral("FrmPrdSelect"))) {
        forms.Unload(QStringLiteral("FrmPrdSelect"));
        forms.Load(QStringLiteral("FrmPrdSelect"));
    }
}

bool FrmProductAddMaster::SaveProduct()
{
    lib::AppState& s = entryState();
    ProductRecord product = Record();
    if (!blnAdd_) {
        int warnings = 0;
        try {
            warnings = NoCtrlWarnings(s.cnYear, s.intNewId, s.intOldId, product.id, intNoCtrlOld_ == 1, product.noCtrl);
        } catch (const std::exception& e) {
            entryFailed("Validating", e);
        }
        for (int i = 0; i < warnings; ++i)
            ui::MsgBox(QString::fromLatin1(kNoCtrlWarning), ui::vbCritical, QString::fromLatin1(kNoCtrlWarningTitle));
    }
    if (const lib::Result<int> rules = CheckSaveRules(product); !rules) {
        ShowRuleRefusal(rules);
        return false;
    }
    const lib::Result<std::int32_t> saved = masters::SaveProduct(entryMaster(), s.intNewId, s.intLocId, s.intUserId, product);
    if (!saved) {
        // Nothing was written; what the user typed stays for another try.
        lib::ShowRefusal(this, saved.refusal());
        return false;
    }
    lngPrdId = saved.value();
    if (FrmProductMaster* t = tree())
        t->setProperty("blnAddOk", true);
    ReloadSharedLists();
    if (blnAdd_)
        lib::AddPrdToCbos(lngPrdId, txtName->text());
    NewProduct();
    return true;
}

void FrmProductAddMaster::ShowRuleRefusal(const lib::Result<int>& result)
{
    const lib::Refusal& r = result.refusal();
    ui::FlexGrid* grid = findChild<ui::FlexGrid*>(r.focus);
    if (!grid) {
        lib::ShowRefusal(this, r);
        return;
    }
    // A refused grid line: the box, then the grid on that line.
    lib::ShowRefusal(r);
    movingRow_ = true;
    grid->SetRowCol(grid->FixedRows() + result.value(), grid == FG ? int(kFieldValue) : grid->Col());
    movingRow_ = false;
    lastSourceRow_ = fgSource->Row();
    grid->setFocus();
}

} // namespace masters
