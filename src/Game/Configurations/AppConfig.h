#pragma once
// Per-platform identifiers of the advertisement and attribution services (configuration asset
// "Assets/AppConfigs"). Empty in a new asset; nothing in the game reads them.
#include <string>

namespace ZarnKit::Configurations {

struct AppConfig {
    std::string AdSdkKey;
    std::string AndroidBannerId;
    std::string AndroidInterstitialId;
    std::string AndroidRewardedId;
    std::string AndroidAppOpenId;
    std::string IosBannerId;
    std::string IosInterstitialId;
    std::string IosRewardedId;
    std::string IosAppOpenId;
    std::string AttributionDevKey;
    std::string IosAppStoreId;
};

}  // namespace ZarnKit::Configurations
