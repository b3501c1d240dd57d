#pragma once
// The remote configuration keys (each constant's name is its value), and the scrambling key of
// the scrambled store.
#include <span>
#include <string_view>

namespace ZarnKit::Configurations {

class RemoteConfigKey {
public:
    RemoteConfigKey() = delete;

    static constexpr std::string_view metadata_path = "metadata_path";
    static constexpr std::string_view ab_testing_group = "ab_testing_group";
    static constexpr std::string_view ad_start = "ad_start";
    static constexpr std::string_view streak_level = "streak_level";
    static constexpr std::string_view ad_delay = "ad_delay";
    static constexpr std::string_view puzzle_level = "puzzle_level";
    static constexpr std::string_view booster_tut = "booster_tut";
    static constexpr std::string_view merge_anim = "merge_anim";
    static constexpr std::string_view new_lvl_comp = "new_lvl_comp";
    static constexpr std::string_view mult_lvl_num = "mult_lvl_num";
    static constexpr std::string_view spcl_itm_lvl = "spcl_itm_lvl";
    static constexpr std::string_view rate_level = "rate_level";
    static constexpr std::string_view new_prop_pck = "new_prop_pck";
    static constexpr std::string_view show_collection = "show_collection";
    static constexpr std::string_view less_ui = "less_ui";
    static constexpr std::string_view enable_admob = "enable_admob";
    static constexpr std::string_view enable_notif = "enable_notif";
    static constexpr std::string_view special_cube = "special_cube";
    static constexpr std::string_view snap_persp = "snap_persp";
    static constexpr std::string_view snap_ortho = "snap_ortho";
    static constexpr std::string_view tray_up = "tray_up";
    static constexpr std::string_view show_timer = "show_timer";
    static constexpr std::string_view req_internet = "req_internet";
    static constexpr std::string_view mid_level_ad = "mid_level_ad";
    static constexpr std::string_view qck_tiers = "qck_tiers";
    static constexpr std::string_view qck_ad_delay = "qck_ad_delay";
    static constexpr std::string_view qck_ad_tiers = "qck_ad_tiers";
    static constexpr std::string_view enable_crates = "enable_crates";
    static constexpr std::string_view enable_prop_crate = "enable_prop_crate";
    static constexpr std::string_view enable_panda = "enable_panda";

    // Every key above, in this order.
    static std::span<const std::string_view> All();

    // The 32-bit scrambling key of the scrambled store: the one the store itself uses (the
    // setting "EncyptionStringKey", else its built-in key), so that the two can never differ.
    static int EncyptionStringKey();
};

}  // namespace ZarnKit::Configurations
