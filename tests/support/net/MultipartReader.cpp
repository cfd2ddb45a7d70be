/*
 * Splits a multipart/form-data body, held whole in memory, into its parts. A caller gets the
 * boundary from the Content-Type value through multipartBoundary and hands it to readMultipart,
 * which walks from one delimiter to the next and gives each header block to readHeaders. Both the
 * boundary and the part names are picked out by dispositionValue. A malformed body gives no list
 * at all, even when earlier parts were well formed.
 */
#include "tests/support/net/MultipartReader.h"

#include <algorithm>
#include <cctype>

namespace qvtest {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of `key="..."` (or an unquoted value) inside a Content-Disposition line.
std::string dispositionValue(const std::string& line, const std::string& key) {
    // Lowering keeps the length, so offsets found here hold in `line` too and the value keeps its
    // case. `key` must be lower case itself.
    const std::string lowered = lower(line);
    std::size_t at = 0;
    while ((at = lowered.find(key + "=", at)) != std::string::npos) {
        // Keeps "name" from matching inside "filename": in `form-data; filename="a.txt"; name="f"`
        // the first hit follows an 'e' and is skipped, the second follows a space and gives f.
        const bool startsWord = at == 0 || lowered[at - 1] == ' ' || lowered[at - 1] == ';';
        at += key.size() + 1;
        if (!startsWord) continue;
        if (at < line.size() && line[at] == '"') {
            const auto end = line.find('"', at + 1);
            return line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        }
        return trimmed(line.substr(at, line.find(';', at) - at));
    }
    return {};
}

bool readHeaders(const std::string& block, MultipartPart& part) {
    std::size_t start = 0;
    bool sawDisposition = false;
    while (start <= block.size()) {
        // A last line without a line end runs to the end of the block; `start` then passes the
        // size and the loop ends.
        const auto end = std::min(block.find("\r\n", start), block.size());
        const std::string line = block.substr(start, end - start);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            const std::string name = lower(trimmed(line.substr(0, colon)));
            const std::string value = trimmed(line.substr(colon + 1));
            if (name == "content-disposition") {
                part.name = dispositionValue(value, "name");
                part.fileName = dispositionValue(value, "filename");
                sawDisposition = true;
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        start = end + 2;
    }
    return sawDisposition;
}

}  // namespace

std::optional<std::string> multipartBoundary(const std::string& contentType) {
    if (lower(contentType).rfind("multipart/form-data", 0) != 0) return std::nullopt;
    std::string boundary = dispositionValue(contentType, "boundary");
    if (boundary.empty()) return std::nullopt;
    return boundary;
}

std::optional<std::vector<MultipartPart>> readMultipart(const std::string& body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    // The first delimiter may stand at the very start or after a preamble ending in a line end.
    std::size_t at = body.rfind(delimiter, 0) == 0 ? 0 : body.find("\r\n" + delimiter);
    if (at == std::string::npos) return std::nullopt;
    if (at != 0) at += 2;
    std::vector<MultipartPart> parts;
    while (true) {
        const std::size_t afterDelimiter = at + delimiter.size();
        // `afterDelimiter` is at most the body's size, since the delimiter was matched there, so a
        // short tail just compares unequal. Text after the close delimiter is ignored.
        if (body.compare(afterDelimiter, 2, "--") == 0) return parts;  // close delimiter
        if (body.compare(afterDelimiter, 2, "\r\n") != 0) return std::nullopt;
        const std::size_t headersStart = afterDelimiter + 2;
        const std::size_t headersEnd = body.find("\r\n\r\n", headersStart);
        if (headersEnd == std::string::npos) return std::nullopt;
        const std::size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string::npos) return std::nullopt;
        MultipartPart part;
        if (!readHeaders(body.substr(headersStart, headersEnd - headersStart), part)) return std::nullopt;
        // The line end before a delimiter belongs to the delimiter, not to the content. With
        // `headersEnd` 40 and `next` 49 the content is the 5 bytes from 44.
        part.content = body.substr(headersEnd + 4, next - headersEnd - 4);
        parts.push_back(std::move(part));
        at = next + 2;
    }
}

}  // namespace qvtest
