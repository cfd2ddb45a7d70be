/*
 * Ties the JSON keys of a service entry to the members of its model, for the mapper that builds
 * models from JSON. Each table is built once, on the first call, and then shared by reference.
 */
#include "core/QVAppProjectModel.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"

void QVAppProjectModel::setDomain(const std::string& domain) {
    const bool hasScheme = fnd::hasPrefix(domain, "http://") || fnd::hasPrefix(domain, "https://");
    domain_ = hasScheme ? domain : fnd::stringWithFormat("http://%@", domain);
}

const fnd::ModelMap<QVAppProjectModel>& QVAppProjectModel::map() {
    // The domain is mapped through its setter, so a mapped value gets its scheme too; the other
    // keys go straight to their fields.
    static const fnd::ModelMap<QVAppProjectModel> map{
        fnd::property("domain", &QVAppProjectModel::domain, &QVAppProjectModel::setDomain),
        fnd::field("enable", &QVAppProjectModel::enable),
        fnd::field("type", &QVAppProjectModel::type),
        fnd::field("web_url", &QVAppProjectModel::web_url),
        fnd::field("version", &QVAppProjectModel::version),
        fnd::field("interval", &QVAppProjectModel::interval),
        fnd::field("section_num", &QVAppProjectModel::section_num),
    };
    return map;
}

const fnd::ModelMap<QVAppEncourageProjectModel>& QVAppEncourageProjectModel::map() {
    using Base = QVAppProjectModel;
    // A map is typed by its model, so the base entries are repeated here and wrapped for the
    // derived type. A key added to the base map must be added here as well.
    static const fnd::ModelMap<QVAppEncourageProjectModel> map{
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::property("domain", &Base::domain, &Base::setDomain)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("enable", &Base::enable)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("type", &Base::type)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("web_url", &Base::web_url)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("version", &Base::version)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("interval", &Base::interval)),
        fnd::ModelField<QVAppEncourageProjectModel>(fnd::field("section_num", &Base::section_num)),
        fnd::field("rank_url", &QVAppEncourageProjectModel::rank_url),
    };
    return map;
}
