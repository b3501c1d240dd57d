#pragma once
// A handler: a callable bound to an object and one of its member functions, or to a free
// function. Its identity is what it is bound to, so a handler built anew for the same object and
// member function equals the earlier one and hashes alike, however either was built; this is how
// a subscriber finds its subscription again to remove it.
//
//     Handler<void(int)> h(this, &Hud::OnScore);        // or: Handler h(this, &Hud::OnScore);
//     Handler<float()> f(&CurrentScore);                // free function
//     auto b = Action<int>::Bind<&Hud::OnScore>(this);  // the method fixed at compile time
//     auto g = Func<float>::Bind<&CurrentScore>();
//
// Calling a handler made with Bind is one indirect call: the method is a template argument, so
// the call lands in a thunk made for that method, with the method inlined into it where the
// compiler can. A handler made from a member function pointer at run time calls a thunk that
// calls through the pointer: two indirect calls (one in a run, below, plus one for the run).
//
// A handler that returns nothing can also call a run of handlers (CallRun): its thunk calls every
// following handler that has the same thunk itself, so a channel whose subscribers are bound
// alike pays one indirect call per run instead of one per handler.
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
        std::is_invocable_r_v<R, M, typename Detail::MemberClass<M>::Type*, A&...>
        Handler(C* object, M method) {
        Bound<M>(object, method);
        _invoke = ThunkOf<&CallMember<typename Detail::MemberClass<M>::Type, M>>();
    }

    template <class F>
    requires std::is_function_v<F> && std::is_invocable_r_v<R, F*, A&...> Handler(
        F* function) {  // NOLINT: a free function converts to its handler
        static_assert(sizeof(F*) <= Detail::kMethodBytes);
        std::memcpy(_method, &function, sizeof(F*));
        _invoke = ThunkOf<&CallFree<F>>();
    }

    // The handler of object's Method, the method fixed at compile time.
    template <auto Method, class C>
    static Handler Bind(C* object) requires std::is_member_function_pointer_v<decltype(Method)> &&
        std::is_invocable_r_v<R, decltype(Method),
                              typename Detail::MemberClass<decltype(Method)>::Type*, A&...> {
        using M = decltype(Method);
        Handler handler;
        handler.Bound<M>(object, Method);
        handler._invoke =
            ThunkOf<&CallBoundMember<typename Detail::MemberClass<M>::Type, Method>>();
        return handler;
    }

    // The handler of the free function Function, fixed at compile time.
    template <auto Function>
    static Handler Bind() requires std::is_function_v<std::remove_pointer_t<decltype(Function)>> &&
        std::is_invocable_r_v<R, decltype(Function), A&...> {
        using F = decltype(Function);
        static_assert(sizeof(F) <= Detail::kMethodBytes);
        Handler handler;
        const F function = Function;
        std::memcpy(handler._method, &function, sizeof(F));
        handler._invoke = ThunkOf<&CallBoundFree<Function>>();
        return handler;
    }

    R operator()(A... args) const {
        if constexpr (std::is_void_v<R>)
            _invoke(this, this + 1, std::forward<A>(args)...);
        else
            return _invoke(*this, std::forward<A>(args)...);
    }

    // Calls this handler and each one after it, up to end, that is bound to the same method the
    // same way (one indirect call for the run); returns the first handler not called (end when
    // all were). Only for handlers that return nothing.
    const Handler* CallRun(const Handler* end, A... args) const requires std::is_void_v<R> {
        return _invoke(this, end, std::forward<A>(args)...);
    }

    explicit operator bool() const { return _invoke != nullptr; }

    // The binding decides, not the thunk: a handler made with Bind equals one made from the same
    // member function pointer. (An empty handler has no object and no function.)
    friend bool operator==(const Handler& a, const Handler& b) {
        return a._object == b._object &&
               std::memcmp(a._method, b._method, Detail::kMethodBytes) == 0;
    }

    std::size_t Hash() const {
        std::uint64_t words[1 + Detail::kMethodBytes / sizeof(std::uint64_t)];
        words[0] = reinterpret_cast<std::uintptr_t>(_object);
        std::memcpy(&words[1], _method, Detail::kMethodBytes);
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
    // A handler that returns nothing calls runs (see CallRun): the thunk gets the first handler
    // and the end, and returns where it stopped. One that returns a value calls itself only.
    using Invoker = std::conditional_t<std::is_void_v<R>,
                                       const Handler* (*)(const Handler*, const Handler*, A...),
                                       R (*)(const Handler&, A...)>;

    // Stores the object and the method's bytes (its identity).
    template <class M, class C>
    void Bound(C* object, M method) {
        using Target = typename Detail::MemberClass<M>::Type;
        static_assert(sizeof(M) <= Detail::kMethodBytes);
        static_assert(std::is_convertible_v<C*, Target*>, "the method is not one of the object's");
        // Identify the object by the address of the class that declares the method, so that
        // binding through a derived pointer gives the same handler.
        Target* target = object;
        _object = const_cast<std::remove_const_t<Target>*>(target);
        std::memcpy(_method, &method, sizeof(M));
    }

    // How one handler is called, per way of binding.
    template <class Target, class M>
    static R CallMember(const Handler& self, A&... args) {
        M method;
        std::memcpy(&method, self._method, sizeof(M));
        return (static_cast<Target*>(self._object)->*method)(args...);
    }
    template <class F>
    static R CallFree(const Handler& self, A&... args) {
        F* function;
        std::memcpy(&function, self._method, sizeof(F*));
        return function(args...);
    }
    template <class Target, auto Method>
    static R CallBoundMember(const Handler& self, A&... args) {
        return (static_cast<Target*>(self._object)->*Method)(args...);
    }
    template <auto Function>
    static R CallBoundFree(const Handler&, A&... args) {
        return Function(args...);
    }

    using CallOne = R (*)(const Handler&, A&...);

    // The thunks. A run goes on while the next handler has this same thunk, that is, while it is
    // bound the same way to the same method (or, from a pointer, the same kind of method).
    template <CallOne Call>
    static const Handler* Run(const Handler* handler, const Handler* end, A... args) {
        do {
            Call(*handler, args...);
            ++handler;
        } while (handler != end && handler->_invoke == &Run<Call>);
        return handler;
    }
    template <CallOne Call>
    static R One(const Handler& self, A... args) {
        return Call(self, args...);
    }
    template <CallOne Call>
    static constexpr Invoker ThunkOf() {
        if constexpr (std::is_void_v<R>)
            return &Run<Call>;
        else
            return &One<Call>;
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
