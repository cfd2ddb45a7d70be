// The inside page's score heads.
#include "match/QVDetailViewController.h"

void QVDetailViewController::creatLivingHeadViewWithDic(const std::optional<fnd::Json>& /*dic*/,
                                                        const std::optional<std::string>& /*state*/) {
    // Creates or refills the plain score head; built with the score heads.
}
