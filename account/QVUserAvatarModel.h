#pragma once

#include <memory>
#include <string>

// A titled avatar: the title and the picture's address.
struct QVUserAvatarModel {
    std::string title;
    std::string avatar;

    static std::shared_ptr<QVUserAvatarModel> modelWithTitle(const std::string& title, const std::string& avatar);
};
