#pragma once
// The company preferences: the preference string NewMst.NewRes1 of the system database, the
// company's text printer and print folder (PrintSet) and the fixed heading lines per document
// type (RptHead) of the company settings file.
//
// The preference string holds one option per character, read by position (pref::k...); a
// position past the end reads as "" and, where a number is wanted, as 0:
//
//   const QString res1 = lib::GetScalar(cn, "Select NewRes1 from NewMst where NewId = ?", {id}).toString();
//   if (settings::OptChar(res1, settings::pref::kSalesRateSystem) == "9") ...
//
// The preferences window is a thin layer over CompanyPrefs (its choices), ApplyPrefString
// (showing a stored string), ComposePrefString (the string it stores), CheckPreferences (the
// checks of its save) and CompanyPrefsStore (loading and the one-transaction save).

#include "lib/LibErrors.h"
#include "lib/PrintCaptions.h"
#include "lib/Result.h"
#include "settings/OptString.h"

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// Positions of the company preference string (1 = first character).
namespace pref {
inline constexpr int kPrdCodeLocked = 1;     // "1" product code box locked, "0" the code may be typed
inline constexpr int kNoCtrlDefault = 2;     // "1" a new product gets number control (batch and expiry)
inline constexpr int kPurRateUpdate = 3;     // "1" the purchase updates purchase rate and product source
inline constexpr int kRoundStep = 4;         // "0" no rounding; "1".."6" 5, 10, 20, 25, 50 paise, 1 rupee
inline constexpr int kRoundStyle = 5;        // "1" full, "2" half, "0" with rounding off
inline constexpr int kLabelCodeScheme = 6;   // retail label-code scheme of the purchase
inline constexpr int kNoDupInOpStk = 7;      // "1" refuses a product twice in the opening stock
inline constexpr int kNegStock = 8;          // negative-stock option
inline constexpr int kCompType = 10;         // "1" super stockist, "2" stockist, "3" retail shop
inline constexpr int kNonCtrlRate = 11;      // "2" master rate for products without number control
inline constexpr int kPrdCodeScheme = 12;    // "1" 7-digit code, "3" 8-digit code, "2" no code
inline constexpr int kSalesRateSystem = 18;  // "9" general rate, "A" party rate, else from purchase
inline constexpr int kGenRateUpdate = 23;    // "1" the sales save records the general rate
inline constexpr int kPartyRateUpdate = 24;  // "1" the sales and purchase saves record party rates
inline constexpr int kVatTaxableMode = 25;   // taxable-value mode of the VAT reports
inline constexpr int kPrintMode = 35;        // "0" text, "1" graphics to printer, "2" preview, "3" ask
inline constexpr int kMaxLength = 50;
} // namespace pref

// Items of the rounding lists: caption and value.
inline constexpr std::array<std::pair<const char*, int>, 6> kRoundSteps{{
    {"5 Paise", 1}, {"10 Paise", 2}, {"20 Paise", 3}, {"25 Paise", 4}, {"50 Paise", 5}, {"1 Rupee", 6}}};
inline constexpr std::array<std::pair<const char*, int>, 2> kRoundStyles{{{"Full Rounding", 1}, {"Half Rounding", 2}}};

// What the preferences window lets the user choose.
struct CompanyPrefs {
    bool prdCodeEditable = false;   // ChPrdCode
    bool noCtrlDefault = false;     // ChEnbNoCtrl
    bool purRateUpdate = false;     // ChkPurRate
    int roundStep = 0;              // ChRound with CboRound: 0 rounding off, else 1..6
    int roundStyle = 0;             // CboRndStyle: 1 full, 2 half, 0 none chosen
    bool dupPrdAllowed = false;     // ChDupPrd
    bool masterRate = false;        // OptMstRate chosen (false: OptPurRate)
    QString prdCodeScheme;          // "1" optPrdCode7, "3" optPrdCode8, "2" optPrdCodeNo, "" none
    QString salesRateSystem;        // "9" optRateSys7, "A" optRateSys8, "0" optFromPur, "" none
    bool partyRateUpdate = false;   // chkUpRatePrty
    QString printMode;              // "0" optPrnTxt, "1" optPrnWP, "2" optPrnWS, "3" optPrnUsual, "" none

