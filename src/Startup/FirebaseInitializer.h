#pragma once
// Start-up component: on its first frame the remote-configuration service checks its
// dependencies; when they are available, uncaught errors are reported as fatal (see
// ServiceStartup.h). No public operations.
#include "Engine/Core/Component.h"

namespace Gulpa {

class FirebaseInitializer : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Gulpa
