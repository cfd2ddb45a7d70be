#pragma once

class RequestResultObj;

// A statistics file counts only when its transfer completed with a 2xx status: an error page,
// even one with a JSON body, is a failed load.
bool isSuccessfulReply(const RequestResultObj& result);
