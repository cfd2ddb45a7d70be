/*
 * Building a record may be what first creates the shared account.
 */
#include "net/QVStatisModel.h"

#include "net/QVAccount.h"

QVStatisModel::QVStatisModel() : openUDID(QVAccount::sharedInstance().udid()) {}
