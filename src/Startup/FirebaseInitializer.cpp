/*
 * Runs the dependency check alone, with no follow-up step passed to it.
 */
#include "Startup/FirebaseInitializer.h"

#include "Startup/ServiceStartup.h"

namespace Gulpa {

void FirebaseInitializer::Start() {
    CheckServiceDependencies();
}

}  // namespace Gulpa
