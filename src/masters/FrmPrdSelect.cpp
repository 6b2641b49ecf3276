/*
 * Lets the user pick a product by name in a frameless window laid over a grid cell or under a
 * label, and returns the choice as a PickedName. PickProduct and PickProductTyped turn a key into
 * start text and call Pick, which seeds the hidden boxes, runs ShowPicker and reads the boxes when
 * it returns; an empty txtPrd then means nothing was chosen. Select looks the product up by name,
 * while Close and Escape clear the boxes. F2 switches to lists narrowed by group, which are
 * refilled when a group box loses the focus.
 */
#include "masters/FrmPrdSelect.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "lib/SharedListLookup.h"
#include "masters/ProductSearch.h"
#include "platform/ui/ComboList.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Form.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Tag.h"
#include "platform/ui/TypeAhead.h"
#include "shell/frame/FormRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace masters {

namespace {

// Places of the advanced layout, in twips.
constexpr int kPickerListLeft = 180;
constexpr int kPickerListTop = 1035;
constexpr int kPickerAdvancedWidth = 7110;
constexpr int kPickerAdvancedHeight = 2175;
constexpr int kPickerListWidth = 6810;

int pickerPx(int twips)
{
    return ui::TwipsToPixels(twips);
}

db::Connection& pickerMaster()
{
    return App::state().cnMaster2;
}

// The picker's error box: the step's label, the number, two blanks and the description.
void pickerFailed(const char* label, const std::exception& e)
{
    const lib::LibError err = lib::LibError::From(e);
    ui::MsgBox(QString::fromLatin1(label) + QString::number(err.number) + QStringLiteral("  ") + err.description,
               ui::vbInformation, QStringLiteral("Information Message"));
}

// Replaces a list's rows, keeping each row's id as the item's data. Qt makes the first item added
// to an empty combo current, so the index goes back to -1, which also empties the edit text. Text
// that must survive a refill has to be set after it.
void fillPicker(QComboBox* c, const std::vector<TreeNodeRow>& rows)
{
    c->clear();
    for (const TreeNodeRow& r : rows)
        c->addItem(r.name, r.id);
    c->setCurrentIndex(-1);
}

QComboBox* pickerList(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

FrmPrdSelect::FrmPrdSelect(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmPrdSelect"));
    setWindowTitle(QStringLiteral("Product Selection"));

    auto hidden = [this](const char* name) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->hide();
        return b;
    };
    txtPrd = hidden("txtPrd");
    txtPrdId = hidden("txtPrdId");
    TxtPrdCode = hidden("TxtPrdCode");
    TxtUnit1 = hidden("TxtUnit1");
    TxtUnit2 = hidden("TxtUnit2");
    TxtUnit3 = hidden("TxtUnit3");
    TxtNoCtl = hidden("TxtNoCtl");
    TxtLeft = hidden("TxtLeft");
    TxtTop = hidden("TxtTop");

    cmbPrd = pickerList(this, "cmbPrd");
    QFont bold = cmbPrd->font();
    bold.setBold(true);
    cmbPrd->setFont(bold);
    CmbPrdAdv = pickerList(this, "CmbPrdAdv");
    CmbMGroup = pickerList(this, "CmbMGroup");
    CmbGroup = pickerList(this, "CmbGroup");
    for (int i = 0; i < kPartCount; ++i) {
        cmbPrdPart[size_t(i)] = pickerList(this, ("cmbPrd" + QByteArray::number(i + 1)).constData());
        cmbPrdPart[size_t(i)]->hide();
    }
    lblMnGr = new QLabel(QStringLiteral("Main Group"), this);
    lblMnGr->setObjectName(QStringLiteral("lblMnGr"));
    lblSubGr = new QLabel(QStringLiteral("Sub Group"), this);
    lblSubGr->setObjectName(QStringLiteral("lblSubGr"));
    LblPrd = new QLabel(QStringLiteral("Product"), this);
    LblPrd->setObjectName(QStringLiteral("LblPrd"));
    CmdF2 = ui::NamedButton(this, "CmdF2", "F2 - &Addvance");
    CmdSelect = ui::NamedButton(this, "CmdSelect", "&Select");
    CmdClose = ui::NamedButton(this, "CmdClose", "&Close");
    ui::SetCancelButton(this, CmdClose);

    // Fixed places: the normal layout shows the product list alone at the top left corner.
    cmbPrd->setGeometry(0, 0, pickerPx(kPickerListWidth), cmbPrd->sizeHint().height());
    // The two group boxes share the product list's width with 12 pixels between them. If the list
    // is 454 pixels wide and starts at 12, half is 221: the second box starts at 12 + 221 + 12 =
    // 245 and ends at 466, flush with the list.
    const int half = (pickerPx(kPickerListWidth) - 12) / 2;
    lblMnGr->setGeometry(pickerPx(kPickerListLeft), 4, half, 16);
    CmbMGroup->setGeometry(pickerPx(kPickerListLeft), 20, half, CmbMGroup->sizeHint().height());
    lblSubGr->setGeometry(pickerPx(kPickerListLeft) + half + 12, 4, half, 16);
    CmbGroup->setGeometry(pickerPx(kPickerListLeft) + half + 12, 20, half, CmbGroup->sizeHint().height());
    LblPrd->setGeometry(pickerPx(kPickerListLeft), pickerPx(kPickerListTop) - 17, half, 16);
    CmbPrdAdv->setGeometry(pickerPx(kPickerListLeft), pickerPx(kPickerListTop), pickerPx(kPickerListWidth), CmbPrdAdv->sizeHint().height());
    const int buttonTop = pickerPx(kPickerListTop) + CmbPrdAdv->sizeHint().height() + 8;
    CmdF2->setGeometry(pickerPx(kPickerListLeft), buttonTop, 130, 26);
    CmdSelect->setGeometry(pickerPx(kPickerListLeft) + 150, buttonTop, 100, 26);
    CmdClose->setGeometry(pickerPx(kPickerListLeft) + 260, buttonTop, 100, 26);

    for (QComboBox* c : {cmbPrd, CmbPrdAdv}) {
        ui::SetTag(c, QString::fromLatin1(ui::kNoEnter));
        // The product box is a search box: what is typed goes into it, and the list follows.
        ui::ListFollowsTyping(c);
    }
    for (QComboBox* c : {cmbPrd, CmbPrdAdv, CmbMGroup, CmbGroup})
        c->installEventFilter(this);
    // Escape in the dropped list is Escape in the picker: Close (the list's keys come to it or,
    // through its focus proxy, to the box).
    for (QComboBox* c : {cmbPrd, CmbPrdAdv}) {
        c->completer()->popup()->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }

    connect(CmdF2, &QPushButton::clicked, this, &FrmPrdSelect::CmdF2_Click);
    connect(CmdSelect, &QPushButton::clicked, this, &FrmPrdSelect::CmdSelect_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmPrdSelect::CmdClose_Click);
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &FrmPrdSelect::CmdF2_Click);
}