    bool operator==(const CompanyPrefs&) const = default;
};

// Shows a stored preference string in the choices. A group whose character names none of its
// options keeps its choice (position 11 excepted: anything but "1" chooses the master rate;
// position 18 excepted: anything but "9" and "A" chooses the rate from the purchase, which is
// what the sales invoice then does);
// a rounding step other than 1 to 6 turns rounding off, and a style other than 1 or 2 leaves
// the style unchosen.
void ApplyPrefString(const QString& res1, CompanyPrefs& prefs);

// The string the preferences window stores: 35 characters (34 when no printing mode is
// chosen), every position it does not show written "0" and position 10 (the company type)
// taken from the stored string ("0" when it has none). Nothing is kept past position 35.
QString ComposePrefString(const CompanyPrefs& prefs, const QString& storedRes1);

// The text printer and the folder for text print files.
struct PrintSettings {
    QString printName;   // an installed printer's device name or "LPT1"
    QString locFldr;     // "" = the program folder

    bool operator==(const PrintSettings&) const = default;
};

// The five heading lines of a document type.
using Headings = lib::Headings;
inline constexpr int kHeadingMaxLength = 100;

// Title of the preference window's boxes.
inline constexpr const char* kPrefBoxTitle = "Message";

inline constexpr const char* kSelectPrinterText = "Select Printer Nmae";
inline constexpr const char* kRoundingStyleText = "Please select the method of rounding.";
inline constexpr const char* kPrinterSpacesText =
    "Printer Name contains spaces. \nSelect another printer OR Change name of printer using printer properties.";

// The checks of the save, in order: a printer is chosen; with rounding on, a style is chosen;
// the printer name holds no blank; a folder typed that does not exist is created (one level).
// A folder that cannot be created stops the save. A refusal's box is critical, titled
// kPrefBoxTitle, and its focus the control concerned (CboPrinter, CboRndStyle, TxtFldr).
lib::Result<> CheckPreferences(const CompanyPrefs& prefs, const PrintSettings& print);

// "<description> <number> <source>" of a failed read or save of the preferences.
QString PrefErrorText(const lib::LibError& e);

// Where text print files go for a stored folder: the folder, or the program folder when blank.
QString TextPrintFolder(const QString& locFldr);

// Document types of the heading list (DocIdDef of the catalogue): id and name, in table order.
std::vector<std::pair<int, QString>> DocumentTypes(db::Connection& cnDatSet);

// Loads and saves one company's preferences. Reads throw db::DbError.
class CompanyPrefsStore {
public:
    // cnSystem: the system database; cnSetting: the company's settings file.
    CompanyPrefsStore(db::Connection& cnSystem, db::Connection& cnSetting, std::int32_t newId);

    // The stored preference string ("" for Null); nullopt when the company has no row.
    std::optional<QString> PrefString();
    // The company's printer row; nullopt when it has none. Null columns read as "".
    std::optional<PrintSettings> PrintSet();
    // The heading lines of a document type; five empty lines when it has no row.
    Headings RptHead(int docId);

    // Why a save is refused.
    enum class Refused { None, NoCompany, Busy, Failed };

    // Stores the preference string, the printer row and the heading lines of the given
    // document types in one transaction over both files: everything is written or nothing.
    // Returns the preference string stored. Refused with nothing stored: NoCompany for a
    // company without a NewMst row; Busy when another computer holds the files ("Someone else
    // on network is working on same data. ..."); Failed for another database error, which the
    // refusal keeps. After the commit the text print folder (strTxtPath) follows the saved
    // folder.
    lib::Result<QString> Save(const CompanyPrefs& prefs, const PrintSettings& print,
                              const std::map<int, Headings>& headings = {});

private:
    db::Connection& cnSystem_;
    db::Connection& cnSetting_;
    std::int32_t newId_;
};

} // namespace settings
