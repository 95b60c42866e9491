#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessaloom {

// A parsed JSON value. Numbers keep the kind they were written with: an
// unsigned integer, a negative integer, or a float are three different
// values. Objects hold each key once and iterate in ascending byte order.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<std::string, JsonValue, std::less<>>;

    enum class Kind { Null, Bool, Unsigned, Negative, Float, String, Array, Object };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : v_(b) {}
    // Integers: a non-negative value is an unsigned integer, a negative one
    // a negative integer, whatever C++ type it arrives in.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    JsonValue(T n) {
        if constexpr (std::is_signed_v<T>) {
            if (n < 0) {
                v_ = static_cast<std::int64_t>(n);
                return;
            }
        }
        v_ = static_cast<std::uint64_t>(n);
    }
    JsonValue(double d) : v_(d) {}
    JsonValue(const char* s) : v_(std::string(s)) {}
    JsonValue(std::string_view s) : v_(std::string(s)) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(Array a) : v_(std::move(a)) {}
    JsonValue(Object o) : v_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_unsigned() const { return kind() == Kind::Unsigned; }
    bool is_negative() const { return kind() == Kind::Negative; }
    bool is_float() const { return kind() == Kind::Float; }
    bool is_number() const { return is_unsigned() || is_negative() || is_float(); }
    bool is_string() const { return kind() == Kind::String; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // Accessors: the caller checks the kind first.
    bool as_bool() const { return std::get<bool>(v_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(v_); }
    std::int64_t as_negative() const { return std::get<std::int64_t>(v_); }
    double as_float() const { return std::get<double>(v_); }
    // Any number as the nearest double.
    double number_as_double() const {
        switch (kind()) {
        case Kind::Unsigned:
            return static_cast<double>(as_unsigned());
        case Kind::Negative:
            return static_cast<double>(as_negative());
        default:
            return as_float();
        }
    }
    const std::string& as_string() const { return std::get<std::string>(v_); }
    std::string& as_string() { return std::get<std::string>(v_); }
    const Array& as_array() const { return std::get<Array>(v_); }
    Array& as_array() { return std::get<Array>(v_); }
    const Object& as_object() const { return std::get<Object>(v_); }
    Object& as_object() { return std::get<Object>(v_); }

    // Object member lookup; null when this is not an object or has no such key.
    const JsonValue* find(std::string_view key) const {
        if (!is_object()) return nullptr;
        auto it = as_object().find(key);
        return it == as_object().end() ? nullptr : &it->second;
    }

    friend bool operator==(const JsonValue&, const JsonValue&) = default;

private:
    // The text reader builds values in place.
    friend class TextReader;

    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> v_;
};

}  // namespace tessaloom
