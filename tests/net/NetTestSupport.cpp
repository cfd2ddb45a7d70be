#include "tests/net/NetTestSupport.h"

#include "platform/foundation/files/AppFolders.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace nettest {

std::string closedPortUrl(const std::string& path) {
    // Bind a port, then close it: nothing listens there afterwards.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void setServiceKeys(const std::string& jsonObject) {
    std::filesystem::create_directories(fnd::AppFolders::library());
    std::ofstream(fnd::AppFolders::library() / "service-keys.json") << jsonObject;
}

}  // namespace nettest
