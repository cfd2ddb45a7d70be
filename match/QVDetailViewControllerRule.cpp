// The live signals' link rule of the inside page.
#include "match/QVDetailViewController.h"

void QVDetailViewController::requestNeiyePinDaoRuleAndCreatDic(const fnd::Json& dic) {
    // The live page does not wait for the rule: its head is built first. The rule request
    // itself is built with the signal rules.
    creatSingleInView(scrollSignalV, dic, false);
}
