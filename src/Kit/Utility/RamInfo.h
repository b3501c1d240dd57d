#pragma once
// Memory figures of the device, in MB, for the advertisement logic.
namespace ZarnKit {

class RamInfo {
public:
    RamInfo() = delete;
    // The kernel's available memory in whole MB; when it can't be read, logs "Could not get
    // Memory Info" and answers the total memory instead.
    static float GetAvailableRam();
    // The device's total memory.
    static float RamInMB();
};

}  // namespace ZarnKit
