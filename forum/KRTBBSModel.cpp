/*
 * Maps the three keys of a forum answer to the envelope model, and builds that model from the
 * response of a finished request.
 */
#include "forum/KRTBBSModel.h"

#include "net/HttpClient.h"

const fnd::ModelMap<KRTBBSModel>& KRTBBSModel::map() {
    using M = KRTBBSModel;
    static const fnd::ModelMap<M> map{
        fnd::field("status", &M::status),
        fnd::field("mesg", &M::mesg),
        fnd::field("data", &M::data),
    };
    return map;
}

std::optional<KRTBBSModel> KRTBBSModel::fromClient(const HttpClient& client) {
    return fnd::modelFromJson<KRTBBSModel>(client.response.response);
}
