#pragma once
// The entry-form settings of a company and year: per menu item of the catalogue (MenuList,
// ProdId 6) the chosen variant of its entry form (FormList) and the form's options, stored in
// the item's FormDef row (FormOpt.h has the option string's layout).
//
// FormSettingPanel is the options panel of the settings window without widgets: which option
// controls show and what they hold. The panel shown depends on the menu item's stored form
// name, or on the variant the user picks; each panel loads only its own controls, from the
// stored row of the form name it names. The save writes the option string from the item's
// own stored string, overwriting only the positions whose controls the panel shows, so a box
// left hidden never carries one menu item's choice into another's row.
//
// Catalogue and settings reads, and the save, throw db::DbError.

#include "settings/FormOpt.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// A menu item of the catalogue.
struct MenuItem {
    std::int32_t menuListId = 0;
    QString menuName;      // mnuSales1
    QString caption;       // MenuUsrName
    QString docType;
};

// A variant of an entry form.
struct FormVariant {
    std::int32_t formListId = 0;
    QString formName;      // FrmSalesPhrmI
    QString caption;       // FormUsrName
    QString description;   // FormDesc
};

// The option string and caption columns of a FormDef row ("" for none).
struct FormRowText {
    QString ext1;
    QString capQty1;
    QString capCol1;
};

// The stored row of a menu item for the company and year.
struct StoredFormDef {
    std::int32_t formDefId = 0;
    std::int32_t formListId = 0;
    QString formName;
    FormRowText text;
};

// Catalogue reads (cnDatSet).
std::vector<MenuItem> MenuItems(db::Connection& cnDatSet);
std::optional<MenuItem> MenuItemByCaption(db::Connection& cnDatSet, const QString& caption);
std::vector<FormVariant> Variants(db::Connection& cnDatSet, const QString& docType);
std::optional<FormVariant> VariantByCaption(db::Connection& cnDatSet, const QString& caption);
std::optional<FormVariant> VariantById(db::Connection& cnDatSet, std::int32_t formListId);

// Settings reads (cnSetting).
std::optional<StoredFormDef> FindFormDef(db::Connection& cnSetting, std::int32_t menuListId, std::int32_t newId,
                                         std::int32_t oldId);
// The first row (lowest FormDefId) of that form name, trimmed and in any case.
FormRowText ReadFormRow(db::Connection& cnSetting, const QString& formName, std::int32_t newId, std::int32_t oldId);
// Ext1 of the row of that variant and menu item.
QString ReadVariantExt1(db::Connection& cnSetting, std::int32_t formListId, std::int32_t menuListId,
                        std::int32_t newId, std::int32_t oldId);

// The option controls of the settings window.
enum class Opt {
    EntColOpt, DiscOpt, TaxOpt, TaxWhat,                         // lists
    FreeQty, TaxExump, MRP, AOBT, Excise, Ins, Disc2, PrdList,   // check boxes
    Pack, AddInTot, RateForAdd, DCMore, Qty2Sys, QtyBreak,
    DecRate, PackCaption, Col1,                                  // text boxes: txtDecRate, txtPack, txtCol1
    Frame2,                                                      // "Add other col options": optOth1, optOth3, optOth2
    Oth2,                                                        // optOth2 itself
    Count
};
inline constexpr int kOptCount = int(Opt::Count);

// The entries of the lists: caption and value.
using ListItems = std::vector<std::pair<QString, int>>;

class FormSettingPanel {
public:
    // The row of a form name for the company and year (ReadFormRow).
    using RowReader = std::function<FormRowText(const QString& formName)>;

    struct Control {
        bool visible = false;
        bool checked = false;   // check boxes
        QString text;           // text boxes
        ListItems items;        // lists
        int chosen = -1;        // lists: index of the chosen entry
    };

    explicit FormSettingPanel(RowReader reader);

    Control& at(Opt o) { return controls_[size_t(o)]; }
    const Control& at(Opt o) const { return controls_[size_t(o)]; }
    bool visible(Opt o) const { return at(o).visible; }
    // The value of a list's chosen entry, 0 when none.
    int listValue(Opt o) const;
    // "Add other col options": 0 optOth1, 1 optOth3, 2 optOth2, -1 none chosen.
    int oth = -1;

    // The window opening: nothing shows.
    void Open();
    // A menu item shown: hides every option, then loads the panel of its stored form name
    // ("" when the item has no stored row: no panel).
    void ShowStoredPanel(const QString& storedFormName);
    // A variant chosen by the user: its caption, its form name and, for the counter variant,
    // the option string of the row of that variant and menu item.
    void ShowVariantPanel(const QString& caption, const QString& variantFormName, const QString& counterExt1);
    // The tax position chosen in its list (a click on it).
    void TaxOptChosen();

    // The form name of the stored row of the menu item shown last.
    const QString& StoredFormName() const { return storedFormName_; }

    // What the controls hold, as the option string records it.
    FormOptChoices Choices() const;
    // The positions of the option string whose controls show.
    std::vector<int> ShownPositions() const;

private:
    void hide(std::initializer_list<Opt> opts);
    void hideAndEmpty(std::initializer_list<Opt> opts);
    void show(Opt o) { at(o).visible = true; }
    FormRowText read(const QString& formName);
    void loadTaxOpt(const QString& ext1);
    void loadTaxWhat(const QString& ext1);
    void loadEntCol(const QString& ext1, bool purchase);
    void loadDisc(const QString& ext1, const ListItems& set);
    void loadCheck(Opt o, const QString& ext1, int position);
    // Each check box from its own position in the option string.
    void loadChecks(std::initializer_list<Opt> opts, const QString& ext1);
    void loadDecRate(const QString& ext1);
    void loadPack(const FormRowText& row);
    // The decimal places of the rate, the product list and pack check boxes and the pack captions.
    void loadRatePack(const FormRowText& row);
    void loadCol1(const FormRowText& row, bool toEnd = false);
    void loadOth2();
    void pharmaPanel(const QString& formName, bool forStoredRow);

    RowReader reader_;
    std::array<Control, kOptCount> controls_;
    QString lastExt1_;
    QString storedFormName_;
};

// The settings text "Record saved" and the help box after it.
inline constexpr const char* kFormSavedText = "Record saved";
inline constexpr const char* kFormHelpTitle = "Help message";
QString FormSavedHelpText();

// Stores the variant and options of the menu item for the company and year in one
// transaction: the item's row keeps its key (a new one takes the next FormDefId). Ext1 is the
// row's own stored string with the shown positions replaced (ComposeFormExt1Over); CapQty1
// and the caption and total flag of CapCol1 are written only while their controls show.
// Returns the row's FormDefId.
std::int32_t SaveFormDef(db::Connection& cnSetting, std::int32_t newId, std::int32_t oldId, const MenuItem& item,
                         const FormVariant& variant, const FormSettingPanel& panel);

} // namespace settings
