/*
 * Holds the single instantiation that the header's extern template declaration relies on.
 */
#include "ui/QVPagesViewController.h"

#include "platform/ui/controller/PagesControllerImpl.h"

template class ui::PagesControllerOn<QVViewController>;
