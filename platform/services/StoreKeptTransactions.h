#pragma once

// The file in which the payment queue keeps its unfinished transactions between runs
// ("StoreKit/transactions.json" of the app folder): a JSON array, oldest first, of
// {"transaction_id", "product_id", "quantity", "state", "application_username"?, "purchase_date_ms"?,
// "error"?: {"domain", "code", "description"}}. Reading and writing share one cap (entries and bytes),
// so what one run writes the next one reads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/Store.h"

namespace svc {

inline constexpr std::uintmax_t kMaxKeptTransactionBytes = 1 << 20;
inline constexpr std::size_t kMaxKeptTransactions = 1000;

// The kept transactions; an empty list when the file is missing. Every readable entry is kept,
// up to the cap; when an entry cannot be read, or there are too many, or the file is damaged
// (larger than the cap, nested deeper than the JSON reader's limit, no JSON array, no file at
// all), what was skipped is logged, the file is moved aside under a name of its own and the
// readable entries are written back. None when the file is there but cannot be opened or read
// now: it stays in place, and the caller writes nothing over it.
std::optional<std::vector<PaymentTransaction>> readKeptTransactions(const std::filesystem::path& path);
// Writes the transactions (atomically), oldest first, as many as the cap takes: the rest are
// logged and not kept. False when the file could not be written.
bool writeKeptTransactions(const std::filesystem::path& path, const std::vector<PaymentTransaction>& transactions);

}  // namespace svc
