#pragma once
// Settings of the running application.
namespace Engine {

class Application {
public:
    // Frames per second the loop aims for; -1 (the default) means the platform's default, 60.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

}  // namespace Engine