// With \"ABC\" in the cell, Space (32) gives \"ABC\", Backspace (8) gives \"AB\" and the key p
// (112) gives \"P\". For an empty cell Backspace asks for left(-1), which returns the whole
// string, here still empty.
QString FrmPrdSelect::StartText(int keyAscii, const QString& cellText)
{
    if (keyAscii == 32)
        return cellText;
    if (keyAscii == 8)
        return cellText.left(cellText.size() - 1);
    return QString(QChar(char16_t(keyAscii))).toUpper();
}

void FrmPrdSelect::Form_Load()
{
    FillSelLists();
}

// The stamp is taken before the lists are read, so a product saved during the reading makes the
// next stamp differ and ShowPicker fills them again. Taken afterwards, it could cover a product
// the lists lack. CmbGroup and CmbPrdAdv are left out because their rows depend on the group
// chosen.
void FrmPrdSelect::FillSelLists()
{
    try {
        db::Connection& cn = pickerMaster();
        listStamp_ = lib::ProductListStamp(cn, App::state().intNewId);
        fillPicker(CmbMGroup, PickerMainGroups(cn));
        std::vector<TreeNodeRow> products = PickerProducts(cn);
        // The product list keeps its names in alphabetical order.
        std::stable_sort(products.begin(), products.end(), [](const TreeNodeRow& a, const TreeNodeRow& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        fillPicker(cmbPrd, products);
        for (int i = 0; i < kPartCount; ++i) {
            std::vector<TreeNodeRow> parts;
            for (const PartRow& p : ReadPartList(cn, App::state().intNewId, i + 1))
                parts.push_back({p.id, p.name});
            fillPicker(cmbPrdPart[size_t(i)], parts);
        }
    } catch (const std::exception& e) {
        pickerFailed("Combo Add ", e);
    }
}

void FrmPrdSelect::ShowPicker()
{
    // A product made since the lists were filled (by the opening stock's import, on another
    // computer) is listed and found like any other.
    try {
        // The lists are refilled only when the stamp has changed, and before Form_Activate,
        // because filling cmbPrd wipes the text that Form_Activate puts there. If the stamp cannot
        // be read, the picker still opens with the lists it has.
        if (lib::ProductListStamp(pickerMaster(), App::state().intNewId) != listStamp_)
            FillSelLists();
    } catch (const std::exception& e) {
        pickerFailed("Combo Add ", e);
    }
    Form_Activate();
    ui::ExecModal(*this);
}

// Resets the window for one showing. The place is in screen coordinates because the picker is a
// window of its own: the grid's current cell if there is a grid, else the lower edge of
// lblPrdName, whose width the product box takes on. With neither, it opens at 0, 0.
void FrmPrdSelect::Form_Activate()
{
    QPoint at;
    if (fgMe) {
        at = fgMe->viewport()->mapToGlobal(fgMe->CellRect().topLeft());
    } else if (QWidget* label = frmMe ? frmMe->findChild<QWidget*>(QStringLiteral("lblPrdName")) : nullptr) {
        at = label->mapToGlobal(QPoint(0, label->height()));
        cmbPrd->resize(label->width(), cmbPrd->height());
    }
    move(at);
    TxtLeft->setText(QString::number(at.x()));
    TxtTop->setText(QString::number(at.y()));
    mainId_ = 0;
    subId_ = 0;
    // ClearSel empties cmbPrd but leaves txtPrd alone, so the start text goes into the box after
    // it. ShowNormal comes last since it fixes the window to the box's final size.
    ClearSel();
    cmbPrd->setEditText(txtPrd->text());
    ShowNormal();
}

void FrmPrdSelect::ClearSel()
{
    for (QComboBox* c : {CmbGroup, CmbMGroup, cmbPrd})
        c->setCurrentIndex(-1);
    for (QComboBox* c : cmbPrdPart)
        c->setCurrentIndex(-1);
    for (QLineEdit* b : {txtPrdId, TxtUnit1, TxtUnit2, TxtUnit3, TxtNoCtl})
        b->setText(QStringLiteral("0"));
}

// The window shrinks to the product box. The buttons are not hidden; they lie below its lower
// edge, and F2 goes on working through the shortcut. The caption and advanced_ must change
// together: CmdF2_Click decides by the caption, visibleList by the flag.
void FrmPrdSelect::ShowNormal()
{
    for (QWidget* w : std::initializer_list<QWidget*>{CmbPrdAdv, lblMnGr, lblSubGr, LblPrd, CmbMGroup, CmbGroup})
        w->hide();
    cmbPrd->move(0, 0);
    setFixedSize(cmbPrd->size());
    cmbPrd->show();
    cmbPrd->setFocus();
    CmdF2->setText(QStringLiteral("F2 - &Addvance"));
    advanced_ = false;
}

void FrmPrdSelect::ShowAdvance()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblMnGr, lblSubGr, LblPrd, CmbMGroup, CmbGroup})
        w->show();
    cmbPrd->hide();
    CmbPrdAdv->move(pickerPx(kPickerListLeft), pickerPx(kPickerListTop));
    CmbPrdAdv->show();
    setFixedSize(pickerPx(kPickerAdvancedWidth), pickerPx(kPickerAdvancedHeight));
    advanced_ = true;
    CmbMGroup->setFocus();
    CmdF2->setText(QStringLiteral("F2 - Norm&al"));
}

