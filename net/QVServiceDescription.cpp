/*
 * Copies the two sections it knows; one that is missing or not a dictionary stays an empty object,
 * so the client can loop over the defaults unchecked.
 */
#include "net/QVServiceDescription.h"

QVServiceDescription QVServiceDescription::initWithDictionary(const fnd::Json& dictionary) {
    QVServiceDescription description;
    if (!dictionary.is_object()) return description;
    const auto headers = dictionary.find("headers");
    if (headers != dictionary.end() && headers->is_object()) description.mutableCustomHeaders = *headers;
    const auto query = dictionary.find("queryParams");
    if (query != dictionary.end() && query->is_object()) description.mutableCustomQueryParams = *query;
    return description;
}
