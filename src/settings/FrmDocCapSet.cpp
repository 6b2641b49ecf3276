/*
 * Builds a small form that edits four footer captions per document type, and moves them between
 * the text boxes and the settings database. Form_Load fills the document list and selects its
 * first entry, and that index change makes ShowCaptions read the captions. The chosen entry's item
 * data is the document id for both reading and saving, together with the current intNewId.
 * Database errors end in an information box, so they do not leave ShowCaptions or SaveCaptions.
 */
#include "settings/FrmDocCapSet.h"

#include "lib/AppState.h"
#include "lib/LibErrors.h"
#include "lib/QAUtil01.h"
#include "platform/ui/MsgBox.h"
#include "settings/FooterCaptions.h"
#include "shell/EntryBoxes.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace settings {

FrmDocCapSet::FrmDocCapSet(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("FrmDocCapSet"));
    SetCaption(QStringLiteral("Set Caption for Document Footer Part"));
    resize(ui::TwipsToPixels(4995), ui::TwipsToPixels(3000));

    CboDoc = new QComboBox(this);
    CboDoc->setObjectName(QStringLiteral("CboDoc"));
    auto* lblDoc = new QLabel(QStringLiteral("Select Document"), this);
    lblDoc->setBuddy(CboDoc);

    auto* fields = new QFrame(this);
    fields->setObjectName(QStringLiteral("fraFields"));
    fields->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(fields);
    // The names and the member addresses run in parallel, so both arrays must keep the same order.
    // The labels count from 1 while the members count from 2: i = 0 creates TxtFld2 under "Field
    // Caption 1 :".
    const char* names[] = {"TxtFld2", "TxtFld3", "TxtFld4", "TxtFld5"};
    QLineEdit** targets[] = {&TxtFld2, &TxtFld3, &TxtFld4, &TxtFld5};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(fields);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setMaxLength(kFooterCaptionLength);
        shell::RefuseApostrophe(box);
        *targets[i] = box;
        auto* label = new QLabel(QStringLiteral("Field Caption %1 :").arg(i + 1), fields);
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
    }
    CmdOk = ui::NamedButton(this, "CmdOk", "&Ok");
    CmdClose = ui::NamedButton(this, "CmdClose", "C&lose");

    auto* top = new QHBoxLayout;
    top->addWidget(lblDoc);
    top->addWidget(CboDoc, 1);
    auto* buttons = ui::ButtonRow({CmdOk, CmdClose});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fields);
    layout->addLayout(buttons);

    connect(CboDoc, &QComboBox::currentIndexChanged, this, &FrmDocCapSet::ShowCaptions);
    // Runs the same load as an index change, so stored captions replace whatever the boxes hold at
    // that moment.
    shell::ValidateOnLeave(CboDoc, [this] {
        ShowCaptions();
        return true;
    });
    connect(CmdOk, &QPushButton::clicked, this, &FrmDocCapSet::SaveCaptions);
    connect(CmdClose, &QPushButton::clicked, this, &FrmDocCapSet::CmdClose_Click);
    SetCancelButton(CmdClose);
}

void FrmDocCapSet::Form_Load()
{
    // Later calls do nothing, which keeps the user's chosen document and typed captions from being
    // reset.
    if (loaded_)
        return;
    loaded_ = true;
    MoveFrame(2500, 2000);
    FillCapDocList();
    CboDoc->setCurrentIndex(0);
}

void FrmDocCapSet::FillCapDocList()
{
    // Qt selects the first item added to an empty combo box. Blocking signals keeps that from
    // triggering a read, and going back to -1 lets setCurrentIndex(0) in Form_Load count as a real
    // change and fire ShowCaptions.
    const QSignalBlocker quiet(CboDoc);
    CboDoc->clear();
    for (const auto& [name, docId] : kCapDocs)
        lib::AddCboItem(CboDoc, QString::fromLatin1(name), docId);
    CboDoc->setCurrentIndex(-1);
}

void FrmDocCapSet::ShowCaptions()
{
    if (CboDoc->currentIndex() < 0)
        return;
    lib::AppState& s = App::state();
    // Filled before any box is touched, so a failed read leaves all four boxes as they were.
    FooterCaptions caps;
    if (auto err = lib::Attempt([&] { caps = ReadFooterCaptions(s.cnSetting, s.intNewId, CboDoc->currentData().toInt()); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Loading"), *err);
        return;
    }
    for (int i = 0; i < 4; ++i)
        boxes()[size_t(i)]->setText(caps[size_t(i)]);
}

bool FrmDocCapSet::SaveCaptions()
{
    if (CboDoc->currentIndex() < 0)
        return false;
    FooterCaptions caps;
    for (int i = 0; i < 4; ++i)
        caps[size_t(i)] = boxes()[size_t(i)]->text();
    lib::AppState& s = App::state();
    if (auto err = lib::Attempt([&] { SaveFooterCaptions(s.cnSetting, s.intNewId, CboDoc->currentData().toInt(), caps); })) {
        lib::ShowNamedInfoBox(QStringLiteral("Saving"), *err);
        return false;
    }
    // Reached only when the save raised no error; with no document chosen the method returns false
    // silently.
    ui::MsgBox(QStringLiteral("Setting Saved."), ui::vbInformation);
    return true;
}

void FrmDocCapSet::CmdClose_Click()
{
    Unload();
}

} // namespace settings
