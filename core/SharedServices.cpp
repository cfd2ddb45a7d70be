/*
 * Holds the process's one table of services, created on first use.
 */
#include "core/SharedServices.h"

SharedServices& SharedServices::shared() {
    static SharedServices services;
    return services;
}
