/*
 * Supplies the remote keys as one ordered list and passes on the scrambling key held by the
 * database manager.
 */
#include "Game/Configurations/RemoteConfigKey.h"

#include <array>

#include "Kit/Database/DatabaseManager.h"

namespace ZarnKit::Configurations {

std::span<const std::string_view> RemoteConfigKey::All() {
    // The array is static, so the returned span outlives the call. The size is written out: a
    // longer list does not compile, while a shorter one would end in empty keys.
    static constexpr std::array<std::string_view, 30> keys = {
        metadata_path, ab_testing_group, ad_start,      streak_level,      ad_delay,
        puzzle_level,  booster_tut,      merge_anim,    new_lvl_comp,      mult_lvl_num,
        spcl_itm_lvl,  rate_level,       new_prop_pck,  show_collection,   less_ui,
        enable_admob,  enable_notif,     special_cube,  snap_persp,        snap_ortho,
        tray_up,       show_timer,       req_internet,  mid_level_ad,      qck_tiers,
        qck_ad_delay,  qck_ad_tiers,     enable_crates, enable_prop_crate, enable_panda};
    return keys;
}

int RemoteConfigKey::EncyptionStringKey() {
    return Database::DatabaseManager::EncyptionStringKey();
}

}  // namespace ZarnKit::Configurations
