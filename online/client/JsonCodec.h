// JSON of the server records. The writer leaves absent values out (a record with nothing set is "{}"), keeps the
// fields in their declared order and writes every character outside printable ASCII as a \uXXXX escape. The reader
// ignores keys a record does not have, leaves missing (or null) keys absent and fails the whole answer on a value of
// the wrong type: an int field takes only a JSON integer in 32-bit range, a text only a string, and so on.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "online/client/OnlineRecords.h"

namespace online {

using Json = nlohmann::ordered_json;

// A value of the wrong type or an answer that is not a JSON object. The message names the key, never the value.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

class JsonWriter {
public:
    Json out = Json::object();

    template <class T>
    void operator()(const char* key, const std::optional<T>& value) {
        if (!value) return;
        if constexpr (std::is_same_v<T, std::vector<int>>) {
            Json list = Json::array();
            for (int v : *value) list.push_back(v);
            out[key] = std::move(list);
        } else if constexpr (std::is_same_v<T, std::vector<std::shared_ptr<typename ElementOf<T>::type>>>) {
            Json list = Json::array();
            for (const auto& element : *value) list.push_back(element ? Write(*element) : Json());
            out[key] = std::move(list);
        } else {
            out[key] = *value;
        }
    }
    template <class R>
    void operator()(const char* key, const std::shared_ptr<R>& value) {
        if (value) out[key] = Write(*value);
    }

    template <class R>
    static Json Write(const R& record) {
        JsonWriter writer;
        VisitFields(writer, const_cast<R&>(record));  // the writer only reads
        return std::move(writer.out);
    }

private:
    template <class T>
    struct ElementOf {
        using type = void;
    };
    template <class R>
    struct ElementOf<std::vector<std::shared_ptr<R>>> {
        using type = R;
    };
};

class JsonReader {
public:
    explicit JsonReader(const Json& in) : in(in) {}

    void operator()(const char* key, OptInt& value) { value = Integer<int>(key); }
    void operator()(const char* key, OptLong& value) { value = Integer<std::int64_t>(key); }
    void operator()(const char* key, OptBool& value) {
        const Json* v = Find(key);
        if (!v) return value.reset();
        if (!v->is_boolean()) throw DecodeError(std::string("not a flag: ") + key);
        value = v->get<bool>();
    }
    void operator()(const char* key, OptText& value) {
        const Json* v = Find(key);
        if (!v) return value.reset();
        if (!v->is_string()) throw DecodeError(std::string("not a text: ") + key);
        value = v->get<std::string>();
    }
    void operator()(const char* key, OptInts& value) {
        const Json* v = Find(key);
        if (!v) return value.reset();
        if (!v->is_array()) throw DecodeError(std::string("not a list: ") + key);
        value.emplace();
        for (const Json& element : *v) value->push_back(CheckedInteger<int>(element, key));
    }
    template <class R>
    void operator()(const char* key, std::shared_ptr<R>& value) {
        const Json* v = Find(key);
        if (!v) return value.reset();
        value = std::make_shared<R>(Read<R>(*v));
    }
    template <class R>
    void operator()(const char* key, Records<R>& value) {
        const Json* v = Find(key);
        if (!v) return value.reset();
        if (!v->is_array()) throw DecodeError(std::string("not a list: ") + key);
        value.emplace();
        for (const Json& element : *v) {
            value->push_back(element.is_null() ? nullptr : std::make_shared<R>(Read<R>(element)));
        }
    }

    template <class R>
    static R Read(const Json& json) {
        if (!json.is_object()) throw DecodeError("not an object");
        R record{};
        JsonReader reader(json);
        VisitFields(reader, record);
        return record;
    }

private:
    const Json* Find(const char* key) const {
        auto it = in.find(key);
        if (it == in.end() || it->is_null()) return nullptr;
        return &*it;
    }
    template <class N>
    std::optional<N> Integer(const char* key) const {
        const Json* v = Find(key);
        if (!v) return std::nullopt;
        return CheckedInteger<N>(*v, key);
    }
    template <class N>
    static N CheckedInteger(const Json& v, const char* key) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<N>::max())) {
                throw DecodeError(std::string("number out of range: ") + key);
            }
            return static_cast<N>(u);
        }
        if (!v.is_number_integer()) throw DecodeError(std::string("not a whole number: ") + key);
        const auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<N>::min() || s > std::numeric_limits<N>::max()) {
            throw DecodeError(std::string("number out of range: ") + key);
        }
        return static_cast<N>(s);
    }

    const Json& in;
};

}  // namespace detail

// The record as a JSON object, and as the text that goes on the wire.
template <class R>
Json ToJson(const R& record) {
    return detail::JsonWriter::Write(record);
}
template <class R>
std::string ToJsonText(const R& record) {
    return ToJson(record).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// The record read from a JSON value or text. Throws DecodeError (bad JSON text included) on failure.
template <class R>
R FromJson(const Json& json) {
    return detail::JsonReader::Read<R>(json);
}
template <class R>
R FromJsonText(const std::string& text) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the text it read; only the place is kept.
        throw DecodeError("not JSON at byte " + std::to_string(e.byte));
    }
    return FromJson<R>(json);
}

}  // namespace online
