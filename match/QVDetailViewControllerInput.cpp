// Writing comments on the inside page.
#include "match/QVDetailViewController.h"

void QVDetailViewController::creatInputCommentBox() {
    // The comment input box under the pages; built with comment writing.
}
