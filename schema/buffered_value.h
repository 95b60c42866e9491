#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "schema/json_value.h"

namespace tessaloom {

// A JSON value kept exactly as it was read: objects are ordered lists of
// entries in reading order, repeated keys included. A block's payload is held
// in one of these until its "type" tells which record to read it as.
class BufferedValue {
public:
    using Array = std::vector<BufferedValue>;
    using Entry = std::pair<std::string, BufferedValue>;
    using Object = std::vector<Entry>;
    using Kind = JsonValue::Kind;

    BufferedValue() = default;
    BufferedValue(std::nullptr_t) {}
    BufferedValue(bool b) : v_(b) {}
    BufferedValue(std::uint64_t n) : v_(n) {}
    BufferedValue(std::int64_t n) : v_(n) {}  // only negative values are stored this way
    BufferedValue(double d) : v_(d) {}
    BufferedValue(std::string s) : v_(std::move(s)) {}
    BufferedValue(Array a) : v_(std::move(a)) {}
    BufferedValue(Object o) : v_(std::move(o)) {}

    // A copy of a parsed value: its objects come in ascending key order.
    static BufferedValue from(const JsonValue& v);
    // The parsed form: objects sorted, a repeated key keeps its last value.
    JsonValue to_json() const;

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

    bool as_bool() const { return std::get<bool>(v_); }
    std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(v_); }
    std::int64_t as_negative() const { return std::get<std::int64_t>(v_); }
    double as_float() const { return std::get<double>(v_); }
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
    const Array& as_array() const { return std::get<Array>(v_); }
    Array& as_array() { return std::get<Array>(v_); }
    const Object& as_object() const { return std::get<Object>(v_); }
    Object& as_object() { return std::get<Object>(v_); }

    friend bool operator==(const BufferedValue&, const BufferedValue&) = default;

private:
    std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> v_;
};

}  // namespace tessaloom
