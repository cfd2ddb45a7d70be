#include "comments/KRTCommentViewController.h"

void KRTCommentViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("评论");
}
