/*
 * Checks the exact text of URL-encoded forms and multipart bodies, byte for byte.
 */
#include "platform/foundation/Json.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/net/MultipartForm.h"
#include "tests/support/TestEnvironment.h"

TEST(FormEncodingTest, EncodesDictionariesInKeyOrder) {
    // Pairs keep the order written here, b before a. A null leaves the bare key, true becomes 1,
    // list elements repeat list[] and nested keys become sub[k].
    const fnd::Json parameters = {{"b", "x y&z=1"}, {"a", 12}, {"f", 1.5}, {"t", true}, {"cn", "中"},
                                  {"n", nullptr}, {"list", {1, 2}}, {"sub", {{"k", "v"}}}};
    EXPECT_EQ(fnd::formEncode(parameters),
              "b=x%20y%26z%3D1&a=12&f=1.5&t=1&cn=%E4%B8%AD&n&list%5B%5D=1&list%5B%5D=2&sub%5Bk%5D=v");
    // Only an object has keys to encode; an array at the top gives "".
    EXPECT_EQ(fnd::formEncode(fnd::Json::array({1})), "");
    EXPECT_EQ(fnd::formEncodeComponent("a-._~/?:#[]@!$&'()*+,;=% "), "a-._~/?%3A%23%5B%5D%40%21%24%26%27%28%29%2A%2B%2C%3B%3D%25%20");
}

TEST(FormEncodingTest, MultipartBodyHasFieldsThenParts) {
    fnd::MultipartForm form("BOUNDARY");
    form.addField("title", "hi");
    form.addData("post_pic[]", "PNG", "imgS0.jpg", "image/png");
    EXPECT_EQ(form.contentType(), "multipart/form-data; boundary=BOUNDARY");
    EXPECT_EQ(form.body(),
              "--BOUNDARY\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nhi\r\n"
              "--BOUNDARY\r\nContent-Disposition: form-data; name=\"post_pic[]\"; filename=\"imgS0.jpg\"\r\n"
              "Content-Type: image/png\r\n\r\nPNG\r\n--BOUNDARY--\r\n");
    // An unreadable file is reported through the returned optional, which is empty on success.
    EXPECT_TRUE(form.addFile("f", "/nonexistent/file.png", "", "image/png").has_value());
}