void FrmPrdSelect::CmdF2_Click()
{
    // The button's caption is the switch and is compared with its ampersand, so a change of
    // wording has to be made here, in the constructor, in ShowNormal and in ShowAdvance alike.
    if (CmdF2->text() == QLatin1String("F2 - &Addvance"))
        ShowAdvance();
    else if (CmdF2->text() == QLatin1String("F2 - Norm&al"))
        ShowNormal();
}

// The two product lists take turns in one place of the advanced layout: CmbPrdAdv for the products
// of a group, cmbPrd with the full list when no group is chosen.
void FrmPrdSelect::ShowAdvancedList(bool advancedList)
{
    QComboBox* shown = advancedList ? CmbPrdAdv : cmbPrd;
    QComboBox* other = advancedList ? cmbPrd : CmbPrdAdv;
    other->hide();
    shown->move(pickerPx(kPickerListLeft), pickerPx(kPickerListTop));
    shown->show();
}

// Runs when the main group box loses the focus. A name that is found gives an id of at least 1:
// the sub groups are reloaded and, with no sub group chosen, the list shows the main group's
// products. With neither group it goes back to the full list.
void FrmPrdSelect::CmbMGroup_Validate()
{
    try {
        db::Connection& cn = pickerMaster();
        const QString name = CmbMGroup->currentText();
        mainId_ = FindMainGroupId(cn, name);
        if (mainId_ >= 1)
            fillPicker(CmbGroup, PickerSubGroups(cn, mainId_));
        if (mainId_ >= 1 && subId_ <= 0) {
            fillPicker(CmbPrdAdv, PickerProductsOfMain(cn, name));
            ShowAdvancedList(true);
        }
        if (mainId_ <= 0 && subId_ <= 0)
            ShowAdvancedList(false);
    } catch (const std::exception& e) {
        pickerFailed("Validating ", e);
    }
}

