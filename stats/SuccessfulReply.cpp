/*
 * Requires flag 1 and a status from 200 to 299; a missing response counts as status 0 and fails.
 */
#include "stats/SuccessfulReply.h"

#include "net/RequestResultObj.h"

bool isSuccessfulReply(const RequestResultObj& result) {
    if (result.flag != 1) return false;
    const int status = result.httpURLResponse ? result.httpURLResponse->statusCode : 0;
    return status >= 200 && status < 300;
}
