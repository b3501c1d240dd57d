#pragma once
// The type test of GetComponent<T> and its kin without a dynamic_cast per component: every
// concrete component class gets a small index when its first instance is added, and each T asked
// for keeps, per index, whether that class is a T. The first question per (class, T) is answered
// by dynamic_cast, so derived classes, interfaces and multiple bases behave as with the cast.
// The answers are atomic bytes: asking from two threads at once is safe.
#include <atomic>
#include <cstdint>

namespace Engine::ComponentClass {

// Room for this many component classes; an index beyond it is tested with dynamic_cast each time.
inline constexpr std::uint32_t kCapacity = 1024;
inline constexpr std::uint32_t kNoIndex = kCapacity;

std::uint32_t NewIndex();

// The index of the concrete class C, given out on first use.
template <class C>
std::uint32_t IndexOf() {
    static const std::uint32_t index = NewIndex();
    return index;
}

enum Answer : std::uint8_t { kUnknown = 0, kIs = 1, kIsNot = 2 };

template <class T>
std::atomic<std::uint8_t>* AnswersFor() {
    static std::atomic<std::uint8_t> answers[kCapacity] = {};
    return answers;
}

// component as a T (nullptr when it is none); Base is the component base class, a template
// parameter so that this header needs no definition of it.
template <class T, class Base>
T* As(Base* component) {
    const std::uint32_t index = component->ClassIndex();
    if (index >= kCapacity)
        return dynamic_cast<T*>(component);
    std::atomic<std::uint8_t>& answer = AnswersFor<T>()[index];
    switch (answer.load(std::memory_order_relaxed)) {
        case kIs:
            if constexpr (requires { static_cast<T*>(component); })
                return static_cast<T*>(component);
            else
                return dynamic_cast<T*>(component);  // an interface beside the base
        case kIsNot:
            return nullptr;
        default:
            break;
    }
    T* found = dynamic_cast<T*>(component);
    answer.store(found ? kIs : kIsNot, std::memory_order_relaxed);
    return found;
}

}  // namespace Engine::ComponentClass