// Narrows by both ids. With main group 4 and sub group 9 the list holds the products of 9; with 4
// and no sub group it falls back to those of 4; with neither, the full list returns.
void FrmPrdSelect::CmbGroup_Validate()
{
    try {
        db::Connection& cn = pickerMaster();
        subId_ = FindSubGroupId(cn, CmbGroup->currentText());
        if (mainId_ >= 1 && subId_ >= 1) {
            fillPicker(CmbPrdAdv, PickerProductsOfSub(cn, subId_));
            ShowAdvancedList(true);
        }
        if (mainId_ <= 0 && subId_ <= 0)
            ShowAdvancedList(false);
        if (subId_ <= 0 && mainId_ >= 1) {
            fillPicker(CmbPrdAdv, PickerProductsOfMain(cn, CmbMGroup->currentText()));
            ShowAdvancedList(true);
        }
    } catch (const std::exception& e) {
        pickerFailed("Validating ", e);
    }
}

// isVisibleTo asks whether a box would show if the picker itself did, so the answer also holds
// before the window is up. The flag alone is not enough, since the advanced layout shows cmbPrd
// too when no group is chosen.
QComboBox* FrmPrdSelect::visibleList() const
{
    if (!advanced_ || cmbPrd->isVisibleTo(this))
        return cmbPrd;
    return CmbPrdAdv->isVisibleTo(this) ? CmbPrdAdv : nullptr;
}

