/*
 * Reads the id and change code shared by the statistics records from a reply's top level.
 */
#include "stats/BifenEnvelope.h"

#include "stats/BifenReading.h"

void BifenEnvelope::readEnvelope(const fnd::Json& dic, bool strippedId) {
    const auto& id = bifen_reading::member(dic, "id");
    itemID = strippedId ? bifen_reading::strippedText(id) : bifen_reading::text(id);
    itemCode = bifen_reading::integer(bifen_reading::member(dic, "code"));
}
