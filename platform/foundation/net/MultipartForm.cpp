/*
 * Collects text fields and files in memory and writes them out as one multipart/form-data body, in
 * the order they were added. The boundary is fixed at construction, so contentType() and body() of
 * the same form agree and must be used together.
 */
#include "platform/foundation/net/MultipartForm.h"

#include "platform/foundation/crypto/Hex.h"
#include "platform/foundation/net/UrlError.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fnd {

namespace {

// Sixteen random hex digits make it unlikely that a part's content holds the boundary; the content
// is not searched for it.
std::string randomBoundary() {
    std::random_device device;
    std::string boundary = "Boundary+";
    for (int i = 0; i < 16; ++i) boundary += hexDigit(device() % 16);
    return boundary;
}

// Quotes are not allowed inside a quoted header parameter.
std::string quoted(const std::string& text) {
    std::string result;
    for (const char c : text) result += c == '"' ? '\'' : c;
    return result;
}

}  // namespace

MultipartForm::MultipartForm(std::string boundary) : boundary_(boundary.empty() ? randomBoundary() : std::move(boundary)) {}

void MultipartForm::addField(const std::string& name, const std::string& value) {
    // The missing file name marks a plain field: body() then writes neither filename nor
    // Content-Type.
    parts_.push_back({name, std::nullopt, "", value});
}

void MultipartForm::addData(const std::string& name, std::string data, const std::string& fileName,
                            const std::string& mimeType) {
    parts_.push_back({name, fileName, mimeType.empty() ? "application/octet-stream" : mimeType, std::move(data)});
}

// Reads the whole file at once, so later changes to it do not matter. On an error no part is
// added.
std::optional<Error> MultipartForm::addFile(const std::string& name, const std::filesystem::path& file,
                                            const std::string& fileName, const std::string& mimeType) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Error error = makeUrlError(kUrlErrorUnknown, "file://" + file.string());
        error.localizedDescription = "the file to upload cannot be read: " + file.filename().string();
        error.userInfo[kLocalizedDescriptionKey] = error.localizedDescription;
        return error;
    }
    std::stringstream content;
    content << in.rdbuf();
    addData(name, content.str(), fileName.empty() ? file.filename().string() : fileName, mimeType);
    return std::nullopt;
}

std::string MultipartForm::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

std::string MultipartForm::body() const {
    std::string body;
    for (const auto& part : parts_) {
        body += "--" + boundary_ + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + quoted(part.name) + "\"";
        if (part.fileName) body += "; filename=\"" + quoted(*part.fileName) + "\"";
        body += "\r\n";
        if (part.fileName) body += "Content-Type: " + part.mimeType + "\r\n";
        // The empty line ends the part's headers.
        body += "\r\n";
        body += part.content;
        body += "\r\n";
    }
    // The trailing "--" closes the form; without parts this line is the whole body.
    body += "--" + boundary_ + "--\r\n";
    return body;
}

}  // namespace fnd