void FrmPrdSelect::CmdSelect_Click()
{
    QComboBox* shown = visibleList();
    if (shown) {
        // Both searches below ignore case. With \"PARACETAMOL 500\" in the list, \"para\" matches
        // no whole name and becomes \"PARACETAMOL 500\". A blank text is kept out, because every
        // item begins with an empty string.
        QString text = shown->currentText();
        // The search box finds: a text that names no product takes the first product of the
        // list that begins with it, the one the list shows for it.
        if (const int found = shown->findText(text.trimmed(), Qt::MatchStartsWith);
            found >= 0 && !text.trimmed().isEmpty() &&
            shown->findText(text.trimmed(), Qt::MatchFixedString) < 0) {
            text = shown->itemText(found);
            shown->setEditText(text);
        }
        txtPrd->setText(text);
        std::int32_t id = 0;
        try {
            // A text that names no product gives 0: the message appears and the window stays open,
            // since the return skips accept(). An empty text goes on to accept() with txtPrd
            // empty, which Pick reads as no choice.
            id = FindProductId(pickerMaster(), App::state().intNewId, text);
            if (id == 0 && !text.isEmpty()) {
                ui::MsgBox(QStringLiteral("The following product not found in master.\n") + text, ui::vbInformation,
                           QStringLiteral("Informative message"));
                shown->setFocus();
                return;
            }
            if (id != 0) {
                if (const auto product = ReadPickedProduct(pickerMaster(), id)) {
                    txtPrdId->setText(QString::number(id));
                    TxtUnit1->setText(QString::number(product->unit1));
                    TxtPrdCode->setText(product->code);
                    TxtNoCtl->setText(product->noCtrl);
                    for (int i = 0; i < kPartCount; ++i)
                        lib::SelCboItem(cmbPrdPart[size_t(i)], product->parts[size_t(i)], QString());
                }
            }
        } catch (const std::exception& e) {
            pickerFailed("Select Click ", e);
        }
    }
    // fgMe is dropped here and in CmdClose_Click, so a later caller that sets no grid is placed by
    // its label and not over an earlier caller's cell. Clearing dropPending_ makes a drop still
    // queued do nothing.
    fgMe = nullptr;
    dropPending_ = false;
    accept();
}

void FrmPrdSelect::CmdClose_Click()
{
    dropPending_ = false;
    ClearSel();
    txtPrd->clear();
    cmbPrd->setEditText(QString());
    CmbPrdAdv->setEditText(QString());
    fgMe = nullptr;
    // The base class is named because this class's reject() calls CmdClose_Click; a plain reject()
    // would recurse without end.
    QDialog::reject();
}

void FrmPrdSelect::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible)
        return;
    for (QComboBox* c : {cmbPrd, CmbPrdAdv})
        if (QLineEdit* box = c->lineEdit(); box && c->isVisibleTo(this)) {
            box->deselect();
            box->end(false);
        }
    // The picker is its list: it shows the products for the text typed so far as it comes up
    // (once it has the keyboard: under a window manager that may come later).
    dropPending_ = true;
    QMetaObject::invokeMethod(this, [this] { DropPendingList(); }, Qt::QueuedConnection);
}

// Queued after showing and after each activation. The first call that passes every test clears the
// flag, so the list drops once per showing; a call that comes before the window is active leaves
// the flag set for the next activation.
void FrmPrdSelect::DropPendingList()
{
    QComboBox* list = visibleList();
    if (!dropPending_ || !list || !isVisible() || !isActiveWindow() || list->count() == 0 || focusWidget() != list)
        return;
    dropPending_ = false;
    ui::DropList(list);
}

bool FrmPrdSelect::event(QEvent* e)
{
    const bool done = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, [this] { DropPendingList(); }, Qt::QueuedConnection);
    return done;
}

// QDialog sends Escape and the closing of the window here, so both clear the hand-over boxes as
// the Close button does.
void FrmPrdSelect::reject()
{
    CmdClose_Click();
}

