#include "forum/LunTangVController.h"

void LunTangVController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("论坛");
}
