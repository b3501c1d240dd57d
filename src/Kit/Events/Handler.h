#pragma once
// A handler: a callable bound to an object and one of its member functions, or to a free
// function. Its identity is what it is bound to, so a handler built anew for the same object and
// member function equals the earlier one and hashes alike; this is how a subscriber finds its
// subscription again to remove it.
//
//     Handler<void(int)> h(this, &Hud::OnScore);   // or: Handler h(this, &Hud::OnScore);
//     Handler<float()> f(&CurrentScore);           // free function
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace ZarnKit::Events {

namespace Detail {

template <class M>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using Type = const C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) noexcept> {
    using Type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const noexcept> {
    using Type = const C;
};

// Room for any member function pointer of this platform (two words on the Itanium ABI).
inline constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

}  // namespace Detail

template <class Signature>
class Handler;

template <class R, class... A>
class Handler<R(A...)> {
public:
    using Result = R;

    // An empty handler; calling it is not allowed.
    Handler() = default;

    template <class C, class M>
    requires std::is_member_function_pointer_v<M> &&
        std::is_invocable_r_v<R, M, typename Detail::MemberClass<M>::Type*, A...>
        Handler(C* object, M method) {
        using Target = typename Detail::MemberClass<M>::Type;
        static_assert(sizeof(M) <= Detail::kMethodBytes);
        static_assert(std::is_convertible_v<C*, Target*>, "the method is not one of the object's");
        // Identify the object by the address of the class that declares the method, so that
        // binding through a derived pointer gives the same handler.
        Target* target = object;
        _object = const_cast<std::remove_const_t<Target>*>(target);
        std::memcpy(_method, &method, sizeof(M));
        _invoke = &CallMember<Target, M>;
    }

    template <class F>
    requires std::is_function_v<F> && std::is_invocable_r_v<R, F*, A...> Handler(
        F* function) {  // NOLINT: a free function converts to its handler
        static_assert(sizeof(F*) <= Detail::kMethodBytes);
        std::memcpy(_method, &function, sizeof(F*));
        _invoke = &CallFree<F>;
    }

    R operator()(A... args) const { return _invoke(*this, std::forward<A>(args)...); }
    explicit operator bool() const { return _invoke != nullptr; }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a._object == b._object && a._invoke == b._invoke &&
               std::memcmp(a._method, b._method, Detail::kMethodBytes) == 0;
    }

    std::size_t Hash() const {
        std::uint64_t words[2 + Detail::kMethodBytes / sizeof(std::uint64_t)];
        const auto object = reinterpret_cast<std::uintptr_t>(_object);
        const auto invoke = reinterpret_cast<std::uintptr_t>(_invoke);
        words[0] = object;
        words[1] = invoke;
        std::memcpy(&words[2], _method, Detail::kMethodBytes);
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (std::uint64_t w : words) {
            hash ^= w;
            hash *= 0x100000001b3ull;
            hash ^= hash >> 29;
        }
        return static_cast<std::size_t>(hash);
    }

    // The object the handler is bound to; nullptr for a free function.
    const void* Target() const { return _object; }

private:
    using Invoker = R (*)(const Handler&, A...);

    template <class Target, class M>
    static R CallMember(const Handler& self, A... args) {
        M method;
        std::memcpy(&method, self._method, sizeof(M));
        return (static_cast<Target*>(self._object)->*method)(std::forward<A>(args)...);
    }
    template <class F>
    static R CallFree(const Handler& self, A... args) {
        F* function;
        std::memcpy(&function, self._method, sizeof(F*));
        return function(std::forward<A>(args)...);
    }

    void* _object = nullptr;
    alignas(void*) unsigned char _method[Detail::kMethodBytes] = {};
    Invoker _invoke = nullptr;
};

template <class O, class C, class R, class... A>
Handler(O*, R (C::*)(A...)) -> Handler<R(A...)>;
template <class O, class C, class R, class... A>
Handler(O*, R (C::*)(A...) const) -> Handler<R(A...)>;
template <class R, class... A>
Handler(R (*)(A...)) -> Handler<R(A...)>;

// The handler kinds of the channels: Action<> takes nothing, Action<T> takes a T, Func<R> returns
// an R, Func<R, P> takes a P and returns an R.
template <class... A>
using Action = Handler<void(A...)>;
template <class R, class... A>
using Func = Handler<R(A...)>;

}  // namespace ZarnKit::Events

template <class Signature>
struct std::hash<ZarnKit::Events::Handler<Signature>> {
    std::size_t operator()(const ZarnKit::Events::Handler<Signature>& h) const { return h.Hash(); }
};
