/*
 * Builds a reply model in two steps, plain construction and then the virtual init hook, and prints
 * a model from the properties its class lists.
 */
#include "net/BaseModel.h"

#include "platform/foundation/json/JsonText.h"

std::shared_ptr<BaseModel> BaseModel::create(const fnd::Json& result) {
    // The constructor is protected, so make_shared could not call it.
    auto model = std::shared_ptr<BaseModel>(new BaseModel());
    model->initWithResult(result);
    return model;
}

DateFormatter BaseModel::getDateFormatter() {
    DateFormatter formatter;
    formatter.dateFormat = "yyyy-MM-dd HH:mm:ss";
    formatter.timeZone = fnd::TimeZone::system();
    return formatter;
}

fnd::Json BaseModel::ownProperties() const {
    fnd::Json properties = fnd::Json::object();
    properties["total"] = total;
    properties["per_page"] = per_page;
    properties["current_page"] = current_page;
    properties["page_max"] = page_max;
    return properties;
}

std::string BaseModel::description() const {
    fnd::Json shown = fnd::Json::object();
    const auto properties = ownProperties();
    // Loops over a named copy because items() only refers to its object and must not outlive it.
    for (const auto& [name, value] : properties.items())
        if (!value.is_null()) shown[name] = value;
    return fnd::jsonDescription(shown);
}
