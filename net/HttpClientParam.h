#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/files/Bytes.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One upload part of a forum request: the file is a path (text) or raw bytes.
struct HttpClientUploadParam {
    std::variant<std::monostate, std::string, fnd::Bytes> file;
    std::string name;
    std::string fileName;
    std::string mimeType;
};

// Builds the caller's result objects from a dictionary reply.
class HttpClientResult {
public:
    virtual ~HttpClientResult() = default;
    virtual std::shared_ptr<HttpClientResult> resultWithDictionary(const fnd::Json& dictionary) = 0;
};

// The parameter object of a forum request (body parameters, upload parts, download path).
class HttpClientParam {
public:
    enum class Op { ParamDictionary, UploadArray, DownPath };
    virtual ~HttpClientParam() = default;
    virtual bool paramLegal() const = 0;
    virtual fnd::Json paramDictionary() const { return nullptr; }
    virtual std::vector<HttpClientUploadParam> uploadArray() const { return {}; }
    virtual std::string downPath() const { return ""; }
    virtual bool responds(Op) const { return false; }
};
