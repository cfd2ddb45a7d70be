#include "mall/QVMallProductsItem.h"

#include "platform/foundation/Json.h"

namespace {

std::string mallItemText(const fnd::Json& dictionary, const char* key) {
    if (!dictionary.is_object()) return "";
    const auto found = dictionary.find(key);
    return found != dictionary.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

QVMallProductsItem QVMallProductsItem::fromJson(const fnd::Json& dictionary) {
    return {mallItemText(dictionary, "coupon_url"), mallItemText(dictionary, "title"),
            mallItemText(dictionary, "pict_url")};
}
