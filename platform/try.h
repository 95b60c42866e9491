#pragma once
// TRY(expr): evaluates a std::expected; on failure returns its error from the
// enclosing function, otherwise yields the value (void for expected<void>).
// The error converts to the enclosing function's error type on the way out
// (a const char* reason becomes a std::string message). Every layer uses this
// one definition; a step that must keep its error elsewhere says why beside it.

#include <expected>
#include <utility>

#define TRY(...)                                                       \
    ({                                                                 \
        auto&& tl_try_result_ = (__VA_ARGS__);                         \
        if (!tl_try_result_) [[unlikely]]                              \
            return std::unexpected(std::move(tl_try_result_).error()); \
        std::move(tl_try_result_).value();                             \
    })