bool FrmPrdSelect::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (keyEvent && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        for (QComboBox* c : {cmbPrd, CmbPrdAdv})
            if (watched == c->completer()->popup() || watched == c->lineEdit()) {
                // Accepting the ShortcutOverride claims Escape for this box, so that it arrives as
                // a KeyPress and not as a shortcut. Only the KeyPress closes, which keeps one
                // stroke from closing twice.
                event->accept();
                if (event->type() == QEvent::KeyPress) {
                    c->completer()->popup()->hide();
                    CmdClose_Click();
                }
                return true;
            }
    }
    if (event->type() == QEvent::KeyPress && (watched == cmbPrd || watched == CmbPrdAdv)) {
        auto* combo = static_cast<QComboBox*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmdSelect_Click();
            return true;
        }
        // An arrow in the box drops the list for the letters typed (the first product that
        // begins with them highlighted), never a step along the whole list.
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && !combo->completer()->popup()->isVisible()) {
            ui::DropList(combo);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == CmbPrdAdv) {
        // Entering the advanced list puts the start text into it. Focus coming back from a popup
        // is no entry: seeding then would overwrite what was just typed or chosen.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            CmbPrdAdv->setEditText(txtPrd->text());
    } else if (event->type() == QEvent::FocusOut && (watched == CmbMGroup || watched == CmbGroup)) {
        // Opening a drop-down or switching to another window also takes the focus, though the user
        // has not left the group box, so neither counts as a reason to validate.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            if (watched == CmbMGroup)
                CmbMGroup_Validate();
            else
                CmbGroup_Validate();
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The picker seeded with the start text, laid over the caller, shown and read back; the keys
// typed ahead of it (rest) reach its box once it is up.
PickedName Pick(QWidget* caller, ui::FlexGrid* grid, const QString& start, const ui::TypeAhead* rest)
{
    auto* picker =
        qobject_cast<FrmPrdSelect*>(shell::FormRegistry::global().Load(QStringLiteral("FrmPrdSelect")));
    if (!picker)
        return {};
    picker->txtPrd->setText(start);
    picker->frmMe = caller;
    picker->fgMe = grid;
    // The keys have to be posted before ShowPicker, which does not return until the picker is
    // closed.
    if (rest)
        rest->PostRest();
    picker->ShowPicker();
    PickedName picked;
    picked.name = picker->txtPrd->text();
    if (!picked.name.isEmpty()) {
        picked.id = picker->txtPrdId->text().toInt();
        picked.code = picker->TxtPrdCode->text();
        picked.unit1 = picker->TxtUnit1->text().toInt();
        picked.noCtrl = picker->TxtNoCtl->text();
    }
    return picked;
}

} // namespace

PickedName PickProduct(QWidget* caller, ui::FlexGrid* grid, int keyAscii, const QString& cellText)
{
    if (keyAscii != 0 && !ui::OpensPicker(keyAscii))
        return {};
    return Pick(caller, grid, FrmPrdSelect::StartText(keyAscii, cellText), nullptr);
}

void PickProductTyped(QWidget* caller, ui::FlexGrid* grid, int keyAscii, const QString& cellText,
                      std::function<void(const PickedName&)> done)
{
    if (keyAscii != 0 && !ui::OpensPicker(keyAscii))
        return;
    // Set up at once, before the timer fires, so that letters typed in between are kept for the
    // picker.
    QPointer<ui::TypeAhead> ahead = new ui::TypeAhead(caller);
    const QString start = FrmPrdSelect::StartText(keyAscii, cellText);
    QPointer<QWidget> window = caller;
    // With caller as the timer's context, the lambda does not run if the window is destroyed
    // first. The QPointers cover a window destroyed while the picker is open: window turns null
    // and done is not called.
    QTimer::singleShot(0, caller, [window, grid, start, ahead, done = std::move(done)] {
        // The window takes its keys again; those typed meanwhile go to the picker: the
        // characters into its box, the keys after them (Enter, Escape, ...) once it is up.
        ahead->Stop();
        const PickedName picked = Pick(window, grid, ahead->Text(start), ahead);
        delete ahead.data();
        if (window)
            done(picked);
    });
}

} // namespace masters
