#pragma once

#include "platform/foundation/Error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// A multipart/form-data body: text fields, then file parts (from a file or from bytes), in
// the order they were added.
class MultipartForm {
public:
    // A random boundary unless one is given.
    explicit MultipartForm(std::string boundary = {});

    void addField(const std::string& name, const std::string& value);
    void addData(const std::string& name, std::string data, const std::string& fileName, const std::string& mimeType);
    // Reads the file now; an unreadable file is an error and adds nothing.
    std::optional<Error> addFile(const std::string& name, const std::filesystem::path& file,
                                 const std::string& fileName, const std::string& mimeType);

    const std::string& boundary() const { return boundary_; }
    // "multipart/form-data; boundary=...".
    std::string contentType() const;
    std::string body() const;

private:
    struct Part {
        std::string name;
        std::optional<std::string> fileName;
        std::string mimeType;
        std::string content;
    };

    std::string boundary_;
    std::vector<Part> parts_;
};

}  // namespace fnd
