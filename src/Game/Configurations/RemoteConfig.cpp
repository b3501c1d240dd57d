/*
 * Puts the process-wide settings back to the same literals that their in-class initialisers use,
 * so a changed default must be changed in both places.
 */
#include "Game/Configurations/RemoteConfig.h"

namespace ZarnKit::Configurations {

void RemoteConfig::Reset() {
    interstitialAdDelay = 30;
    interstitialQuickAdDelay = 30;
    ad_start_level = 1;
    ab_test_group = "local_default";
    enableAppOpen = true;
    enable_no_internet = false;
    rateus_start_level = 3;
    rateus_level_interval = 3;
}

}  // namespace ZarnKit::Configurations
