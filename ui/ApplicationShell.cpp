/*
 * Finds the shell through the application's delegate; other delegate types give null.
 */
#include "ui/ApplicationShell.h"

#include "platform/ui/app/Application.h"

std::shared_ptr<ApplicationShell> ApplicationShell::current() {
    return std::dynamic_pointer_cast<ApplicationShell>(ui::Application::sharedApplication().delegate());
}
