/*
 * Converts between the parsed JsonValue and the order-keeping BufferedValue by walking each value
 * recursively and rebuilding it kind by kind. from copies a map-backed object into an entry list,
 * so the entries come out in the map's ascending key order. to_json folds an entry list back into
 * a map, where a later entry replaces an earlier one with the same key.
 */
#include "schema/buffered_value.h"

namespace tessaloom {

BufferedValue BufferedValue::from(const JsonValue& v) {
    switch (v.kind()) {
    case Kind::Null:
        return BufferedValue(nullptr);
    case Kind::Bool:
        return BufferedValue(v.as_bool());
    case Kind::Unsigned:
        return BufferedValue(v.as_unsigned());
    case Kind::Negative:
        return BufferedValue(v.as_negative());
    case Kind::Float:
        return BufferedValue(v.as_float());
    case Kind::String:
        return BufferedValue(v.as_string());
    case Kind::Array: {
        Array a;
        a.reserve(v.as_array().size());
        // Each element is converted by a recursive call, so the whole subtree is copied rather
        // than shared.
        for (const auto& e : v.as_array()) a.push_back(from(e));
        return BufferedValue(std::move(a));
    }
    case Kind::Object: {
        Object o;
        o.reserve(v.as_object().size());
        for (const auto& [k, e] : v.as_object()) o.emplace_back(k, from(e));
        return BufferedValue(std::move(o));
    }
    }
    // Reached only for a kind outside the eight handled cases; it yields a null value.
    return BufferedValue();
}

JsonValue BufferedValue::to_json() const {
    switch (kind()) {
    case Kind::Null:
        return JsonValue(nullptr);
    case Kind::Bool:
        return JsonValue(as_bool());
    case Kind::Unsigned:
        return JsonValue(as_unsigned());
    case Kind::Negative:
        return JsonValue(as_negative());
    case Kind::Float:
        return JsonValue(as_float());
    case Kind::String:
        return JsonValue(as_string());
    case Kind::Array: {
        JsonValue::Array a;
        a.reserve(as_array().size());
        for (const auto& e : as_array()) a.push_back(e.to_json());
        return JsonValue(std::move(a));
    }
    case Kind::Object: {
        JsonValue::Object o;
        // insert_or_assign keeps the last of repeated keys, so entries "a":1 then "a":2 become one
        // member "a" holding 2.
        for (const auto& [k, e] : as_object()) o.insert_or_assign(k, e.to_json());
        return JsonValue(std::move(o));
    }
    }
    return JsonValue();
}

}  // namespace tessaloom
