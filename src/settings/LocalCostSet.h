#pragma once
// The per-computer default godown and cost centre (LclCostSet of the company settings file):
// one row per company and computer name, the name compared trimmed and in any case. The
// entry forms find the row of the computer they run on:
//
//   if (auto row = settings::FindLclCostSet(s.cnSetting, s.intNewId, sys::ComputerName()))
//       gdnId = row->gdnId;
//
// The window frmLclCostSet edits one row at a time through these functions. Reads and the
// save throw db::DbError.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace settings {

// Longest computer name kept.
inline constexpr int kCompNameLength = 100;

struct LclCostSetting {
    std::int32_t id = 0;         // LclCostSetId
    QString compName;            // as typed when saved
    std::int32_t gdnId = 0;      // 0: none chosen
    std::int32_t costId = 0;
};

// An entry of the godown and cost-centre lists: the id and the name ("" for none).
struct MasterItem {
    std::int32_t id = 0;
    QString name;
};

// Every godown (cost centre) of the master file, of any company, by id.
std::vector<MasterItem> GodownItems(db::Connection& cnMaster);
std::vector<MasterItem> CostItems(db::Connection& cnMaster);

// The company's godown (cost centre) of that name, trimmed and in any case; 0 when none.
std::int32_t GodownIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name);
// The same among the godowns of one location.
std::int32_t GodownIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name, std::int32_t locId);
std::int32_t CostIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name);
// The same among the cost centres of one location.
std::int32_t CostIdByName(db::Connection& cnMaster, std::int32_t newId, const QString& name, std::int32_t locId);

// The row of the company and computer name (trimmed, any case); nullopt when none.
std::optional<LclCostSetting> FindLclCostSet(db::Connection& cnSetting, std::int32_t newId, const QString& compName);

// Stores the computer's godown and cost centre in one transaction: the row of that name
// (trimmed, any case) keeps its key and takes the name as typed (cut to kCompNameLength);
// without one a row is added under the next key. Returns the row's key.
std::int32_t SaveLclCostSet(db::Connection& cnSetting, std::int32_t newId, const QString& compName,
                            std::int32_t gdnId, std::int32_t costId);

} // namespace settings
