#pragma once
// The registry of the configuration assets. LoadConfigs fills each field, in declaration order,
// with the asset "Assets/" + the field's name from the built-in resources. Each asset is loaded
// once per run and shared: a value written into it at run time stays visible to every later
// reader, also after the registry is filled again. A missing or unreadable asset is a start-up
// error naming it; its field then holds an asset with the new-asset defaults, so that readers
// never meet an empty entry.
#include <memory>
#include <string_view>

#include "Game/Configurations/AppConfig.h"
#include "Game/Configurations/GulpaGameConfig.h"
#include "Game/Configurations/RemoteAppConfig.h"
#include "Game/Configurations/ViewConfig.h"

namespace ZarnKit::Configurations {

class Configs {
public:
    Configs() = delete;

    static inline std::shared_ptr<AppConfig> AppConfigs;
    static inline std::shared_ptr<GulpaGameConfig> GulpaGameConfigs;
    static inline std::shared_ptr<RemoteAppConfig> RemoteAppConfigs;
    static inline std::shared_ptr<ViewConfig> ViewConfigs;

    static void LoadConfigs();

    // Readers of the asset formats, for the loader and for tests; faults are logged with the
    // file and JSON path and the field keeps its default.
    static AppConfig ReadAppConfig(std::string_view resourcePath);
    static GulpaGameConfig ReadGulpaGameConfig(std::string_view resourcePath);
    static RemoteAppConfig ReadRemoteAppConfig(std::string_view resourcePath);
    static ViewConfig ReadViewConfig(std::string_view resourcePath);

    // Empties the registry and forgets the loaded assets (tests).
    static void Reset();
};

}  // namespace ZarnKit::Configurations
