/*
 * Builds a shared model by aggregate initialisation, so the arguments must follow the fields'
 * declared order.
 */
#include "account/QVUserAvatarModel.h"

std::shared_ptr<QVUserAvatarModel> QVUserAvatarModel::modelWithTitle(const std::string& title,
                                                                     const std::string& avatar) {
    return std::make_shared<QVUserAvatarModel>(QVUserAvatarModel{title, avatar});
}
