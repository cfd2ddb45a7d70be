#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvtest {

// One part of a multipart/form-data body.
struct MultipartPart {
    std::string name;
    std::string fileName;  // empty for a plain field
    std::string contentType;
    std::string content;
};

// The boundary named by a multipart Content-Type value (quoted or not), when there is one.
std::optional<std::string> multipartBoundary(const std::string& contentType);

// Splits a multipart body at its delimiter lines. The close delimiter may end the body with or
// without a line end after it, as the format allows; a body whose first delimiter or part
// headers are missing gives none.
std::optional<std::vector<MultipartPart>> readMultipart(const std::string& body, const std::string& boundary);

}  // namespace qvtest
