#include "App/GulpaMain.h"

namespace Gulpa::App {

int Main(int, char**) { return 0; }

}  // namespace Gulpa::App
