#pragma once

#include <cstdint>
#include <string>

// What the user centre's paged lists keep of their opener and their paging: the listed user
// (none for the signed-in user's own lists), that user's platform, and the 1-based number of
// the page asked for last.
class UserCentreListOwner {
public:
    const std::string& userId() const { return userId_; }
    void setUserId(const std::string& userId) { userId_ = userId; }
    const std::string& platform() const { return platform_; }
    void setPlatform(const std::string& platform) { platform_ = platform; }
    std::int64_t page() const { return page_; }
    void setPage(std::int64_t page) { page_ = page; }

private:
    std::string userId_;
    std::string platform_;
    std::int64_t page_ = 1;
};
