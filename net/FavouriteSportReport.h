#pragma once

// Reports the stored favourite-sport choice to the comment service, signed for the device; a
// text "info" in the answer is toasted.
void reportFavouriteSport();
