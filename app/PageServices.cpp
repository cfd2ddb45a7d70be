/*
 * Creates the one shared table of service entries on first use.
 */
#include "app/PageServices.h"

PageServices& PageServices::shared() {
    static PageServices services;
    return services;
}
