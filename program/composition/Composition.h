#pragma once

// The program's composition: what joins the shell (app/) to the pages. The shell opens every
// screen by name (ui/ScreensByName.h) and calls the pages' services through PageServices
// (app/PageServices.h); this is the one place that knows both sides. The program's main and the
// test support's set-up compose the application before it launches.
void composeApplication();

// Registers every screen opened by name in ui::ControllerRegistry (ScreenRegistrations.cpp).
void registerScreens();
// Fills PageServices::shared() with the pages' services (PageServiceLinks.cpp).
void installPageServices();
// Fills SharedServices::shared() with what the shared folders ask of the pages and the shell
// (SharedServiceFills.cpp).
void installSharedServices();
