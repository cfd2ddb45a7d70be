#pragma once

// The JSON-to-model mapper.
//
// A model is a plain struct that declares, once, a table from JSON keys to its
// members. The same table reads the model from a JSON object and writes it back:
//
//     struct Player {
//         std::string name;
//         int number = 0;
//         static const fnd::ModelMap<Player>& map();
//     };
//     struct Team {
//         std::string name;
//         long id = 0;
//         std::vector<Player> players;
//         static const fnd::ModelMap<Team>& map();
//     };
//
//     const fnd::ModelMap<Team>& Team::map() {
//         static const fnd::ModelMap<Team> map{
//             fnd::field("name", &Team::name),
//             fnd::field({"id", "team_id"}, &Team::id),  // the first key present wins
//             fnd::field("players", &Team::players),     // a list of nested models
//         };
//         return map;
//     }
//
//     std::optional<Team> team = fnd::modelFromJson<Team>(json);  // none unless an object
//     std::vector<Team> teams = fnd::modelsFromJson<Team>(array);
//     fnd::Json back = fnd::modelToJson(*team);                   // first key of each entry
//
// Reading, entry by entry: the first of the entry's keys that the object holds is
// used (a key holding null counts as present); null, an absent key or a value of
// the wrong kind (an object where a text is wanted, an array for a number, ...)
// leaves the member as the model's default, so bad input never fails the whole
// model. Keys without an entry are ignored. Conversions (JsonReading.h): a number
// fills a text as numberText ("12", "1.5"), a numeric text fills an integer or a
// floating member, booleans come from booleans, numbers and texts. Member types
// (JsonValue.h): std::string, bool, the integer and floating types, fnd::Json (kept
// raw), nested models, std::vector and std::map<std::string, ...> of any of these,
// std::optional of any of these; more by specialising fnd::JsonValue.
//
// Writing: each entry under its first key; members that write null (an empty
// optional, a null raw Json) are left out.
//
// An entry may go through accessors instead of a member, so that the setter's
// rules apply: `fnd::property("domain", &Project::domain, &Project::setDomain)`.
// A map may name a step that runs after all entries were read and receives the
// whole object (to keep it, or to derive members from it); when it answers false
// the object gives no model:
//     static const auto map = fnd::ModelMap<Cast>{...}.afterMapping(&Cast::setOriginDict);
// A derived model may list entries of its base's members.

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonValue.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace fnd {

template <class M>
class ModelMap;

// A type with `static const fnd::ModelMap<M>& map()`.
template <class M>
concept MappedModel = std::default_initializable<M> && requires {
    { M::map() } -> std::same_as<const ModelMap<M>&>;
};

// The JSON keys of one entry: one key, or several tried in order.
class ModelKeys {
public:
    ModelKeys(const char* key) : keys_{key} {}
    ModelKeys(std::string key) : keys_{std::move(key)} {}
    ModelKeys(std::initializer_list<const char*> keys) : keys_(keys.begin(), keys.end()) {}

    const std::vector<std::string>& all() const { return keys_; }

private:
    std::vector<std::string> keys_;
};

// One entry of a model's table; made by fnd::field or fnd::property.
template <class M>
struct ModelField {
    std::vector<std::string> keys;
    std::function<void(M&, const Json&)> read;  // given a value that is not null
    std::function<Json(const M&)> write;

    ModelField(std::vector<std::string> keys, std::function<void(M&, const Json&)> read,
               std::function<Json(const M&)> write)
        : keys(std::move(keys)), read(std::move(read)), write(std::move(write)) {}

    // An entry of a base model's member, used in a derived model's table.
    template <class Base>
        requires(std::derived_from<M, Base> && !std::same_as<M, Base>)
    ModelField(const ModelField<Base>& base)
        : keys(base.keys),
          read([read = base.read](M& model, const Json& value) { read(model, value); }),
          write([write = base.write](const M& model) { return write(model); }) {}
};

template <class M>
class ModelMap {
public:
    ModelMap(std::initializer_list<ModelField<M>> fields) : fields_(fields) {}

    // Names the step run after the entries were read (see the top of this file).
    ModelMap afterMapping(void (M::*step)(const Json&)) && {
        afterMapping_ = [step](M& model, const Json& object) {
            (model.*step)(object);
            return true;
        };
        return std::move(*this);
    }
    ModelMap afterMapping(bool (M::*step)(const Json&)) && {
        afterMapping_ = [step](M& model, const Json& object) { return (model.*step)(object); };
        return std::move(*this);
    }

    // Reads the entries of `object` (an object) into `model`; false when the
    // after-mapping step refuses the object.
    bool fill(M& model, const Json& object) const {
        for (const auto& field : fields_) {
            const Json* value = firstPresent(object, field.keys);
            if (value && !value->is_null()) field.read(model, *value);
        }
        return !afterMapping_ || afterMapping_(model, object);
    }

    Json toJson(const M& model) const {
        Json object = Json::object();
        object.get_ref<Json::object_t&>().reserve(fields_.size());  // members are copied when it grows
        for (const auto& field : fields_) {
            if (field.keys.empty()) continue;
            Json value = field.write(model);
            if (!value.is_null()) object[field.keys.front()] = std::move(value);
        }
        return object;
    }

private:
    static const Json* firstPresent(const Json& object, const std::vector<std::string>& keys) {
        for (const auto& key : keys) {
            const auto found = object.find(key);
            if (found != object.end()) return &*found;
        }
        return nullptr;
    }

    std::vector<ModelField<M>> fields_;
    std::function<bool(M&, const Json&)> afterMapping_;
};

// An entry for a member: fnd::field("name", &Team::name), fnd::field({"label", "lable"}, &Item::label).
template <class M, class T>
ModelField<M> field(const ModelKeys& keys, T M::*member) {
    static_assert(JsonMappable<T>, "no fnd::JsonValue for this member type");
    return ModelField<M>(
        keys.all(), [member](M& model, const Json& value) { JsonValue<T>::read(value, model.*member); },
        [member](const M& model) { return Json(JsonValue<T>::write(model.*member)); });
}

// An entry through a getter and a setter; the setter's parameter type is what is read.
template <class M, class Got, class Param>
ModelField<M> property(const ModelKeys& keys, Got (M::*getter)() const, void (M::*setter)(Param)) {
    using Value = std::remove_cvref_t<Param>;
    using Shown = std::remove_cvref_t<Got>;
    static_assert(JsonMappable<Value> && JsonMappable<Shown>, "no fnd::JsonValue for this property type");
    return ModelField<M>(
        keys.all(),
        [setter](M& model, const Json& json) {
            Value value{};
            if (JsonValue<Value>::read(json, value)) (model.*setter)(std::move(value));
        },
        [getter](const M& model) { return Json(JsonValue<Shown>::write((model.*getter)())); });
}

// A model from a JSON object; none when `object` is not an object or the model's
// after-mapping step refuses it.
template <MappedModel M>
std::optional<M> modelFromJson(const Json& object) {
    if (!object.is_object()) return std::nullopt;
    M model{};
    if (!M::map().fill(model, object)) return std::nullopt;
    return model;
}

// One model per element of `array` that gives one, in order; empty when `array`
// is not an array.
template <MappedModel M>
std::vector<M> modelsFromJson(const Json& array) {
    std::vector<M> models;
    if (!array.is_array()) return models;
    models.reserve(array.size());
    for (const auto& element : array) {
        if (auto model = modelFromJson<M>(element)) models.push_back(std::move(*model));
    }
    return models;
}

// The model as a JSON object, written with its table.
template <MappedModel M>
Json modelToJson(const M& model) {
    return M::map().toJson(model);
}

// Nested models as members.
template <MappedModel M>
struct JsonValue<M> {
    static bool read(const Json& value, M& out) {
        auto model = modelFromJson<M>(value);
        if (!model) return false;
        out = std::move(*model);
        return true;
    }
    static Json write(const M& model) { return modelToJson(model); }
};

}  // namespace fnd
