#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace tessaloom::ui {

template <class T>
class Signal;
template <class Sig>
class Callback;
template <class T>
class Resource;

// Blocking work runs on a pool thread while the UI thread goes on. Its job
// is a plain function (a captureless lambda converts with unary +) that
// receives its input by value, so it can reach nothing the UI thread owns:
// no Signal or Callback (they are UI-thread handles), no pointer or
// reference (to a coroutine local, a component's state, ...). These traits
// look through the containers such inputs usually travel in.
namespace detail {

template <class T>
struct PoolInput {
    static constexpr bool ui_handle = false;
    static constexpr bool indirect = std::is_pointer_v<T> || std::is_reference_v<T> || std::is_member_pointer_v<T>;
};
template <class T>
struct PoolInput<Signal<T>> {
    static constexpr bool ui_handle = true, indirect = false;
};
template <class S>
struct PoolInput<Callback<S>> {
    static constexpr bool ui_handle = true, indirect = false;
};
template <class T>
struct PoolInput<Resource<T>> {
    static constexpr bool ui_handle = true, indirect = false;
};
// Views are references in all but name.
template <class C, class Tr>
struct PoolInput<std::basic_string_view<C, Tr>> {
    static constexpr bool ui_handle = false, indirect = true;
};
template <class T, std::size_t N>
struct PoolInput<std::span<T, N>> {
    static constexpr bool ui_handle = false, indirect = true;
};
template <class T>
struct PoolInput<std::reference_wrapper<T>> {
    static constexpr bool ui_handle = false, indirect = true;
};
template <class... Ts>
struct PoolInputAll {
    static constexpr bool ui_handle = (PoolInput<std::remove_cv_t<Ts>>::ui_handle || ...);
    static constexpr bool indirect = (PoolInput<std::remove_cv_t<Ts>>::indirect || ...);
};
template <class A, class B>
struct PoolInput<std::pair<A, B>> : PoolInputAll<A, B> {};
template <class... Ts>
struct PoolInput<std::tuple<Ts...>> : PoolInputAll<Ts...> {};
template <class T>
struct PoolInput<std::optional<T>> : PoolInputAll<T> {};
template <class T, class A>
struct PoolInput<std::vector<T, A>> : PoolInputAll<T> {};
template <class T, std::size_t N>
struct PoolInput<std::array<T, N>> : PoolInputAll<T> {};

template <class Input, class R>
constexpr void check_pool_job() {
    static_assert(!PoolInput<std::remove_cv_t<Input>>::ui_handle,
                  "blocking work may not take a Signal, Callback or Resource (not even inside a pair, "
                  "tuple, optional, vector or array): they belong to the UI thread; pass the values instead");
    static_assert(!PoolInput<std::remove_cv_t<Input>>::indirect,
                  "blocking work takes its input by value: no pointer, reference, string_view or span (not "
                  "even inside a pair, tuple, optional, vector or array); pass a copy of the data itself");
    static_assert(!std::is_reference_v<R>, "blocking work returns its result by value, not a reference");
}

}  // namespace detail
}  // namespace tessaloom::ui
