// The scrambled store's reads over the in-memory preference store: the input, taken as UTF-16
// units, is put as the stored (already scrambled) value of a few keys, which are then read in
// every type. Then the store's own round trips, which must give back what was written: the
// scrambler applied twice, and numbers and texts made from the input written and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "Engine/Prefs/MemoryPreferenceStore.h"
#include "Engine/Prefs/Preferences.h"
#include "Engine/Prefs/Utf16.h"
#include "Engine/Text/Culture.h"
#include "FuzzSupport.h"
#include "Kit/Database/DatabaseManager.h"
#include "Kit/Utility/Utility.h"

namespace {

using ZarnKit::Database::DatabaseManager;

constexpr const char* kKeys[] = {"Coins", "LevelIndex", "SoundOn", "PlayerName"};

std::u16string AsUtf16(const std::uint8_t* data, std::size_t size) {
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    return units;
}

template <class T>
T Read(const std::uint8_t* data, std::size_t size) {
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

// A round trip that gives back something else is a fault of the store: stop with a report.
void Expect(bool holds) {
    if (!holds)
        __builtin_trap();
}

template <class T>
bool SameNumber(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void ReadEveryType(const std::u16string& stored) {
    for (const char* key : kKeys) {
        Engine::Preferences::SetString(DatabaseManager::StoredKey(key), stored);
        DatabaseManager::GetInt(key, 7);
        DatabaseManager::GetFloat(key, 7.f);
        DatabaseManager::GetDouble(key, 7.0);
        DatabaseManager::GetString(key, "fallback");
        DatabaseManager::GetBool(key, true);
    }
}

void CheckRoundTrips(const std::uint8_t* data, std::size_t size, const std::u16string& units) {
    const int key = DatabaseManager::EncyptionStringKey();
    Expect(ZarnKit::Utility::Encrypt(ZarnKit::Utility::Encrypt(units, key), key) == units);

    DatabaseManager::SetInt("Number", Read<int>(data, size));
    Expect(DatabaseManager::GetInt("Number", 0) == Read<int>(data, size));
    DatabaseManager::SetFloat("Number", Read<float>(data, size));
    Expect(SameNumber(DatabaseManager::GetFloat("Number", 0.f), Read<float>(data, size)));
    DatabaseManager::SetDouble("Number", Read<double>(data, size));
    Expect(SameNumber(DatabaseManager::GetDouble("Number", 0.0), Read<double>(data, size)));

    // Text comes back as written once it is well-formed (the store's UTF-8 form of it).
    const std::string text =
        Engine::Utf16ToUtf8(Engine::Utf8ToUtf16(GulpaFuzz::AsText(data, size)));
    DatabaseManager::SetString("Text", text);
    Expect(DatabaseManager::GetString("Text", "") == text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GulpaFuzz::QuietLog();
    Engine::Preferences::Use(std::make_unique<Engine::MemoryPreferenceStore>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the culture numbers are written in, as devices differ.
    Engine::Culture::SetCurrent((data[0] & 1) ? Engine::Culture::DecimalComma()
                                              : Engine::Culture::Invariant());
    const auto units = AsUtf16(data + 1, size - 1);
    ReadEveryType(units);
    CheckRoundTrips(data + 1, size - 1, units);
    Engine::Preferences::DeleteAll();
    return 0;
}
