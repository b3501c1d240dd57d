#pragma once
// Small types shared by the ad-mediation and ad-network stand-ins.
#include <string>
#include <string_view>

namespace Platform {

enum class AdKind { Banner, MRec, Interstitial, Rewarded, AppOpen };
constexpr int kAdKindCount = 5;
// "Banner", "MRec", "Interstitial", "Rewarded", "AppOpen".
std::string_view AdKindName(AdKind kind);

struct AdError {
    int Code = 0;
    std::string Message;  // never carries an identifier
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

enum class ViewPosition { Top, Centered, Bottom };

}  // namespace Platform
